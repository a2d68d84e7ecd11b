#ifndef PREVIEWWATCH_H
#define PREVIEWWATCH_H

#include "productfolderwatcher.h"
#include "terminationsignals.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <utility>

class PreviewDrawer;
class PreviewProcess;

// The preview kept current while a product maker works: drawn once, then
// drawn again at every change of the product folder, only the states, scales
// and languages the change can alter, by drawing programs kept running for
// it (one per scale for all the languages answered the same face). Prints one line per drawing,
// what changed and how long it took, then the problems the check finds. Ends on SIGINT or SIGTERM,
// after the pictures being written are complete, and when its output cannot be written (a full
// disk, a reader gone): nobody would hear what it says.
class PreviewWatch : public QObject
{
    Q_OBJECT

public:
    PreviewWatch(const QString &product, QTextStream &output, QTextStream &errors,
                 QObject *parent = nullptr);
    ~PreviewWatch() override;

    // A preview in language (empty: the environment's) into folder.
    void addPreview(const QString &language, const QString &folder);

    // Draws every preview once; false when one could not be drawn (said on
    // err) or a signal ended it first (interrupted()).
    bool drawEverything();
    bool interrupted() const { return stopping; }
    // Files written by the first drawing in the preview of language.
    int written(const QString &language) const;

    // Watches until SIGINT or SIGTERM, or output fails; returns the exit
    // status. problems: as many as the check found before.
    int watch(int problems);

signals:
    void outputLost();

private:
    // Writes out what was said; emits outputLost() when it cannot.
    void flushOutput();
    // One change of the product folder (for the first drawing: none) until
    // every drawing program asked to draw for it has.
    struct Change
    {
        QStringList paths;
        qint64 since = 0; // on clock
        bool asked = false;
        bool retry = false; // pictures a failed write left behind, tried again
        QStringList failures;
        QSet<PreviewDrawer *> waiting;
        QHash<PreviewDrawer *, QStringList> written;
    };
    // What a drawing program draws now and what waits for it: each draws at
    // its own pace, so that the pictures at scale 1 need not wait for the
    // larger ones.
    struct Queue
    {
        QList<int> drawing; // changes, by serial number
        QList<int> waiting;
        QStringList states; // of the waiting changes
        QStringList sent; // the states being drawn
        QStringList unwritten; // states whose pictures could not be written
    };

    void changed(const QStringList &paths, qint64 waitedMs);
    void addChange(const QStringList &paths, qint64 since, bool retry = false);
    void retryUnwritten();
    void sendNext(PreviewDrawer *drawer);
    void drawerDone(PreviewDrawer *drawer, const QStringList &written, const QString &error);
    void drawerEnded(PreviewDrawer *drawer, const QString &errors);
    // Says, in order, each change every program is done with.
    void finishChanges();
    // The pictures written for change, empty when none.
    QString writtenText(const Change &change) const;
    void checkAgain();
    void stop();

    QString productDirectory;
    QTextStream &out;
    QTextStream &err;
    TerminationSignals signalsToEnd;
    ProductFolderWatcher folder;
    // By the face group of their languages and the scale.
    QMap<std::pair<QString, bool>, PreviewProcess *> processes;
    QList<PreviewDrawer *> drawers;
    QHash<PreviewDrawer *, Queue> queues;
    QSet<PreviewDrawer *> needEverything;

    QTimer retryTimer;
    QElapsedTimer clock;
    QMap<int, Change> changes; // not yet said
    int nextSerial = 0;

    bool first = true; // the first drawing under way
    bool firstFailed = false;
    QHash<PreviewDrawer *, QStringList> firstWritten;
    bool stopping = false;
    int lastProblems = 0;
};

#endif // PREVIEWWATCH_H
