#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <mutex>
#include <optional>

// A small preferences store: named values of three kinds (data, 64-bit
// integers, doubles) kept in one JSON file that is replaced as a whole
// (AtomicFile) on every change.
//
// Every value is stored with its kind, integers and doubles as exact decimal
// text, data as base64, so each round-trips bit for bit. Reading a value as
// another kind gives nullopt. Entries this build cannot decode are kept as
// they are in the file.
//
// Several processes may share the file: a write takes an advisory lock
// (flock on "<file>.lock"), reads the file again, changes only its own key and
// saves; a read notices when the file was replaced and reads it again. A file
// that cannot be read or parsed is left alone (the store reads as empty);
// before a write replaces it, its bytes are moved aside to
// "<file>.corrupt-<UTC time>".
//
// Each change returns the system's reason when the file could not be written
// (a full disk); the file then stays as it was. Memory keeps every change the
// file has not taken, and the next write carries them all. A temporary file
// that a write cut short by a crash left beside the file is removed when the
// next store of that file is made.
//
// Threading: every member is thread-safe; one mutex guards the values and
// the file.
class UserDefaults {
public:
    // The process-wide store at
    // $XDG_CONFIG_HOME/duskmere/preferences.json, resolved on first use.
    static UserDefaults& standard();
    // Makes the next standard() resolve the path again and reload. References
    // handed out before stay valid (the old store lives until exit) but no
    // longer are the standard one.
    static void resetStandardForTesting();
    // Where standard() keeps its file, from the current environment.
    static QString standardFilePath();

    explicit UserDefaults(const QString& filePath);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QString> setData(const QString& key, const QByteArray& value);

    std::optional<qint64> integer(const QString& key) const;
    std::optional<QString> setInteger(const QString& key, qint64 value);

    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> setDouble(const QString& key, double value);

    std::optional<QString> remove(const QString& key);
    // Writes the changes the file has not taken yet; the system's reason when
    // it still cannot. With nothing left to write, writes nothing.
    std::optional<QString> flush();
    // Whether a change of `key` is still waiting for the file to take it.
    bool isUnsaved(const QString& key) const;
    // Whether anything is stored under `key`, of whatever kind.
    bool contains(const QString& key) const;
    // What is stored under `key` exactly as the file holds it (compact JSON),
    // of whatever kind or form; nothing when the key is absent.
    std::optional<QByteArray> storedForm(const QString& key) const;

    QString filePath() const { return m_filePath; }

    // Identity of the file on disk, to notice that another writer replaced it.
    struct FileStamp {
        qint64 device = -1, inode = -1, size = -1, modifiedNs = -1, changedNs = -1;
        bool operator==(const FileStamp&) const = default;
    };

private:
    std::optional<QString> text(const QString& key, const QString& type) const;
    // A change of one key: its new entry, or nothing for a removal.
    using Change = std::optional<QJsonValue>;

    std::optional<QString> store(const QString& key, const Change& entry);
    std::optional<QString> writeUnsavedLocked();
    // Temporary files of writes cut short by a crash, which nothing else removes.
    void removeInterruptedWrites() const;
    void refreshLocked() const;

    const QString m_filePath;
    mutable std::mutex m_mutex;
    mutable QJsonObject m_values;
    mutable FileStamp m_stamp;
    // Changes made in memory that the file has not taken yet.
    QHash<QString, Change> m_unsaved;
};
