#pragma once

#include "platform/ui/view.h"
#include "ui/sheets/settings_toggle.h"
#include "ui/sheets/sheet_close_button.h"
#include "ui/theme/pill_button.h"

#include <QPointer>
#include <QString>

#include <functional>

class AppState;
class StackLayout;

// The first-launch sheet: a welcome page, then the Full Disk Access page whose
// switch records the user's acknowledgement and whose Start scan completes
// onboarding and starts the first scan. 440 wide; its height follows the page.
// Its close button ends the sheet and quits.
class OnboardingController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;
    static constexpr int edgePad = 28;
    static inline const QString fullDiskAccessURL =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

    explicit OnboardingController(AppState& state, QWidget* parent = nullptr);

    // 0: the welcome page; anything else: the Full Disk Access page.
    int step() const { return m_step; }
    bool fdaAllowed() const { return m_fdaAllowed; }
    PillButton* continueButton() const { return m_continueButton; }
    PillButton* startButton() const { return m_startButton; }
    SettingsToggle* fdaSwitch() const { return m_fdaSwitch; }
    SheetCloseButton* closeButton() const { return m_closeButton; }

    // Rebuilds the page for `step` and fits the sheet's height to it.
    void render();
    // Continue: on to the Full Disk Access page.
    void showNextPage();
    // The switch: records the choice, opens the privacy settings when turned on.
    void setFdaAllowed(bool allowed);
    // Opens the system's privacy settings; nothing is reported either way.
    void openFDA();
    // Start scan: once, and only with the switch on.
    void start();
    // The close button: ends the sheet, then quits.
    void closeAndQuit();

    // What opens a system-settings address (the workspace by default).
    void setSettingsOpener(std::function<bool(const QString&)> opener) { m_openSettings = std::move(opener); }

private:
    void buildWelcome(StackLayout* stack);
    void buildAccess(StackLayout* stack);
    void applyStartEnabled();

    AppState& m_state;
    int m_step = 0;
    bool m_fdaAllowed = false;
    bool m_started = false;
    QPointer<PillButton> m_continueButton;
    QPointer<PillButton> m_startButton;
    QPointer<SettingsToggle> m_fdaSwitch;
    QPointer<SheetCloseButton> m_closeButton;
    std::function<bool(const QString&)> m_openSettings;
};
