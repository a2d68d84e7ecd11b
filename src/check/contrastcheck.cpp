/*
 * Reports for each text of the window whether it stands out enough from its background in the
 * states measured. The measurements come one per text and state; they are grouped by setting and
 * place, and the groups are put in the order of the settings file. A group then gives either one
 * problem line for each distinct pair of colours and ratio that falls short, or a single ok line
 * with its lowest ratio.
 */
#include "contrastcheck.h"

#include "checkreport.h"
#include "contrastratio.h"
#include "product.h"
#include "productlayout.h"
#include "textfitcheck.h"
#include "windowtextcontrast.h"

#include <QStringList>

#include <algorithm>

namespace {

using ProductLayout::Key;

// The setting a text comes from: the feature name and the description are
// those of the application the state's button starts, or of the first one,
// which the window describes until the pointer reaches the other.
Key settingOf(const TextContrast &text)
{
    const QString place = text.place;
    const ProductLayout::Member *stateMember = ProductLayout::member(text.button);
    // A button without a member falls back to the first one, so the list of members must not be
    // empty.
    const ProductLayout::Member &described =
            stateMember ? *stateMember : ProductLayout::members().first();
    if (place == QLatin1String(ProductLayout::Place::featureName))
        return described.featureName;
    if (place == QLatin1String(ProductLayout::Place::description))
        return described.description;
    const QList<ProductLayout::Setting> &settings = ProductLayout::settings();
    // The result is used without a test for the end: a place measured in the window has to be one
    // of the two above or belong to a setting. If several settings name the same place, the first
    // one is taken.
    return std::find_if(settings.cbegin(), settings.cend(),
                        [&place](const ProductLayout::Setting &setting) {
                            return setting.place && place == QLatin1String(setting.place);
                        })
            ->key;
}

// In the order of the settings file.
qsizetype order(Key key)
{
    // The index in the list is the rank; a key not found there would get the list's size and sort
    // last.
    const QList<ProductLayout::Setting> &settings = ProductLayout::settings();
    return std::find_if(settings.cbegin(), settings.cend(),
                        [key](const ProductLayout::Setting &setting) { return setting.key == key; })
            - settings.cbegin();
}

QString minimumText(const TextContrast &text)
{
    // A minimum of 4.5 gives "4.5:1", one of 3 for large text "3:1 (large text)".
    return QString::number(text.minimum) + QLatin1String(":1")
            + (text.large ? QLatin1String(" (large text)") : QLatin1String(""));
}

// One text in one place from one setting, and what it was measured as in
// each state.
struct Shown
{
    Key key;
    QString place;
    // Never empty once run has grouped the measurements, as an entry is made and given its first
    // state in the same step. The search for the lowest ratio relies on it.
    QList<TextContrast> states;
};

} // namespace

void ContrastCheck::run(const Product &product, CheckReport &report)
{
    const QList<TextContrast> measured = WindowTextContrast::measure(product);
    report.beginSection(QStringLiteral("Texts readable on their background"));

    QList<Shown> texts;
    for (const TextContrast &text : measured) {
        const Key key = settingOf(text);
        // Both must match: one place can show texts of two settings, such as the descriptions of
        // two applications, and one setting can appear in two places.
        auto shown = std::find_if(texts.begin(), texts.end(), [&](const Shown &each) {
            return each.key == key && each.place == text.place;
        });
        if (shown == texts.end())
            shown = texts.insert(texts.end(), Shown { key, text.place, {} });
        shown->states.append(text);
    }
    // Stable, so that the places of one setting stay in the order they were measured in.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Shown &a, const Shown &b) { return order(a.key) < order(b.key); });

    for (const Shown &shown : texts) {
        // A link word the product does not set is the program's own.
        const bool linkWord = shown.key == Key::PurchaseText || shown.key == Key::HomepageText;
        const bool own = !linkWord || !product.value(shown.key).isEmpty();
        QString source = ProductLayout::setting(shown.key).nameText();
        // There is no setting to point at in this case, so the line names the program's own word
        // and its place stays empty.
        if (!own)
            source = shown.key == Key::PurchaseText ? QStringLiteral("Purchase")
                                                    : QStringLiteral("Homepage");
        const CheckReport::Place where =
                own ? ReportPlace::ofSetting(product, source) : CheckReport::Place();
        const QString what =
                QStringLiteral("%1 in %2").arg(source, TextFitCheck::placeName(shown.place));
        // The states with the same colours and ratio make one line; a line
        // names its states unless it holds all of them.
        QList<QList<TextContrast>> alike;
        for (const TextContrast &state : shown.states) {
            if (state.readable())
                continue;
            // The ratios are compared exactly, without a tolerance. States that are readable were
            // passed over before and join no group.
            auto same = std::find_if(alike.begin(), alike.end(), [&](const auto &group) {
                const TextContrast &first = group.first();
                return first.colour == state.colour && first.background == state.background
                        && first.ratio == state.ratio;
            });
            if (same == alike.end())
                alike.append({ state });
            else
                same->append(state);
        }
        for (const QList<TextContrast> &group : alike) {
            const TextContrast &first = group.first();
            QStringList states;
            for (const TextContrast &state : group)
                states.append(state.state);
            // With four states, a group of four reads "in every state" and a group of two lists
            // both names. The count is taken against all states, the readable ones included.
            const QString when = group.size() == shown.states.size()
                    ? QStringLiteral("in every state")
                    : QStringLiteral("in ") + states.join(QLatin1String(", "));
            // The ratio is rounded down in its text, so 4.499 is shown as 4.49:1 and not as the
            // 4.5:1 it misses.
            report.problem(CheckCode::ContrastTooLow,
                           QStringLiteral("%1, %2: %3 on %4 is %5, below %6: hard to read")
                                   .arg(what, when, first.colour.name(), first.background.name(),
                                        ContrastRatio::text(first.ratio), minimumText(first)),
                           where);
        }
        // One state below the minimum is enough to leave out the ok line, even if the text is
        // readable in the others.
        if (!alike.isEmpty())
            continue;
        // The state nearest to the minimum speaks for all: if it is readable, the others with
        // their higher ratios are too when they share that minimum.
        const TextContrast &lowest = *std::min_element(
                shown.states.cbegin(), shown.states.cend(),
                [](const TextContrast &a, const TextContrast &b) { return a.ratio < b.ratio; });
        report.ok(CheckCode::ContrastReadable,
                  QStringLiteral("%1: %2 on %3, %4 at the lowest, at least %5")
                          .arg(what, lowest.colour.name(), lowest.background.name(),
                               ContrastRatio::text(lowest.ratio), minimumText(lowest)),
                  where);
    }
}
