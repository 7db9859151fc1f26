/*
 * Finds large files and packages under the home folder that have not been used lately, and turns
 * them into LargeFileItem records. scan first collects candidate paths from an mdfind size query
 * and then from a bounded depth-first walk of fixed home subfolders. It then drops duplicate,
 * excluded, missing, plain-folder and recently used entries, sizes packages with FolderSizer,
 * sorts the rest largest first and caps the list. Only the records that are kept get a kind: first
 * from fixed extension lists, then from the MIME type guessed from the file name. Every helper is
 * a free function; the only state shared between calls is constant sets built lazily.
 */
#include "engine/large_files_probe.h"

#include "engine/folder_sizer.h"
#include "platform/file_services.h"
#include "platform/process.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LargeFilesProbe {
namespace {

// Subfolders of the home folder that the fallback walk visits, in this order; each one gets its
// own entry budget in walkRoot.
const QStringList kWalkRoots = {
    QStringLiteral("Downloads"), QStringLiteral("Documents"),      QStringLiteral("Desktop"),
    QStringLiteral("Movies"),    QStringLiteral("Music"),          QStringLiteral("Pictures"),
    QStringLiteral("Parallels"), QStringLiteral("VirtualBox VMs"), QStringLiteral("Library/Application Support"),
};

// Lower-case extensions that make a folder count as one item. Such folders are listed whole and
// never descended into, and the extension is lower-cased before the lookup.
const QSet<QString> kPackageExtensions = {
    QStringLiteral("app"),           QStringLiteral("bundle"),        QStringLiteral("framework"),
    QStringLiteral("plugin"),        QStringLiteral("kext"),          QStringLiteral("fcpbundle"),
    QStringLiteral("imovieproject"), QStringLiteral("photoslibrary"), QStringLiteral("photolibrary"),
    QStringLiteral("pvm"),           QStringLiteral("vmwarevm"),      QStringLiteral("sparsebundle"),
    QStringLiteral("pkg"),           QStringLiteral("xpc"),           QStringLiteral("playground"),
    QStringLiteral("xcodeproj"),     QStringLiteral("xcworkspace"),   QStringLiteral("scptd"),
};

// Returns the text after the last dot of the last path component. A dot at position 0 gives no
// extension, so ".profile" has none, while "a.tar.gz" gives "gz".
QString pathExtension(const QString& path) {
    const QString name = FileServices::lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// Year-1 UTC date given to items without a valid date, so they always pass the staleness cutoff in
// scan.
QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

// Whether the type or one of its parents passes `test`. Names are canonical:
// a type's own aliases are legacy names (PDF is also known as image/pdf) and
// would put it in the wrong family.
template <typename Test>
bool conformsTo(const QMimeType& type, Test test) {
    if (test(type.name()))
        return true;
    // The ancestors include indirect parents, so a type belongs to a family however many steps
    // below it sits.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), test);
}

// A set of types by canonical name, so an alias listed here matches too.
QSet<QString> canonical(std::initializer_list<const char*> names) {
    const QMimeDatabase db;
    QSet<QString> set;
    for (const char* name : names) {
        const QMimeType type = db.mimeTypeForName(QString::fromLatin1(name));
        // A name the database does not know is kept as written, so it still matches a type
        // reported under exactly that name.
        set.insert(type.isValid() ? type.name() : QString::fromLatin1(name));
    }
    return set;
}

const QSet<QString>& archiveTypes() {
    // Built on the first call and then reused; the names are made canonical with the MIME database
    // at that moment.
    static const QSet<QString> set = canonical(
        {"application/zip", "application/x-tar", "application/gzip", "application/x-bzip", "application/x-bzip2",
         "application/x-xz", "application/x-7z-compressed", "application/vnd.rar", "application/x-archive",
         "application/x-cpio", "application/zstd", "application/x-lzma", "application/x-lzip", "application/x-lz4",
         "application/x-stuffit", "application/x-xar", "application/x-arj", "application/x-lha"});
    return set;
}

const QSet<QString>& diskImageTypes() {
    static const QSet<QString> set = canonical(
        {"application/x-apple-diskimage", "application/x-raw-disk-image", "application/x-cd-image",
         "application/x-compressed-iso", "application/x-vhd-disk", "application/x-vhdx-disk", "application/x-vdi-disk",
         "application/x-qemu-disk", "application/x-qed-disk", "application/x-raw-disk-image-xz-compressed"});
    return set;
}

// Gives a fallback kind from the MIME type guessed by file name. The media families are tried
// first, then the archive and disk-image sets, then the type's own description, else "Large file".
// The order matters: a type that fits two families gets the earlier label.
QString kindFromContentType(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Large file");
    // Types come from the name, as the content-type value would; big files are not read.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // An unknown extension yields the default type, which carries no useful kind.
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("Large file");
    // Builds a name test for conformsTo that checks a MIME prefix such as "video/".
    const auto prefixed = [](const char* prefix) {
        return [prefix](const QString& name) { return name.startsWith(QLatin1String(prefix)); };
    };
    if (conformsTo(type, prefixed("video/")))
        return QStringLiteral("Video");
    if (conformsTo(type, prefixed("audio/")))
        return QStringLiteral("Audio recording");
    if (conformsTo(type, prefixed("image/")))
        return QStringLiteral("Image");
    if (conformsTo(type, [](const QString& n) { return archiveTypes().contains(n); }))
        return QStringLiteral("Archive");
    if (conformsTo(type, [](const QString& n) { return diskImageTypes().contains(n); }))
        return QStringLiteral("Disk image");
    const QString description = type.comment();
    // The description's first letter is upper-cased, e.g. "tar archive" becomes "Tar archive".
    if (!description.isEmpty())
        return description.left(1).toUpper() + description.mid(1);
    return QStringLiteral("Large file");
}

} // namespace

// Each fragment keeps both slashes, so it matches only a whole folder name inside the path.
// "/a/node_modules/b.zip" is excluded, but "/a/node_modules2/b.zip" is not, and neither is a path
// ending in "/.git" with no slash after it.
const QStringList& excludedFragments() {
    static const QStringList fragments = {
        QStringLiteral("/Library/Caches/"), QStringLiteral("/Library/Logs/"), QStringLiteral("/.Trash/"),
        QStringLiteral("/node_modules/"),   QStringLiteral("/.git/"),         QStringLiteral("/DerivedData/"),
        QStringLiteral("/CoreSimulator/"),  QStringLiteral("/Duskmere.app/"),
    };
    return fragments;
}

bool isExcluded(const QString& path) {
    const QStringList& fragments = excludedFragments();
    // A plain, case-sensitive substring test; the first fragment that matches ends the search.
    return std::any_of(fragments.cbegin(), fragments.cend(),
                       [&path](const QString& fragment) { return path.contains(fragment); });
}

// Takes the text before the last slash, after trailing slashes are trimmed, and shortens the home
// prefix. With home "/Users/u": "/Users/u/Movies/a.mov" gives "~/Movies", "/Users/u/a.mov" gives
// "~", "/a" gives "/" and "/tmp/a" gives "/tmp". A path with no slash gives an empty parent.
QString shownParent(const QString& fullPath, const QString& home) {
    const QString trimmed = FileServices::withoutTrailingSlashes(fullPath);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    QString parent;
    if (slash == 0)
        parent = QStringLiteral("/");
    else if (slash > 0)
        parent = trimmed.left(slash);
    if (parent == home)
        return QStringLiteral("~");
    // The added slash stops "/Users/u2" from matching the home "/Users/u".
    if (parent.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + parent.mid(home.size());
    return parent;
}

QStringList splitLines(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(output);
    // Any invalid UTF-8 discards the whole output, so no path from the search is used.
    if (decoder.hasError())
        return {};
    QStringList lines;
    QString current;
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // Every Unicode line separator splits the text. A run of them, such as "\r\n", leaves
        // empty pieces, and those are dropped.
        const bool breaks =
            u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
        if (breaks) {
            if (!current.isEmpty())
                lines << current;
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

// Asks mdfind for items of at least minBytes under home, one path per output line. The process
// gets kSearchDeadline seconds and the stop token.
QStringList spotlightPaths(qint64 minBytes, const QString& home, std::stop_token stop) {
    const Process::Result result =
        Process::run(QStringLiteral("/usr/bin/mdfind"),
                     {QStringLiteral("-onlyin"), home, QStringLiteral("kMDItemFSSize >= ") + QString::number(minBytes)},
                     kSearchDeadline, std::move(stop));
    // If the tool could not start, or a stop was requested, no paths are returned.
    if (!result.started || result.stopped)
        return {};
    // What it printed before a deadline still counts.
    return splitLines(result.standardOutput);
}

// Walks depth-first with an explicit stack of open directory handles, one per level being read.
// Entries are counted against maxEntries across the whole tree, and hidden entries are skipped
// before they are counted. Regular files of at least minBytes and package folders of any size are
// listed. Symbolic links are stat'ed without following them, so they are neither listed nor
// followed. A root that cannot be opened yields an empty list.
QStringList walkRoot(const QString& root, qint64 minBytes, int maxEntries) {
    QStringList found;
    struct Level {
        DIR* dir;
        QByteArray path;
    };
    std::vector<Level> stack;
    const QByteArray rootPath = QFile::encodeName(root);
    if (DIR* dir = ::opendir(rootPath.constData()))
        stack.push_back({dir, rootPath});
    int examined = 0;
    while (!stack.empty()) {
        // Reference into the stack; it is not used after the push_back below, which may move the
        // vector's storage.
        Level& level = stack.back();
        const dirent* entry = ::readdir(level.dir);
        // This level is used up: its handle is closed, and the parent level resumes where it left
        // off.
        if (!entry) {
            ::closedir(level.dir);
            stack.pop_back();
            continue;
        }
        const char* name = entry->d_name;
        // Hidden entries are never yielded (nor "." and "..").
        if (name[0] == '.')
            continue;
        // Once the budget is spent the whole walk stops; the handles still open are closed after
        // the loop.
        if (examined >= maxEntries)
            break;
        ++examined;
        const QByteArray childPath = level.path + '/' + name;
        const QString childText = QFile::decodeName(childPath);
        struct stat st {};
        // Stats the entry relative to the open directory without following links. If the stat
        // fails, the entry is neither listed nor descended into.
        const bool readable = ::fstatat(::dirfd(level.dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const bool isDirectory = readable && S_ISDIR(st.st_mode);
        const bool package = isDirectory && isPackage(childText);
        // Packages are listed here without a size check; scan measures them later.
        if (!isExcluded(childText) && readable) {
            if (package)
                found << childText;
            else if (S_ISREG(st.st_mode) && st.st_size >= minBytes)
                found << childText;
        }
        // Excluded folders are still walked (and counted); packages never are.
        if (isDirectory && !package) {
            // A subfolder that cannot be opened is skipped without notice.
            if (DIR* dir = ::opendir(childPath.constData()))
                stack.push_back({dir, childPath});
        }
    }
    // Closes the handles still open when the budget ended the walk early.
    for (const Level& level : stack)
        ::closedir(level.dir);
    return found;
}

// Walks each root in kWalkRoots under home in turn. The stop token is checked only between roots,
// so a root already being walked finishes first, and a stop discards every path found so far.
QStringList walkFallbackPaths(qint64 minBytes, const QString& home, std::stop_token stop) {
    QStringList found;
    for (const QString& root : kWalkRoots) {
        if (stop.stop_requested())
            return {};
        found << walkRoot(home + QLatin1Char('/') + root, minBytes);
    }
    return found;
}

// E.g. "/x/Lib.PhotosLibrary" is a package, because the extension is lower-cased before the
// lookup.
bool isPackage(const QString& path) {
    // No package flag in the file system here: the extension decides.
    return kPackageExtensions.contains(pathExtension(path).toLower());
}

// Returns the file's last access time. It gives no value for a missing path, a folder (packages
// included) or an invalid time; scan then uses the modification time instead.
std::optional<QDateTime> lastOpenedDate(const QString& path) {
    // Last-used metadata does not exist here; the access date is the answer.
    // Not for a folder: listing it moves that date, and our own sizing lists
    // every package, so a package would look opened at the last scan.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    const QDateTime accessed = info.lastRead();
    if (!accessed.isValid())
        return std::nullopt;
    return accessed;
}

// Turns an age into a rounded label. Up to 44 days reads "1 month". Beyond that, days/30.4 rounded
// gives months up to 17, e.g. 100 days → 3.29 → "3 months". Past 17 months, days/365 rounded gives
// years: 532 days → 17.5 → 18 months, so 1.46 years → "1 year", while 548 days → 1.50 → "2 years".
QString ageLabel(const QDateTime& since, const QDateTime& now) {
    // A since later than now counts as zero days and gives "1 month".
    const qint64 seconds = std::max<qint64>(0, since.secsTo(now));
    const qint64 days = seconds / 86400;
    if (days <= 44)
        return QStringLiteral("1 month");
    const auto months = static_cast<qint64>(std::round(static_cast<double>(days) / 30.4));
    // 45 days gives 1.48, which rounds to 1, so this check still answers "1 month".
    if (months < 2)
        return QStringLiteral("1 month");
    if (months <= 17)
        return QString::number(months) + QStringLiteral(" months");
    const auto years = static_cast<qint64>(std::round(static_cast<double>(days) / 365.0));
    if (years < 2)
        return QStringLiteral("1 year");
    return QString::number(years) + QStringLiteral(" years");
}

// Picks a kind label from extension lists checked in this order, so the first list holding the
// lower-cased extension wins. A name containing "screen recording" beats every list after the
// video-project one, e.g. "Screen Recording 1.mov" is a "Screen recording" rather than a "Video".
// Anything unmatched falls back to the MIME type guess.
QString kind(const QString& path) {
    const QString ext = pathExtension(path).toLower();
    const QString name = FileServices::lastPathComponent(path).toLower();
    const auto is = [&ext](std::initializer_list<const char*> list) {
        return std::any_of(list.begin(), list.end(), [&ext](const char* e) { return ext == QLatin1String(e); });
    };
    if (is({"pvm", "vmwarevm", "vdi", "vmdk", "qcow2", "vbox"}))
        return QStringLiteral("Virtual machine");
    if (is({"fcpbundle", "imovieproject", "prproj", "drp"}))
        return QStringLiteral("Video project");
    if (name.contains(QLatin1String("screen recording")))
        return QStringLiteral("Screen recording");
    if (is({"iso", "dmg", "img", "toast", "cdr"}))
        return QStringLiteral("Disk image");
    if (is({"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz"}))
        return QStringLiteral("Archive");
    // "pkg" is also a package extension, so a .pkg folder that scan kept is labelled Installer
    // here.
    if (is({"xip", "pkg", "mpkg"}))
        return QStringLiteral("Installer");
    if (is({"aif", "aiff", "wav", "flac", "caf"}))
        return QStringLiteral("Audio recording");
    if (is({"mov", "mp4", "m4v", "mkv", "avi"}))
        return QStringLiteral("Video");
    if (is({"psd", "psb", "sketch", "fig"}))
        return QStringLiteral("Design file");
    if (is({"app"}))
        return QStringLiteral("Application");
    return kindFromContentType(path);
}

// Runs the whole probe. mdfind paths come first and walk paths after, so for equal sizes the
// mdfind order wins in the stable sort. A path seen twice is handled once, compared by exact
// string. Every path is checked again for exclusion, existence, folder status, age and size before
// it becomes a record. A stop request noticed at any path returns no records.
QList<LargeFileItem> scan(qint64 minBytes, const QString& home, std::stop_token stop) {
    QStringList paths = spotlightPaths(minBytes, home, stop);
    paths << walkFallbackPaths(minBytes, home, stop);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Anything whose date falls after this point, i.e. used within the last kStaleSeconds, is left
    // out.
    const QDateTime cutoff = now.addSecs(-kStaleSeconds);
    QSet<QString> seen;
    QList<LargeFileItem> items;
    for (const QString& path : std::as_const(paths)) {
        if (stop.stop_requested())
            return {};
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (isExcluded(path))
            continue;
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        // Plain folders never become items; only package folders are measured as a whole.
        if (info.isDir() && !isPackage(path))
            continue;
        QDateTime date = lastOpenedDate(path).value_or(info.lastModified());
        if (!date.isValid())
            date = distantPast();
        // Recently opened items are dropped before a package costs a du run.
        if (date > cutoff)
            continue;
        // Packages are sized by FolderSizer within kPackageSizeDeadline seconds, with the same
        // stop token; files use their own size.
        const qint64 size = info.isDir() ? FolderSizer::bytes(path, kPackageSizeDeadline, stop) : info.size();
        // The size is checked again because packages from the walk were listed at any size.
        if (size < minBytes)
            continue;
        LargeFileItem item;
        item.id = LargeFileItem::stableID(path);
        item.name = FileServices::lastPathComponent(path);
        // path holds the shown folder, which the list search matches against; fullPath holds the
        // real path.
        item.path = shownParent(path, home);
        item.fullPath = path;
        item.bytes = size;
        item.ageLabel = ageLabel(date, now);
        items.push_back(item);
    }
    // Largest first; the sort is stable, so equal sizes keep their discovery order.
    std::stable_sort(items.begin(), items.end(),
                     [](const LargeFileItem& a, const LargeFileItem& b) { return a.bytes > b.bytes; });
    if (items.size() > kMaxResults)
        items.resize(kMaxResults);
    // The content-type lookup only for what is kept.
    for (LargeFileItem& item : items)
        item.kind = kind(item.fullPath);
    return items;
}

// The same scan over the current home folder, with no stop token.
QList<LargeFileItem> scan(qint64 minBytes) { return scan(minBytes, FileServices::homeDirectory()); }

} // namespace LargeFilesProbe
