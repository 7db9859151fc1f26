#pragma once

#include "engine/cache_item.h"
#include "ui/window/screen_view.h"

#include <QList>

class ScreenScrollView;

// The findings of the Builders group as a three-column grid of cards, largest
// first; a click on any card opens the Clean screen filtered to Builders. A
// note below says that logins and repositories are never touched.
class BuildersScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    static constexpr int kColumns = 3;
    static constexpr int kCardHeight = 118;
    static constexpr int kGap = 14;

    explicit BuildersScreen(AppState& state, QWidget* parent = nullptr);

    // Scanning | id:bytes of each shown finding | the search text.
    QString fingerprint() const override;
    void rebuild() override;

    // The builder findings the search lets through (name, kind or path),
    // largest first, list order among equal sizes.
    QList<CacheItem> visibleBuilderItems() const;
    // Clean, then the Builders filter: navigating to Clean clears the filter.
    void openBuildersClean();

    ScreenScrollView* scrollView() const { return m_scroll; }

private:
    ScreenScrollView* m_scroll = nullptr;
};
