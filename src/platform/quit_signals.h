#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in a terminal, a closed
// terminal) into quitRequested() on the thread that made this object, so the
// application can end as it ends for Quit. The handler only writes the signal's
// number to a pipe that a socket notifier watches; nothing else runs inside it.
// A signal already ignored (a start under nohup, a shell's background job)
// stays ignored, so closing the terminal does not end such a program.
//
// While the object lives, a further signal is one more request and never ends
// the process at once: the quit in progress is not cut off half-way. At most
// one object per process; destroying it puts the earlier handlers back.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the handlers could not be installed (the signals then keep
    // their earlier handling).
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
    bool m_watching = false;
};
