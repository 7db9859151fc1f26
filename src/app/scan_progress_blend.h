#pragma once

#include "engine/scan_progress.h"

#include <QString>

// The progress of one combined scan, blended from its two parts: the probes
// (cache scan, large-file search, app listing) and the storage map. The shown
// fraction is 0.78 of the first and 0.22 of the second, below 1 until both
// have ended. A plain value, changed on the main thread.
class ScanProgressBlend {
public:
    // A new scan: both parts at 0, the map's phase "Disk map".
    void start();
    // The storage map of this scan starts measuring.
    void mapStarted();

    // A cache-scanner report: its fraction times 0.88 replaces the first part.
    // Returns whether to post it: when the shown fraction has risen by at
    // least 0.01 since the last posted report, or the scanner is done.
    bool cacheScanReported(const ScanProgress& report);
    void largeFilesEnded(); // the first part at least 0.93
    void appsEnded();       // the first part at least 0.97
    // The three probes are done; their findings add up to `foundBytes`.
    void probesEnded(qint64 foundBytes, qint64 findingCount);

    void mapReported(double fraction, const QString& phase);
    void setAwaitingFinderAllow(bool waiting);
    void mapEnded();

    bool bothEnded() const { return m_probesEnded && m_mapEnded; }
    double shownFraction() const;
    // What the window shows while the scan runs.
    ScanProgress progress() const;
    // What it shows once both parts have ended.
    ScanProgress finished(bool foundNothing) const;

    double probesFraction() const { return m_probesFraction; }
    double mapFraction() const { return m_mapFraction; }

private:
    double m_probesFraction = 0;
    double m_mapFraction = 0;
    bool m_probesEnded = false;
    bool m_mapEnded = false;
    qint64 m_foundBytes = 0;
    qint64 m_foundCount = 0;
    QString m_mapPhase = QStringLiteral("Disk map");
    bool m_awaitingFinderAllow = false;
    double m_lastPostedFraction = -1;
};
