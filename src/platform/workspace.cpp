#include "platform/workspace.h"

bool Workspace::revealInFileManager(const QString&) { return false; }

bool Workspace::openSystemSettingsURL(const QString&) { return false; }
