/*
 * Checks what the information and cleanup sheets draw in both appearances. Every text label must
 * reach a contrast ratio of at least 4.5 against the sheet's root colour. Wrapped paragraphs must
 * be tall enough for all their lines and uncut by any ancestor, and the quick-look card must show
 * names as plain text. Pixels are read from testing_support::renderWidget images. SheetTexts
 * checks the fixed strings, and ArtworkTest checks the brand image and its fallbacks, restoring
 * the candidates and window icon after each test.
 */
#include "engine/app_format.h"
#include "engine/time_machine_probe.h"
#include "pixels.h"
#include "platform/ui/symbol_image_view.h"
#include "sheet_fixture.h"
#include "support/seeded_home.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/brand_icon_view.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/sheets/rules_controller.h"
#include "ui/sheets/simple_sheet_controller.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace {

// The single ellipsis character that marks where a name was cut.
const QString kEllipsis(QChar(0x2026));

double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
// Relative luminance, from 0 for black to 1 for white.
double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
// Gives the same ratio whichever colour comes first. Equal colours give 1, and black against white
// gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// True when `widget` or any ancestor is a PillButton. Such labels are skipped, because the
// contrast check measures only against the sheet's root colour.
bool insideButton(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const PillButton*>(w))
            return true;
    }
    return false;
}

// `folder` sets only the displayed path; fullPath is always built under the same Movies directory.
// The 18,750,000,000 bytes show as 18.75 GB on the card.
LargeFileItem largeFile(const QString& name, const QString& folder = QStringLiteral("~/Movies")) {
    LargeFileItem file;
    file.name = name;
    file.path = folder;
    file.fullPath = QStringLiteral("/home/someone/Movies/") + name;
    file.bytes = 18'750'000'000;
    file.ageLabel = QStringLiteral("1 year");
    file.kind = QStringLiteral("Movie");
    return file;
}

// For each appearance and sheet, the root colour is sampled at the top middle, 3 points down.
// Every non-empty label outside a button must contain at least one pixel reaching 4.5 against that
// colour. best starts at 1, the lowest possible ratio, so a label that draws nothing fails.
TEST_F(SheetTest, EveryInformationAndCleanupSheetIsReadableInBothAppearances) {
    struct Case {
        const char* name;
        std::function<void(SheetPresenter&)> present;
    };
    const QList<Case> cases = {
        {"about", [](SheetPresenter& p) { p.present(SheetKind::about); }},
        {"help", [](SheetPresenter& p) { p.present(SheetKind::help); }},
        {"keys", [](SheetPresenter& p) { p.present(SheetKind::keys); }},
        {"rules", [](SheetPresenter& p) { p.present(SheetKind::rules); }},
        {"ask-first", [](SheetPresenter& p) { p.presentAskFirstConfirm(3, {}); }},
        {"moving", [](SheetPresenter& p) { p.presentMovingToTrash(4'200'000'000); }},
        {"quick look", [](SheetPresenter& p) { p.presentQuickLook(largeFile(QStringLiteral("Holiday.mov"))); }},
    };
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Appearances::setApplication(appearance);
        for (const Case& c : cases) {
            c.present(*presenter);
            QWidget* sheet = presenter->current();
            const QImage image = testing_support::renderWidget(sheet);
            const QColor root = SheetColors::background();
            // The root stays dark in both appearances.
            EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(sheet->width() / 2, 3), root, 1)) << c.name;
            int measured = 0;
            for (TextLabel* label : visibleLabels(sheet)) {
                if (insideButton(label) || label->text().trimmed().isEmpty())
                    continue;
                // The label's rectangle in sheet coordinates, cut to the image so pixels outside
                // the render are never read.
                const QRect area = QRect(label->mapTo(sheet, QPoint()), label->size()).intersected(image.rect());
                double best = 1;
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x)
                        best = std::max(best, contrast(image.pixelColor(x, y), root));
                }
                EXPECT_GE(best, 4.5) << c.name << (appearance == Appearance::light ? " light: " : " dark: ")
                                     << label->text().toStdString();
                // Every line of it shows: none is cut off below.
                if (label->hasHeightForWidth()) {
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                        << c.name << ": " << label->text().toStdString();
                }
                ++measured;
            }
            // At least two labels per sheet must be measured, so a sheet whose texts are all
            // missing or all inside buttons fails.
            EXPECT_GE(measured, 2) << c.name;
            presenter->dismissCurrent();
        }
    }
}

