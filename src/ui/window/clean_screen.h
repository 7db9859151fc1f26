#pragma once

#include "engine/cache_item.h"
#include "ui/window/screen_view.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class CleanFilterPill;
class FlippedView;
class InspectorView;
class SymbolImageView;
class TextButton;
class TextLabel;
class TopPinnedClipView;

// Where the findings of the cache scan are reviewed and picked: filter chips
// and two text actions, the ask-first banner while an ask-first finding is
// picked, the list grouped under EVERYDAY and BUILDERS, and the inspector.
// A refresh that changes nothing it shows keeps every view; any other refills
// chips, banner, list and inspector.
class CleanScreen : public ScreenView {
    Q_OBJECT

public:
    // Room at the bottom of the list for the floating cleanup bar.
    static constexpr int kListBottomInset = 78;

    explicit CleanScreen(AppState& state, QWidget* parent = nullptr);

    void refreshFromState() override;
    // Brings chips, banner, list and inspector in line with the state.
    void reload();

    // The actions of the chips and the two text buttons.
    void filterChip(int tag);
    void selectSafeOnly();
    void clearPicks();

    InspectorView* inspector() const { return m_inspector; }
    const QList<CleanFilterPill*>& filterChips() const { return m_filterChips; }
    QWidget* toolbar() const { return m_toolbar; }
    TextButton* selectSafeButton() const { return m_selectSafeButton; }
    TextButton* clearPicksButton() const { return m_clearPicksButton; }
    QWidget* bannersHost() const { return m_bannersHost; }
    QWidget* askBanner() const { return m_askBanner; }
    TextLabel* askBannerLabel() const { return m_askBannerLabel; }
    TopPinnedClipView* scroll() const { return m_scroll; }
    FlippedView* listDoc() const { return m_listDoc; }
    // The views of the group headers, rows and empty-state label, top to bottom;
    // rows far from the visible part of the list have none until scrolled to.
    QList<QWidget*> listViews() const;

protected:
    // The search text and the filter chip.
    QString listQuery() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything a reload shows, taken from the state.
    struct Shown {
        bool inspectorHidden = false;
        std::optional<CacheItem> inspected;
        std::optional<CleanGroup> filter;
        bool askFirst = false;
        bool scanning = false;
        QList<CacheItem> visible;
        QSet<QUuid> picked;
        qint64 maxBytes = 1; // of all findings, for the rows' size bars

        bool operator==(const Shown&) const = default;
    };
    Shown shownFromState() const;
    void apply(Shown shown);

    void build();
    void layoutContent();
    // Places the chips and actions in a toolbar of that width; returns its height.
    int layoutToolbar(int width);
    void layoutList();

    // One line of the list; its view is made when it comes near the visible part.
    struct ListEntry {
        enum class Kind { header, message, row };
        Kind kind = Kind::row;
        QString text; // header or message
        CacheItem item;
        bool checked = false;
        int top = 0;
        int height = 0;
        QPointer<QWidget> view;
    };
    QWidget* makeView(const ListEntry& entry);
    static void placeView(const ListEntry& entry, int width);
    void showVisibleEntries();
    int bannerHeight(int width) const;

    FlippedView* m_listDoc = nullptr;
    TopPinnedClipView* m_scroll = nullptr;
    InspectorView* m_inspector = nullptr;
    QList<CleanFilterPill*> m_filterChips;
    QWidget* m_bannersHost = nullptr;
    QWidget* m_askBanner = nullptr;
    TextLabel* m_askBannerLabel = nullptr;
    SymbolImageView* m_askBannerIcon = nullptr;
    QWidget* m_toolbar = nullptr;
    TextButton* m_selectSafeButton = nullptr;
    TextButton* m_clearPicksButton = nullptr;
    // Holds the list's views; replaced whole on every reload.
    QWidget* m_listPage = nullptr;
    QList<ListEntry> m_entries;
    // What the list was made from; set by the first reload.
    std::optional<Shown> m_shown;
};
