#pragma once

#include <QString>

#include <functional>

// What the desktop does for us outside our window: showing an item in the file
// manager and opening system settings.
namespace Workspace {

// Shows the item selected in the file manager (org.freedesktop.FileManager1
// ShowItems on the session bus); when that fails, opens the folder that contains
// it, if that exists. Never opens the item itself. True when either worked.
bool revealInFileManager(const QString& path);

// There are no system-settings addresses on Linux: does nothing and returns false.
bool openSystemSettingsURL(const QString& url);

} // namespace Workspace
