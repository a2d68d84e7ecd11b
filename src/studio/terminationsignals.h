#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// SIGINT (Ctrl+C) and SIGTERM delivered as a Qt signal in the event loop,
// so that a long-running command can end its work cleanly instead of dying
// in the middle of it. The handler only writes a byte into a socket pair
// (all it may safely do); the loop reads it. One instance at a time; the
// previous handlers come back when it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isValid() const { return notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> notifier;
    int lastSignal = 0;
};

#endif // TERMINATIONSIGNALS_H
