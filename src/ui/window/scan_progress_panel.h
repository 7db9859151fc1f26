#pragma once

#include "engine/scan_progress.h"
#include "platform/ui/view.h"

class ScanRingView;
class TextLabel;

// What the Overview shows while a scan runs: the ring, what is being looked
// at, and either a hint or how much has been found so far.
class ScanProgressPanel : public View {
    Q_OBJECT

public:
    explicit ScanProgressPanel(const ScanProgress& progress, QWidget* parent = nullptr);

    // Shows the next step of the same scan.
    void setProgress(const ScanProgress& progress);

    ScanRingView* ring() const { return m_ring; }
    TextLabel* titleLabel() const { return m_titleLabel; }
    TextLabel* detailLabel() const { return m_detailLabel; }

    // The whole percent, halves away from zero: 0.125 gives "13%".
    static QString percentText(double fraction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    ScanRingView* m_ring = nullptr;
    TextLabel* m_titleLabel = nullptr;
    TextLabel* m_detailLabel = nullptr;
};
