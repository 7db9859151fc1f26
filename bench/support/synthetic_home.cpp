/*
 * Builds a fake home on disk for the benchmarks: a fixed set of cache folders, many small files
 * spread evenly over them, and a few large files in the user folders dated back, and returns a
 * Summary of what was written. A Writer seeded from the options draws every file size from one
 * Mersenne Twister and writes the content from a shared 1 MiB block, so the same seed and counts
 * give the same sizes. useAsHome points HOME and the XDG folders at a root, and the benchmarks
 * call it alongside generate.
 */
#include "support/synthetic_home.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

namespace SyntheticHome {
namespace {

// Children of the user caches and of the tool cache; each becomes one candidate.
const char* const kUserCacheChildren[] = {
    "Google",
    "com.apple.Safari",
    "Firefox",
    "com.brave.Browser",
    "Yarn",
    "pip",
    "Homebrew",
    "JetBrains",
    "ms-playwright",
    "CocoaPods",
    "com.apple.Music",
    "com.apple.Photos",
    "com.spotify.client",
    "com.microsoft.VSCode",
    "com.tinyspeck.slackmacgap",
    "us.zoom.xos",
    "com.figma.Desktop",
    "com.docker.docker",
    "com.apple.iCloud",
    "com.apple.mail",
    "org.videolan.vlc",
    "com.postmanlabs.mac",
    "com.jetbrains.toolbox",
    "com.apple.Maps",
    "com.apple.news",
    "com.adobe.Reader",
    "com.hnc.Discord",
    "com.openai.chat",
    "com.apple.appstore",
    "com.apple.helpd",
};
// These twelve go under .cache, listed after the thirty under Library/Caches.
const char* const kToolCacheChildren[] = {
    "uv",        "huggingface", "pip",  "node-gyp", "pre-commit", "codex-runtimes",
    "puppeteer", "go-build",    "mypy", "ruff",     "torch",      "bazel",
};
// Whole catalog rows measured as one candidate each.
const char* const kRowFolders[] = {".npm", ".gradle/caches", "Library/Logs"};

class Writer {
public:
    explicit Writer(std::uint32_t seed) : m_random(seed) {}

    // Returns the bytes actually written, which fall short of length if a write fails, and 0 when
    // the file cannot be opened; an existing file is truncated first.
    qint64 write(const QString& path, qint64 length) {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return 0;
        qint64 left = length;
        while (left > 0) {
            // Each write is at most one block, e.g. a 16 MiB file takes 16 writes; a partial write
            // just loops with the rest.
            const qint64 n = std::min<qint64>(left, qint64(m_block.size()));
            const ssize_t done = ::write(fd, m_block.data(), size_t(n));
            if (done <= 0)
                break;
            left -= done;
        }
        ::close(fd);
        return length - left;
    }

    // Mostly small files, a few of a megabyte or so, like a real cache.
    qint64 smallLength() {
        // The roll gives three bands: 3 in 1,000 files get 256 KiB to just under 1 MiB, 57 in
        // 1,000 get 16 KiB to just under 64 KiB, and the other 940 get 64 to 6,063 bytes.
        const std::uint32_t roll = m_random() % 1000;
        if (roll < 3)
            return 256 * 1024 + qint64(m_random() % (768 * 1024));
        if (roll < 60)
            return 16 * 1024 + qint64(m_random() % (48 * 1024));
        return 64 + qint64(m_random() % 6000);
    }

private:
    // Seeded once per generate, so the sizes depend only on the seed and the order of the calls.
    std::mt19937 m_random;
    // One 1 MiB block of 'x' bytes is the content written into every file.
    std::vector<char> m_block = std::vector<char>(1 << 20, 'x');
};

} // namespace

// Every option but the file count keeps its default.
Summary generate(const QString& root, int fileCount) {
    Options options;
    options.fileCount = fileCount;
    return generate(root, options);
}

Summary generate(const QString& root, const Options& options) {
    Summary summary;
    // absolutePath makes the root and every path built from it absolute even when a relative root
    // is given.
    summary.root = QDir(root).absolutePath();
    QDir().mkpath(summary.root);

    for (const char* child : kUserCacheChildren)
        summary.cacheFolders << summary.root + "/Library/Caches/" + QLatin1String(child);
    for (const char* child : kToolCacheChildren)
        summary.cacheFolders << summary.root + "/.cache/" + QLatin1String(child);
    for (const char* folder : kRowFolders)
        summary.cacheFolders << summary.root + "/" + QLatin1String(folder);

    // A negative count is treated as zero files.
    const int fileCount = std::max(0, options.fileCount);
    // Without an explicit folder count there is one folder per 20 files, but never fewer than the
    // 45 candidates, so each gets at least one; e.g. 100,000 files give 5,000 folders, about 111
    // per candidate.
    const int folderCount =
        std::max(int(summary.cacheFolders.size()), options.folderCount > 0 ? options.folderCount : fileCount / 20);
    Writer writer(options.seed);

    // Folders are dealt round-robin over the candidates, two levels deep, and the
    // files round-robin over the folders, so every candidate gets an equal share.
    std::vector<QString> folders;
    folders.reserve(size_t(folderCount));
    for (int i = 0; i < folderCount; ++i) {
        const QString& base = summary.cacheFolders[i % summary.cacheFolders.size()];
        const int k = i / int(summary.cacheFolders.size());
        // Folder i goes under candidate i mod 45 with k = i / 45, at d(k/8)/e(k), so eight e
        // folders share each d folder; e.g. i = 100 gives candidate 10, k = 2, d0/e2.
        const QString folder = base + QStringLiteral("/d%1/e%2").arg(k / 8).arg(k);
        QDir().mkpath(folder);
        folders.push_back(folder);
    }
    summary.folders = folderCount;
    for (int i = 0; i < fileCount; ++i) {
        // File i goes to folder i mod the folder count, so the files cycle through the folders in
        // order.
        const QString path = folders[size_t(i) % folders.size()] + QStringLiteral("/f%1.bin").arg(i);
        // bytes adds what was actually written, while files counts every attempt.
        summary.bytes += writer.write(path, writer.smallLength());
        ++summary.files;
    }

    const char* const largeHomes[] = {"Downloads", "Documents", "Movies"};
    for (int i = 0; i < options.largeFileCount; ++i) {
        // Large files rotate over Downloads, Documents and Movies, so file 4 goes to Documents.
        const QString folder = summary.root + "/" + QLatin1String(largeHomes[i % 3]);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/large-%1.bin").arg(i);
        summary.bytes += writer.write(path, options.largeFileBytes);
        // Access and modification times are both set to largeFileAgeDays days before now, at
        // 86,400 seconds a day, with zero nanoseconds.
        const timespec old{::time(nullptr) - time_t(options.largeFileAgeDays) * 86400, 0};
        const timespec times[2] = {old, old};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        summary.largeFiles << path;
    }
    return summary;
}

// The XDG folders are all placed inside the new home, so settings, data, cache and state of code
// that reads these variables afterwards land there.
void useAsHome(const QString& root) {
    const QByteArray home = QFile::encodeName(QDir(root).absolutePath());
    // qputenv changes this process's environment only, and the root is made absolute first so a
    // later change of working directory does not move the home.
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
}

} // namespace SyntheticHome
