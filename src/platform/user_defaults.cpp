/*
 * Stores typed preferences in one JSON object file that several writers share, with an in-memory
 * copy that is reread whenever the file's stat stamp (device, inode, size, modification and change
 * times) differs from the last one seen. Each entry is a small object holding a type tag and a
 * string value, so integers, doubles and bytes read back exactly. A change goes first into an
 * unsaved map and the in-memory values. A write then takes an advisory lock on a sibling ".lock"
 * file, rereads the file, applies only the unsaved changes and writes the result with
 * AtomicFile::write, so keys stored by other writers in between survive. A file that cannot be
 * parsed reads as empty and is renamed aside before a write replaces it; public methods hold the
 * instance mutex, and methods ending in Locked expect it held.
 */
#include "platform/user_defaults.h"

#include "platform/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStandardPaths>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Keys and type tags of a stored entry, such as {"type": "int", "value": "42"}; the value is
// always a string.
const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");
const QString kData = QStringLiteral("data");
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");

// Instances retired for testing are kept rather than destroyed, so references that standard()
// handed out earlier stay valid.
struct Standard {
    std::mutex mutex;
    std::unique_ptr<UserDefaults> current;
    std::vector<std::unique_ptr<UserDefaults>> retired;
};

Standard& standardState() {
    static Standard state;
    return state;
}

// Joins seconds and nanoseconds into one count: 2 s and 500 ns give 2000000500.
qint64 nanoseconds(const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; }

// A default stamp when stat fails, for example for a missing file, so two failed looks in a row
// compare equal and the cache is not rebuilt.
UserDefaults::FileStamp stampOf(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

struct FileContents {
    enum class State { missing, readable, unreadable };
    State state = State::missing;
    QJsonObject values;
};

// Only an absent file counts as missing. A file that exists but cannot be opened, is not JSON, or
// has a top level that is not an object counts as unreadable; both cases give empty values.
FileContents readValues(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    QJsonParseError error{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!file.isOpen() || error.error != QJsonParseError::NoError || !document.isObject())
        return {FileContents::State::unreadable, {}};
    return {FileContents::State::readable, document.object()};
}

// Moves an unreadable file aside, so a write never replaces bytes that could
// not be read (a newer build may have written them). The system's reason when
// it cannot.
std::optional<QString> setAside(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt; // gone meanwhile: nothing left to keep
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = base;
    // Adds -2, -3 and so on until the name is free; exists() follows links, so a dangling symlink
    // is checked separately to keep the rename from landing on it.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // A failed rename returns the reason, and the caller then abandons its write.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        const QString reason = qt_error_string(errno);
        qWarning("UserDefaults: cannot move unreadable %s aside; not overwriting it", qPrintable(path));
        return reason;
    }
    qWarning("UserDefaults: kept unreadable preferences as %s", qPrintable(aside));
    return std::nullopt;
}

// Holds the advisory lock that writers of one preferences file share, for its
// lifetime. Without a lock file (an unwritable folder) the write goes ahead:
// reading again just before it still keeps other writers' keys.
class WriterLock {
public:
    explicit WriterLock(const QString& path) :
        m_fd(
            ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd < 0) {
            qWarning("UserDefaults: cannot lock %s: %s", qPrintable(path), qPrintable(qt_error_string(errno)));
            return;
        }
        // Retries only on EINTR; any other failure leaves the file unlocked and the write still
        // goes ahead.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~WriterLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    int m_fd;
};

// A change holding nullopt is a removal; any other change sets the key.
void applyChanges(const QHash<QString, std::optional<QJsonValue>>& changes, QJsonObject& values) {
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        if (change.value())
            values.insert(change.key(), *change.value());
        else
            values.remove(change.key());
    }
}

// False only for removals of keys that `values` does not hold.
bool alters(const QHash<QString, std::optional<QJsonValue>>& changes, const QJsonObject& values) {
    // For example, removing only a key the file lacks gives false, and the write is skipped.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        if (change.value() || values.contains(change.key()))
            return true;
    return false;
}

