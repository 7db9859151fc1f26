/*
 * Runs the two-page first-launch sheet. render throws away the current page and builds the one for
 * m_step: 0 gives the welcome page, any other value gives the Full Disk Access page. It then sizes
 * the sheet to that page. The switch sets m_fdaAllowed, which alone enables Start scan. start runs
 * at most once: it records completed onboarding, dismisses the sheet and starts the scan. The
 * close button is rebuilt on every render.
 */
#include "ui/sheets/onboarding_controller.h"

#include "app/app_state.h"
#include "app/settings_store.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "platform/workspace.h"
#include "ui/sheets/brand_icon_view.h"
#include "ui/sheets/settings_toggle.h"
#include "ui/sheets/sheet_close_button.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/sheet_overlay.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Bullets, body text and the access box all use this width, so they line up with the padded edges.
constexpr int kContentWidth = OnboardingController::sheetWidth - 2 * OnboardingController::edgePad; // 384
// This is the smallest page height, kept even when the content is shorter.
constexpr int kMinimumHeight = 240;

TextLabel* centredTitle(const QString& text) {
    return makeLabel(text, 21, FontWeight::bold, SheetColors::text(), Qt::AlignHCenter);
}

} // namespace

// The default opener, Workspace::openSystemSettingsURL, does nothing here and returns false;
// setSettingsOpener replaces it. The 320 height only holds until render sets the real one.
OnboardingController::OnboardingController(AppState& state, QWidget* parent) :
    View(parent), m_state(state), m_openSettings(&Workspace::openSystemSettingsURL) {
    applySheetRootStyle(this, sheetWidth, 320);
    render();
}

void OnboardingController::render() {
    // The button that asked for this page may still be handling its click.
    const auto old = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : old) {
        child->hide();
        child->deleteLater();
    }
    // The QPointers only clear when the deferred deletion runs, so they are cleared here to keep
    // applyStartEnabled and the accessors off the old page.
    m_continueButton = nullptr;
    m_startButton = nullptr;
    m_fdaSwitch = nullptr;

    // The container covers the whole sheet, so nothing drawn around a control
    // (the primary button's glow) is cut off at the end of the page.
    auto* container = new QWidget(this);
    auto* stack = new StackLayout(QBoxLayout::TopToBottom, 8, container);
    // The bottom margin is 0 because the bottom pad is added in the height computation below.
    stack->setContentsMargins(edgePad, edgePad, edgePad, 0);
    if (m_step == 0)
        buildWelcome(stack);
    else
        buildAccess(stack);
    stack->addStretch(1);

    // The page is as tall as its content, never narrower or wider.
    stack->activate();
    // The layout's height includes the top pad; subtracting it and adding 2 × edgePad adds only
    // the bottom pad. A 300 layout gives 328, while a 180 layout gives 208, which is raised to
    // 240.
    const int content =
        (stack->hasHeightForWidth() ? stack->totalHeightForWidth(sheetWidth) : stack->totalSizeHint().height()) -
        edgePad;
    const int height = std::max(kMinimumHeight, content + 2 * edgePad);
    setFixedSize(sheetWidth, height);
    container->setGeometry(0, 0, sheetWidth, height);
    container->show();

    // The close button is created after the container, so as the newer sibling it sits above the
    // page.
    m_closeButton = addSheetCloseButton(this);
    connect(m_closeButton, &SheetCloseButton::clicked, this, &OnboardingController::closeAndQuit);
}

void OnboardingController::buildWelcome(StackLayout* stack) {
    stack->addArranged(brandSheetIcon(72), Qt::AlignHCenter);
    stack->setCustomSpacingAfterLast(10);
    stack->addArranged(centredTitle(QStringLiteral("Welcome to Duskmere")));
    stack->setCustomSpacingAfterLast(4);
    stack->addArranged(makeLabel(QStringLiteral("Clear space. Keep control."), 13.5, FontWeight::regular,
                                 SheetColors::muted(), Qt::AlignHCenter));
    stack->setCustomSpacingAfterLast(12);

    auto* bullets = new QWidget();
    bullets->setFixedWidth(kContentWidth);
    auto* list = new QVBoxLayout(bullets);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    // Each of the three rows is a 12-wide bead beside a label that takes the remaining width.
    for (const QString& text : {QStringLiteral("See everything before anything moves"),
                                QStringLiteral("Everything goes to the Trash, with Undo"),
                                QStringLiteral("Keychain and accounts can never be touched")}) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(makeGlossBead(12), 0, Qt::AlignVCenter);
        row->addWidget(makeLabel(text, 13.5, FontWeight::regular, SheetColors::text()), 1, Qt::AlignVCenter);
        list->addLayout(row);
    }
    stack->addArranged(bullets, Qt::AlignHCenter);
    stack->setCustomSpacingAfterLast(14);

    PillButton* next = makeAccentButton(QStringLiteral("Continue"));
    connect(next, &PillButton::clicked, this, &OnboardingController::showNextPage);
    m_continueButton = next;
    stack->addArranged(next, Qt::AlignHCenter);
}

