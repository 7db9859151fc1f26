// Renders every control of the theme in both appearances into PNG files, for a
// person to compare against the intended sizes and colours.
//   duskmere_gallery <output folder>

#include "platform/ui/symbols.h"
#include "support/shot_folder.h"
#include "ui/theme/controls.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>

namespace {

using testing_support::suffix;

// Opened once by main before any sheet runs, then shared by all sheets. Each sheet passes it a
// widget or image under a fixed prefix plus suffix(appearance), which gives the light and dark
// passes separate names.
testing_support::ShotFolder g_shots;

// A top-level canvas in one appearance, filled with the content colour.
View* makeCanvas(Appearance appearance, QSize size) {
    // Created with no parent, so it is a top-level window. Each sheet deletes it after saving, and
    // with it every widget created as its child.
    auto* canvas = new View();
    canvas->setAppearance(appearance);
    canvas->setLayerBackground(Theme::Colors::content());
    canvas->resize(size);
    return canvas;
}

// Puts a small muted label with its top-left corner at `at` and sizes it to its text; sheets use
// it for column headings, row names and footnotes.
TextLabel* caption(QWidget* parent, const QString& text, QPoint at) {
    auto* label = makeLabel(text, 11, FontWeight::medium, Theme::Colors::muted());
    label->setParent(parent);
    label->move(at);
    label->sizeToFit();
    return label;
}

// Sends an enter event and then a mouse move at the widget's centre straight to the widget, so it
// takes its hover state with no real pointer. The enter event carries the same point in widget,
// window and screen coordinates.
void hover(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Sends only a press and no release, so the widget is still held down when the picture is taken.
// For an 80x28 widget the point is (40, 14).
void press(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

// Lays out the four button styles as rows and seven variants as columns, with column c at x = 110
// + c * 125, so column 6 is at 860. Hover and press can only be shown once the canvas is on
// screen, so those two columns queue their step for later.
void pillSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {980, 470});
    const QList<std::pair<PillButton::Style, QString>> styles = {
        {PillButton::Style::primary, "primary"},
        {PillButton::Style::ghost, "ghost"},
        {PillButton::Style::soft, "soft"},
        {PillButton::Style::onDarkGhost, "onDarkGhost"},
    };
    // The order here must match the c == n checks below: 1 compact, 2 icon, 3 hover, 4 pressed, 5
    // disabled, 6 taller by 1.3.
    const QStringList columns = {"normal", "compact", "icon", "hover", "pressed", "disabled", "x1.3"};
    for (int c = 0; c < columns.size(); ++c)
        caption(canvas, columns[c], {110 + c * 125, 10});
    // A dark strip behind the two styles made for dark or coloured grounds.
    auto* strip = new View(canvas);
    // Spans y 200 to 350 and x 100 to 980, so it sits behind the rows at 230 and 300 (soft and
    // onDarkGhost) in every column.
    strip->setLayerBackground(Theme::sectionGradient(AppScreen::overview).bottom);
    strip->setGeometry(100, 200, 880, 150);
    // Row y positions for the four styles, in the order of `styles`; the last two fall inside the
    // strip.
    const int rows[] = {40, 120, 230, 300};
    // Steps that need a shown, active window. They run after show() and setActiveWindow(), and
    // before the save.
    QList<std::function<void()>> afterShow;
    for (int r = 0; r < 4; ++r) {
        const auto& [style, name] = styles[r];
        const int y = rows[r];
        caption(canvas, name, {10, y + 8});
        for (int c = 0; c < columns.size(); ++c) {
            // Only the icon column says "Rescan", to go with its arrow symbol.
            auto* button = new PillButton(c == 2 ? "Rescan" : "Clean Up", style, canvas);
            if (c == 1)
                button->setCompact(true);
            if (c == 2)
                button->setSymbolName(QStringLiteral("arrow.clockwise"));
            if (c == 5)
                button->setEnabled(false);
            if (c == 6)
                button->setHeightMultiplier(1.3);
            // Sized after every setting, so the hint takes account of compact mode, the symbol and
            // the height multiplier.
            button->resize(button->sizeHint());
            button->move(110 + c * 125, y);
            if (c == 3)
                afterShow << [button] { hover(button); };
            if (c == 4)
                afterShow << [button] { press(button); };
        }
    }
    // The glow of a button in a row exactly its height must match a loose one's.
    caption(canvas, "glow: loose | in a row as tall as the button | in a painted row", {10, 384});
    auto* loose = makeAccentButton("Clean Up");
    loose->setParent(canvas);
    loose->resize(loose->sizeHint());
    loose->move(110, 410);
    auto* row = new QWidget(canvas);
    // Its height is read from `loose` after that button's resize, so the row is exactly as tall as
    // the button.
    row->setGeometry(235, 410, 200, loose->height());
    auto* inRow = makeAccentButton("Clean Up");
    inRow->setParent(row);
    inRow->resize(inRow->sizeHint());
    // Unlike the plain QWidget row, this one paints the content colour itself, to compare the glow
    // against a painted parent.
    auto* paintedRow = new View(canvas);
    paintedRow->setLayerBackground(Theme::Colors::content());
    paintedRow->setGeometry(360, 410, 200, loose->height());
    auto* inPainted = makeAccentButton("Clean Up");
    inPainted->setParent(paintedRow);
    inPainted->resize(inPainted->sizeHint());
    canvas->show();
    QApplication::setActiveWindow(canvas);
    for (auto& step : afterShow)
        step();
    // The saved picture already shows the hover and press states applied just above.
    g_shots.save(canvas, "pills_" + suffix(appearance));
    // Deleting the canvas also deletes the buttons captured in afterShow, which is fine because
    // every step has already run.
    delete canvas;
}

void textSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {700, 520});
    auto* title = makeLabel("Overview", 22, FontWeight::bold, Theme::Colors::text());
    title->setParent(canvas);
    title->move(20, 16);
    title->sizeToFit();
    // A path too long for a 260-wide box, left with the default line break, so it can be compared
    // with the middle-truncated copy below it.
    auto* tail = makeLabel("/Users/someone/Library/Caches/com.example.VeryLongApplicationName/Cache.db", 13,
                           FontWeight::regular, Theme::Colors::text());
    tail->setParent(canvas);
    tail->setGeometry(20, 56, 260, 18);
    auto* middle = makeLabel("/Users/someone/Library/Caches/com.example.VeryLongApplicationName/Cache.db", 13,
                             FontWeight::regular, Theme::Colors::muted());
    middle->setParent(canvas);
    middle->setLineBreak(TextLabel::LineBreak::truncateMiddle);
    middle->setGeometry(20, 80, 260, 18);
    // Built directly rather than with makeLabel, then given a monospaced font and the accent
    // colour.
    auto* mono = new TextLabel("~/Library/Developer/Xcode/DerivedData", canvas);
    mono->setFont(Fonts::monospaced(11.5));
    mono->setTextColor(Theme::Colors::accent());
    mono->setGeometry(20, 104, 300, 16);
    // The markup tags sit in the text itself, so the picture shows whether they are drawn
    // literally or applied.
    auto* wrap = makeMultilineLabel("Rebuilt as you use apps. Safe to clear. This text wraps at word boundaries and "
                                    "has no line limit <b>not bold</b>.",
                                    12.5, FontWeight::regular, Theme::Colors::muted());
    wrap->setParent(canvas);
    // Height comes from heightForWidth at the same 260 width, so the box fits every wrapped line.
    wrap->setGeometry(20, 128, 260, wrap->heightForWidth(260));

    caption(canvas, "13 pt in each weight", {340, 16});
    // Seven weights at 20 pixels each run from y 36 to 156, above the pills at 230.
    int y = 36;
    const QList<std::pair<FontWeight, QString>> weights = {{FontWeight::ultraLight, "ultraLight"},
                                                           {FontWeight::thin, "thin"},
                                                           {FontWeight::light, "light"},
                                                           {FontWeight::regular, "regular"},
                                                           {FontWeight::medium, "medium"},
                                                           {FontWeight::semibold, "semibold"},
                                                           {FontWeight::bold, "bold"}};
    for (const auto& [weight, name] : weights) {
        auto* label = makeLabel("Storage Map 128 GB", 13, weight, Theme::Colors::text());
        label->setParent(canvas);
        label->move(340, y);
        label->sizeToFit();
        caption(canvas, name, {500, y + 2});
        y += 20;
    }

    auto* safe = new PillLabel("Safe", true, canvas);
    safe->resize(safe->sizeHint());
    safe->move(20, 230);
    // Same text style with the second argument false, placed at x 80 beside the "Safe" pill for
    // comparison.
    auto* ask = new PillLabel("Ask first", false, canvas);
    ask->resize(ask->sizeHint());
    ask->move(80, 230);

    // Three search pills: one empty, one that gets focus after showing, and one holding text.
    auto* search = new SearchPillView(canvas);
    search->move(20, 270);
    auto* searchFocused = new SearchPillView(canvas);
    searchFocused->move(20, 310);
    auto* searchFilled = new SearchPillView(canvas);
    searchFilled->field()->setText("node_modules");
    searchFilled->move(200, 270);
    caption(canvas, "focused: the caret", {200, 318});

    auto* card = new CardView(canvas);
    card->setGeometry(20, 370, 280, 120);
    auto* cardText = makeLabel("CardView", 14, FontWeight::semibold, Theme::Colors::text());
    cardText->setParent(card);
    cardText->move(18, 16);
    cardText->sizeToFit();
    auto* track = new ProgressTrack(card);
    track->setGeometry(18, 60, 200, 6);
    track->setProgress(0.6);

    // A coloured ground taken from a section gradient, so the two glass kinds are seen over colour
    // rather than the plain canvas.
    auto* glassHost = new View(canvas);
    glassHost->setLayerBackground(Theme::sectionGradient(AppScreen::clean).top);
    glassHost->setGeometry(400, 240, 290, 250);
    auto* shell = new GlassEffectView(GlassEffectView::Kind::windowShell, glassHost);
    shell->setGeometry(10, 10, 270, 100);
    auto* shellText = makeLabel("windowShell (always dark)", 12, FontWeight::medium, Theme::Colors::text());
    shellText->setParent(shell);
    shellText->move(12, 10);
    shellText->sizeToFit();
    auto* floating = new GlassEffectView(GlassEffectView::Kind::floating, glassHost);
    floating->setGeometry(10, 130, 270, 100);
    auto* floatingText = makeLabel("floating (follows parent)", 12, FontWeight::medium, Theme::Colors::text());
    floatingText->setParent(floating);
    floatingText->move(12, 10);
    floatingText->sizeToFit();

    canvas->show();
    QApplication::setActiveWindow(canvas);
    // Focus is given only after the canvas is shown and active. main sets the cursor flash time to
    // 0 so the caret is steady in the picture.
    searchFocused->field()->setFocus();
    g_shots.save(canvas, "text_and_views_" + suffix(appearance));
    delete canvas;
}

