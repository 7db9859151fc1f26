#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace testing_support {

// Points HOME and the XDG folders at a fresh temporary folder for its lifetime
// and puts the previous values back afterwards. Every test process also gets
// one for its whole run (see main_core.cpp), so no test reaches the real home.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The home folder, without a trailing slash.
    QString path() const;
    // Absolute path of `relative` under the home folder.
    QString file(const QString& relative) const;
    // Creates `relative` (and its parents) holding `bytes` bytes of real data.
    QString writeFile(const QString& relative, qint64 bytes) const;
    QString makeDir(const QString& relative) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::map<QByteArray, QByteArray> m_saved;
    std::map<QByteArray, bool> m_wasSet;
};

// Sets the variables for the whole process; called by the test mains.
void installProcessTempHome();

} // namespace testing_support
