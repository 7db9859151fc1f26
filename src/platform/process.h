#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

// Runs an external tool as a child process and collects what it prints.
namespace Process {

struct Result {
    bool started = false;  // false: the program could not be started at all
    bool timedOut = false; // the deadline passed and the child was stopped, or never started
    bool stopped = false;  // `stop` was requested and the child was stopped
    int exitCode = -1;     // -1 when the child did not end normally
    QByteArray standardOutput;
};

// Blocks the calling thread until the child ends or the deadline (seconds)
// passes; without a deadline it waits for as long as the child runs. The
// arguments reach the program exactly as given (no shell). Standard error is
// discarded. At the deadline the child is asked to terminate, then killed,
// and the output printed so far is kept. A request on `stop` ends the child
// the same way within one polling step; once requested, nothing is started.
// Nor is anything started for a deadline of zero or less: it has passed.
// Either way the child has ended and been reaped when this returns.
Result run(const QString& program, const QStringList& arguments, std::optional<double> deadlineSeconds = std::nullopt,
           std::stop_token stop = {});

} // namespace Process
