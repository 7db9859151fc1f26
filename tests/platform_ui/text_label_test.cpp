/*
 * Checks TextLabel and Fonts by their visible results. A label must show its string as plain text,
 * cut an over-long line at the tail or in the middle, and wrap words up to a line limit. Its size
 * hint and height-for-width must match its own text measured in its resolved font. The font tests
 * check that system() maps points to pixels, that chooseFamily() picks Inter or its display cut by
 * installed families and size, and that each weight resolves to its own face. Most label tests set
 * the font and line-break mode first, then read visibleLines() at a chosen width.
 */
#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The single ellipsis character the label inserts where it cuts text; the tests search for it
// rather than for three dots.
const QString kEllipsis(QChar(0x2026));
// A path far wider than 200 pixels at 13 points but narrower than 5000, so one label shows both
// the cut case and the untouched case.
const QString kPath = QStringLiteral("/Users/someone/Library/Caches/com.example.LongApplicationName/Cache.db");

TEST(TextLabel, ShowsMarkupAsPlainText) {
    TextLabel label(QStringLiteral("<b>bold?</b>"));
    // Markup must not be interpreted: the format is plain, and at a width too wide to cut, the one
    // visible line keeps the angle brackets verbatim.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.visibleLines(1000), QStringList{QStringLiteral("<b>bold?</b>")});
}

TEST(TextLabel, TruncatesATooLongLineAtTheTailOrInTheMiddle) {
    TextLabel label(kPath);
    // A fixed 13-point font keeps the 200-pixel width meaningful whatever the default font is.
    label.setFont(Fonts::system(13));
    const QString tail = label.visibleLines(200).value(0);
    EXPECT_TRUE(tail.endsWith(kEllipsis)) << tail.toStdString();
    EXPECT_TRUE(tail.startsWith(QStringLiteral("/Users")));

    // The same text is laid out again in middle mode. The cut must keep both the leading "/Users"
    // and the trailing file name, so only folder text between them is dropped.
    label.setLineBreak(TextLabel::LineBreak::truncateMiddle);
    const QString middle = label.visibleLines(200).value(0);
    EXPECT_TRUE(middle.contains(kEllipsis));
    EXPECT_TRUE(middle.startsWith(QStringLiteral("/Users")));
    EXPECT_TRUE(middle.endsWith(QStringLiteral("Cache.db"))) << middle.toStdString();

    EXPECT_EQ(label.visibleLines(5000).value(0), kPath); // fits: unchanged
}

// Widths are kept between labels: each still measures its own text in its own
// font as the widget resolves it, whatever was measured before.
TEST(TextLabel, TheSizeIsThatOfItsOwnTextInItsOwnFont) {
    // Reference size: the text's horizontal advance and the font's line height, each rounded up to
    // whole pixels; sizeHint must equal it exactly.
    const auto measured = [](const QString& text, const QFont& font) {
        const QFontMetricsF metrics(font);
        return QSize(int(std::ceil(metrics.horizontalAdvance(text))), int(std::ceil(metrics.height())));
    };
    QWidget parent;
    auto* label = new TextLabel(QStringLiteral("Quick Look"), &parent);
    const QSize first = label->sizeHint();
    EXPECT_EQ(first, measured(label->text(), label->font()));

    label->setText(QStringLiteral("Quick Look again"));
    EXPECT_EQ(label->sizeHint(), measured(label->text(), label->font()));
    EXPECT_GT(label->sizeHint().width(), first.width());

    // The text is set back to the first string below, so only the font differs from the first
    // measurement and the height must grow.
    parent.setFont(Fonts::system(20)); // inherited, not set on the label
    label->setText(QStringLiteral("Quick Look"));
    EXPECT_EQ(label->sizeHint(), measured(label->text(), label->font()));
    EXPECT_GT(label->sizeHint().height(), first.height());

    TextLabel spaced(QStringLiteral("Quick Look"));
    // Letter spacing of 2 on the same inherited font widens every advance, so the same string must
    // measure wider than on the unspaced label.
    spaced.setFont(Fonts::withKerning(label->font(), 2));
    EXPECT_EQ(spaced.sizeHint(), measured(spaced.text(), spaced.font()));
    EXPECT_GT(spaced.sizeHint().width(), label->sizeHint().width());
}

