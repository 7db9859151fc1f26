#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class UserDefaults;

// The size of the Pictures folder, asked of the file manager through a script
// where a scripting host exists; a size remembered for seven days stands in
// when no answer comes.
namespace PhotosSizer {

inline const QString kBytesKey = QStringLiteral("duskmere.picturesFolderBytes");
inline const QString kDateKey = QStringLiteral("duskmere.picturesFolderBytesDate");
inline constexpr double kRememberSeconds = 604800.0; // 7 days

// What the scripting host answered: the descriptor's three readings.
struct ScriptAnswer {
    std::optional<QString> stringValue;
    double doubleValue = 0;
    qint32 int32Value = 0;
};

// Runs a script; no value when it cannot be created or reports an error.
using ScriptRunner = std::function<std::optional<ScriptAnswer>(const QString& source)>;

// 0 when no size is known. `onAwaitingAllow` runs on this thread just before
// the host is asked; never when the platform has no scripting host.
qint64 measure(const std::function<void()>& onAwaitingAllow = {});

// The same with its surroundings handed in; an empty runner means no host.
qint64 measure(const QString& picturesPath, const std::function<void()>& onAwaitingAllow, const ScriptRunner& runner,
               UserDefaults& defaults, const std::function<QDateTime()>& now);

QString escapeForScriptText(const QString& text);
QString sizeScript(const QString& picturesPath);
// The first positive size the answer holds.
std::optional<qint64> sizeFromAnswer(const ScriptAnswer& answer);
// The remembered size when younger than seven days, else 0.
qint64 rememberedBytes(const UserDefaults& defaults, const QDateTime& now);

} // namespace PhotosSizer
