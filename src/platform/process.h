#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Runs an external tool as a child process and collects what it prints.
namespace Process {

struct Result {
    bool started = false;  // false: the program could not be started at all
    bool timedOut = false; // the deadline passed and the child was stopped
    int exitCode = -1;     // -1 when the child did not end normally
    QByteArray standardOutput;
};

// Blocks the calling thread until the child ends or the deadline (seconds)
// passes; without a deadline it waits for as long as the child runs. The
// arguments reach the program exactly as given (no shell). Standard error is
// discarded. At the deadline the child is asked to terminate, then killed,
// and the output printed so far is kept.
Result run(const QString& program, const QStringList& arguments, std::optional<double> deadlineSeconds = std::nullopt);

} // namespace Process
