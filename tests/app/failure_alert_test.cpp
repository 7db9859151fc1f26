/*
 * Checks that a cleanup failure alert shows at most ten lines, followed by an "…and N more." line
 * when lines are left out. The full list goes into the details only in that case.
 */
#include "app/failure_alert.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QStringList lines(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append("Item " + QString::number(i) + ": No such file or directory");
    return out;
}

} // namespace

TEST(FailureAlert, ShowsTenLinesAtMostAndKeepsEveryLineInTheDetails) {
    struct Case {
        int failures;
        int shown;
        QString more;
    };
    // For 5273 failures ten are shown, leaving 5273 - 10 = 5263, which is written with a thousands
    // comma.
    for (const Case& c :
         {Case{1, 1, ""}, Case{10, 10, ""}, Case{11, 10, "…and 1 more."}, Case{5273, 10, "…and 5,263 more."}}) {
        const FailureAlert alert = FailureAlert::forCleanup(lines(c.failures));
        EXPECT_EQ(alert.message, "Some items could not be deleted");
        QStringList expected = lines(c.shown);
        // An empty summary text means nothing was cut, so no extra line is expected.
        if (!c.more.isEmpty())
            expected.append(c.more);
        EXPECT_EQ(alert.informative, expected.join('\n')) << c.failures;
        // Details only when the alert itself leaves lines out.
        EXPECT_EQ(alert.details, c.more.isEmpty() ? QString() : lines(c.failures).join('\n')) << c.failures;
    }
}
