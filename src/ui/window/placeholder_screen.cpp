/*
 * Centres the screen's title between two equal stretches, overriding nothing from ScreenView.
 */
#include "ui/window/placeholder_screen.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"

#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(AppScreen screen, AppState& state, QWidget* parent) :
    ScreenView(screen, state, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(makeLabel(title(screen), 20, FontWeight::bold, Theme::Colors::text(), Qt::AlignHCenter));
    layout->addStretch();
}
