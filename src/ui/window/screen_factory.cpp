/*
 * Maps each screen to a new view of its own class, all sharing the one AppState. Duplicates and
 * maintenance both get the placeholder screen, which is told which of the two it stands for.
 */
#include "ui/window/screen_factory.h"

#include "ui/window/screens.h"

ScreenView* ScreenFactory::view(AppScreen screen, AppState& state) {
    switch (screen) {
    case AppScreen::overview: return new OverviewScreen(state);
    case AppScreen::clean: return new CleanScreen(state);
    case AppScreen::storageMap: return new StorageMapScreen(state);
    case AppScreen::largeFiles: return new LargeFilesScreen(state);
    case AppScreen::apps: return new AppsScreen(state);
    case AppScreen::builders: return new BuildersScreen(state);
    case AppScreen::history: return new HistoryScreen(state);
    case AppScreen::duplicates:
    case AppScreen::maintenance: return new ComingSoonScreen(screen, state);
    }
    // Reached only for a value that no case names; the caller still gets a view, the overview,
    // never null.
    return new OverviewScreen(state);
}