// Markup in the name and the folder is shown literally. The name fits on one line at 384, and the
// info line joins size, age and folder with middle dots. The preview box keeps contentAlt resolved
// for Light and holds an 80 by 80 image.
TEST_F(SheetTest, TheQuickLookCardShowsTheFileAsPlainTextAndKeepsItsBoxColour) {
    Appearances::setApplication(Appearance::light);
    presenter->presentQuickLook(largeFile(QStringLiteral("<b>x</b>.iso"), QStringLiteral("~/Down<i>loads")));
    auto* card = currentAs<QuickLookController>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("<b>x</b>.iso"));
    EXPECT_EQ(card->nameLabel()->visibleLines(384), QStringList{QStringLiteral("<b>x</b>.iso")});
    EXPECT_EQ(card->infoLabel()->text(), QStringLiteral("18.75 GB · last opened 1 year ago · ~/Down<i>loads"));
    const QColor box = Theme::Colors::contentAlt().resolve(Appearance::light);
    EXPECT_EQ(card->previewBox()->layerBackground(), box);
    EXPECT_TRUE(card->previewImage()->hasImage());
    EXPECT_EQ(card->previewImage()->size(), QSize(80, 80));

    // A name longer than two lines is cut in the middle of the second, keeping its end.
    presenter->presentQuickLook(largeFile(QStringLiteral("Quarterly all-hands meeting recording with every team in the "
                                                         "building, uncut and unedited, final-final-v7 (1).mov")));
    card = currentAs<QuickLookController>();
    // At the label's own width this name wraps. Only two lines are kept, the second cut in its
    // middle so the ending stays visible.
    const QStringList lines = card->nameLabel()->visibleLines(card->nameLabel()->width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(kEllipsis));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("(1).mov"))) << lines[1].toStdString();
    // The text ends above the Close button.
    const int textBottom = card->infoLabel()->mapTo(card, QPoint(0, card->infoLabel()->height())).y();
    EXPECT_LE(textBottom, card->closeButton()->mapTo(card, QPoint()).y());
    EXPECT_GE(card->closeButton()->width(), 88);
}

// Every line of a wrapped paragraph is drawn: the label is as tall as its lines
// at its own width, no ancestor up to the sheet cuts it, and its last line,
// which ends with `lastWord`, has ink on the sheet.
void expectWholeParagraphDrawn(QWidget* sheet, const QString& text, const QString& lastWord, const std::string& what) {
    // If several labels carry the same text, the last one returned by findChildren is checked.
    TextLabel* label = nullptr;
    for (TextLabel* candidate : sheet->findChildren<TextLabel*>()) {
        if (candidate->text() == text)
            label = candidate;
    }
    ASSERT_NE(label, nullptr) << what;
    const QStringList lines = label->visibleLines(label->width());
    EXPECT_TRUE(lines.last().endsWith(lastWord)) << what << ": " << lines.last().toStdString();
    EXPECT_EQ(label->height(), label->heightForWidth(label->width())) << what;
    // Line height is rounded up, so the height check asks for whole points per line.
    const int lineHeight = int(std::ceil(QFontMetricsF(label->font()).height()));
    EXPECT_GE(label->height(), int(lines.size()) * lineHeight) << what;
    // Each widget from the label up to, but not including, the sheet must lie wholly inside its
    // parent; any overhang would be clipped.
    for (QWidget* w = label; w != sheet; w = w->parentWidget()) {
        const QRect inParent(w->pos(), w->size());
        EXPECT_TRUE(w->parentWidget()->rect().contains(inParent)) << what;
    }

    const QImage image = testing_support::renderWidget(sheet);
    // The last line's band starts lines − 1 line heights below the label's top; some pixel in it
    // must reach 4.5 against the sheet background.
    const QRect lastLine(label->mapTo(sheet, QPoint(0, int(lines.size() - 1) * lineHeight)),
                         QSize(label->width(), lineHeight));
    double best = 1;
    for (int y = lastLine.top(); y <= lastLine.bottom(); ++y) {
        for (int x = lastLine.left(); x <= lastLine.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), SheetColors::background()));
    }
    EXPECT_GE(best, 4.5) << what << ": the last line is not drawn";
}

