/*
 * Measures the disk into storage-map areas (Apps, Documents, Messages, Developer, Photos, System
 * and Free), each with named parts. measure sizes fixed folders with FolderSizer, reports progress
 * at fixed fractions, and takes System as the used space left over after the other areas.
 * reconcile makes the per-app parts add up to the measured apps total. Parts at or below
 * kPartFloor are not listed on their own. A stop request yields an empty Result at either of two
 * checkpoints.
 */
#include "engine/storage_map_probe.h"

#include "engine/byte_count.h"
#include "engine/folder_sizer.h"
#include "engine/map_area.h"
#include "engine/map_palette.h"
#include "engine/photos_sizer.h"
#include "platform/file_services.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>

namespace StorageMapProbe {
namespace {

// 1000000 bytes, a decimal megabyte. Parts of this size or smaller are not named on their own.
constexpr qint64 kPartFloor = 1000000;
// At most this many named parts before the rest is pooled.
constexpr int kNamedParts = 12;

// A missing path, or a negative result from FolderSizer, counts as 0. `limit` is passed through to
// FolderSizer unchanged.
qint64 sizeOf(const QString& path, double limit, const std::stop_token& stop) {
    if (!QFileInfo::exists(path))
        return 0;
    return std::max<qint64>(0, FolderSizer::bytes(path, limit, stop));
}

// A part with a new identity.
MapChild part(const QString& name, qint64 bytes) { return MapChild{.name = name, .bytes = bytes}; }

// A stable sort, so parts of equal size keep their earlier order.
void sortLargestFirst(QList<MapChild>& parts) {
    std::stable_sort(parts.begin(), parts.end(),
                     [](const MapChild& a, const MapChild& b) { return a.bytes > b.bytes; });
}

// Hidden and system entries are included, in whatever order the file system gives.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Unsorted);
}

// The top of the home folder outside the areas measured elsewhere.
bool countsAsDocuments(const QString& name) {
    // "Applications" is already in the apps area.
    static const QStringList skipped = {QStringLiteral("Library"), QStringLiteral(".Trash"), QStringLiteral("Pictures"),
                                        QStringLiteral("Applications")};
    // Compared by exact name, so hidden entries other than ".Trash" still count.
    return !skipped.contains(name);
}

} // namespace

// Only home is filled in; the other folders keep the defaults of Locations.
Locations defaultLocations() {
    Locations locations;
    locations.home = FileServices::homeDirectory();
    return locations;
}

QList<MapChild> reconcile(const QList<MapChild>& children, qint64 total, const QString& otherName) {
    QList<MapChild> parts;
    for (const MapChild& child : children)
        if (child.bytes > 0)
            parts.push_back(child);
    // Without a positive total there is nothing to match, so only empty parts are dropped and the
    // original order is kept.
    if (total < 1)
        return parts;
    sortLargestFirst(parts);
    const qint64 sum = ByteCount::sum(parts, [](const MapChild& child) { return child.bytes; });
    // Example of a shortfall: parts of 5 MB and 3 MB against a 10 MB total leave 2 MB. That goes
    // to an existing Other part, or becomes a new one when it is above the floor.
    if (sum < total) {
        const qint64 remainder = ByteCount::subtract(total, sum);
        const auto other =
            std::find_if(parts.begin(), parts.end(), [&otherName](const MapChild& c) { return c.name == otherName; });
        if (other != parts.end())
            *other = part(otherName, ByteCount::add(other->bytes, remainder));
        else if (remainder > kPartFloor)
            parts.push_back(part(otherName, remainder));
    } else if (sum > total) {
        // An overshoot scales every part by total/sum, but no part goes below the floor. For
        // example, 8 MB and 4 MB against a 6 MB total become 4 MB and 2 MB.
        const double scale = double(total) / double(sum);
        for (MapChild& child : parts)
            child = part(child.name, std::max<qint64>(kPartFloor, qint64(double(child.bytes) * scale)));
    }
    // Sorted again because a grown or added Other part may change places.
    sortLargestFirst(parts);
    return parts;
}

