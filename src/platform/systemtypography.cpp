/*
 * Sets a window's font family and turns point sizes into equal pixel sizes, except on macOS, where
 * it leaves the window alone.
 */
#include "systemtypography.h"

#include <QWidget>

void useSystemTypography(QWidget *window)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(window);
#else
    // Children that name no family of their own inherit this one.
    QFont interfaceFont = window->font();
    interfaceFont.setFamilies({ QStringLiteral("Helvetica") });
    window->setFont(interfaceFont);

    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Without a font of its own, a widget inherits its parent's converted size.
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.pointSizeF() > 0) {
            font.setPixelSize(qRound(font.pointSizeF()));
            widget->setFont(font);
        }
    }
#endif
}
