/*
 * Turns the catalog into findings in two passes. The first pass walks the rows the settings allow
 * and makes one candidate per existing location, or one per visible child when the row expands.
 * Each candidate goes to CandidateList, which drops repeats, protected paths and paths the
 * never-touch roots refuse. The second pass takes the candidates sorted builders first and then by
 * name, measures each with FolderSizer, keeps those of at least minimumBytes and reports progress
 * after each one. A stop noticed after a measurement ends the scan empty; otherwise the kept
 * findings come back largest first.
 */
#include "engine/cache_scanner.h"

#include "engine/byte_count.h"
#include "engine/cache_catalog.h"
#include "engine/folder_sizer.h"
#include "engine/kind_names.h"
#include "engine/never_touch.h"
#include "platform/file_services.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace CacheScanner {
namespace {

// A finding before it is measured. rowCandidate and childCandidate fill it by position in this
// field order, which puts willComeBack before genericName, the reverse of CacheItem.
struct Candidate {
    QString name;
    QString path;
    CacheCategory category;
    CacheSafety safety;
    QString detail;
    QString willComeBack;
    QString genericName;
};

// Display name for a child folder. An exact, case-sensitive match in the table wins. Failing that,
// a name starting with "com.apple." becomes "Apple · " plus the rest, so "com.apple.xyz" gives
// "Apple · xyz". Anything else is shown unchanged.
QString childName(const QString& x) {
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("Google"), QStringLiteral("Chrome")},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome")},
        {QStringLiteral("Firefox"), QStringLiteral("Firefox")},
        {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")},
        {QStringLiteral("pip"), QStringLiteral("pip")},
        {QStringLiteral("Homebrew"), QStringLiteral("Homebrew")},
        {QStringLiteral("JetBrains"), QStringLiteral("JetBrains / PyCharm")},
        {QStringLiteral("ms-playwright"), QStringLiteral("Playwright")},
        {QStringLiteral("pnpm"), QStringLiteral("pnpm cache")},
        {QStringLiteral("Yarn"), QStringLiteral("Yarn")},
        {QStringLiteral("uv"), QStringLiteral("uv")},
        {QStringLiteral("huggingface"), QStringLiteral("Hugging Face")},
        {QStringLiteral("codex-runtimes"), QStringLiteral("Codex runtimes")},
        {QStringLiteral("com.openai.codex"), QStringLiteral("Codex")},
    };
    for (const auto& [folder, name] : names) {
        if (x == folder)
            return name;
    }
    const QString apple = QStringLiteral("com.apple.");
    if (x.startsWith(apple))
        return QStringLiteral("Apple · ") + QString(x).remove(apple);
    return x;
}

// Unlike childName, this matches case-insensitively by lowering the folder name first, so
// "Homebrew" and "homebrew" both count as developer. A name in neither set keeps the catalog row's
// category.
CacheCategory childCategory(const QString& x, CacheCategory rowCategory) {
    static const QSet<QString> browsers{QStringLiteral("google"), QStringLiteral("com.google.chrome"),
                                        QStringLiteral("firefox"), QStringLiteral("com.apple.safari"),
                                        QStringLiteral("com.brave.browser")};
    static const QSet<QString> developerTools{QStringLiteral("pip"),
                                              QStringLiteral("uv"),
                                              QStringLiteral("homebrew"),
                                              QStringLiteral("pnpm"),
                                              QStringLiteral("yarn"),
                                              QStringLiteral("npm"),
                                              QStringLiteral("ms-playwright"),
                                              QStringLiteral("jetbrains"),
                                              QStringLiteral("huggingface"),
                                              QStringLiteral("codex-runtimes"),
                                              QStringLiteral("com.openai.codex"),
                                              QStringLiteral("cocoapods"),
                                              QStringLiteral("node-gyp")};
    const QString lower = x.toLower();
    if (browsers.contains(lower))
        return CacheCategory::browser;
    if (developerTools.contains(lower))
        return CacheCategory::developer;
    return rowCategory;
}

// Visible children of a folder, or nothing when it cannot be listed.
std::optional<QStringList> listVisibleChildren(const QString& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads are used so that a folder that cannot be opened gives nullopt
    // instead of throwing.
    fs::directory_iterator it(fs::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        return std::nullopt;
    QStringList names;
    // An error while stepping stops the loop and fails the whole listing. The caller then falls
    // back to one finding for the folder rather than a partial set of children.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().native()));
        // Names starting with a dot are hidden entries and never become candidates.
        if (!name.startsWith(QLatin1Char('.')))
            names.append(name);
    }
    if (error)
        return std::nullopt;
    // The file system's own order is arbitrary; a fixed one keeps equal names stable between scans.
    names.sort();
    return names;
}

// Sort key: Unicode scalars of the canonically composed name.
QList<uint> scalarKey(const QString& name) { return name.normalized(QString::NormalizationForm_C).toUcs4(); }

// Filters candidates as they arrive and later hands them out sorted. It keeps a reference to the
// caller's ProtectedPaths, so that object must outlive the list. The allowed roots are built once,
// at construction, from the home folder.
class CandidateList {
public:
    CandidateList(const NeverTouch::ProtectedPaths& protectedPaths, const QString& home) :
        m_protected(protectedPaths), m_roots(NeverTouch::AllowedRoots::ofRealHome(home)) {}

    void admit(Candidate candidate) {
        // A path is marked as seen before the protection checks, so the first candidate for a
        // standardized path decides. A later one with the same path is ignored whether the first
        // was kept or refused.
        if (m_seen.contains(candidate.path))
            return;
        m_seen.insert(candidate.path);
        // Refused when the path is among the user's protected paths, compared in standardized form
        // as candidate paths are built, or when NeverTouch::mayOffer rejects it against the home
        // folder's allowed roots.
        if (m_protected.standardized().contains(candidate.path) || !NeverTouch::mayOffer(candidate.path, m_roots))
            return;
        m_list.append(std::move(candidate));
    }

