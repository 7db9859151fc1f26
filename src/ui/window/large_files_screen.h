#pragma once

#include "ui/window/screen_view.h"

class ScreenScrollView;

// The large and old files with a caption naming the size threshold: one row per
// file the search lets through, to pick for the Trash or preview; or a two-line
// empty state. Loads the list on demand when it is created.
class LargeFilesScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    explicit LargeFilesScreen(AppState& state, QWidget* parent = nullptr);

    // The search text | visible ids | picked ids, sorted | scanning | list size |
    // list loaded | list loading.
    QString fingerprint() const override;
    void rebuild() override;

    ScreenScrollView* scrollView() const { return m_scroll; }

    // "Larger than N MB. Change this in Settings, Scanning.", N at least 50.
    static QString caption(qint64 largeFileMinMB);

private:
    ScreenScrollView* m_scroll = nullptr;
};