void badgeSheet(Appearance appearance) {
    // Each screen gets a column 76 pixels wide with a 24 and a 40 badge, 50 pixels apart. The row
    // below repeats one screen at six sizes.
    View* canvas = makeCanvas(appearance, {700, 230});
    const QList<AppScreen> screens = allAppScreens();
    for (int i = 0; i < screens.size(); ++i) {
        for (int row = 0; row < 2; ++row) {
            auto* badge = new IconBadgeView(canvas);
            badge->setScreen(screens[i]);
            badge->setBadgeSize(row == 0 ? 24 : 40);
            badge->setSymbol(SFSymbol::forScreen(screens[i]));
            badge->resize(badge->sizeHint());
            badge->move(20 + i * 76, 20 + row * 50);
        }
        caption(canvas, rawValue(screens[i]), {14 + i * 76, 118});
    }
    int x = 20;
    for (double size : {24.0, 28.0, 30.0, 34.0, 40.0, 60.0}) {
        auto* badge = new IconBadgeView(canvas);
        badge->setScreen(AppScreen::builders);
        badge->setBadgeSize(size);
        badge->setSymbol(SFSymbol::forScreen(AppScreen::builders));
        badge->resize(badge->sizeHint());
        badge->move(x, 150);
        caption(canvas, QString::number(size), {x, 214});
        // Each step moves on by the badge size plus 30, giving x = 20, 74, 132, 192, 256 and 326.
        x += int(size) + 30;
    }
    g_shots.save(canvas, "badges_" + suffix(appearance));
    delete canvas;
}

