/*
 * Shows a placeholder for a screen not yet available: a centred column of the screen's badge, a
 * heading made from the screen's title, a subtitle from subtitle(screen), and a button that opens
 * an alert listing what is planned. The stretches above and below the column keep it vertically
 * centred at any height.
 */
#include "ui/window/coming_soon_screen.h"

#include "platform/ui/panels.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/width_capped_label.h"

#include <QVBoxLayout>

ComingSoonScreen::ComingSoonScreen(AppScreen screen, AppState& state, QWidget* parent) :
    ScreenView(screen, state, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);

    auto* stack = new QVBoxLayout();
    stack->setSpacing(12);
    auto* badge = new IconBadgeView();
    badge->setScreen(screen);
    badge->setSymbol(SFSymbol::forScreen(screen));
    badge->setFixedSize(40, 40);
    stack->addWidget(badge, 0, Qt::AlignHCenter);

    TextLabel* heading = makeLabel(title(screen) + QStringLiteral(" · Coming in 1.1"), 20, FontWeight::bold,
                                   Theme::ink(), Qt::AlignHCenter);
    stack->addWidget(heading, 0, Qt::AlignHCenter);

    auto* body = new WidthCappedLabel(subtitle(screen), 13, FontWeight::regular, Theme::muted(), 360);
    body->setAlignment(Qt::AlignHCenter);
    stack->addWidget(body, 0, Qt::AlignHCenter);

    PillButton* note = makeAccentButton(QStringLiteral("What’s new in 1.1"));
    connect(note, &PillButton::clicked, this, &ComingSoonScreen::showNote);
    stack->addWidget(note, 0, Qt::AlignHCenter);

    outer->addLayout(stack);
    outer->addStretch(1);
}

QString ComingSoonScreen::noteTitle() { return QStringLiteral("What’s new in 1.1"); }

QString ComingSoonScreen::noteText() {
    return QStringLiteral("• Duplicate files finder\n• Menu bar monitor with low-space alerts\n• Scheduled scans\n"
                          "• Maintenance tasks");
}

// The alert is opened over the window that holds this screen.
void ComingSoonScreen::showNote() { Panels::showAlert(window(), noteTitle(), noteText()); }
