/*
 * Builds the Overview from AppState: a ScanProgressPanel while a scan runs, otherwise a scrolling
 * stack of the hero card, three tiles and the disk card. fingerprint gathers every state value the
 * screen shows into one string for the base class's refresh. refreshFromState skips that path
 * during a scan, so it can move the panel that is already up. rebuild queues the old children for
 * removal and lays out afresh. Tiles carry their screen's raw value as object name, and a click
 * turns it back into a screen to open.
 */
#include "ui/window/overview_screen.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "engine/map_area.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/liquid_glass_bead_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/segment_bar_view.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/hero_card_view.h"
#include "ui/window/scan_progress_panel.h"
#include "ui/window/view_removal.h"
#include "ui/window/width_capped_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// makeLabel, then its font swapped for the system font of the same size and weight with kerning
// kern applied.
TextLabel* kernedLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color, double kern) {
    TextLabel* label = makeLabel(text, size, weight, color);
    label->setFont(Fonts::withKerning(Fonts::system(size, weight), kern));
    return label;
}

} // namespace

OverviewScreen::OverviewScreen(AppState& state, QWidget* parent) :
    FingerprintedScreen(AppScreen::overview, state, parent) {
    // Requested before the first build, since the fingerprint includes the map's total and whether
    // it is still measuring.
    state.ensureStorageMap();
    build();
}

QString OverviewScreen::fingerprint() const {
    const AppState& s = state();
    const ScanProgress& progress = s.scanProgress();
    // -1 marks no map yet, so a map whose slices sum to 0 still differs from none and changes the
    // fingerprint.
    qint64 mapBytes = -1;
    if (const auto& slices = s.storageMapSlices()) {
        mapBytes = 0;
        for (const MapSlice& slice : *slices)
            mapBytes += slice.bytes;
    }
    // One field per value the screen shows; the fraction is truncated to whole percent, so 0.121
    // and 0.129 both give 12.
    const QStringList fields = {
        boolText(s.isScanning()),
        QString::number(qint64(progress.fraction * 100)),
        QString::number(progress.foundBytes),
        QString::number(progress.foundCount),
        progress.label,
        progress.hint.value_or(QString()),
        QString::number(s.totalFoundBytes()),
        QString::number(s.safeBytes()),
        QString::number(s.disk().free),
        QString::number(s.disk().used),
        QString::number(s.disk().total),
        boolText(s.isMeasuringStorageMap()),
        QString::number(mapBytes),
        QString::number(s.largeFilesBytes()),
        QString::number(s.largeFiles().size()),
    };
    return fields.join(QLatin1Char('|'));
}

void OverviewScreen::refreshFromState() {
    // A scan's steps move the panel that is up rather than making a new one;
    // the end of the scan changes the fingerprint and rebuilds.
    if (m_progressPanel && state().isScanning()) {
        m_progressPanel->setProgress(state().scanProgress());
        return;
    }
    FingerprintedScreen::refreshFromState();
}

void OverviewScreen::rebuild() {
    // The old children are only queued for removal, so the panel pointer is cleared at once and
    // refreshFromState can never reach a panel that is about to go.
    ViewRemoval::removeChildrenLater(this);
    m_progressPanel = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (state().isScanning()) {
        // Built without a parent; addWidget reparents it to this screen.
        m_progressPanel = new ScanProgressPanel(state().scanProgress());
        layout->addWidget(m_progressPanel);
        // While scanning, the screen holds only the panel and the overview is not built.
        return;
    }
    buildOverview();
}

void OverviewScreen::buildOverview() {
    auto* scroll = new TopPinnedClipView();
    // layout() is the QVBoxLayout that rebuild just made, so buildOverview must run after it.
    layout()->addWidget(scroll);

    auto* document = new FlippedView();
    auto* stack = new QVBoxLayout(document);
    stack->setContentsMargins(22, 20, 22, 24);
    stack->setSpacing(14);
    stack->addWidget(makeHeroCard());

    auto* tiles = new QWidget();
    // The row has a fixed height of 122, and each tile is added with stretch 1, so the three share
    // the width equally.
    tiles->setFixedHeight(122);
    auto* tilesRow = new QHBoxLayout(tiles);
    tilesRow->setContentsMargins(0, 0, 0, 0);
    tilesRow->setSpacing(14);
    const AppState& s = state();
    tilesRow->addWidget(
        makeTile(AppFormat::bytes(s.everydayBytes()), QStringLiteral("Everyday junk"), AppScreen::clean), 1);
    tilesRow->addWidget(
        makeTile(AppFormat::bytes(s.buildersBytes()), QStringLiteral("Builders and AI tools"), AppScreen::builders), 1);
    tilesRow->addWidget(
        makeTile(AppFormat::bytes(s.largeFilesBytes()), QStringLiteral("Large and old files"), AppScreen::largeFiles),
        1);
    stack->addWidget(tiles);
    stack->addWidget(makeDiskCard());
    scroll->setWidget(document);
}