void OnboardingController::buildAccess(StackLayout* stack) {
    stack->addArranged(brandSheetIcon(72), Qt::AlignHCenter);
    stack->setCustomSpacingAfterLast(10);
    stack->addArranged(centredTitle(QStringLiteral("Allow Full Disk Access")));
    stack->setCustomSpacingAfterLast(4);
    TextLabel* body =
        makeMultilineLabel(QStringLiteral("To find hidden files, Duskmere needs Full Disk Access. It only "
                                          "reads names and sizes, and moves things to the Trash when you "
                                          "say so."),
                           13.5, FontWeight::regular, SheetColors::muted());
    body->setAlignment(Qt::AlignHCenter);
    body->setFixedWidth(kContentWidth);
    stack->addArranged(body, Qt::AlignHCenter);
    stack->setCustomSpacingAfterLast(12);

    auto* box = new View();
    box->setCornerRadius(14);
    box->setLayerBackground(QColor(35, 43, 52));
    box->setBorder(1, QColor::fromRgbF(1, 1, 1, 0.12f));
    box->setFixedSize(kContentWidth, 48);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    auto* tile = new View();
    tile->setFixedSize(28, 28);
    tile->setCornerRadius(8);
    tile->setLayerBackground(QColor(85, 110, 153));
    auto* glyph = new SymbolImageView(tile);
    glyph->setSymbol(QStringLiteral("square.grid.2x2.fill"), 15);
    glyph->setTint(QColor(Qt::white));
    glyph->setGeometry(6, 6, 15, 15);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addWidget(makeLabel(QStringLiteral("Duskmere"), 14, FontWeight::semibold, SheetColors::text()), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    // The switch starts from m_fdaAllowed, so a rebuilt page shows the choice already made.
    auto* toggle = new SettingsToggle(m_fdaAllowed, true);
    connect(toggle, &SettingsToggle::changed, this, &OnboardingController::setFdaAllowed);
    m_fdaSwitch = toggle;
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    stack->addArranged(box, Qt::AlignHCenter);
    stack->setCustomSpacingAfterLast(14);

    PillButton* start = makeAccentButton(QStringLiteral("Start scan"));
    connect(start, &PillButton::clicked, this, &OnboardingController::start);
    m_startButton = start;
    // This runs after m_startButton is set, so Start begins disabled until the switch is on.
    applyStartEnabled();
    stack->addArranged(start, Qt::AlignHCenter);
}

void OnboardingController::applyStartEnabled() {
    // The check matters because on the welcome page there is no Start button.
    if (m_startButton)
        m_startButton->setEnabled(m_fdaAllowed);
}

void OnboardingController::showNextPage() {
    // The step only goes from 0 to 1, so repeated Continue clicks do not rebuild the page.
    if (m_step != 0)
        return;
    m_step = 1;
    render();
}

void OnboardingController::setFdaAllowed(bool allowed) {
    m_fdaAllowed = allowed;
    // Only turning the switch on opens the settings; turning it off just disables Start again.
    if (allowed)
        openFDA();
    applyStartEnabled();
}

void OnboardingController::openFDA() {
    if (m_openSettings)
        m_openSettings(fullDiskAccessURL);
}

void OnboardingController::start() {
    // Both conditions are checked again here, so a call while the switch is off, or a second
    // click, starts nothing.
    if (!m_fdaAllowed || m_started)
        return;
    // A late click in a sheet that has already ended starts nothing.
    if (SheetOverlay* overlay = SheetOverlay::enclosing(this); overlay && overlay->isEnded())
        return;
    // The flag is set before onboarding is completed, the sheet dismissed and the scan started, so
    // anything these trigger cannot start a second scan.
    m_started = true;
    SettingsStore::completeOnboarding();
    dismissSheet(this);
    m_state.startScan();
}

void OnboardingController::closeAndQuit() { quitOrDismissSheet(this); }
