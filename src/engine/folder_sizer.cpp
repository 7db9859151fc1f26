#include "engine/folder_sizer.h"

#include "platform/process.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <limits>

namespace FolderSizer {

qint64 bytes(const QString& path, double timeout, std::stop_token stop) {
    // The path goes to the tool as one argument, never through a shell.
    const Process::Result result =
        Process::run(QStringLiteral("/usr/bin/du"), {QStringLiteral("-sk"), path}, timeout, std::move(stop));
    if (!result.started || result.timedOut || result.stopped)
        return 0;
    // The exit status is ignored on purpose: with unreadable parts the tool fails
    // but still prints the total of what it could read.
    return parseOutput(result.standardOutput);
}

qint64 bytes(const QString& path) { return bytes(path, defaultTimeout); }

qint64 parseOutput(const QByteArray& standardOutput) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(standardOutput);
    if (decoder.hasError())
        return 0;
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return 0;
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    const QString& first = pieces.first();
    if (!integer.match(first).hasMatch())
        return 0;
    bool ok = false;
    const qint64 kilobytes = first.toLongLong(&ok, 10);
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1024;
    if (!ok || kilobytes > limit || kilobytes < -limit)
        return 0;
    return kilobytes * 1024;
}

} // namespace FolderSizer
