#ifndef PREVIEWWATCH_H
#define PREVIEWWATCH_H

#include "productfolderwatcher.h"
#include "terminationsignals.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

class PreviewDrawer;

// The preview kept current while a product maker works: drawn once, then
// drawn again at every change of the product folder, only the states, scales
// and languages the change can alter, by drawing programs kept running for
// it (one per scale and language). Prints one line per drawing, what changed
// and how long it took, then the problems the check finds. Ends on SIGINT or
// SIGTERM, after the pictures being written are complete.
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

    // Watches until SIGINT or SIGTERM; returns the exit status. problems:
    // as many as the check found before.
    int watch(int problems);

private:
    void changed(const QStringList &paths, qint64 waitedMs);
    void drawPending();
    void drawerDone(PreviewDrawer *drawer, const QStringList &written, const QString &error);
    void drawerEnded(PreviewDrawer *drawer, const QString &errors);
    void drawingDone();
    QString writtenText() const;
    void checkAgain();
    void stop();

    QString productDirectory;
    QTextStream &out;
    QTextStream &err;
    TerminationSignals signalsToEnd;
    ProductFolderWatcher folder;
    QList<PreviewDrawer *> drawers;

    QElapsedTimer clock;
    QStringList pendingPaths;
    qint64 pendingSince = -1; // on clock; -1: nothing pending
    QSet<PreviewDrawer *> needEverything;

    // The drawing under way.
    QStringList drawingPaths;
    qint64 drawingSince = 0;
    QSet<PreviewDrawer *> busy;
    bool askedAny = false;
    QHash<PreviewDrawer *, QStringList> writtenNames;
    bool drawingFailed = false;

    bool first = true;
    bool stopping = false;
    int lastProblems = 0;
};

#endif // PREVIEWWATCH_H
