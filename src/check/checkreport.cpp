#include "checkreport.h"

#include <algorithm>

void CheckReport::beginSection(const QString &title)
{
    currentSection =
            currentScope.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, currentScope);
}

void CheckReport::ok(const QString &text)
{
    add(Verdict::Ok, text);
}

void CheckReport::problem(const QString &text)
{
    add(Verdict::Problem, text);
}

void CheckReport::note(const QString &text)
{
    add(Verdict::Note, text);
}

void CheckReport::add(Verdict verdict, const QString &text)
{
    reportLines.append(Line { currentSection, verdict, text });
}

int CheckReport::problemCount() const
{
    return int(std::count_if(reportLines.cbegin(), reportLines.cend(),
                             [](const Line &line) { return line.verdict == Verdict::Problem; }));
}

QString CheckReport::text() const
{
    QString out;
    QString section;
    bool first = true;
    for (const Line &line : reportLines) {
        if (first || line.section != section) {
            if (!first)
                out += QLatin1Char('\n');
            out += line.section + QLatin1Char('\n');
            section = line.section;
            first = false;
        }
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
