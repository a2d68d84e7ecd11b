#ifndef CHECKREPORT_H
#define CHECKREPORT_H

#include <QList>
#include <QString>

// What a product check found, in sections, one line per finding. Every
// problem counts against the product; notes only explain.
class CheckReport
{
public:
    enum class Verdict { Ok, Problem, Note };

    struct Line
    {
        QString section;
        Verdict verdict;
        QString text;
    };

    void beginSection(const QString &title);
    // Names the file that the following sections are about, in their titles;
    // empty for the product's main file.
    void setScope(const QString &name) { currentScope = name; }
    void ok(const QString &text);
    void problem(const QString &text);
    void note(const QString &text);

    int problemCount() const;
    const QList<Line> &lines() const { return reportLines; }

    // The report as printed: section titles, marked lines, a closing summary.
    QString text() const;

private:
    void add(Verdict verdict, const QString &text);

    QString currentSection;
    QString currentScope;
    QList<Line> reportLines;
};

#endif // CHECKREPORT_H
