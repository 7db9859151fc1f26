#pragma once

#include "support/temp_home.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing_support {

// A sparse file of `bytes` (it costs no disk) beginning with its own relative
// path, so no two such files are alike, last read and written `days` ago.
QString writeOldFile(const TempHome& home, const QString& relative, qint64 bytes, int days);

// What seedTypicalHome() put where, as paths under the home folder.
struct SeededHome {
    // One finding each: tool folders under ~/.cache, ~/.npm and ~/.gradle/caches
    // (safe), ~/.ollama/models (ask first).
    QString pipCache, browserCache, thumbnails, npmCache, gradleCache, ollamaModels;
    // Large files not opened for months, found from 50 MB.
    QString downloadsImage, documentsArchive;
    // Large but opened yesterday, and old but small: neither is listed.
    QString recentMovie, smallOldFile;
    // Never offered: a key, settings and data in hidden folders, a repository, a
    // document, and a cache too small to count.
    QStringList keptFiles;
};

// A home as a user of this platform has it: tool caches under ~/.cache, an npm
// and a Gradle cache, downloaded models, large files not opened for months in
// Downloads and Documents, and hidden folders that must never be offered. The
// caches hold a few megabytes of real data each; every file's content is unique.
// Large files count from 50 MB only with that threshold in the settings.
SeededHome seedTypicalHome(const TempHome& home);

// The backup preferences of the current home folder naming `lastBackup` as the
// last backup; with none, the file is removed and no backup is known.
void setLastBackup(const std::optional<QDateTime>& lastBackup);

} // namespace testing_support
