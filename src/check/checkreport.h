#ifndef CHECKREPORT_H
#define CHECKREPORT_H

#include "checkcode.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class Product;
namespace ProductLayout {
enum class Key;
}

// What a report line is about, as far as it is known: a file relative to the
// product folder, the line and column in it (from 1; 0 when not known), the
// setting.
struct ReportPlace
{
    ReportPlace() = default;
    ReportPlace(const QString &fileName, qint64 lineNumber = 0, qint64 columnNumber = 0,
                const QString &settingName = QString())
        : file(fileName), line(lineNumber), column(columnNumber), setting(settingName)
    {
    }
    // The product's settings file, where the setting's value starts in it.
    static ReportPlace ofSetting(const Product &product, const QString &name);
    static ReportPlace ofSetting(const Product &product, ProductLayout::Key key);

    QString file;
    qint64 line = 0;
    qint64 column = 0;
    QString setting;
};

// What a product check found, in sections, one line per finding. Every
// problem counts against the product; notes only explain.
class CheckReport
{
public:
    enum class Verdict { Ok, Problem, Note };

    using Place = ReportPlace;

    struct Line
    {
        QString section;
        Verdict verdict;
        CheckCode code;
        QString text;
        Place place;
    };

    void beginSection(const QString &title);
    // Names the file that the following sections are about, in their titles;
    // empty for the product's main file.
    void setScope(const QString &name) { currentScope = name; }
    void ok(CheckCode code, const QString &text, const Place &place = {});
    void problem(CheckCode code, const QString &text, const Place &place = {});
    void note(CheckCode code, const QString &text, const Place &place = {});

    int problemCount() const;
    const QList<Line> &lines() const { return reportLines; }

    // The report as printed: section titles, marked lines, a closing summary.
    QString text() const;
    // The same for a program: "summary" with the count of each verdict and
    // "findings", every line in order with its code, verdict, section, text
    // and what is known of its place.
    QJsonObject json() const;

private:
    // A problem about another file than the settings file being checked,
    // as first said, and the settings files through which it was found.
    struct SharedFault
    {
        QString text;
        QStringList settingsFiles;
    };

    void add(Verdict verdict, CheckCode code, const QString &text, const Place &place);
    // The settings file a scope checks: "ProductConfig.xml" for none.
    static QString settingsFile(const QString &scope);

    QString currentSection;
    QString currentScope;
    QList<Line> reportLines;
    QHash<qsizetype, SharedFault> sharedFaults; // by line
};

#endif // CHECKREPORT_H
