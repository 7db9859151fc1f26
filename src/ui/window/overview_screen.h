#pragma once

#include "ui/window/screen_view.h"

class CardView;
class ScanProgressPanel;

// The start screen: the scan ring while a scan runs; otherwise what was found,
// two quick actions, three tiles and the disk bar.
class OverviewScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    explicit OverviewScreen(AppState& state, QWidget* parent = nullptr);

    void refreshFromState() override;
    QString fingerprint() const override;
    void rebuild() override;

    // A tile: the screen's badge, a large title and a subtitle; a click opens `screen`.
    CardView* makeTile(const QString& title, const QString& subtitle, AppScreen screen);

    // Opens the screen a tile names by its raw value; anything else does nothing.
    void tileClicked(const QString& identifier);
    // Picks exactly the safe findings and opens Clean.
    void goSafe();
    // Opens Clean, picks unchanged.
    void goClean();

private:
    void buildOverview();
    QWidget* makeHeroCard();
    QWidget* makeDiskCard();

    // The panel while a scan runs, else null.
    ScanProgressPanel* m_progressPanel = nullptr;
};
