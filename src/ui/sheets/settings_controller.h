#pragma once

#include "platform/ui/text_label.h"
#include "platform/ui/view.h"
#include "ui/sheets/settings_tab.h"

#include "app/app_settings.h"

#include <QMap>
#include <QPointer>
#include <QSlider>
#include <QString>

#include <functional>

class PillButton;
class SettingsNavButton;
class StackLayout;

// The settings sheet: a sidebar with one button per tab and Done, and the
// selected tab in a scrolling area beside it. Every control writes its field at
// once through SettingsStore::update; each render reads the settings afresh.
// The sheet keeps its fixed dark colours in both appearances.
class SettingsController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 860;
    static constexpr int sheetHeight = 600;

    // Opens on `initialTab` and puts SettingsTabs::pending back to General.
    explicit SettingsController(SettingsTab initialTab = SettingsTabs::pending(), QWidget* parent = nullptr);

    SettingsTab initialTab() const { return m_initialTab; }
    SettingsTab tab() const { return m_tab; }
    const QMap<SettingsTab, SettingsNavButton*>& navButtons() const { return m_navButtons; }
    QWidget* contentHost() const { return m_contentHost; }
    PillButton* doneButton() const { return m_doneButton; }
    // The threshold label and slider of the Scanning tab while it shows.
    TextLabel* largeFileLabel() const { return m_largeFileLabel; }
    QSlider* largeFileSlider() const { return m_largeFileSlider; }

    // Marks the button of the shown tab.
    void refreshNavChrome();
    // Rebuilds the content area for the shown tab from the current settings.
    void renderTab();
    // A tab button's action: its identifier is the tab's raw value in decimal;
    // anything that names no tab changes nothing.
    void navTap(const QString& identifier);
    // Done: ends the sheet.
    void close();
    // The slider's action: snaps to a multiple of 500 within 500...5000, stores it and relabels.
    void largeFileChanged(double value);
    // "Add folder…": asks for a folder and adds it unless it is already listed.
    void addProtectedFolder();
    // Remove: removes every entry equal to `path` from the live list.
    void removeProtected(const QString& path);

    // "Show files larger than " and the threshold; any stored number is shown
    // without overflow (the bytes saturate).
    static QString largeFileText(qint64 megabytes);
    // Where the slider rests for a stored threshold: clamped to 500...5000.
    static int sliderValue(qint64 megabytes);

    // The least height the sheet lays itself out in, for a small window.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QWidget* sectionStack(const QString& title, const QString& subtitle, StackLayout** stack);
    QWidget* settingsRowViews(QWidget* left, QWidget* trailing, bool isLast);
    QWidget* chipBadge(const QString& text);
    // Title (with the "1.1" chip when asked) over a detail line.
    QWidget* rowLeft(const QString& title, const QString& detail, bool chip, TextLabel** detailLabel = nullptr);
    // A switch row; `write` stores a click's new value (none: the switch stores nothing).
    QWidget* toggleRow(const QString& title, const QString& detail, bool chip, bool on, bool enabled,
                       std::function<void(AppSettings&, bool)> write, bool isLast = false);
    QWidget* buildGeneral();
    QWidget* buildNotifications();
    QWidget* buildScanning();
    QWidget* buildProtected();

    SettingsTab m_initialTab;
    SettingsTab m_tab;
    QWidget* m_sidebar = nullptr;
    QWidget* m_sidebarStack = nullptr;
    View* m_divider = nullptr;
    QWidget* m_contentHost = nullptr;
    PillButton* m_doneButton = nullptr;
    QMap<SettingsTab, SettingsNavButton*> m_navButtons;
    QPointer<QWidget> m_content;
    QPointer<TextLabel> m_largeFileLabel;
    QPointer<QSlider> m_largeFileSlider;
};
