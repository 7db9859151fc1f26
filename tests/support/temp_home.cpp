/*
 * Gives tests a throwaway home. A TempHome makes a temporary folder and saves HOME and the XDG
 * variables. It points them into the folder, then restores or unsets each one on destruction.
 * installProcessTempHome keeps one such home for the whole process.
 */
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace testing_support {
namespace {

// The variables the constructor saves and the destructor restores. pointAt sets these same six.
const char* const kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                  "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

void pointAt(const QString& home) {
    const QByteArray h = QFile::encodeName(home);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", h + "/.runtime");
    // XDG_RUNTIME_DIR is expected to be owned by the user and closed to others, so it gets
    // owner-only rights.
    QDir().mkpath(home + "/.runtime");
    QFile::setPermissions(home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

TempHome::TempHome() : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/duskmere-home-XXXXXX")) {
    for (const char* name : kVariables) {
        // Set-but-empty and unset are told apart, so the destructor unsets only the variables that
        // were unset before.
        m_wasSet[name] = qEnvironmentVariableIsSet(name);
        m_saved[name] = qgetenv(name);
    }
    // Resolve symbolic links so paths compare equal to what the code standardizes.
    pointAt(QFileInfo(m_dir->path()).canonicalFilePath());
}

TempHome::~TempHome() {
    for (const char* name : kVariables) {
        if (m_wasSet[name])
            qputenv(name, m_saved[name]);
        else
            qunsetenv(name);
    }
}

// Canonicalised on every call, so the result matches the HOME set in the constructor even when the
// temp path runs through a symbolic link.
QString TempHome::path() const { return QFileInfo(m_dir->path()).canonicalFilePath(); }

QString TempHome::file(const QString& relative) const { return path() + "/" + relative; }

QString TempHome::makeDir(const QString& relative) const {
    // No trailing slash comes from path(), so one "/" joins the parts; "a/b" becomes "<home>/a/b".
    const QString p = file(relative);
    QDir().mkpath(p);
    return p;
}

QString TempHome::writeFile(const QString& relative, qint64 bytes) const {
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return p;
    // Real, non-zero data so the file occupies its blocks (du counts them).
    QByteArray chunk(64 * 1024, 'd');
    qint64 left = bytes;
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, chunk.size());
        f.write(chunk.constData(), n);
        left -= n;
    }
    return p;
}

void installProcessTempHome() {
    // Built on the first call only. At exit its destructor restores the variables and the
    // QTemporaryDir removes the folder.
    static TempHome processHome; // removed when the test process exits
}

} // namespace testing_support