QList<MapChild> applicationChildren(int limit, const Locations& locations, std::stop_token stop) {
    QStringList keys; // first-seen order, so equal totals keep a stable order
    QHash<QString, qint64> totals;
    const QStringList folders = {locations.applications, locations.systemApplications,
                                 locations.home + QStringLiteral("/Applications")};
    for (const QString& folder : folders) {
        for (const QString& name : namesIn(folder)) {
            // Dot entries are skipped, and so are plain files, leaving folders and app bundles.
            if (name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            if (!QFileInfo(path).isDir())
                continue;
            const qint64 size = sizeOf(path, 60, stop);
            if (size <= kPartFloor)
                continue;
            // An "X.app" and a folder "X" in different locations add up under one key.
            const QString key = name.endsWith(QLatin1String(".app")) ? name.chopped(4) : name;
            if (!totals.contains(key))
                keys << key;
            totals[key] = ByteCount::add(totals.value(key), size);
        }
    }
    // Largest total first.
    std::stable_sort(keys.begin(), keys.end(),
                     [&totals](const QString& a, const QString& b) { return totals.value(a) > totals.value(b); });
    QList<MapChild> parts;
    qint64 rest = 0;
    // The first `limit` keys are named, and the rest pool into "Other apps" when above the floor.
    // A limit of 0 or less names none.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i < limit)
            parts.push_back(part(keys[i], totals.value(keys[i])));
        else
            rest = ByteCount::add(rest, totals.value(keys[i]));
    }
    if (rest > kPartFloor)
        parts.push_back(part(QStringLiteral("Other apps"), rest));
    return parts;
}

// Uses the default locations and a default stop token, which never requests a stop.
QList<MapChild> applicationChildren(int limit) { return applicationChildren(limit, defaultLocations()); }