// Bytes for a disk of about 500.3 GB. "Empty" is zero and "Developer" is 0.3 GB, about 0.06 %,
// roughly 0.34 of the 560-pixel bar, to exercise empty and tiny slices. Only the last slice has
// the flag set and no valid colour.
QList<SegmentBarView::Slice> diskSlices() {
    return {{"Apps", 120'000'000'000, MapPalette::mapApps(), false},
            {"Documents", 80'000'000'000, MapPalette::mapDocuments(), false},
            {"Empty", 0, MapPalette::mapOther(), false},
            {"System", 40'000'000'000, MapPalette::mapSystem(), false},
            {"Developer", 300'000'000, MapPalette::mapDeveloper(), false},
            {"Free", 260'000'000'000, QColor(), true}};
}

void segmentSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {620, 300});
    auto* card = new CardView(canvas);
    card->setGeometry(10, 60, 600, 80);
    auto* bar = new SegmentBarView(card);
    bar->setGeometry(20, 30, 560, 14);
    bar->setSlices(diskSlices());
    // Starts 4 pixels from the canvas edge, so the tip for its first slice is shown right by the
    // window border.
    auto* leftBar = new SegmentBarView(canvas);
    leftBar->setGeometry(4, 220, 300, 22);
    leftBar->setSlices(diskSlices());
    auto* empty = new SegmentBarView(canvas);
    empty->setGeometry(330, 220, 270, 22);
    caption(canvas, "hover Documents; left bar hovers Apps near the window edge; right bar has no slices", {10, 270});
    canvas->show();
    QApplication::setActiveWindow(canvas);
    // Tips are shown after the canvas is visible; index 1 is Documents and index 0 is Apps.
    bar->showTip(1);
    leftBar->showTip(0);
    g_shots.save(canvas, "segment_bar_" + suffix(appearance));
    delete canvas;
}

// Each slice's inner values add up to its outer value (50 + 30 + 20 + 10 + 10 = 120), and the
// totals add up to 310.2, which matches the "310 GB" centre title. The last slice is tiny and has
// no inner values.
QList<RingChartView::Slice> ringSlices() {
    return {
        {120,
         MapPalette::mapApps(),
         {{50, MapPalette::mapApps()},
          {30, MapPalette::mapApps()},
          {20, MapPalette::mapApps()},
          {10, MapPalette::mapApps()},
          {10, MapPalette::mapApps()}}},
        {80,
         MapPalette::mapDocuments(),
         {{40, MapPalette::mapDocuments()}, {25, MapPalette::mapDocuments()}, {15, MapPalette::mapDocuments()}}},
        {30, MapPalette::mapDeveloper(), {{20, MapPalette::mapDeveloper()}, {10, MapPalette::mapDeveloper()}}},
        {20, MapPalette::mapPhotos(), {{20, MapPalette::mapPhotos()}}},
        {60, MapPalette::mapSystem(), {{60, MapPalette::mapSystem()}}},
        {0.2, MapPalette::mapICloud(), {}},
    };
}

void ringSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {860, 420});
    // Each variant is a highlight index, whether outer detail is shown, and a size. x advances by
    // width + 20, placing the charts at 10, 430 and 710.
    const QList<std::tuple<int, bool, QSize>> variants = {
        {0, true, {400, 400}}, {1, true, {260, 260}}, {1, false, {124, 124}}};
    int x = 10;
    for (const auto& [highlight, detail, size] : variants) {
        auto* chart = new RingChartView(canvas);
        chart->setSlices(ringSlices());
        chart->setHighlightIndex(highlight);
        chart->setShowOuterDetail(detail);
        chart->setCenterTitle("310 GB");
        chart->setCenterSubtitle("used of 494 GB");
        chart->setGeometry(x, 10, size.width(), size.height());
        x += size.width() + 20;
    }
    caption(canvas, "400: highlight 0; 260: highlight 1; 124: detail off", {420, 300});
    g_shots.save(canvas, "ring_chart_" + suffix(appearance));
    delete canvas;
}

void progressSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {420, 230});
    // Progress -1 and 7 lie outside 0..1, one track uses a gradient, and one is only 3 pixels
    // wide, to show how the track handles each case.
    const QList<std::tuple<double, bool, int>> tracks = {{-1, false, 300}, {0.25, false, 300}, {0.5, false, 300},
                                                         {7, false, 300},  {0.7, true, 300},   {0.5, false, 3}};
    int y = 12;
    for (const auto& [progress, gradient, width] : tracks) {
        auto* track = new ProgressTrack(canvas);
        track->setProgress(progress);
        track->setUsesGradient(gradient);
        track->setGeometry(20, y, width, 6);
        // The caption is the progress value plus a tag; for example {0.7, true, 300} reads "0.7
        // gradient" and {0.5, false, 3} reads "0.5 (3 wide)".
        caption(canvas,
                QString("%1%2").arg(progress).arg(gradient     ? " gradient"
                                                  : width < 10 ? " (3 wide)"
                                                               : ""),
                {330, y - 5});
        y += 34;
    }
    g_shots.save(canvas, "progress_" + suffix(appearance));
    delete canvas;
}

void beadSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {560, 220});
    // A frame that is not square with the default diameter; the caption says the bead draws 140
    // wide, centred.
    auto* wide = new LiquidGlassBeadView(canvas);
    wide->setGeometry(10, 20, 300, 140);
    auto* small = new LiquidGlassBeadView(canvas);
    small->setDiameter(72);
    small->setGeometry(340, 20, 72, 72);
    auto* big = new LiquidGlassBeadView(canvas);
    big->setGeometry(440, 20, 100, 100);
    caption(canvas, "300x140 (draws 140, centred) | 72 | 100", {10, 190});
    g_shots.save(canvas, "bead_" + suffix(appearance));
    delete canvas;
}

void symbolSheet(Appearance appearance) {
    const QStringList names = SystemSymbols::names();
    // Two columns 440 apart, with rows 30 pixels high; ceil(n / 2) rows plus 20. For example, five
    // names give three rows and a height of 110.
    View* canvas = makeCanvas(appearance, {860, 20 + int((names.size() + 1) / 2) * 30});
    int i = 0;
    for (const QString& name : names) {
        const int x = 10 + (i % 2) * 440;
        const int y = 10 + (i / 2) * 30;
        auto* image = new SymbolImageView(canvas);
        image->setSymbol(name, 16);
        image->setTint(Theme::Colors::text());
        image->setGeometry(x, y, 16, 16);
        // "?" marks a symbol name with no icon name.
        caption(canvas, name + "  " + SystemSymbols::iconName(name).value_or("?"), {x + 24, y + 1});
        ++i;
    }
    g_shots.save(canvas, "symbols_" + suffix(appearance));
    delete canvas;
}

void panelSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {420, 240});
    auto* panel = new View(canvas);
    panel->setGeometry(30, 30, 360, 170);
    // The content panel style is applied to a plain child View, so both buttons are seen on it.
    Theme::applyContentPanelStyle(panel);
    auto* ghost = makeGhostButton("Ghost on panel");
    ghost->setParent(panel);
    ghost->resize(ghost->sizeHint());
    ghost->move(20, 20);
    auto* accent = makeAccentButton("Accent");
    accent->setParent(panel);
    accent->resize(accent->sizeHint());
    accent->move(20, 70);
    g_shots.save(canvas, "content_panel_" + suffix(appearance));
    delete canvas;
}

// A few controls at four times their size, to check rims, strokes, glyphs and shadows.
void zoomSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {330, 100});
    auto* primary = new PillButton("Clean", PillButton::Style::primary, canvas);
    primary->setCompact(true);
    primary->resize(primary->sizeHint());
    primary->move(10, 10);
    auto* rescan = new PillButton("Rescan", PillButton::Style::ghost, canvas);
    rescan->setCompact(true);
    rescan->setSymbolName(QStringLiteral("arrow.clockwise"));
    rescan->resize(rescan->sizeHint());
    rescan->move(80, 10);
    int x = 170;
    for (AppScreen screen : {AppScreen::overview, AppScreen::clean, AppScreen::history}) {
        auto* badge = new IconBadgeView(canvas);
        badge->setBadgeSize(24);
        badge->setScreen(screen);
        badge->setSymbol(SFSymbol::forScreen(screen));
        badge->resize(badge->sizeHint());
        badge->move(x, 10);
        x += 34;
    }
    auto* tag = new PillLabel("Safe", true, canvas);
    tag->resize(tag->sizeHint());
    tag->move(275, 14);
    auto* search = new SearchPillView(canvas);
    search->move(10, 55);
    auto* big = new IconBadgeView(canvas);
    big->setBadgeSize(40);
    big->setScreen(AppScreen::storageMap);
    big->setSymbol(SFSymbol::forScreen(AppScreen::storageMap));
    big->resize(big->sizeHint());
    big->move(200, 50);
    canvas->show();
    QApplication::setActiveWindow(canvas);
    search->field()->setFocus();
    // Pending events are handled before grabbing, so the focus change and the repaints are in the
    // image.
    QApplication::processEvents();
    // FastTransformation scales without smoothing, so each pixel becomes a 4x4 block; 330x100
    // becomes 1320x400.
    const QImage zoomed =
        canvas->grab().toImage().scaled(canvas->size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    g_shots.save(zoomed, "zoom_" + suffix(appearance));
    delete canvas;
}

