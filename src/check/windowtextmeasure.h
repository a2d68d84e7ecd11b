#ifndef WINDOWTEXTMEASURE_H
#define WINDOWTEXTMEASURE_H

#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class QWidget;

// One text of the window measured in the place where the window shows it.
struct MeasuredText
{
    QString place; // object name of the label or button: "pbtnVideo"
    QString source; // what the text is: "VideoName", "copyRight line 2", "Purchase (de)"
    QString text;
    QFont font; // as the window sets it
    QString family; // the family that font resolves to on this machine
    Qt::Orientation direction = Qt::Horizontal;
    // Pixels from the left edge of the place: where the ink starts (below 0
    // when the text leaves its place on the left, as a right-aligned one
    // does) and where it ends.
    int start = 0;
    int needed = 0;
    int available = 0; // the width of the place
    // Set at the place's right edge, as a right-to-left paragraph is: it
    // grows to the left, and what it needs is counted from that edge.
    bool alignedRight = false;
    // The characters no face on this machine draws: they show as boxes, and
    // the width above is that of the boxes.
    QString missingCharacters;

    bool fits() const { return start >= 0 && needed <= available; }
    // The pixels the text takes from the edge it is set at.
    int width() const { return alignedRight ? available - start : needed; }
};

// The window's text places as the real window sets them up on a product
// folder (fonts after its typography step, button sizes from the product's
// pictures, text offsets), measured with the fonts this machine really has.
// Built once per check and shared by the sections that measure. Needs a
// QApplication.
class WindowTextMeasure
{
public:
    // The window's name for a setting, as the product file spells it.
    using Setting = std::function<QString(const QString &name)>;

    explicit WindowTextMeasure(const QString &productDirectory);
    ~WindowTextMeasure();

    // Every text the window shows from its settings: the product name, both
    // application names on their buttons, both feature names, and each line
    // of the copyright (and the copyright's height). Empty texts are left out.
    // direction: that of the settings file's language.
    QList<MeasuredText> measureSettings(const Setting &setting,
                                        Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The two link words on their buttons; source names them, for example
    // "Purchase (de)".
    MeasuredText measurePurchase(const QString &source, const QString &text,
                                 Qt::LayoutDirection direction = Qt::LeftToRight) const;
    MeasuredText measureHomepage(const QString &source, const QString &text,
                                 Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // A text on one line in the label or button named place, from its text
    // offset for a button, laid out and aligned as the window does for a text
    // of a language written in direction.
    MeasuredText measureLine(const QString &place, const QString &source, const QString &text,
                             Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The font and the size of the label or button named place.
    QFont font(const QString &place) const;
    QSize size(const QString &place) const;
    // The height the label named place asks for to show text whole.
    int neededHeight(const QString &place, const QString &text) const;

    // The window measured in, never shown: its fonts as it sets them.
    const QWidget &window() const;

private:
    std::unique_ptr<MainWindow> measuredWindow;
};

#endif // WINDOWTEXTMEASURE_H
