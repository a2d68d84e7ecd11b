#include "descriptioncheck.h"

#include "checkreport.h"
#include "mainwindow.h"
#include "productsettings.h"
#include "qimagebutton.h"

#include <QCoreApplication>
#include <QEnterEvent>

namespace {

// What the window system sends when the pointer enters the button: the
// window then shows that application's description.
void pointerEnters(QImageButton *button)
{
    const QPointF inside(1, 1);
    QEnterEvent event(inside, button->mapTo(button->window(), inside), button->mapToGlobal(inside));
    QCoreApplication::sendEvent(button, &event);
}

} // namespace

void DescriptionCheck::run(const QString &productDirectory, const ProductSettings &settings,
                           CheckReport &report)
{
    report.beginSection(QStringLiteral("Descriptions"));

    // Never shown: the label's font, size and text are all the window's own.
    MainWindow window(productDirectory);
    const QLabel *label = window.plblDescription;
    const int height = label->geometry().height();

    const struct
    {
        const char *name;
        QImageButton *button;
    } descriptions[] = {
        { "DVDDescription", window.pbtnDVD },
        { "VideoDescription", window.pbtnVideo },
    };
    for (const auto &description : descriptions) {
        const QString name = QLatin1String(description.name);
        if (settings.value(name).isEmpty())
            continue; // reported with the settings
        pointerEnters(description.button);
        const QString text = label->text();
        // A text the label takes for HTML loses its line breaks and runs on
        // in one line, past the label's right edge.
        if (Qt::mightBeRichText(text)) {
            report.problem(QStringLiteral("%1 looks like HTML to the label, which then ignores "
                                          "its line breaks: write it without tags")
                                   .arg(name));
            continue;
        }
        const int needed = label->sizeHint().height();
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const QString lineCount =
                lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
        if (needed > height)
            report.problem(QStringLiteral("%1 wraps to %2, %3 pixels high; the label "
                                          "shows %4: the rest is cut off")
                                   .arg(name)
                                   .arg(lineCount)
                                   .arg(needed)
                                   .arg(height));
        else
            report.ok(QStringLiteral("%1 wraps to %2, %3 of %4 pixels high")
                              .arg(name)
                              .arg(lineCount)
                              .arg(needed)
                              .arg(height));
    }
}
