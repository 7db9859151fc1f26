/*
 * Builds the settings sheet. The root holds a sidebar, a one-pixel divider and a content host, all
 * placed by hand in layoutParts on every resize. The sidebar carries a heading, one
 * SettingsNavButton per tab and Done. renderTab swaps in a new scroll area whose section comes
 * from the build function for m_tab. Each build function reads SettingsStore::current() once, and
 * its controls write straight back through SettingsStore::update. Controls whose change alters
 * what the tab shows (appearance, Remove, Add folder) call renderTab again. m_largeFileLabel and
 * m_largeFileSlider are set only while the Scanning tab is built.
 */
#include "ui/sheets/settings_controller.h"

#include "app/settings_store.h"
#include "engine/app_format.h"
#include "platform/file_services.h"
#include "platform/ui/panels.h"
#include "platform/ui/shapes.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/settings_nav_button.h"
#include "ui/sheets/settings_segment.h"
#include "ui/sheets/settings_toggle.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/palette.h"
#include "ui/theme/pill_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Fixes the x positions of the divider (200) and the content host (201) in layoutParts, as well as
// the sidebar's own width.
constexpr int kSidebarWidth = 200;
constexpr int kDoneGap = 16; // at least, between the last tab button and Done
// Bounds of the large-file slider in megabytes. largeFileChanged snaps to steps of 500 between
// them.
constexpr qint64 kMinThreshold = 500;
constexpr qint64 kMaxThreshold = 5000;
const QColor kTileBlue(59, 124, 176);

// One row of the fixed "Always protected" list. These rows are only displayed; the list is
// separate from the user's protectedPaths.
struct BuiltInRule {
    const char* title;
    const char* detail;
};
constexpr BuiltInRule kAlwaysProtected[] = {
    {"Keychain", "Passwords and certificates"},
    {"Accounts", "Mail, iCloud and other sign-ins"},
    {"Editor user data", "Settings and extensions in Cursor, VS Code and similar"},
    {"Tokens, SSH keys, .env files", "Credentials in your developer folders"},
    {"Git folders", "Your repositories and history"},
};

// The sidebar's fill, rounded only where it meets the sheet's own corners.
class SidebarView : public View {
public:
    using View::View;

protected:
    // Squares off the right edge, where the divider sits, and rounds only the two left corners.
    // QRect's right() and bottom() are the last pixel (width − 1), so the +1 carries the fill to
    // the true edge. For a width of 200, the path runs to x = 200.
    void draw(QPainter& painter) override {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const double radius = sheetCornerRadius;
        QPainterPath path;
        path.moveTo(r.right() + 1, r.top());
        path.lineTo(r.left() + radius, r.top());
        // Sweeps 90° counter-clockwise from the top of the corner circle to its left side, giving
        // the top-left corner.
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 90);
        path.lineTo(r.left(), r.bottom() + 1 - radius);
        path.arcTo(QRectF(r.left(), r.bottom() + 1 - 2 * radius, 2 * radius, 2 * radius), 180, 90);
        path.lineTo(r.right() + 1, r.bottom() + 1);
        path.closeSubpath();
        painter.fillPath(path, SheetColors::sidebar());
    }
};

// A row with a hairline along its bottom edge.
QWidget* rowWithDivider(QLayout* content, int top, int bottom, bool divider) {
    auto* row = new QWidget();
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    content->setContentsMargins(0, top, 0, divider ? bottom - 1 : bottom);
    column->addLayout(content);
    if (divider) {
        auto* line = new View();
        line->setLayerBackground(SheetColors::line());
        line->setFixedHeight(1);
        line->setObjectName(QStringLiteral("divider"));
        column->addWidget(line);
    }
    row->setMinimumWidth(200);
    return row;
}

// Treats megabytes as decimal (× 1,000,000). If the product would not fit in qint64, it returns
// the extreme with the input's sign. For example, 10¹³ MB overflows and gives the qint64 maximum.
qint64 saturatedMegabytesToBytes(qint64 megabytes) {
    qint64 bytes = 0;
    if (__builtin_mul_overflow(megabytes, qint64(1'000'000), &bytes))
        return megabytes < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return bytes;
}

// The handle is 18 pixels high over a 4-pixel groove. The −7 vertical margin lets it overhang by 7
// on each side (4 + 2·7 = 18).
const char* kSliderStyle = R"(
QSlider { background: transparent; min-height: 22px; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 36); }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: #7FB8E6; }
QSlider::handle:horizontal { width: 18px; height: 18px; margin: -7px 0; border-radius: 9px; background: #FFFFFF; }
)";