// Sizes from 0 bytes to about 1.2 trillion change the length of the formatted amount, and with it
// the wrap. In each appearance the body must be drawn through its final word, after. Each failure
// is labelled with the formatted size.
TEST_F(SheetTest, TheMovingSheetDrawsItsWholeBodyForEverySize) {
    const QList<qint64> sizes = {0,
                                 999,
                                 980'000,
                                 7'000'000,
                                 12'345'678,
                                 999'999'999,
                                 1'500'000'000,
                                 4'212'000'000,
                                 88'880'000'000,
                                 999'900'000'000,
                                 1'234'567'890'123};
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Appearances::setApplication(appearance);
        for (qint64 bytes : sizes) {
            presenter->presentMovingToTrash(bytes);
            expectWholeParagraphDrawn(presenter->current(), MovingToTrashController::bodyText(bytes),
                                      QStringLiteral("after."), AppFormat::bytes(bytes).toStdString());
            presenter->dismissCurrent();
        }
    }
}

// Covers no backup and ages from one minute to 3000 days, each with counts 1, 3 and 1200, since
// both the body and the title vary with them. The body opens with the last-backup sentence exactly
// when a backup is set. Failures for both paragraphs are labelled with the body text.
TEST_F(SheetTest, TheAskFirstSheetDrawsItsWholeBodyWithOrWithoutAKnownBackup) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Absent: no backup known; then backups of every age the text can name.
    const QList<std::optional<QDateTime>> backups = {
        std::nullopt,     now.addSecs(-60),  now.addSecs(-5 * 3600), now.addDays(-1),    now.addDays(-12),
        now.addDays(-45), now.addDays(-200), now.addDays(-400),      now.addDays(-3000),
    };
    for (const std::optional<QDateTime>& backup : backups) {
        testing_support::setLastBackup(backup);
        const QString body = TimeMachineProbe::askConfirmSheetBody();
        ASSERT_EQ(body.startsWith(QStringLiteral("Your last Time Machine backup was ")), backup.has_value())
            << body.toStdString();
        for (int count : {1, 3, 1200}) {
            presenter->presentAskFirstConfirm(count, {});
            expectWholeParagraphDrawn(presenter->current(), body, QStringLiteral("Trash."), body.toStdString());
            expectWholeParagraphDrawn(presenter->current(), AskFirstConfirmController::titleText(count),
                                      QStringLiteral("rebuilt"), body.toStdString());
            presenter->dismissCurrent();
        }
    }
}

