/*
 * Builds offscreen-platform settings with one screen of a chosen size. The screen is described in
 * a JSON file inside a temporary folder that lasts for the whole process. The value is installed
 * as QT_QPA_PLATFORM when no other platform is asked for.
 */
#include "support/offscreen_screen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace testing_support {

QByteArray offscreenPlatform(QSize size) {
    // Static, so the folder and every file written into it outlive the call. The platform reads
    // the file later, when the application starts.
    static QTemporaryDir folder;
    // One file per size, for example "screen-1920x1200.json". Asking again for the same size
    // rewrites the same file.
    const QString path = folder.filePath(QStringLiteral("screen-%1x%2.json").arg(size.width()).arg(size.height()));
    const QJsonObject screen{{"name", "Test screen"},
                             {"x", 0},
                             {"y", 0},
                             {"width", size.width()},
                             {"height", size.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    return "offscreen:configfile=" + QFile::encodeName(path);
}

void renderOffscreenUnlessTold() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An unset variable and a bare "offscreen" both get the 1920x1200 screen. Any other platform,
    // including "offscreen" with its own options, is left as it is.
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", offscreenPlatform(QSize(1920, 1200)));
}

} // namespace testing_support
