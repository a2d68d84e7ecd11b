// The guide's drawing of the window's text places against the drawing the
// window gives now: a place, font or colour changed without the picture in
// docs/images being drawn again fails here.
#include "textplacesdrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

class tst_TextPlaces : public QObject
{
    Q_OBJECT

private slots:
    void guideDrawingIsCurrent();
};

void tst_TextPlaces::guideDrawingIsCurrent()
{
    const QImage committed =
            QImage(QStringLiteral(SUITE_TEXT_PLACES_DRAWING)).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!committed.isNull(), SUITE_TEXT_PLACES_DRAWING " does not read as a picture");
    const QImage now = TextPlacesDrawing::draw().convertToFormat(QImage::Format_RGB32);
    if (now == committed)
        return;
    const QString drawn = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("text-places.png"));
    now.save(drawn, "PNG");
    QFAIL(qPrintable(QStringLiteral("%1 is not what the window draws now (%2); draw it again "
                                    "with text-places-drawing %1")
                             .arg(QStringLiteral(SUITE_TEXT_PLACES_DRAWING), drawn)));
}

QTEST_MAIN(tst_TextPlaces)
#include "tst_textplaces.moc"