TEST(TextLabel, WrapsWordsWithoutLimitOrUpToTheLineLimit) {
    TextLabel label(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    label.setFont(Fonts::system(13));
    label.setLineBreak(TextLabel::LineBreak::wordWrap);
    // Zero lines means no limit: every wrapped line comes back.
    label.setMaximumLines(0);
    // Just wide enough for three words plus 2 pixels of slack, so the twelve-word text needs at
    // least four lines.
    const double width = QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("three four five")) + 2;
    const QStringList all = label.visibleLines(width);
    EXPECT_GE(all.size(), 4);
    // Joining the lines with single spaces must give back the text, so wrapping breaks only at
    // spaces and drops nothing.
    EXPECT_EQ(all.join(QLatin1Char(' ')), label.text());
    EXPECT_TRUE(label.hasHeightForWidth());
    // A narrower width means more lines, so the height at that width must exceed the height at
    // 2000 pixels.
    EXPECT_GT(label.heightForWidth(int(width)), label.heightForWidth(2000));

    // With a limit of 2, the rest of the text is folded into the second line, which must end in
    // the ellipsis.
    label.setMaximumLines(2);
    const QStringList two = label.visibleLines(width);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[1].endsWith(kEllipsis));
}

TEST(TextLabel, AWrappedLabelNarrowerThanItsColumnIsAsTallAsItsLinesAtItsOwnWidth) {
    const QString text = QStringLiteral("7 MB is being moved. You can undo it right after.");
    struct Case {
        const char* name;
        std::function<void(TextLabel&)> narrow;
        Qt::Alignment alignment;
    };
    const QList<Case> cases = {
        {"fixed width, centred", [](TextLabel& l) { l.setFixedWidth(300); }, Qt::AlignHCenter},
        {"fixed width, leading", [](TextLabel& l) { l.setFixedWidth(300); }, Qt::AlignLeft},
        {"capped width", [](TextLabel& l) { l.setMaximumWidth(300); }, {}},
    };
    for (const Case& c : cases) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new TextLabel(text);
        label->setFont(Fonts::system(13.5));
        label->setLineBreak(TextLabel::LineBreak::wordWrap);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
        // Each case narrows the label to 300 in its own way: a fixed width, or a maximum width
        // with no alignment.
        c.narrow(*label);
        layout->addWidget(label, 0, c.alignment);
        layout->addStretch(1);
        // The column is 344 wide, so the layout can offer more width than the label takes.
        column.resize(344, 200);
        layout->activate();

        ASSERT_EQ(label->width(), 300) << c.name;
        // The text takes two lines at 300 points and one at 344.
        ASSERT_EQ(label->visibleLines(300).size(), 2) << c.name;
        ASSERT_EQ(label->visibleLines(344).size(), 1) << c.name;
        // At 344 the text fits on one line, yet both heights must be equal. The label must answer
        // with the two-line height of the 300 pixels it actually takes.
        EXPECT_EQ(label->heightForWidth(344), label->heightForWidth(300)) << c.name;
        // After activate() the layout must give the label that two-line height, not the one-line
        // height of the wider column.
        EXPECT_EQ(label->height(), label->heightForWidth(300)) << c.name;
    }
}

TEST(TextLabel, CutsTheLastOfTwoWrappedLinesInTheMiddleKeepingTheEnd) {
    const QString name = QStringLiteral("A very long recording of the quarterly planning meeting with everyone "
                                        "from every team in the building final-final-v7.mov");
    TextLabel label(name);
    label.setFont(Fonts::system(22, FontWeight::bold));
    label.setLineBreak(TextLabel::LineBreak::wordWrap);
    label.setMaximumLines(2);
    // Only the last line is cut in the middle. The first line must be an untouched prefix of the
    // name, and the second keeps the name's ending.
    label.setLastLineTruncation(Qt::ElideMiddle);
    const QStringList lines = label.visibleLines(384);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(name.startsWith(lines[0])) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(kEllipsis)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("v7.mov"))) << lines[1].toStdString();

    // One unbroken word wraps anywhere and is cut the same way.
    label.setText(QString(200, QLatin1Char('x')) + QStringLiteral(".iso"));
    // A 204-character word with no spaces must still break across the two lines. The cut second
    // line keeps ".iso" and fits within 384 pixels.
    const QStringList word = label.visibleLines(384);
    ASSERT_EQ(word.size(), 2);
    EXPECT_TRUE(word[1].endsWith(QStringLiteral(".iso"))) << word[1].toStdString();
    EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(word[1]), 384);
}

