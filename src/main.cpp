#include "app/app_state.h"
#include "platform/allocator.h"
#include "platform/quit_signals.h"
#include "platform/session_bus.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/window/app_delegate.h"

#include <QApplication>

int main(int argc, char** argv) {
    Allocator::keepLargeBlocksReturnable();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Duskmere"));
    QApplication::setOrganizationName(QStringLiteral("Duskmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Duskmere"));
    QApplication::setWindowIcon(applicationArtworkIcon());
    // Only the delegate quits, so a removal in flight can hold the quit back.
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy per user: a second start brings the first to the front and
    // ends, so two copies never write the same preferences.
    SessionBus bus;
    if (bus.claimSingleInstance() == SessionBus::Claim::heldByAnother) {
        bus.askOwnerToActivate();
        return 0;
    }

    AppDelegate delegate(AppState::shared(), &bus);
    // A logout's SIGTERM, Ctrl+C or a closed terminal quits as Quit does, so
    // what a removal has moved is recorded before the process ends.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &delegate, &AppDelegate::requestQuit);
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
