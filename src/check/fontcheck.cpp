/*
 * Goes through the fonts in use in the measured window and reports for each whether the typeface
 * it is really drawn in has the metrics the layout was made for.
 */
#include "fontcheck.h"

#include "checkreport.h"
#include "measuredtypeface.h"
#include "textfitcheck.h"
#include "windowtextmeasure.h"

void FontCheck::run(const WindowTextMeasure &measure, CheckReport &report)
{
    report.beginSection(QStringLiteral("Fonts"));

    // The window itself sets the fonts, after its typography step.
    for (const MeasuredTypeface::Use &use : MeasuredTypeface::uses(&measure.window())) {
        QStringList places;
        // One font can serve several widgets; they share a line, under the place names the text
        // fit check gives them.
        for (const QString &widget : use.widgets)
            places.append(TextFitCheck::placeName(widget));
        const QString where = places.join(QLatin1String(", "));
        if (use.measured)
            report.ok(CheckCode::FontMeasured,
                      QStringLiteral("%1 (%2) is drawn in %3, with the metrics the window was "
                                     "laid out in")
                              .arg(use.requested, where, use.resolved));
        else {
            // The package only where it is what is missing.
            const QString package = MeasuredTypeface::missingFontPackage(use.requested);
            // Without a package name the sentence simply runs on, "laid out in, so its texts";
            // with package P it reads "laid out in (Debian package P), so its texts".
            report.problem(
                    CheckCode::FontOtherMetrics,
                    QStringLiteral("%1 (%2) is drawn in %3: this machine has no face with "
                                   "the metrics the window was laid out in%4, so its "
                                   "texts may be cut off")
                            .arg(use.requested, where, use.resolved,
                                 package.isEmpty()
                                         ? QString()
                                         : QStringLiteral(" (Debian package %1)").arg(package)));
        }
    }
}
