#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// A made-up home folder full of real files (never sparse, so the disk-usage tool
// counts them), shaped like a developer's: per-app caches, tool caches, the npm
// and Gradle caches and logs, and optionally large files in Downloads, Documents
// and Movies. The same options always give the same tree.
namespace SyntheticHome {

struct Options {
    int fileCount = 100000;
    int folderCount = 0;    // 0: one folder for every 20 files
    int largeFileCount = 0; // spread over Downloads, Documents and Movies
    qint64 largeFileBytes = 64LL * 1024 * 1024;
    int largeFileAgeDays = 90; // large files count only when not opened for a while
    std::uint32_t seed = 1;
};

struct Summary {
    QString root;
    int files = 0; // small files, large ones not included
    int folders = 0;
    qint64 bytes = 0;         // sum of file lengths, large files included
    QStringList cacheFolders; // what the cache scan measures: one path per candidate
    QStringList largeFiles;
};

// Writes the tree under `root` (created when missing). `root` plays the home folder.
Summary generate(const QString& root, const Options& options);
Summary generate(const QString& root, int fileCount);

// Points HOME and the XDG folders at `root` for the rest of the process, so a
// benchmark never reads or writes the real home folder.
void useAsHome(const QString& root);

} // namespace SyntheticHome