Result measure(const DiskInfo& disk, const ProgressCallback& onProgress,
               const std::function<void()>& onAwaitingFinderAllow, const Locations& locations, std::stop_token stop) {
    const auto report = [&onProgress](double fraction, const QString& label) {
        if (onProgress)
            onProgress(fraction, label);
    };
    const QString& home = locations.home;
    const auto inHome = [&home](const QString& relative) -> QString { return home + QLatin1Char('/') + relative; };

    report(0.02, QStringLiteral("Apps"));
    // Each folder gets its own limit value for FolderSizer.
    const qint64 a1 = sizeOf(locations.applications, 180, stop);

    report(0.12, QStringLiteral("Apps"));
    const qint64 a2 = sizeOf(locations.systemApplications, 120, stop);
    const qint64 a3 = sizeOf(inHome(QStringLiteral("Applications")), 60, stop);
    const qint64 appsMeasured = ByteCount::total(a1, a2, a3);

    report(0.22, QStringLiteral("App data"));
    const qint64 library = sizeOf(inHome(QStringLiteral("Library")), 240, stop);
    const qint64 userDeveloper = sizeOf(inHome(QStringLiteral("Library/Developer")), 120, stop);
    const qint64 messagesFolder = sizeOf(inHome(QStringLiteral("Library/Messages")), 60, stop);
    const qint64 smsContainer = sizeOf(inHome(QStringLiteral("Library/Containers/com.apple.MobileSMS")), 60, stop);
    const qint64 messages = ByteCount::add(messagesFolder, smsContainer);
    // Library minus Developer and Messages, which have areas of their own. For example, a 50 GB
    // Library with 10 GB Developer and 2 GB Messages leaves 38 GB of app data.
    const qint64 libraryRest = ByteCount::subtract(ByteCount::subtract(library, userDeveloper), messages);
    const qint64 appLibraryData = std::max<qint64>(0, libraryRest);
    const qint64 support = sizeOf(locations.libraryApplicationSupport, 120, stop);
    const qint64 frameworks = sizeOf(locations.libraryFrameworks, 120, stop);

    report(0.40, QStringLiteral("Apps"));
    QList<MapChild> appParts =
        reconcile(applicationChildren(kNamedParts, locations, stop), appsMeasured, QStringLiteral("Other apps"));
    if (libraryRest > kPartFloor)
        appParts.push_back(part(QStringLiteral("App Library data"), appLibraryData));
    if (support > kPartFloor)
        appParts.push_back(part(QStringLiteral("System app support"), support));
    if (frameworks > kPartFloor)
        appParts.push_back(part(QStringLiteral("Frameworks"), frameworks));
    sortLargestFirst(appParts);
    // The apps area uses the measured total rather than the sum of the parts, so pooled and
    // dropped parts still count.
    const qint64 appsArea = ByteCount::total(appsMeasured, appLibraryData, support, frameworks);

    report(0.48, QStringLiteral("Documents"));
    qint64 documentsArea = 0;
    QList<MapChild> documentParts;
    // Every top-level entry that is not skipped counts toward the area, even when it is too small
    // to be named.
    for (const QString& name : namesIn(home)) {
        if (!countsAsDocuments(name))
            continue;
        const QString path = inHome(name);
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        // Plain files get a smaller limit than folders.
        const qint64 size = sizeOf(path, info.isDir() ? 120 : 15, stop);
        if (size <= 0)
            continue;
        documentsArea = ByteCount::add(documentsArea, size);
        if (size > kPartFloor)
            documentParts.push_back(part(name, size));
    }
    sortLargestFirst(documentParts);
    // Beyond twelve named parts, the smaller ones pool into "Other files". This does not change
    // documentsArea, which has already counted them.
    if (documentParts.size() > kNamedParts) {
        qint64 rest = 0;
        for (qsizetype i = kNamedParts; i < documentParts.size(); ++i)
            rest = ByteCount::add(rest, documentParts[i].bytes);
        documentParts.resize(kNamedParts);
        if (rest > kPartFloor)
            documentParts.push_back(part(QStringLiteral("Other files"), rest));
    }

    report(0.70, QStringLiteral("Developer"));
    const qint64 systemDeveloper = sizeOf(locations.libraryDeveloper, 180, stop);
    // The user Developer folder was taken out of Library above, so adding it here does not count
    // it twice.
    const qint64 developerArea = ByteCount::add(userDeveloper, systemDeveloper);
    QList<MapChild> developerParts;
    if (userDeveloper > kPartFloor)
        developerParts.push_back(part(QStringLiteral("User Developer"), userDeveloper));
    if (systemDeveloper > kPartFloor)
        developerParts.push_back(part(QStringLiteral("Command Line Tools / Xcode"), systemDeveloper));
    sortLargestFirst(developerParts);
    QList<MapChild> messageParts;
    if (messages > kPartFloor)
        messageParts.push_back(part(QStringLiteral("Messages data"), messages));

    // First checkpoint, before the Photos step, which calls onAwaitingFinderAllow.
    if (stop.stop_requested())
        return {};
    report(0.82, QStringLiteral("Photos"));
    // Locations may supply its own sizer; otherwise PhotosSizer is asked.
    const qint64 photos = locations.picturesBytes ? locations.picturesBytes(onAwaitingFinderAllow)
                                                  : PhotosSizer::measure(onAwaitingFinderAllow);
    QList<MapChild> photoParts;
    if (photos > 0)
        photoParts.push_back(part(QStringLiteral("Pictures"), photos));

    report(0.92, QStringLiteral("System"));
    // System is the used space the other areas leave. For example, 400 GB used minus 350 GB
    // measured gives 50 GB. When the areas add up to more than the used space, System gets no
    // slice.
    const qint64 systemRest =
        ByteCount::subtract(disk.used, ByteCount::total(appsArea, documentsArea, messages, developerArea, photos));
    const qint64 systemArea = std::max<qint64>(0, systemRest);
    QList<MapChild> systemParts;
    if (systemRest > 0)
        systemParts.push_back(part(QStringLiteral("macOS, Homebrew, and system data"), systemRest));

    Result result;
    // An area of zero or fewer bytes gets no slice, and non-positive parts are dropped.
    const auto addSlice = [&result](MapArea area, qint64 bytes, const QList<MapChild>& parts) {
        if (bytes <= 0)
            return;
        MapSlice slice;
        // Each slice gets a fresh id; its name and colour come from the area.
        slice.id = QUuid::createUuid();
        slice.name = rawValue(area);
        slice.bytes = bytes;
        slice.color = MapPalette::mapColor(area);
        for (const MapChild& child : parts)
            if (child.bytes > 0)
                slice.children.push_back(child);
        result.slices.push_back(slice);
    };
    addSlice(MapArea::apps, appsArea, appParts);
    addSlice(MapArea::documents, documentsArea, documentParts);
    addSlice(MapArea::messages, messages, messageParts);
    addSlice(MapArea::developer, developerArea, developerParts);
    addSlice(MapArea::photos, photos, photoParts);
    addSlice(MapArea::system, systemArea, systemParts);
    // Free comes straight from the disk figures, with no parts.
    addSlice(MapArea::free, disk.free, {});

    // Second checkpoint: a stop during the later steps discards the whole result rather than
    // returning a partial map.
    if (stop.stop_requested())
        return {};
    report(1.0, QStringLiteral("Disk map"));
    return result;
}

Result measure(const DiskInfo& disk, const ProgressCallback& onProgress,
               const std::function<void()>& onAwaitingFinderAllow) {
    // The default locations, with a default stop token that never requests a stop.
    return measure(disk, onProgress, onAwaitingFinderAllow, defaultLocations());
}

} // namespace StorageMapProbe
