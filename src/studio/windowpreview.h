#ifndef WINDOWPREVIEW_H
#define WINDOWPREVIEW_H

#include "product.h"
#include "productlayout.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The real window of a product folder in each of its states, as pictures: as
// it opens, each button hovered, each button pressed, and the first
// application's button focused from the keyboard. Needs a
// QApplication; the pictures have the device pixel ratio of the screen.
class WindowPreview
{
public:
    struct State
    {
        QString name; // "start", "hover-dvd", "pressed-homepage"
        QImage picture;
    };

    // The window as a user with these interface languages sees it.
    static QList<State> render(const QString &productDirectory,
                               const QStringList &uiLanguages = {});
    // Only the states named, in the order of stateNames().
    static QList<State> render(const QString &productDirectory, const QStringList &uiLanguages,
                               const QStringList &names);
    // The same from a product read before: every state's window shows it.
    static QList<State> render(const Product &product, const QStringList &names);

    // Every state render() draws, in its order.
    static QStringList stateNames();
    // The states in which a picture of the given role for the button (its
    // object name) shows: a painted or a normal picture shows in all.
    static QStringList statesShowing(const char *button, ProductLayout::PictureRole role);

    // All states side by side in rows, each captioned with its name.
    static QImage contactSheet(const QList<State> &states);

    // Writes each state as <name>.png (<name>@2x.png when suffix is "@2x")
    // into outputDirectory, each file complete or not replaced, so that a
    // viewer open on it never reads half a picture; false with a reason when
    // a file cannot be written.
    static bool write(const QList<State> &states, const QString &outputDirectory,
                      const QString &suffix, QString *error);
};

#endif // WINDOWPREVIEW_H