// A short document in a tall top-pinned view keeps its height at the top; a
// tall one scrolls.
void scrollSheet(Appearance appearance) {
    View* canvas = makeCanvas(appearance, {460, 260});
    for (int i = 0; i < 2; ++i) {
        auto* clip = new TopPinnedClipView(canvas);
        // Two clip views 200 by 210 at x 20 and 240: the left holds 3 rows (60 pixels), the right
        // holds 14 rows (280 pixels, more than 210).
        clip->setGeometry(20 + i * 220, 30, 200, 210);
        auto* document = new FlippedView();
        auto* layout = new QVBoxLayout(document);
        // With zero margins and spacing, the document is exactly rows x 20 pixels high.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int r = 0; r < (i == 0 ? 3 : 14); ++r) {
            auto* row = new View(document);
            row->setLayerBackground(Theme::Colors::contentAlt());
            row->setBorder(1, Theme::Colors::separator());
            row->setCornerRadius(6);
            row->setFixedHeight(20);
            auto* text = makeLabel(QString("Row %1").arg(r + 1), 12, FontWeight::regular, Theme::Colors::text());
            text->setParent(row);
            text->setGeometry(10, 2, 120, 16);
            layout->addWidget(row);
        }
        clip->setWidget(document);
        // A border drawn one pixel outside the clip on every side. It is created after the clip so
        // it stacks above it, and it lets mouse events through to the clip.
        auto* frame = new View(canvas);
        frame->setBorder(1, Theme::Colors::separator());
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->setGeometry(clip->geometry().adjusted(-1, -1, 1, 1));
    }
    caption(canvas, "top-pinned: 3 rows of 20 in a 210 view | 14 rows scroll", {20, 8});
    g_shots.save(canvas, "scroll_" + suffix(appearance));
    delete canvas;
}

} // namespace

int main(int argc, char** argv) {
    // Called before QApplication is constructed.
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0); // a caret that does not blink is always in the picture
    // Exit code 2 means bad usage, 1 means the output folder could not be opened, and 0 means
    // success.
    if (argc < 2) {
        QTextStream(stderr) << "usage: duskmere_gallery <output folder>\n";
        return 2;
    }
    if (!g_shots.open(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "cannot create " << argv[1] << "\n";
        return 1;
    }
    // Light first, then dark; each sheet builds, saves and deletes its own canvas, so no state
    // passes from one sheet to the next.
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        pillSheet(appearance);
        textSheet(appearance);
        badgeSheet(appearance);
        segmentSheet(appearance);
        ringSheet(appearance);
        progressSheet(appearance);
        beadSheet(appearance);
        symbolSheet(appearance);
        panelSheet(appearance);
        zoomSheet(appearance);
        scrollSheet(appearance);
    }
    return 0;
}