// Zero-height add-line and sub-line rules remove the arrow buttons, leaving only the handle on a
// transparent track.
const char* kScrollBarStyle = R"(
QScrollBar:vertical { background: transparent; width: 10px; margin: 26px 3px 26px 0; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); border-radius: 4px; min-height: 32px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

} // namespace

// The default argument SettingsTabs::pending() is evaluated before this body runs. The pending tab
// is therefore read first and only then reset to General.
SettingsController::SettingsController(SettingsTab initialTab, QWidget* parent) :
    View(parent), m_initialTab(initialTab), m_tab(initialTab) {
    SettingsTabs::setPending(SettingsTab::general);
    applySheetRootStyle(this, sheetWidth, sheetHeight);

    // These children get no layout. layoutParts sets their geometry from the sheet's height.
    m_sidebar = new SidebarView(this);
    m_divider = new View(this);
    m_divider->setLayerBackground(SheetColors::line());
    m_contentHost = new QWidget(this);
    auto* hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    TextLabel* heading = makeLabel(QStringLiteral("Settings"), 15, FontWeight::semibold, SheetColors::text());
    heading->setParent(m_sidebar);
    // Inset 20 on both sides, so 200 − 40 = 160 pixels wide, with the height of one line of its
    // text.
    heading->setGeometry(20, 20, kSidebarWidth - 40, int(heading->textSize().height()));

    m_sidebarStack = new QWidget(m_sidebar);
    auto* stack = new QVBoxLayout(m_sidebarStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(1);
    for (const SettingsTab tab : allSettingsTabs()) {
        // The identifier is the tab's raw value in decimal; navTap parses it back into a tab.
        auto* button = new SettingsNavButton(QString::number(rawValue(tab)), title(tab), m_sidebarStack);
        // The button is a child of m_sidebarStack, which lives as long as this sheet, so the
        // captured pointer stays valid for the connection.
        connect(button, &SettingsNavButton::clicked, this, [this, button] { navTap(button->identifier()); });
        m_navButtons.insert(tab, button);
        stack->addWidget(button);
    }
    // bottom() is the heading's last pixel row, so +1 reaches its edge and +14 is the gap. For a
    // heading 18 pixels high at y 20, this gives 20 + 18 + 14 = 52.
    const int stackTop = heading->geometry().bottom() + 1 + 14;
    // Sized to the layout's size hint, so the stack is exactly as tall as its buttons.
    // minimumSizeHint measures from that bottom edge.
    m_sidebarStack->setGeometry(12, stackTop, kSidebarWidth - 24, stack->sizeHint().height());

    m_doneButton = new PillButton(QStringLiteral("Done"), PillButton::Style::ghost, m_sidebar);
    m_doneButton->setCompact(true);
    connect(m_doneButton, &PillButton::clicked, this, &SettingsController::close);
    // Places the parts for the current height now. resizeEvent repeats this on every later resize.
    layoutParts();

    refreshNavChrome();
    renderTab();
}

// Matches layoutParts, which keeps Done 20 pixels above the bottom. The sum is the stack's bottom
// edge + 16 + Done's height + 20.
QSize SettingsController::minimumSizeHint() const {
    // The sidebar's buttons and Done never overlap; the tab scrolls.
    return {sheetWidth, m_sidebarStack->geometry().bottom() + 1 + kDoneGap + m_doneButton->sizeHint().height() + 20};
}

void SettingsController::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutParts();
}

// The content host is 860 − 200 − 1 = 659 pixels wide, whatever the sheet's width.
void SettingsController::layoutParts() {
    // Done stays at the bottom of the sheet, however low a small window makes it.
    const int height = this->height();
    m_sidebar->setGeometry(0, 0, kSidebarWidth, height);
    m_divider->setGeometry(kSidebarWidth, 0, 1, height);
    m_contentHost->setGeometry(kSidebarWidth + 1, 0, sheetWidth - kSidebarWidth - 1, height);
    const QSize done = m_doneButton->sizeHint();
    // Anchored to the bottom-left at (20, height − 20 − Done's height), so on a short window it
    // moves up with the bottom edge.
    m_doneButton->setGeometry(20, height - 20 - done.height(), done.width(), done.height());
}

