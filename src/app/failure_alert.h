#pragma once

#include <QString>
#include <QStringList>

// The alert after a cleanup in which some moves failed. Thousands of failure
// lines would make an alert taller than any screen, so the alert itself lists
// the first few and its details hold every line.
struct FailureAlert {
    static constexpr qsizetype kShownLines = 10;

    QString message;
    QString informative; // at most kShownLines lines, then "…and N more."
    QString details;     // every line, when some are not in `informative`

    static FailureAlert forCleanup(const QStringList& failures);
};
