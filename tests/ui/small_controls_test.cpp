/*
 * Tests for small themed controls. They cover CheckBox (toggling by click versus by setChecked,
 * deletion from its own signal, drawing the accent), TextButton sizing, ClickRecognizer on a card
 * with a label and a button, and the application palette for each appearance. Clicks are sent as a
 * separate press and release, so the tests can move the release point.
 */
#include "platform/ui/text_label.h"
#include "ui/theme/check_box.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/factories.h"
#include "ui/theme/palette.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/text_button.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Press and release at the same point, in the widget's own coordinates.
void click(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// setChecked must not emit toggled; only a click does, and it carries the new value, here false.
TEST(CheckBox, AClickTogglesAndReportsSettingDoesNot) {
    CheckBox box;
    box.show();
    QSignalSpy spy(&box, &CheckBox::toggled);
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(spy.count(), 0);

    click(&box, {9, 9});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(box.isChecked());

    // A press that leaves the box before the release does nothing.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, {9, 9});
    // The release at x 40 falls outside the box, so the press is cancelled.
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, {40, 9});
    EXPECT_EQ(spy.count(), 1);

    // A disabled box ignores clicks.
    box.setEnabled(false);
    click(&box, {9, 9});
    EXPECT_EQ(spy.count(), 1);
}

// The receiver hides the box and deletes it later from inside its own toggled signal; the click
// must finish and the box must then be gone.
TEST(CheckBox, AReceiverMayRemoveTheBoxInItsOwnClick) {
    QWidget row;
    QPointer<CheckBox> box = new CheckBox(&row);
    QObject::connect(box, &CheckBox::toggled, box, [&] {
        box->hide();
        box->deleteLater();
    });
    row.show();
    click(box, {9, 9});
    // Lets the event loop turn, then runs the deferred delete so the QPointer can be checked.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

TEST(CheckBox, DrawsTheAccentOnlyWhenOn) {
    CheckBox box;
    box.setAppearance(Appearance::dark);
    const QColor accent = Theme::Colors::accent().resolve(Appearance::dark);
    // Samples the pixel at (5, 5) of a rendered image, compared against accent resolved for dark.
    const auto centreOf = [&] { return box.grab().toImage().pixelColor(5, 5); };
    EXPECT_NE(centreOf().rgb(), accent.rgb());
    box.setChecked(true);
    EXPECT_EQ(centreOf().rgb(), accent.rgb());
}

TEST(TextButton, ClicksAndSizesToItsTitle) {
    TextButton button(QStringLiteral("Clear picks"), 12.5, FontWeight::regular, Theme::Colors::muted());
    button.show();
    QSignalSpy spy(&button, &TextButton::clicked);
    click(&button, button.rect().center());
    EXPECT_EQ(spy.count(), 1);

    // A longer title must widen the hint without changing its height.
    const QSize before = button.sizeHint();
    button.setTitle(QStringLiteral("Clear all of the picks"));
    EXPECT_GT(button.sizeHint().width(), before.width());
    EXPECT_EQ(button.sizeHint().height(), before.height());
}

// A card with a label (takes no clicks) and a button (takes its own).
struct Card {
    // Declared first, so it exists before the members below use it as a parent.
    QWidget view;
    // Made without a parent; the constructor gives it the view.
    TextLabel* label = makeLabel(QStringLiteral("Name"), 13, FontWeight::regular, Theme::Colors::text());
    PillButton* button = new PillButton(QStringLiteral("Go"), PillButton::Style::ghost, &view);
    ClickRecognizer* recognizer = new ClickRecognizer(&view);
    // Built after the recognizer it watches, since members initialise in declaration order.
    QSignalSpy clicks{recognizer, &ClickRecognizer::clicked};

    Card() {
        view.resize(300, 60);
        label->setParent(&view);
        label->setGeometry(10, 10, 100, 20);
        button->setGeometry(200, 10, 60, 30);
        view.show();
    }
};

TEST(ClickRecognizer, ReportsClicksOnTheViewAndOnWhatTakesNoClicksOfItsOwn) {
    Card card;
    // (150, 45) is bare card background, right of the label and below the button.
    click(&card.view, {150, 45});
    EXPECT_EQ(card.clicks.count(), 1);
    click(card.label, {5, 5});
    EXPECT_EQ(card.clicks.count(), 2);

    QSignalSpy buttonClicks(card.button, &PillButton::clicked);
    // The button keeps its own click, so the recognizer's count stays at 2.
    click(card.button, {10, 10});
    EXPECT_EQ(buttonClicks.count(), 1);
    EXPECT_EQ(card.clicks.count(), 2);
}

// A move before the release, a release below the 60-pixel card, and a start refused by shouldBegin
// must each report nothing.
TEST(ClickRecognizer, IgnoresDragsReleasesOutsideAndRefusedStarts) {
    Card card;
    QTest::mousePress(&card.view, Qt::LeftButton, Qt::NoModifier, {150, 45});
    QTest::mouseMove(&card.view, {170, 45});
    QTest::mouseRelease(&card.view, Qt::LeftButton, Qt::NoModifier, {170, 45});
    EXPECT_EQ(card.clicks.count(), 0);

    QTest::mousePress(&card.view, Qt::LeftButton, Qt::NoModifier, {150, 45});
    QTest::mouseRelease(&card.view, Qt::LeftButton, Qt::NoModifier, {150, 80});
    EXPECT_EQ(card.clicks.count(), 0);

    // Only presses with x over 100 may begin a click, so (50, 45) is refused and (150, 45) counts.
    card.recognizer->setShouldBegin([](const QPointF& at) { return at.x() > 100; });
    click(&card.view, {50, 45});
    EXPECT_EQ(card.clicks.count(), 0);
    click(&card.view, {150, 45});
    EXPECT_EQ(card.clicks.count(), 1);
}

TEST(Palette, FollowsTheAppearanceForStockWidgets) {
    const QPalette dark = Theme::palette(Appearance::dark);
    const QPalette light = Theme::palette(Appearance::light);
    EXPECT_EQ(dark.color(QPalette::WindowText), Theme::Colors::text().resolve(Appearance::dark));
    EXPECT_EQ(light.color(QPalette::WindowText), Theme::Colors::text().resolve(Appearance::light));
    // Dark window colours stay under lightness 80, and light ones over 200.
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 80);
    EXPECT_GT(light.color(QPalette::Window).lightness(), 200);

    // Setting the application appearance also replaces QApplication's palette; the test restores
    // dark at the end.
    Theme::setApplicationAppearance(Appearance::light);
    EXPECT_EQ(Appearances::application(), Appearance::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light.color(QPalette::Window));
    Theme::setApplicationAppearance(Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark.color(QPalette::Window));
}

} // namespace
