#include "engine/folder_sizer.h"

#include "engine/byte_count.h"
#include "platform/process.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <limits>

namespace FolderSizer {

qint64 bytes(const QString& path, double timeout, std::stop_token stop, const QString& tool) {
    // The path goes to the tool as one argument, never through a shell.
    const Process::Result result = Process::run(tool, {QStringLiteral("-sk"), path}, timeout, std::move(stop));
    if (!result.started || result.timedOut || result.stopped)
        return 0;
    // The exit status is ignored on purpose: with unreadable parts the tool fails
    // but still prints the total of what it could read.
    return parseOutput(result.standardOutput);
}

qint64 bytes(const QString& path) { return bytes(path, defaultTimeout); }

namespace {

// The leading kilobyte figure of `output` as bytes, or nothing when it does
// not begin with one.
std::optional<qint64> leadingFigure(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(output);
    if (decoder.hasError())
        return std::nullopt;
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    const QString& first = pieces.first();
    if (!integer.match(first).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 kilobytes = first.toLongLong(&ok, 10);
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1024;
    if (!ok || kilobytes > limit || kilobytes < -limit)
        return std::nullopt;
    return kilobytes * 1024;
}

// Paths per run of the tool, well below the system's limit on arguments.
constexpr qsizetype kPathsPerRun = 200;

} // namespace

qint64 parseOutput(const QByteArray& standardOutput) { return leadingFigure(standardOutput).value_or(0); }

std::optional<qint64> totalBytes(const QStringList& paths, double timeout, std::stop_token stop, const QString& tool) {
    qint64 total = 0;
    for (qsizetype first = 0; first < paths.size(); first += kPathsPerRun) {
        const Process::Result result = Process::run(
            tool, QStringList{QStringLiteral("-skc"), QStringLiteral("--")} + paths.mid(first, kPathsPerRun), timeout,
            stop);
        if (!result.started || result.timedOut || result.stopped)
            return std::nullopt;
        // The grand total is the last line; a missing path only leaves it out.
        const QList<QByteArray> lines = result.standardOutput.trimmed().split('\n');
        const std::optional<qint64> figure = leadingFigure(lines.last());
        if (!figure)
            return std::nullopt;
        total = ByteCount::add(total, *figure);
    }
    return total;
}

} // namespace FolderSizer
