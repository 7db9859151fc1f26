#include "platform/workspace.h"

#include "platform/file_services.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// Long enough for a file manager that is started on demand; after that the
// folder is opened instead.
constexpr int kShowItemsTimeoutMs = 8000;

std::function<bool(const QUrl&)>& folderOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

// The folder that holds the item; empty for the root or a relative path.
QString containingFolder(const QString& item) {
    if (!item.startsWith(QLatin1Char('/')) || item == QLatin1String("/"))
        return {};
    return QFileInfo(item).path();
}

bool openFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QUrl url = QUrl::fromLocalFile(folder);
    if (const auto& opener = folderOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool Workspace::revealInFileManager(const QString& path) {
    // Trailing slashes and ".." would otherwise make the parent folder the item itself.
    const QString item = FileServices::standardizedPath(path);
    if (!item.startsWith(QLatin1Char('/')))
        return false;
    const QString folder = containingFolder(item);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return openFolder(folder);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerService, "ShowItems");
    call << QStringList{QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded)} << QString();
    // Owned by the application until the answer comes, so a reveal outlives the view that asked.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemsTimeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* done) {
        if (done->isError())
            openFolder(folder);
        done->deleteLater();
    });
    return true;
}

bool Workspace::openSystemSettingsURL(const QString&) { return false; }

void Workspace::setFolderOpenerForTesting(std::function<bool(const QUrl&)> opener) {
    folderOpener() = std::move(opener);
}