void SettingsController::refreshNavChrome() {
    // Selects only the button whose key equals m_tab and clears all the others.
    for (auto it = m_navButtons.cbegin(); it != m_navButtons.cend(); ++it)
        it.value()->setSelected(it.key() == m_tab);
}

// Text that is not a number, or a number that names no tab, returns before m_tab or the view
// changes.
void SettingsController::navTap(const QString& identifier) {
    bool ok = false;
    const int raw = identifier.toInt(&ok);
    if (!ok)
        return;
    const std::optional<SettingsTab> tab = settingsTabFromRawValue(raw);
    if (!tab)
        return;
    m_tab = *tab;
    refreshNavChrome();
    renderTab();
}

void SettingsController::close() { dismissSheet(this); }

// Each call discards the previous scroll area and builds a new one, so everything shown reflects
// SettingsStore::current() at that moment.
void SettingsController::renderTab() {
    if (m_content) {
        // The old tab may hold the control whose click brought us here.
        m_contentHost->layout()->removeWidget(m_content);
        m_content->hide();
        // deleteLater waits until control is back in the event loop. The handler that triggered
        // this render can therefore finish on a widget that still exists.
        m_content->deleteLater();
    }
    // The old widgets are still alive until their deferred deletion, so these QPointers would not
    // null themselves yet. Clearing them stops largeFileChanged from writing to the discarded
    // Scanning controls.
    m_largeFileLabel = nullptr;
    m_largeFileSlider = nullptr;

    QWidget* section = nullptr;
    switch (m_tab) {
    case SettingsTab::general: section = buildGeneral(); break;
    case SettingsTab::notifications: section = buildNotifications(); break;
    case SettingsTab::scanning: section = buildScanning(); break;
    case SettingsTab::protectedItems: section = buildProtected(); break;
    }

    // The trailing stretch keeps a short section at the top of the scroll area instead of
    // spreading it down.
    auto* document = new FlippedView();
    auto* documentLayout = new QVBoxLayout(document);
    documentLayout->setContentsMargins(28, 22, 28, 28);
    documentLayout->setSpacing(0);
    documentLayout->addWidget(section);
    documentLayout->addStretch(1);

    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    // The document follows the viewport's width, and with horizontal scrolling off only vertical
    // overflow scrolls.
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(document);
    document->setAutoFillBackground(false); // setWidget turns it on
    m_contentHost->layout()->addWidget(scroll);
    m_content = scroll;
}

// Returns the section widget and passes its layout out through `stack` so the caller can append
// rows. The 20-pixel gap after the subtitle sets the first row apart from the 6-pixel heading
// spacing.
QWidget* SettingsController::sectionStack(const QString& title, const QString& subtitle, StackLayout** stack) {
    auto* section = new QWidget();
    auto* layout = new StackLayout(QBoxLayout::TopToBottom, 6, section);
    layout->addArranged(makeLabel(title, 21, FontWeight::bold, SheetColors::text()));
    layout->addArranged(makeLabel(subtitle, 14, FontWeight::regular, SheetColors::muted()));
    layout->setCustomSpacingAfterLast(20);
    *stack = layout;
    return section;
}

