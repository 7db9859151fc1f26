#pragma once

#include <QString>

#include <optional>

// State of the running or last scan. ScanProgress{} is the state before any
// scan: fraction 0, "Ready", no bytes, no count, no hint.
// ScanProgress{fraction, label, foundBytes, foundCount, hint} takes all fields.
struct ScanProgress {
    double fraction = 0.0; // 0 to 1
    QString label = QStringLiteral("Ready");
    qint64 foundBytes = 0;
    int foundCount = 0;
    std::optional<QString> hint{}; // shown instead of the counts when present

    bool operator==(const ScanProgress&) const = default;
};
