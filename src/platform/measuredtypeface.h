#ifndef MEASUREDTYPEFACE_H
#define MEASUREDTYPEFACE_H

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The window's fixed layout was measured in particular faces: a Helvetica
// (also asked for as Arial) and Verdana. Where a machine has none of them or
// of the faces made with their metrics, fontconfig draws the texts in
// another face, and texts that fitted may be cut off. This tells which faces
// the window's fonts resolve to here.
class MeasuredTypeface
{
public:
    struct Use
    {
        QString requested; // the family the window asks for: "Helvetica"
        QString resolved; // the face this machine draws it in
        QStringList widgets; // object names of the texts in that family
        bool measured = false; // resolved has the metrics of requested
    };

    // Each family the window's labels and buttons ask for, in the order met.
    static QList<Use> uses(const QWidget *window);

    // True when resolved is requested itself or a face with its metrics.
    static bool hasMeasuredMetrics(const QString &requested, const QString &resolved);

    // The Debian package that brings a face with the metrics the window's
    // texts in requested were measured in; empty for a family not measured.
    static QString fontPackage(const QString &requested);
    // That package where this machine lacks it; empty where it has it, for a
    // family not measured, and on a system without Debian's packages.
    static QString missingFontPackage(const QString &requested);

    // The installed face the window draws requested in: requested itself,
    // else the face with its metrics that the package depends on, else any
    // other face with its metrics; empty where none is installed.
    static QString installedFace(const QString &requested);

    // Draws each family the window asks for in installedFace() under every
    // locale (fontconfig would otherwise answer a face preferred for the
    // locale's language, one the layout was never measured in), with the
    // characters that face lacks from fallbackFace first. For the whole
    // application; called again, it replaces what it set before.
    static void pinFaces(const QString &fallbackFace);

    // One line naming the faces the window falls back to, for the uses
    // without measured metrics; empty when every use has them.
    static QString substitutionMessage(const QList<Use> &uses);
};

#endif // MEASUREDTYPEFACE_H
