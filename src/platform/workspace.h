#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the desktop does for us outside our window: showing an item in the file
// manager and opening system settings.
namespace Workspace {

// Asks the file manager to show the item selected (org.freedesktop.FileManager1
// ShowItems on the session bus, with the item's file URI). When that call fails,
// opens the folder that contains the item instead, if that folder exists. Never
// opens the item itself. The file manager answers later, so this does not wait:
// true when a request went out (the call, or the folder at once when there is
// no session bus), false when there was nothing to ask for.
bool revealInFileManager(const QString& path);

// There are no system-settings addresses on Linux: does nothing and returns false.
bool openSystemSettingsURL(const QString& url);

// ---- For tests ----
// Replaces the call that opens a folder in the desktop's file manager (the
// fallback of revealInFileManager); the function gets the folder's URL and
// says whether it opened. An empty function restores the desktop's own.
void setFolderOpenerForTesting(std::function<bool(const QUrl& folder)> opener);

} // namespace Workspace
