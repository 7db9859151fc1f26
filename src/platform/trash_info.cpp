#include "platform/trash_info.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashInfo {
namespace {

const QByteArray kPathKey = "Path=";
const QByteArray kDateKey = "DeletionDate=";
// A record is a few lines; anything far larger is not one.
constexpr qint64 kLargestRecord = 64 * 1024;
// A longer "extension" is part of the name, not a type to keep.
constexpr qsizetype kLongestExtension = 32;

bool isPathByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("-._~!$&'()*+,;=:@/").contains(c);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when `value` is written as an escaped URL path. Some writers store the
// path unescaped; such a value is taken as it stands.
bool isEscaped(const QByteArray& value) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            if (i + 2 >= value.size() || !isHexDigit(value[i + 1]) || !isHexDigit(value[i + 2]))
                return false;
            i += 2;
        } else if (!isPathByte(c)) {
            return false;
        }
    }
    return true;
}

QByteArray unescaped(const QByteArray& value) {
    return isEscaped(value) ? QByteArray::fromPercentEncoding(value) : value;
}

// The part of `name` from its last dot, when that is a short extension.
qsizetype extensionStart(const QByteArray& name) {
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || name.size() - dot > kLongestExtension)
        return name.size();
    return dot;
}

// `text` cut to at most `bytes` bytes, never inside a UTF-8 sequence.
QByteArray cutAtCharacter(const QByteArray& text, qsizetype bytes) {
    if (text.size() <= bytes)
        return text;
    qsizetype cut = std::max<qsizetype>(bytes, 0);
    while (cut > 0 && (uchar(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.left(cut);
}

std::optional<QByteArray> recordBytes(const QString& infoPath) {
    // Non-blocking and not through a link: a FIFO or a link to a device named
    // like a record would hold the look-up forever.
    const int fd = ::open(QFile::encodeName(infoPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestRecord ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.read(kLargestRecord);
}

} // namespace

std::optional<Record> read(const QString& infoPath) {
    const std::optional<QByteArray> bytes = recordBytes(infoPath);
    if (!bytes)
        return std::nullopt;
    Record record;
    bool inGroup = false;
    bool havePath = false;
    for (QByteArray line : bytes->split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
        } else if (inGroup && !havePath && line.startsWith(kPathKey)) {
            record.path = line.mid(kPathKey.size());
            havePath = true;
        } else if (inGroup && record.date.isEmpty() && line.startsWith(kDateKey)) {
            record.date = line.mid(kDateKey.size());
        }
    }
    if (!havePath || record.path.isEmpty())
        return std::nullopt;
    return record;
}

std::optional<QString> originalPath(const Record& record, const QString& topDir) {
    QString recorded = QFile::decodeName(unescaped(record.path));
    if (!recorded.startsWith(QLatin1Char('/'))) {
        if (topDir.isEmpty())
            return std::nullopt;
        recorded = topDir + QLatin1Char('/') + recorded;
    }
    return QDir::cleanPath(recorded);
}

QByteArray text(const QString& original, const QString& topDir, const QDateTime& deleted) {
    QString path = original;
    if (!topDir.isEmpty() && topDir != QLatin1String("/") && path.startsWith(topDir + QLatin1Char('/')))
        path = path.mid(topDir.size() + 1);
    return "[Trash Info]\n" + kPathKey + QFile::encodeName(path).toPercentEncoding("/") + '\n' + kDateKey +
           deleted.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
}

QByteArray nameForAttempt(const QByteArray& name, int attempt, qsizetype limit) {
    if (attempt == 0 && name.size() <= limit)
        return name;
    const qsizetype split = extensionStart(name);
    const QByteArray stem = name.left(split);
    const QByteArray extension = name.mid(split);
    QByteArray suffix;
    if (attempt > 0 && attempt < kNumberedAttempts)
        suffix = ' ' + QByteArray::number(attempt + 1);
    else if (attempt > 0)
        suffix = ' ' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    return cutAtCharacter(stem, limit - suffix.size() - extension.size()) + suffix + extension;
}

} // namespace TrashInfo
