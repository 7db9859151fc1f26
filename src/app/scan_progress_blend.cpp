/*
 * Tracks one combined scan as two fractions, one for the probes and one for the storage map, and
 * turns them into what the window shows. The event methods only move these fields forward, while
 * progress() and finished() only read them. start() rebuilds a default value, which puts the map
 * phase back to "Disk map" and the posting threshold back to -1, so it must run before a new
 * scan's events.
 */
#include "app/scan_progress_blend.h"

#include "engine/app_format.h"

#include <algorithm>
#include <cmath>

void ScanProgressBlend::start() { *this = ScanProgressBlend(); }

void ScanProgressBlend::mapStarted() {
    m_mapEnded = false;
    m_mapFraction = 0;
}

bool ScanProgressBlend::cacheScanReported(const ScanProgress& report) {
    // Capped at 0.88 so the large-file and app steps can later raise it to 0.93 and 0.97; a report
    // of 0.5 gives 0.44.
    m_probesFraction = std::min(report.fraction * 0.88, 0.88);
    m_foundBytes = report.foundBytes;
    m_foundCount = report.foundCount;
    const double shown = shownFraction();
    // Posts only in steps of at least 0.01 of the shown fraction; m_lastPostedFraction starts at
    // -1, so the first report always posts.
    const bool post = report.fraction >= 1 || shown - m_lastPostedFraction >= 0.01;
    if (post)
        m_lastPostedFraction = shown;
    return post;
}

void ScanProgressBlend::largeFilesEnded() { m_probesFraction = std::max(m_probesFraction, 0.93); }

void ScanProgressBlend::appsEnded() { m_probesFraction = std::max(m_probesFraction, 0.97); }

void ScanProgressBlend::probesEnded(qint64 foundBytes, qint64 findingCount) {
    m_foundBytes = foundBytes;
    m_foundCount = std::max(m_foundCount, findingCount);
    m_probesFraction = 1;
    m_probesEnded = true;
}

void ScanProgressBlend::mapReported(double fraction, const QString& phase) {
    m_mapFraction = fraction;
    m_mapPhase = phase;
}

void ScanProgressBlend::setAwaitingFinderAllow(bool waiting) { m_awaitingFinderAllow = waiting; }

void ScanProgressBlend::mapEnded() {
    m_mapFraction = 1;
    m_mapEnded = true;
    m_awaitingFinderAllow = false;
}

double ScanProgressBlend::shownFraction() const {
    if (bothEnded())
        return 1.0;
    // Held below 1 until both parts end; probes at 0.88 and the map at 0.5 give 0.6864 + 0.11 =
    // 0.7964.
    return std::min(0.78 * m_probesFraction + 0.22 * m_mapFraction, 0.99);
}

ScanProgress ScanProgressBlend::progress() const {
    // The probes are done but the map is not, so the map is the only work left and its phase
    // becomes the hint.
    const bool mapping = m_probesEnded && !m_mapEnded;
    const QString label = mapping ? QStringLiteral("Finishing disk map…") : QStringLiteral("Scanning your Mac…");
    std::optional<QString> hint;
    if (m_awaitingFinderAllow) {
        hint = QStringLiteral("macOS may ask to control Finder — click Allow so Photos can be sized.");
    } else if (mapping) {
        hint = QStringLiteral("Mapping ") + m_mapPhase + QStringLiteral("…");
    } else if (!m_probesEnded && !m_mapEnded && m_mapFraction > 0) {
        // std::lround rounds halves away from zero.
        const long percent = std::lround(m_mapFraction * 100.0);
        hint = AppFormat::count(m_foundCount) + QStringLiteral(" items checked · ") + AppFormat::bytes(m_foundBytes) +
               QStringLiteral(" found · disk map ") + QString::number(percent) + QStringLiteral("%");
    }
    return ScanProgress{shownFraction(), label, m_foundBytes, int(m_foundCount), hint};
}

ScanProgress ScanProgressBlend::finished(bool foundNothing) const {
    return ScanProgress{1, foundNothing ? QStringLiteral("No large caches found") : QStringLiteral("Scan complete"),
                        m_foundBytes, int(m_foundCount), std::nullopt};
}