    // Consumes the list: afterwards it is empty, so a second call gives nothing.
    QList<Candidate> takeSorted() {
        struct Keyed {
            bool builders;
            QList<uint> key;
            Candidate candidate;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(m_list.size());
        for (Candidate& c : m_list)
            keyed.push_back({cleanGroup(c.category) == CleanGroup::builders, scalarKey(c.name), std::move(c)});
        // Builders findings sort before everyday ones. Within a group, names compare by Unicode
        // code point, not by locale, so "Zoom" comes before "apple", and composed and decomposed
        // forms of one accented name compare equal. stable_sort keeps catalog and listing order
        // for equal keys.
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.builders != b.builders)
                return a.builders;
            return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end());
        });
        QList<Candidate> sorted;
        sorted.reserve(qsizetype(keyed.size()));
        for (Keyed& k : keyed)
            sorted.append(std::move(k.candidate));
        m_list.clear();
        return sorted;
    }

private:
    const NeverTouch::ProtectedPaths& m_protected;
    const NeverTouch::AllowedRoots m_roots; // of the home folder's real path
    QSet<QString> m_seen;
    QList<Candidate> m_list;
};

// One candidate for the whole catalog location, carrying the row's texts unchanged.
Candidate rowCandidate(const CatalogEntry& row, const QString& location) {
    return {row.name,       FileServices::standardizedPath(location),
            row.category,   row.safety,
            row.detail,     row.willComeBack,
            row.genericName};
}

// Name and category come from the child's last path component. Safety and willComeBack are
// inherited from the row, and detail is the child path as joined. The generic kind name is derived
// from the display name, category and standardized path.
Candidate childCandidate(const CatalogEntry& row, const QString& childPath) {
    const QString x = FileServices::lastPathComponent(childPath);
    const QString name = childName(x);
    const CacheCategory category = childCategory(x, row.category);
    const QString path = FileServices::standardizedPath(childPath);
    return {
        name, path, category, row.safety, childPath, row.willComeBack, KindNames::genericName(name, category, path)};
}

} // namespace

QList<CacheItem> scan(const QString& home, bool includeEveryday, bool includeBuilders, bool includeBackups,
                      const NeverTouch::ProtectedPaths& protectedPaths, const ProgressHandler& onProgress,
                      std::stop_token stop) {
    // An empty home falls back to the current user's home folder, both for resolving row paths and
    // for the allowed roots.
    const QString homeFolder = home.isEmpty() ? FileServices::homeDirectory() : home;
    CandidateList candidates(protectedPaths, homeFolder);

    for (const CatalogEntry& row : CacheCatalog::entries()) {
        const bool builders = cleanGroup(row.category) == CleanGroup::builders;
        // Each row depends only on its own group's switch. With includeEveryday false and
        // includeBuilders true, only builders rows are scanned.
        if ((builders && !includeBuilders) || (!builders && !includeEveryday))
            continue;
        // Backups are recognized only by a row name containing "iOS backups", so this setting
        // affects no other rows.
        if (!includeBackups && row.name.contains(QLatin1String("iOS backups")))
            continue;
        const QString location = row.resolvedPath(homeFolder);
        if (!QFileInfo::exists(location))
            continue;
        // A row that does not expand, or whose folder cannot be listed, yields one candidate for
        // the location. An expanding row whose folder lists empty yields none.
        const std::optional<QStringList> children = row.expandChildren ? listVisibleChildren(location) : std::nullopt;
        if (!children) {
            candidates.admit(rowCandidate(row, location));
            continue;
        }
        for (const QString& child : *children)
            candidates.admit(childCandidate(row, location + QLatin1Char('/') + child));
    }

    const QList<Candidate> sorted = candidates.takeSorted();
    const int count = int(sorted.size());
    QList<CacheItem> found;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const Candidate& c = sorted[i];
        // Each candidate gets its own run of the disk-usage tool, limited by measureTimeout. A
        // failure or timeout measures 0, which drops the candidate below minimumBytes.
        const qint64 size = FolderSizer::bytes(c.path, measureTimeout, stop);
        // FolderSizer also gives 0 when stopped, so the token itself is checked to tell a stop
        // from a small folder. The scan then returns nothing and sends no final report.
        if (stop.stop_requested())
            return {};
        // For example, 999,999 bytes is dropped and 1,000,000 is kept. The running total sums only
        // kept sizes.
        if (size >= minimumBytes) {
            total = ByteCount::add(total, size);
            found.append(CacheItem{QUuid::createUuid(), c.name, c.path, size, c.category, c.safety, c.detail,
                                   c.genericName, c.willComeBack});
        }
        // Progress counts measured candidates, kept or not. With 4 candidates, the second report
        // carries 0.5 and count 2.
        if (onProgress)
            onProgress(ScanProgress{double(i + 1) / count, QStringLiteral("Measuring ") + c.name + QStringLiteral("…"),
                                    total, i + 1, std::nullopt});
    }
    // Sent even when there were no candidates, with fraction 1.0 and count 0.
    if (onProgress)
        onProgress(ScanProgress{1.0, QStringLiteral("Scan complete"), total, count, std::nullopt});

    // Stable, so findings of equal size keep the builders-then-name order from takeSorted.
    std::stable_sort(found.begin(), found.end(),
                     [](const CacheItem& a, const CacheItem& b) { return a.bytes > b.bytes; });
    return found;
}

} // namespace CacheScanner