QWidget* OverviewScreen::makeHeroCard() {
    const AppState& s = state();
    auto* card = new HeroCardView();
    card->setMinimumHeight(220);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(30, 28, 34, 28);
    row->setSpacing(16);

    auto* text = new QVBoxLayout();
    text->setSpacing(6);
    text->addWidget(
        kernedLabel(QStringLiteral("FOUND ON YOUR MAC"), 12, FontWeight::semibold, Theme::white(0.8), 0.96));
    text->addWidget(kernedLabel(AppFormat::bytes(s.totalFoundBytes()), 60, FontWeight::bold, Theme::white(1), -3.0));
    text->addWidget(new WidthCappedLabel(AppFormat::bytes(s.safeBytes()) +
                                             QStringLiteral(" of it is Safe to clear now. The rest needs a quick "
                                                            "look from you."),
                                         14.5, FontWeight::regular, Theme::white(0.9), 480));
    // Adds 12 to the stack's spacing of 6, giving a gap of 18 above the buttons.
    text->addSpacing(18 - 6);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto* safe = new PillButton(QStringLiteral("Clean Safe items"), PillButton::Style::soft);
    auto* review = new PillButton(QStringLiteral("Review everything"), PillButton::Style::onDarkGhost);
    for (PillButton* button : {safe, review}) {
        button->setFixedHeight(36);
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);
    connect(safe, &PillButton::clicked, this, &OverviewScreen::goSafe);
    connect(review, &PillButton::clicked, this, &OverviewScreen::goClean);
    text->addLayout(buttons);
    row->addLayout(text, 1);

    auto* bead = new LiquidGlassBeadView();
    bead->setDiameter(140);
    bead->setFixedSize(140, 140);
    row->addWidget(bead, 0, Qt::AlignVCenter);
    return card;
}

CardView* OverviewScreen::makeTile(const QString& title, const QString& subtitle, AppScreen screen) {
    auto* card = new CardView();
    // The screen's raw value rides as object name; tileClicked parses it back on click.
    card->setObjectName(rawValue(screen));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(4);

    stack->addWidget(makeScreenBadge(screen, 30), 0, Qt::AlignLeft);
    stack->addSpacing(10 - 4);
    stack->addWidget(kernedLabel(title, 21, FontWeight::bold, Theme::Colors::text(), -0.63));
    stack->addWidget(makeLabel(subtitle, 12.5, FontWeight::regular, Theme::Colors::muted()));
    stack->addStretch(1);

    auto* recognizer = new ClickRecognizer(card);
    connect(recognizer, &ClickRecognizer::clicked, this,
            [this, recognizer] { tileClicked(recognizer->view() ? recognizer->view()->objectName() : QString()); });
    card->setCursor(Qt::PointingHandCursor);
    return card;
}

QWidget* OverviewScreen::makeDiskCard() {
    AppState& s = state();
    auto* card = new CardView();
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(18, 16, 18, 16);
    stack->setSpacing(10);
    stack->addWidget(makeLabel(QStringLiteral("Your disk"), 14, FontWeight::semibold, Theme::Colors::text()));

    auto* bar = new SegmentBarView();
    bar->setFixedHeight(16);
    QList<SegmentBarView::Slice> slices;
    // Each disk slice becomes a bar slice, and the last flag is set only for the free area,
    // matched by name.
    for (const MapSlice& slice : s.diskBarSlices())
        slices.append({slice.name, slice.bytes, slice.color, isArea(slice.name, MapArea::free)});
    bar->setSlices(slices);
    stack->addWidget(bar);

    const DiskInfo& disk = s.disk();
    TextLabel* caption = makeMultilineLabel(
        AppFormat::bytes(disk.free) + QStringLiteral(" free of ") + AppFormat::bytes(disk.total) +
            QStringLiteral(". Clean the Safe items to gain ") + AppFormat::bytes(s.safeBytes()) + QStringLiteral("."),
        12.5, FontWeight::regular, Theme::Colors::muted());
    // The free-space sentence wraps to at most two lines.
    caption->setMaximumLines(2);
    stack->addWidget(caption);
    return card;
}

void OverviewScreen::tileClicked(const QString& identifier) {
    if (const std::optional<AppScreen> screen = fromRawValue<AppScreen>(identifier))
        state().navigate(*screen);
}

void OverviewScreen::goSafe() {
    // The selection is made first, so Clean opens with only the safe picks.
    state().selectSafeOnly();
    state().navigate(AppScreen::clean);
}

void OverviewScreen::goClean() { state().navigate(AppScreen::clean); }
