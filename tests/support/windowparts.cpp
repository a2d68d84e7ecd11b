/*
 * Finds a window's descendants by type and object name through one template, so a caller gets a
 * usable pointer or the program ends.
 */
#include "windowparts.h"

namespace {

template<typename Part>
Part *found(const QWidget &window, const char *objectName)
{
    // A widget with the right name but another type counts as missing.
    auto *part = window.findChild<Part *>(QLatin1String(objectName));
    if (!part)
        qFatal("the window has no %s named %s", Part::staticMetaObject.className(), objectName);
    return part;
}

} // namespace

QWidget *windowPart(const QWidget &window, const char *objectName)
{
    return found<QWidget>(window, objectName);
}

QImageButton *windowButton(const QWidget &window, const char *objectName)
{
    return found<QImageButton>(window, objectName);
}

QLabel *windowLabel(const QWidget &window, const char *objectName)
{
    return found<QLabel>(window, objectName);
}
