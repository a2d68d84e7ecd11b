// The product folder watcher's bursts: a picture saved again and again, each
// save within the quiet period of the one before, is one change; the
// product folder's own pictures are never a change when a preview writes
// beside them.
#include "productfolder.h"
#include "productfolderwatcher.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class tst_ProductFolderWatcher : public QObject
{
    Q_OBJECT

private slots:
    void savesInQuickSuccessionAreOneChange();
};

void tst_ProductFolderWatcher::savesInQuickSuccessionAreOneChange()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    ProductFolderWatcher watcher(product.directory());
    QSignalSpy changes(&watcher, &ProductFolderWatcher::changed);
    watcher.start();

    // Saves 10 ms apart for half a second: each restarts the quiet period.
    // A pause the machine takes between two saves longer than a save's own
    // may end a burst there; only those may.
    constexpr qint64 slowGapMs = 20;
    int slowGaps = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    for (int save = 0; save < 50; ++save) {
        product.writeImage(QStringLiteral("images/logo.png"), QSize(103, 27),
                           save % 2 ? Qt::darkMagenta : Qt::darkYellow);
        const qint64 now = clock.elapsed();
        if (save > 0 && now - last > slowGapMs)
            ++slowGaps;
        last = now;
        QTest::qWait(10);
    }
    QTRY_VERIFY(changes.size() >= 1);
    QTest::qWait(200); // a late burst would be here by now
    QVERIFY2(changes.size() <= 1 + slowGaps,
             qPrintable(
                     QStringLiteral("%1 changes, %2 slow gaps").arg(changes.size()).arg(slowGaps)));
    QCOMPARE(changes.first().first().toStringList(),
             QStringList { QStringLiteral("images/logo.png") });
}

QTEST_MAIN(tst_ProductFolderWatcher)
#include "tst_productfolderwatcher.moc"