// The chip is the text width rounded up plus 18 (9 on each side), and 18 pixels high. The label
// fills it and is centred horizontally.
QWidget* SettingsController::chipBadge(const QString& text) {
    auto* chip = new View();
    chip->setLayerBackground(SheetColors::sidebar());
    chip->setCornerRadius(8.75);
    chip->setBorder(1, SheetColors::line());
    TextLabel* label = makeLabel(text, 11.5, FontWeight::semibold, SheetColors::text());
    label->setAlignment(Qt::AlignHCenter);
    label->setParent(chip);
    const int width = int(std::ceil(label->textSize().width())) + 18;
    chip->setFixedSize(width, 18);
    label->setGeometry(0, 0, width, 18);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// A null `detail` adds no second line and leaves *detailLabel unchanged. An empty but non-null
// string still adds a label, which is why buildProtected passes QString() for an empty path.
QWidget* SettingsController::rowLeft(const QString& title, const QString& detail, bool chip, TextLabel** detailLabel) {
    auto* left = new QWidget();
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addWidget(makeLabel(title, 14, FontWeight::semibold, SheetColors::text()), 0, Qt::AlignVCenter);
    if (chip)
        titleRow->addWidget(chipBadge(QStringLiteral("1.1")), 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    if (!detail.isNull()) {
        TextLabel* label = makeLabel(detail, 13, FontWeight::regular, SheetColors::muted());
        column->addWidget(label);
        if (detailLabel)
            *detailLabel = label;
    }
    return left;
}

// The left part takes all spare width (stretch 1) and the trailing control sits at the right,
// centred vertically. Every row but the last gets a divider, and each has 20 pixels of padding
// above and below.
QWidget* SettingsController::settingsRowViews(QWidget* left, QWidget* trailing, bool isLast) {
    auto* content = new QHBoxLayout();
    content->setSpacing(16);
    // Only the horizontal policy is changed; the left part keeps its own vertical one.
    left->setSizePolicy(QSizePolicy::Preferred, left->sizePolicy().verticalPolicy());
    content->addWidget(left, 1);
    content->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    return rowWithDivider(content, 20, 20, !isLast);
}

// When `write` is empty, no connection is made, so flipping the switch stores nothing. "Move to
// Trash" is built this way and also disabled.
QWidget* SettingsController::toggleRow(const QString& title, const QString& detail, bool chip, bool on, bool enabled,
                                       std::function<void(AppSettings&, bool)> write, bool isLast) {
    auto* toggle = new SettingsToggle(on, enabled);
    if (write) {
        connect(toggle, &SettingsToggle::changed, this,
                [write](bool value) { SettingsStore::update([&](AppSettings& settings) { write(settings, value); }); });
    }
    return settingsRowViews(rowLeft(title, detail, chip), toggle, isLast);
}

QWidget* SettingsController::buildGeneral() {
    const AppSettings settings = SettingsStore::current();
    StackLayout* stack = nullptr;
    QWidget* section =
        sectionStack(QStringLiteral("General"), QStringLiteral("How Duskmere behaves on your Mac."), &stack);

    // Any stored appearance other than "light" selects Dark (index 1).
    auto* segment = new SettingsSegment({QStringLiteral("Light"), QStringLiteral("Dark")},
                                        settings.appearance == QLatin1String("light") ? 0 : 1);
    // Stores the choice, switches the application theme, then rebuilds the tab, including this
    // segment. The old tab is only scheduled for deletion, so the segment still exists when its
    // emit returns.
    connect(segment, &SettingsSegment::changed, this, [this](int index) {
        const QString value = index == 0 ? QStringLiteral("light") : QStringLiteral("dark");
        SettingsStore::update([&](AppSettings& s) { s.appearance = value; });
        Theme::setApplicationAppearance(index == 0 ? Appearance::light : Appearance::dark);
        renderTab();
    });
    stack->addArranged(settingsRowViews(
        rowLeft(QStringLiteral("Appearance"), QStringLiteral("Match your Mac, or choose one"), false), segment, false));
    stack->addArranged(toggleRow(QStringLiteral("Move to Trash"),
                                 QStringLiteral("Duskmere never deletes permanently. This is always on."), false, true,
                                 false, {}));
    stack->addArranged(toggleRow(QStringLiteral("Open at login"),
                                 QStringLiteral("Starts the menu bar monitor when you log in"), true,
                                 settings.launchAtLogin, true, [](AppSettings& s, bool v) { s.launchAtLogin = v; }));
    // The last row passes isLast so no divider follows it.
    stack->addArranged(toggleRow(
        QStringLiteral("Show in menu bar"), QStringLiteral("Free space at a glance."), true, settings.menuBarItem, true,
        [](AppSettings& s, bool v) { s.menuBarItem = v; }, true));
    return section;
}

QWidget* SettingsController::buildNotifications() {
    const AppSettings settings = SettingsStore::current();
    StackLayout* stack = nullptr;
    QWidget* section =
        sectionStack(QStringLiteral("Notifications"), QStringLiteral("What we email and notify you about."), &stack);
    stack->addArranged(toggleRow(QStringLiteral("Low space alerts"),
                                 QStringLiteral("Notify me when free space drops below 20 GB."), true,
                                 settings.lowSpaceAlerts, true, [](AppSettings& s, bool v) { s.lowSpaceAlerts = v; }));
    stack->addArranged(toggleRow(
        QStringLiteral("Scan finished"), QStringLiteral("Show a notification when a scan completes"), false,
        settings.notifyScanFinished, true, [](AppSettings& s, bool v) { s.notifyScanFinished = v; }, true));
    return section;
}

QWidget* SettingsController::buildScanning() {
    const AppSettings settings = SettingsStore::current();
    StackLayout* stack = nullptr;
    QWidget* section =
        sectionStack(QStringLiteral("Scanning"), QStringLiteral("Choose what Duskmere looks for."), &stack);
    stack->addArranged(toggleRow(QStringLiteral("Everyday junk"),
                                 QStringLiteral("Caches, logs, installers, Mail cache"), false, settings.scanEveryday,
                                 true, [](AppSettings& s, bool v) { s.scanEveryday = v; }));
    stack->addArranged(toggleRow(QStringLiteral("iOS backups and updates"),
                                 QStringLiteral("Old device backups made in Finder"), false, settings.scanBackups, true,
                                 [](AppSettings& s, bool v) { s.scanBackups = v; }));
    stack->addArranged(toggleRow(QStringLiteral("Builders and AI tools"),
                                 QStringLiteral("Xcode, npm, pip, Homebrew, Docker, AI models"), false,
                                 settings.scanBuilders, true, [](AppSettings& s, bool v) { s.scanBuilders = v; }));

    // Built by hand instead of through rowLeft so the detail label can be kept in m_largeFileLabel
    // and relabelled as the slider moves.
    auto* left = new QWidget();
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(makeLabel(QStringLiteral("Large file size"), 13.5, FontWeight::semibold, SheetColors::text()));
    TextLabel* label =
        makeLabel(largeFileText(settings.largeFileMinMB), 12.5, FontWeight::regular, SheetColors::muted());
    column->addWidget(label);
    m_largeFileLabel = label;

    auto* slider = new QSlider(Qt::Horizontal);
    slider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    // The range is 500 to 5000 MB.
    slider->setRange(int(kMinThreshold), int(kMaxThreshold));
    // Keys move the knob a whole step; a smaller one would snap back to where it was.
    slider->setSingleStep(int(kMinThreshold));
    slider->setPageStep(int(kMinThreshold));
    slider->setTickPosition(QSlider::NoTicks);
    slider->setTracking(true);
    slider->setFixedWidth(180);
    // The stored value is clamped here but the label above is not. A stored 12000, for example,
    // puts the knob at 5000 while the text still describes 12000. The value is set before the
    // connection below, so it does not call largeFileChanged.
    slider->setValue(sliderValue(settings.largeFileMinMB));
    connect(slider, &QSlider::valueChanged, this, [this](int value) { largeFileChanged(value); });
    m_largeFileSlider = slider;
    stack->addArranged(settingsRowViews(left, slider, true));
    return section;
}

// For example, 1500 MB becomes 1,500,000,000 bytes, and AppFormat::sizeThreshold formats that
// number.
QString SettingsController::largeFileText(qint64 megabytes) {
    return QStringLiteral("Show files larger than ") + AppFormat::sizeThreshold(saturatedMegabytesToBytes(megabytes));
}

int SettingsController::sliderValue(qint64 megabytes) {
    // For example, 200 becomes 500, 2500 stays 2500 and 8000 becomes 5000.
    return int(std::clamp(megabytes, kMinThreshold, kMaxThreshold));
}

// NaN and infinities are ignored. Clamping to 0…10000 before dividing keeps the step count small
// enough for qint64. For example, 1740 gives 3.48, which rounds to 3 and then 1500; 1760 rounds to
// 4 and then 2000; −30 gives 0 steps and then 500.
void SettingsController::largeFileChanged(double value) {
    if (!std::isfinite(value))
        return;
    const double steps = std::round(std::clamp(value, 0.0, double(kMaxThreshold) * 2) / 500.0);
    const qint64 snapped = std::clamp(qint64(steps) * 500, kMinThreshold, kMaxThreshold);
    if (m_largeFileSlider) {
        // Blocks valueChanged while the knob snaps, so setting the value does not call this
        // function again.
        const QSignalBlocker blocker(m_largeFileSlider);
        m_largeFileSlider->setValue(int(snapped));
    }
    SettingsStore::update([&](AppSettings& s) { s.largeFileMinMB = snapped; });
    if (m_largeFileLabel)
        m_largeFileLabel->setText(largeFileText(snapped));
}

QWidget* SettingsController::buildProtected() {
    const AppSettings settings = SettingsStore::current();
    // A snapshot of the list. Rows are built from it, and the rebuild after any change takes a
    // fresh one.
    const QStringList paths = settings.protectedPaths;
    StackLayout* stack = nullptr;
    QWidget* section =
        sectionStack(QStringLiteral("Never touch"), QStringLiteral("Duskmere will skip these, always."), &stack);

    stack->addArranged(makeLabel(QStringLiteral("ALWAYS PROTECTED"), 11, FontWeight::semibold, SheetColors::muted()));
    stack->setCustomSpacingAfterLast(8);
    // Five built-in rows.
    const int builtInCount = int(std::size(kAlwaysProtected));
    for (int i = 0; i < builtInCount; ++i) {
        auto* tile = new View();
        tile->setFixedSize(18, 18);
        tile->setCornerRadius(9);
        tile->setLayerBackground(kTileBlue);
        auto* lock = new SymbolImageView(tile);
        lock->setSymbol(QStringLiteral("lock.fill"), 10);
        lock->setTint(QColor(Qt::white));
        lock->setAccessibleName(QStringLiteral("Protected"));
        lock->setGeometry(4, 4, 10, 10);

        auto* text = new QWidget();
        auto* column = new QVBoxLayout(text);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        column->addWidget(
            makeLabel(QString::fromUtf8(kAlwaysProtected[i].title), 13.5, FontWeight::semibold, SheetColors::text()));
        column->addWidget(
            makeLabel(QString::fromUtf8(kAlwaysProtected[i].detail), 12.5, FontWeight::regular, SheetColors::muted()));

        auto* content = new QHBoxLayout();
        content->setSpacing(12);
        content->addWidget(tile, 0, Qt::AlignVCenter);
        content->addWidget(text, 1, Qt::AlignVCenter);
        // The last built-in row gets a divider only when user paths follow.
        const bool divider = i < builtInCount - 1 || !paths.isEmpty();
        stack->addArranged(rowWithDivider(content, 12, 12, divider));
    }
    // setCustomSpacingAfterLast applies to the item added last. This gives 20 pixels after the
    // final built-in row, then 8 after the header that follows.
    stack->setCustomSpacingAfterLast(20);
    stack->addArranged(
        makeLabel(QStringLiteral("YOUR PROTECTED ITEMS"), 11, FontWeight::semibold, SheetColors::muted()));
    stack->setCustomSpacingAfterLast(8);

    if (paths.isEmpty()) {
        stack->addArranged(
            makeLabel(QStringLiteral("Nothing added yet."), 12.5, FontWeight::regular, SheetColors::muted()));
    } else {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString path = paths[i];
            auto* remove = new PillButton(QStringLiteral("Remove"), PillButton::Style::ghost);
            remove->setCompact(true);
            remove->setHeightMultiplier(1.3);
            remove->setObjectName(path);
            // The lambda copies `path`, so removal uses that exact string even after `paths` is
            // gone.
            connect(remove, &PillButton::clicked, this, [this, path] { removeProtected(path); });

            TextLabel* detail = nullptr;
            QWidget* left =
                rowLeft(FileServices::lastPathComponent(path), path.isEmpty() ? QString() : path, false, &detail);
            // A long path keeps both ends in sight.
            if (detail)
                detail->setLineBreak(TextLabel::LineBreak::truncateMiddle);
            // Only the final user row leaves out its divider.
            stack->addArranged(settingsRowViews(left, remove, i == paths.size() - 1));
        }
    }
    stack->setCustomSpacingAfterLast(12);
    auto* add = new PillButton(QStringLiteral("Add folder…"), PillButton::Style::ghost);
    add->setCompact(true);
    add->setHeightMultiplier(1.3);
    connect(add, &PillButton::clicked, this, &SettingsController::addProtectedFolder);
    stack->addArranged(add, Qt::AlignLeft);
    return section;
}

void SettingsController::addProtectedFolder() {
    // The callback may run after this sheet is gone. The path is stored either way, and `self`
    // only decides whether a rebuild happens.
    const QPointer<SettingsController> self(this);
    // The panel belongs to the main window, so it outlives this sheet.
    Panels::chooseExisting(window(), Panels::Choose::folder, [self](const std::optional<QString>& path) {
        if (!path)
            return;
        SettingsStore::update([&](AppSettings& s) { s.addProtectedPath(*path); });
        if (self)
            self->renderTab();
    });
}

// The clicked Remove button sits in the tab that renderTab now discards. Deletion is deferred, so
// this call returns through a live button.
void SettingsController::removeProtected(const QString& path) {
    SettingsStore::update([&](AppSettings& s) { s.removeProtectedPath(path); });
    renderTab();
}
