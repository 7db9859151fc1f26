/*
 * Builds the alert text for failed cleanup moves, joining the failure lines with line feeds.
 */
#include "app/failure_alert.h"

#include "engine/app_format.h"

FailureAlert FailureAlert::forCleanup(const QStringList& failures) {
    FailureAlert alert;
    alert.message = QStringLiteral("Some items could not be deleted");
    const QChar lineFeed(QLatin1Char('\n'));
    // With ten lines or fewer, everything fits in informative and details stays empty.
    if (failures.size() <= kShownLines) {
        alert.informative = failures.join(lineFeed);
        return alert;
    }
    // Example: 12 failures give ten lines followed by "…and 2 more.", and details holds all 12.
    alert.informative = failures.mid(0, kShownLines).join(lineFeed) + lineFeed + QStringLiteral("…and ") +
                        AppFormat::count(failures.size() - kShownLines) + QStringLiteral(" more.");
    alert.details = failures.join(lineFeed);
    return alert;
}
