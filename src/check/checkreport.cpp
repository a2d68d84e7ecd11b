/*
 * Gathers the findings of a check as lines and gives them out as printed text or as JSON. The
 * calls ok, problem and note all end in add, which puts the text on one line, folds a repeated
 * problem about another file into the earlier line and otherwise appends a new one under the
 * current section. The scope goes into a section's title when the section begins, so it has to be
 * set before beginSection. The two outputs only read the lines and can be asked for more than
 * once.
 */
#include "checkreport.h"

#include "product.h"
#include "productlayout.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The word serves json twice: as a finding's severity and, with an "s" added for all but "ok", as
// its key in the summary. A changed word needs the same change in the keys json starts with.
QString verdictName(CheckReport::Verdict verdict)
{
    switch (verdict) {
    case CheckReport::Verdict::Ok:
        return QStringLiteral("ok");
    case CheckReport::Verdict::Problem:
        return QStringLiteral("problem");
    case CheckReport::Verdict::Note:
        break;
    }
    return QStringLiteral("note");
}

} // namespace

ReportPlace ReportPlace::ofSetting(const Product &product, const QString &name)
{
    const Product::Position where = product.position(name);
    // add compares this file name with the scope's settings file: where they are equal, the
    // problem keeps a line of its own and is not merged.
    return { product.configFileName(), where.line, where.column, name };
}

ReportPlace ReportPlace::ofSetting(const Product &product, ProductLayout::Key key)
{
    return ofSetting(product, ProductLayout::setting(key).nameText());
}

void CheckReport::beginSection(const QString &title)
{
    // Title "Fonts" under scope "a.xml" becomes "Fonts (a.xml)". The title is fixed here; a later
    // setScope shows only from the next beginSection on, while add already goes by the new scope.
    currentSection =
            currentScope.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, currentScope);
}

void CheckReport::ok(CheckCode code, const QString &text, const Place &place)
{
    add(Verdict::Ok, code, text, place);
}

void CheckReport::problem(CheckCode code, const QString &text, const Place &place)
{
    add(Verdict::Problem, code, text, place);
}

void CheckReport::note(CheckCode code, const QString &text, const Place &place)
{
    add(Verdict::Note, code, text, place);
}

void CheckReport::add(Verdict verdict, CheckCode code, const QString &lineText, const Place &place)
{
    // One finding, one line: a value's line feed (a link word, a name) quoted
    // in it would start a line without a verdict.
    QString text = lineText;
    // Each such character becomes one space, so a carriage return with a line feed leaves two.
    // This comes before the search below, which compares texts in this form.
    for (const QChar breaking : { QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator) })
        text.replace(breaking, QLatin1Char(' '));
    // The same fault of another file (a member bundle) found again through
    // a language file is one problem, naming the settings files it concerns.
    if (verdict == Verdict::Problem && !place.file.isEmpty()
        && place.file != settingsFile(currentScope)) {
        // Compared is the text as first said, since the line's own text may already have grown a
        // "(through ...)". Section, line and column play no part in the match.
        for (qsizetype i = 0; i < reportLines.size(); ++i) {
            Line &earlier = reportLines[i];
            if (earlier.verdict != Verdict::Problem || earlier.code != code
                || earlier.place.file != place.file || !sharedFaults.contains(i)
                || sharedFaults.value(i).text != text)
                continue;
            SharedFault &fault = sharedFaults[i];
            if (!fault.settingsFiles.contains(settingsFile(currentScope)))
                fault.settingsFiles.append(settingsFile(currentScope));
            // Built anew from the first text each time, so that endings do not pile up: text T
            // found under a.xml and then b.xml reads "T (through a.xml, b.xml)".
            earlier.text = fault.text + QLatin1String(" (through ")
                    + fault.settingsFiles.join(QLatin1String(", ")) + QLatin1Char(')');
            return;
        }
        // The key is the index the line gets from the append below, so this has to come first.
        // Lines are only ever appended, which keeps the indexes valid.
        sharedFaults.insert(reportLines.size(),
                            SharedFault { text, { settingsFile(currentScope) } });
    }
    reportLines.append(Line { currentSection, verdict, code, text, place });
}

QString CheckReport::settingsFile(const QString &scope)
{
    return scope.isEmpty() ? ProductLayout::configFileName() : scope;
}

int CheckReport::problemCount() const
{
    // A problem merged in add counts once, however many settings files led to it.
    return int(std::count_if(reportLines.cbegin(), reportLines.cend(),
                             [](const Line &line) { return line.verdict == Verdict::Problem; }));
}

QString CheckReport::text() const
{
    QString out;
    QString section;
    bool first = true;
    for (const Line &line : reportLines) {
        // A title is printed whenever the section differs from that of the line before, so a
        // section without findings does not appear. The flag makes even an empty first title
        // print.
        if (first || line.section != section) {
            if (!first)
                out += QLatin1Char('\n');
            out += line.section + QLatin1Char('\n');
            section = line.section;
            first = false;
        }
        // The three marks are all 11 characters wide, which lines up the texts after them.
        switch (line.verdict) {
        case Verdict::Ok:
            out += QLatin1String("  ok       ");
            break;
        case Verdict::Problem:
            out += QLatin1String("  PROBLEM  ");
            break;
        case Verdict::Note:
            out += QLatin1String("  note     ");
            break;
        }
        out += line.text + QLatin1Char('\n');
    }

    const int problems = problemCount();
    out += QLatin1Char('\n');
    if (problems == 0)
        out += QLatin1String("No problems found.\n");
    else if (problems == 1)
        out += QLatin1String("1 problem found.\n");
    else
        out += QStringLiteral("%1 problems found.\n").arg(problems);
    return out;
}

QJsonObject CheckReport::json() const
{
    // All three counts start at 0, so that a reader finds each key even when nothing of that
    // verdict was reported.
    QJsonObject summary { { QStringLiteral("problems"), 0 },
                          { QStringLiteral("notes"), 0 },
                          { QStringLiteral("ok"), 0 } };
    QJsonArray findings;
    for (const Line &line : reportLines) {
        const QString verdict = verdictName(line.verdict);
        const QString count = line.verdict == Verdict::Ok ? verdict : verdict + QLatin1Char('s');
        summary.insert(count, summary.value(count).toInt() + 1);

        QJsonObject finding { { QStringLiteral("code"), CheckCodes::name(line.code) },
                              { QStringLiteral("severity"), verdict },
                              { QStringLiteral("section"), line.section },
                              { QStringLiteral("text"), line.text } };
        // What is not known is left out rather than given as empty or 0.
        if (!line.place.file.isEmpty())
            finding.insert(QStringLiteral("file"), line.place.file);
        if (line.place.line > 0)
            finding.insert(QStringLiteral("line"), line.place.line);
        if (line.place.column > 0)
            finding.insert(QStringLiteral("column"), line.place.column);
        if (!line.place.setting.isEmpty())
            finding.insert(QStringLiteral("setting"), line.place.setting);
        findings.append(finding);
    }
    return { { QStringLiteral("summary"), summary }, { QStringLiteral("findings"), findings } };
}
