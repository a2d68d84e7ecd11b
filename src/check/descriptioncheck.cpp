#include "descriptioncheck.h"

#include "checkreport.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "productsettings.h"

void DescriptionCheck::run(const QString &productDirectory, const ProductSettings &settings,
                           CheckReport &report)
{
    report.beginSection(QStringLiteral("Descriptions"));

    // The label's font and size as the window sets them up; never shown. The
    // texts come from the settings under check, which need not be the file
    // the window chose for this machine's language.
    MainWindow window(productDirectory);
    QLabel *label = window.plblDescription;
    const QFont font = label->font();
    const int width = label->geometry().width();
    const int height = label->geometry().height();

    for (const char *name : { "DVDDescription", "VideoDescription" }) {
        QString text = settings.value(QLatin1String(name));
        if (text.isEmpty())
            continue; // reported with the settings
        insertLineBreaks(text, font, width);
        // A text the label takes for HTML loses its line breaks and runs on
        // in one line, past the label's right edge.
        if (Qt::mightBeRichText(text)) {
            report.problem(QStringLiteral("%1 looks like HTML to the label, which then ignores "
                                          "its line breaks: write it without tags")
                                   .arg(QLatin1String(name)));
            continue;
        }
        label->setText(text);
        const int needed = label->sizeHint().height();
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const QString lineCount =
                lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
        if (needed > height)
            report.problem(QStringLiteral("%1 wraps to %2, %3 pixels high; the label "
                                          "shows %4: the rest is cut off")
                                   .arg(QLatin1String(name))
                                   .arg(lineCount)
                                   .arg(needed)
                                   .arg(height));
        else
            report.ok(QStringLiteral("%1 wraps to %2, %3 of %4 pixels high")
                              .arg(QLatin1String(name))
                              .arg(lineCount)
                              .arg(needed)
                              .arg(height));
    }
}
