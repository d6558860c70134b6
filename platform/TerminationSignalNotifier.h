#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace nimbrel {

// Turns SIGINT and SIGTERM into a Qt signal on the event loop, so that an interrupt or a polite kill
// ends the program through its normal quit path. The handler only writes the signal number into a
// pipe (the self-pipe pattern); everything else happens on the thread that owns the notifier. At most
// one notifier exists at a time; destroying it restores the default dispositions.
class TerminationSignalNotifier : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignalNotifier(QObject* parent = nullptr);
    ~TerminationSignalNotifier() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void drain();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace nimbrel
