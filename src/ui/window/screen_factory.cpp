#include "ui/window/screen_factory.h"

#include "ui/window/screens.h"

ScreenView* ScreenFactory::view(AppScreen screen, AppState& state, QWidget*) {
    switch (screen) {
    case AppScreen::overview:
    case AppScreen::clean:
    case AppScreen::storageMap:
    case AppScreen::largeFiles:
    case AppScreen::apps:
    case AppScreen::builders:
    case AppScreen::history:
    case AppScreen::duplicates:
    case AppScreen::maintenance: return new PlaceholderScreen(screen, state);
    }
    return new PlaceholderScreen(screen, state);
}