// QJsonDocument cannot serialise a bare value, so it is wrapped in a one-element array. The
// compact form has no whitespace, so dropping the first and last character turns [5] into 5.
QByteArray compactForm(const QJsonValue& value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

UserDefaults& UserDefaults::standard() {
    Standard& state = standardState();
    // The mutex makes creation happen once even when several threads ask at the same time.
    std::lock_guard lock(state.mutex);
    if (!state.current)
        state.current = std::make_unique<UserDefaults>(standardFilePath());
    return *state.current;
}

void UserDefaults::resetStandardForTesting() {
    Standard& state = standardState();
    std::lock_guard lock(state.mutex);
    if (state.current)
        state.retired.push_back(std::move(state.current));
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/duskmere/preferences.json");
}

UserDefaults::UserDefaults(const QString& filePath) : m_filePath(filePath) {
    // Runs before taking m_mutex, because it only needs the lock that writers share through the
    // file.
    removeInterruptedWrites();
    std::lock_guard lock(m_mutex);
    refreshLocked();
}

void UserDefaults::removeInterruptedWrites() const {
    // A cheap first look avoids the file lock in the usual case; the list is read again under the
    // lock because another writer may have finished in between.
    if (AtomicFile::leftovers(m_filePath).isEmpty())
        return;
    // Another process's write may be between its temporary file and the rename.
    const WriterLock writers(m_filePath);
    for (const QString& leftover : AtomicFile::leftovers(m_filePath))
        if (::unlink(QFile::encodeName(leftover).constData()) != 0 && errno != ENOENT)
            qWarning("UserDefaults: cannot remove %s: %s", qPrintable(leftover), qPrintable(qt_error_string(errno)));
}

void UserDefaults::refreshLocked() const {
    const FileStamp stamp = stampOf(m_filePath);
    if (stamp == m_stamp)
        return;
    // The stamp is taken before reading, so a file replaced during the read has a newer stamp and
    // is read again next time.
    m_stamp = stamp;
    FileContents contents = readValues(m_filePath);
    if (contents.state == FileContents::State::unreadable)
        qWarning("UserDefaults: %s cannot be read; reading it as empty and keeping it aside at the next change",
                 qPrintable(m_filePath));
    m_values = std::move(contents.values);
    // Reapplies changes the file does not hold yet, so a failed write is never hidden by a reread.
    applyChanges(m_unsaved, m_values);
}

std::optional<QString> UserDefaults::text(const QString& key, const QString& type) const {
    std::lock_guard lock(m_mutex);
    refreshLocked();
    const QJsonValue entry = m_values.value(key);
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    const QJsonValue value = object.value(kValue);
    // A tag mismatch gives nullopt, for example when an "int" entry is read as data.
    if (object.value(kType).toString() != type || !value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> UserDefaults::store(const QString& key, const Change& entry) {
    std::lock_guard lock(m_mutex);
    // Memory takes the change even when the file cannot; the next write
    // carries it along with its own.
    m_unsaved.insert(key, entry);
    // Memory takes the change even when the write below fails.
    applyChanges(m_unsaved, m_values);
    return writeUnsavedLocked();
}

std::optional<QString> UserDefaults::flush() {
    std::lock_guard lock(m_mutex);
    // Retries the changes left by an earlier failed write; it does nothing when there are none.
    if (m_unsaved.isEmpty())
        return std::nullopt;
    return writeUnsavedLocked();
}

std::optional<QString> UserDefaults::writeUnsavedLocked() {
    // The folder is created before locking, because the lock file lives in it.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const WriterLock writers(m_filePath);
    // Reread under the lock so that keys written by others since the last refresh are kept.
    FileContents current = readValues(m_filePath);
    if (current.state != FileContents::State::unreadable && !alters(m_unsaved, current.values)) {
        m_unsaved.clear();
        return std::nullopt; // nothing to remove
    }
    if (current.state == FileContents::State::unreadable)
        if (std::optional<QString> reason = setAside(m_filePath))
            return reason; // never replace bytes we could not keep
    applyChanges(m_unsaved, current.values);
    if (std::optional<QString> reason =
            AtomicFile::write(m_filePath, QJsonDocument(current.values).toJson(QJsonDocument::Indented))) {
        qWarning("UserDefaults: cannot write %s: %s", qPrintable(m_filePath), qPrintable(*reason));
        return reason;
    }
    m_unsaved.clear();
    m_values = std::move(current.values);
    // The new stamp is recorded while the lock is still held, so the next access does not reread
    // this write.
    m_stamp = stampOf(m_filePath);
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const auto stored = text(key, kData);
    if (!stored)
        return std::nullopt;
    // Invalid base64 gives nullopt instead of partly decoded bytes.
    auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

std::optional<QString> UserDefaults::setData(const QString& key, const QByteArray& value) {
    return store(key, QJsonObject{{kType, kData}, {kValue, QString::fromLatin1(value.toBase64())}});
}

std::optional<qint64> UserDefaults::integer(const QString& key) const {
    const auto stored = text(key, kInt);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    // Parses base 10 only; an out-of-range value also fails and gives nullopt.
    const qint64 value = stored->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QString> UserDefaults::setInteger(const QString& key, qint64 value) {
    return store(key, QJsonObject{{kType, kInt}, {kValue, QString::number(value)}});
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const auto stored = text(key, kDouble);
    if (!stored)
        return std::nullopt;
    const QByteArray bytes = stored->toLatin1();
    const char* end = bytes.constData() + bytes.size();
    double value = 0;
    const auto [last, error] = std::from_chars(bytes.constData(), end, value);
    // The whole text must parse, so trailing characters reject the value.
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

std::optional<QString> UserDefaults::setDouble(const QString& key, double value) {
    // Shortest text that reads back as the same double, sign of zero, "inf"
    // and "nan" included; JSON numbers cannot carry all of these.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The length comes from result.ptr, since to_chars writes no terminating null.
    return store(key, QJsonObject{{kType, kDouble}, {kValue, QString::fromLatin1(buffer, result.ptr - buffer)}});
}

std::optional<QString> UserDefaults::remove(const QString& key) { return store(key, std::nullopt); }

bool UserDefaults::isUnsaved(const QString& key) const {
    // Does not refresh: the answer is about this instance's pending changes, not about the file.
    std::lock_guard lock(m_mutex);
    return m_unsaved.contains(key);
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(m_mutex);
    // The answer reflects both the file and changes not yet written.
    refreshLocked();
    return m_values.contains(key);
}

std::optional<QByteArray> UserDefaults::storedForm(const QString& key) const {
    std::lock_guard lock(m_mutex);
    refreshLocked();
    if (!m_values.contains(key))
        return std::nullopt;
    return compactForm(m_values.value(key));
}