// Parts are counted by their separators. About has two lines; help has four paragraphs split by
// blank lines and no trailing newline; keys has nine lines. Of the ten rules, the first five are
// labelled "Safe" and the rest "Ask first". lineText joins name, label and description with a
// middle dot and a dash, each with two spaces on either side.
TEST(SheetTexts, InformationSheetsHoldTheirFixedTexts) {
    EXPECT_EQ(SimpleSheetTexts::about().body.split('\n').size(), 2);
    EXPECT_EQ(SimpleSheetTexts::about().buttonTitle, QStringLiteral("OK"));
    EXPECT_EQ(SimpleSheetTexts::help().buttonTitle, QStringLiteral("Close"));
    EXPECT_EQ(SimpleSheetTexts::help().body.split(QStringLiteral("\n\n")).size(), 4);
    EXPECT_FALSE(SimpleSheetTexts::help().body.endsWith('\n'));
    const QStringList keys = SimpleSheetTexts::keys().body.split('\n');
    ASSERT_EQ(keys.size(), 9);
    EXPECT_EQ(keys[0], QStringLiteral("Overview to History   Ctrl+1 – Ctrl+7"));
    EXPECT_EQ(keys[2], QStringLiteral("Undo last cleanup   Ctrl+Z"));
    EXPECT_EQ(keys[3], QStringLiteral("Select Safe only   Ctrl+Shift+S"));
    EXPECT_EQ(keys[7], QStringLiteral("Show or hide sidebar   Ctrl+Alt+S"));
    EXPECT_EQ(SimpleSheetTexts::keys().buttonTitle, QStringLiteral("Close"));

    const QList<RulesController::Rule> rules = RulesController::rules();
    ASSERT_EQ(rules.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rules[i].safety, i < 5 ? QStringLiteral("Safe") : QStringLiteral("Ask first")) << i;
    EXPECT_EQ(RulesController::lineText(rules[0]),
              QStringLiteral("App log files  ·  Safe  —  Diagnostic logs apps write."));

    // bodyText starts with the formatted amount even for 0 bytes.
    EXPECT_TRUE(MovingToTrashController::bodyText(0).startsWith(AppFormat::bytes(0)));
    EXPECT_EQ(MovingToTrashController::bodyText(1'500'000),
              QStringLiteral("1.5 MB is being moved. You can undo it right after."));
}

class ArtworkTest : public ::testing::Test {
protected:
    // Both globals are restored, so later tests see the compiled-in artwork and no window icon.
    void TearDown() override {
        setBrandArtworkCandidatesForTesting(std::nullopt);
        QGuiApplication::setWindowIcon(QIcon());
    }
};

// At ratios 1 and 2 the image is 72 or 144 pixels on a side but always reports 72
// device-independent points. Its centre is opaque and its top-left corner transparent.
TEST_F(ArtworkTest, TheCompiledInArtworkIsDrawnAtTheAskedSize) {
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = sheetBrandImage(72, ratio);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(int(72 * ratio), int(72 * ratio)));
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(72, 72));
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // rounded tile, transparent corner
    }
    const QIcon icon = applicationArtworkIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
}

// Neither candidate loads, one a resource path and one a file path. The image therefore falls back
// to the window icon at the icon's own 256 by 256 instead of 72.
TEST_F(ArtworkTest, WithoutTheArtworkTheApplicationIconStandsInAtItsOwnSize) {
    setBrandArtworkCandidatesForTesting(
        QStringList{QStringLiteral(":/artwork/missing.svg"), QStringLiteral("/no/file.png")});
    QPixmap red(256, 256);
    red.fill(Qt::red);
    QGuiApplication::setWindowIcon(QIcon(red));
    const QImage image = sheetBrandImage(72);
    EXPECT_EQ(image.size(), QSize(256, 256));

    // The view is 72 by 72 and draws the 256-point fallback inside that frame: red at the centre,
    // with the corner clipped away.
    std::unique_ptr<BrandIconView> view(brandSheetIcon(72));
    EXPECT_EQ(view->size(), QSize(72, 72));
    const QImage shown = testing_support::renderWidget(view.get());
    EXPECT_TRUE(testing_support::sameRgb(shown.pixelColor(36, 36), Qt::red));
    EXPECT_FALSE(testing_support::sameRgb(shown.pixelColor(0, 0), Qt::red)); // clipped to the rounded corners

    // Without an application icon either: an empty square.
    QGuiApplication::setWindowIcon(QIcon());
    // With neither artwork nor window icon, the result is a fully transparent 72 by 72 image, and
    // the application icon is null.
    const QImage empty = sheetBrandImage(72);
    EXPECT_EQ(empty.size(), QSize(72, 72));
    EXPECT_EQ(empty.pixelColor(36, 36).alpha(), 0);
    EXPECT_TRUE(applicationArtworkIcon().isNull());
}

} // namespace
