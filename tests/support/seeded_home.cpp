/*
 * Seeds a temporary home with a realistic mix of files for the tests. Cache folders get real data
 * that is unique per file. Large sparse files have their dates pushed back. Small files that must
 * be kept go in too, and a backup preferences file can be written. Every path seedTypicalHome
 * writes is recorded in a SeededHome, so tests can check findings against the exact files made for
 * each role.
 */
#include "seeded_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace testing_support {
namespace {

// Decimal megabytes, so 12 * kMB is 12,000,000 bytes and matches the byte counts the tests expect.
constexpr qint64 kMB = 1'000'000;

// `bytes` of data that differ from every other file's: the relative path, then
// a pattern drawn from it.
void writeUnique(const TempHome& home, const QString& relative, qint64 bytes) {
    const QString path = home.file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk(64 * 1024, '\0');
    // The path's hash seeds a xorshift generator. OR-ing in 1 keeps the state non-zero, because a
    // zero state would yield only zero bytes and every file would look alike.
    std::uint64_t x = qHash(relative) | 1;
    for (char& c : chunk) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = char(x);
    }
    // The path comes first, so files with the same size still differ in their opening bytes.
    const QByteArray head = relative.toUtf8() + '\n';
    // The head is cut to `bytes` when the file is shorter than its own path.
    // "Projects/website/.git/HEAD" at 40 bytes writes the 27-byte head, leaving 13 bytes of
    // pattern.
    qint64 left = bytes - file.write(head.left(int(std::min<qint64>(bytes, head.size()))));
    while (left > 0)
        left -= file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
}

// Sets the file's last access and modification dates `days` back.
void age(const QString& path, int days) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QDateTime then = QDateTime::currentDateTime().addDays(-days);
    // Both times are set, so a check on either the modification date or the access date sees the
    // same age.
    file.setFileTime(then, QFileDevice::FileModificationTime);
    file.setFileTime(then, QFileDevice::FileAccessTime);
}

} // namespace

QString writeOldFile(const TempHome& home, const QString& relative, qint64 bytes, int days) {
    const QString path = home.file(relative);
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        // Only the path's bytes are written. resize then extends the file to `bytes`, leaving a
        // hole, so a 64 MB file costs almost no disk.
        file.write(relative.toUtf8().left(int(bytes)));
        if (!file.resize(bytes))
            qFatal("cannot size %s", qPrintable(path));
    }
    // Ageing happens after the QFile scope has closed the file, so no pending write can stamp a
    // fresh modification time afterwards.
    age(path, days);
    return path;
}

SeededHome seedTypicalHome(const TempHome& home) {
    SeededHome seeded;
    writeUnique(home, ".cache/pip/http/wheels/a1/b2/numpy.whl", 12 * kMB);
    writeUnique(home, ".cache/pip/selfcheck.json", 2'000);
    seeded.pipCache = home.file(".cache/pip");
    writeUnique(home, ".cache/mozilla/firefox/profile.default/cache2/entries/0A1B", 9 * kMB);
    seeded.browserCache = home.file(".cache/mozilla");
    writeUnique(home, ".cache/thumbnails/large/5f3a.png", 3 * kMB);
    seeded.thumbnails = home.file(".cache/thumbnails");
    writeUnique(home, ".npm/_cacache/content-v2/sha512/4e/pkg.tgz", 7 * kMB);
    writeUnique(home, ".npm/_cacache/index-v5/4e/index", 40'000);
    seeded.npmCache = home.file(".npm");
    writeUnique(home, ".gradle/caches/modules-2/files-2.1/org.example/lib.jar", 15 * kMB);
    seeded.gradleCache = home.file(".gradle/caches");
    writeUnique(home, ".ollama/models/blobs/sha256-7d2a", 21 * kMB);
    writeUnique(home, ".ollama/models/manifests/registry/library/llama/latest", 1'000);
    seeded.ollamaModels = home.file(".ollama/models");

    // 200 and 400 days back make these two old and large. The movie at 1 day is recent despite 80
    // MB. The 200,000-byte receipt is old but far under the 50 MB threshold.
    seeded.downloadsImage = writeOldFile(home, "Downloads/debian-12-netinst.iso", 64 * kMB, 200);
    seeded.documentsArchive = writeOldFile(home, "Documents/Archive/Tax records 2019.zip", 72 * kMB, 400);
    seeded.recentMovie = writeOldFile(home, "Documents/Screen recording.mov", 80 * kMB, 1);
    seeded.smallOldFile = writeOldFile(home, "Downloads/receipt.pdf", 200'000, 300);

    // Each kept file gets real unique data and is listed in keptFiles, so a test can show that
    // none of them was offered.
    for (const auto& [relative, bytes] :
         {std::pair{".ssh/id_ed25519", 400}, std::pair{".config/editor/settings.json", 2'000},
          std::pair{".local/share/notes/notes.db", 300'000}, std::pair{".gradle/gradle.properties", 200},
          std::pair{"Projects/website/.git/HEAD", 40}, std::pair{"Documents/letter.txt", 3'000},
          std::pair{".cache/tiny-tool/state", 10'000}}) {
        writeUnique(home, QString::fromUtf8(relative), bytes);
        seeded.keptFiles << home.file(QString::fromUtf8(relative));
    }
    return seeded;
}

void setLastBackup(const std::optional<QDateTime>& lastBackup) {
    // Built from the current home folder, which a TempHome points at its temporary folder.
    const QString path = QDir::homePath() + QStringLiteral("/Library/Preferences/com.apple.TimeMachine.plist");
    // Removed first, so a call without a date leaves no backup known and a call with one starts
    // from a fresh file.
    QFile::remove(path);
    if (!lastBackup)
        return;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>LastDestinationBackupDate</key><date>%1</date></dict></plist>")
                   .arg(lastBackup->toUTC().toString(Qt::ISODate))
                   .toUtf8());
}

} // namespace testing_support