TEST(Fonts, OnePointIsOneDeviceIndependentPixelAndWeightsAndKerningCarryOver) {
    // For each size, the resolved pixel size must lie within 0.6 of the point size, one point per
    // pixel, and the bold weight must carry over.
    for (double size : {10.0, 13.0, 22.0, 32.0}) {
        const QFont font = Fonts::system(size, FontWeight::bold);
        EXPECT_NEAR(QFontInfo(font).pixelSize(), size, 0.6) << size;
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
    // Kerning of -0.9 is stored as absolute spacing, in pixels rather than a percentage, within
    // 0.02.
    const QFont kerned = Fonts::withKerning(Fonts::system(30), -0.9);
    EXPECT_EQ(kerned.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(kerned.letterSpacing(), -0.9, 0.02);
    const QFontMetricsF mono(Fonts::monospaced(12));
    // Equal widths for narrow and wide glyphs show the font is fixed-pitch. Its family must not
    // fall back to Inter.
    EXPECT_DOUBLE_EQ(mono.horizontalAdvance(QStringLiteral("iiii")), mono.horizontalAdvance(QStringLiteral("WWWW")));
    EXPECT_NE(QFontInfo(Fonts::monospaced(12)).family(), QStringLiteral("Inter"));
}

TEST(Fonts, InterIsChosenWhenInstalledWithItsDisplayCutFromTwentyPoints) {
    struct Case {
        QStringList installed;
        double size;
        const char* expected;
    };
    const QStringList both = {"DejaVu Sans", "Inter", "Inter Display"};
    // The cut-over is at 20 points: 19.9 still gets the text cut. In these cases, a display cut
    // without Inter falls back to the family passed in.
    const Case cases[] = {
        {both, 13, "Inter"},
        {both, 19.9, "Inter"},
        {both, 20, "Inter Display"},
        {both, 32, "Inter Display"},
        {{"DejaVu Sans", "Inter"}, 32, "Inter"}, // no display cut: the text cut at every size
        {{"DejaVu Sans", "Inter Display"}, 32, "System UI"},
        {{"DejaVu Sans"}, 13, "System UI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fonts::chooseFamily(c.installed, QStringLiteral("System UI"), c.size),
                  QString::fromLatin1(c.expected))
            << c.installed.join(',').toStdString() << " " << c.size;
}

// The weights are Inter's own faces, lightest first, not synthesised from a few.
TEST(Fonts, EveryWeightIsADistinctInterFace) {
    // Stops the test with this message when Inter is missing, instead of failing once for each
    // weight.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Inter"))) << "fonts-inter is not installed";
    const FontWeight weights[] = {FontWeight::ultraLight, FontWeight::thin,     FontWeight::light, FontWeight::regular,
                                  FontWeight::medium,     FontWeight::semibold, FontWeight::bold};
    // QFont's numeric weights, lightest first, in the same order as the weights above.
    const int expected[] = {100, 200, 300, 400, 500, 600, 700};
    QStringList styles;
    for (int i = 0; i < 7; ++i) {
        const QFont font = Fonts::system(13, weights[i]);
        EXPECT_EQ(font.weight(), expected[i]);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Inter"));
        EXPECT_EQ(info.weight(), expected[i]);
        styles << info.styleName();
    }
    // Seven style names left after removing duplicates show that no two weights resolved to the
    // same face.
    styles.removeDuplicates();
    EXPECT_EQ(styles.size(), 7) << styles.join(", ").toStdString();
    // At 22 points, past the 20-point cut-over, the bold system font must resolve to the display
    // family.
    EXPECT_EQ(QFontInfo(Fonts::system(22, FontWeight::bold)).family(), QStringLiteral("Inter Display"));
}

} // namespace
