// The report on the sample product that the guide for product makers prints,
// against the report suite-launcher-check gives on it now: a maker compares
// the two, so the guide's must be the real one, line by line.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// How the guide shows the folder checked, whatever machine it was made on.
const char guideFolder[] = "/path/to/suite-launcher";

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of the code block of markdown that starts with firstLine, up to
// its closing fence; empty when there is none.
QStringList codeBlockStartingWith(const QString &markdown, const QString &firstLine)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i) != firstLine || !lines.at(i - 1).startsWith(QLatin1String("```")))
            continue;
        QStringList block;
        for (qsizetype j = i; j < lines.size() && !lines.at(j).startsWith(QLatin1String("```"));
             ++j)
            block.append(lines.at(j));
        return block;
    }
    return {};
}

// A unified-style difference of expected (the guide) and actual (the
// program), each changed line with two of context: "-" the guide's, "+" the
// real one.
QString difference(const QStringList &expected, const QStringList &actual)
{
    // Longest common subsequence, from the ends.
    const qsizetype n = expected.size();
    const qsizetype m = actual.size();
    QList<QList<int>> common(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = expected.at(i) == actual.at(j)
                    ? common[i + 1][j + 1] + 1
                    : std::max(common[i + 1][j], common[i][j + 1]);
    }
    struct Edit
    {
        char mark;
        QString line;
        qsizetype guideLine; // from 1
    };
    QList<Edit> edits;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected.at(i) == actual.at(j)) {
            edits.append({ ' ', expected.at(i), i + 1 });
            ++i;
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            edits.append({ '-', expected.at(i), i + 1 });
            ++i;
        } else {
            edits.append({ '+', actual.at(j++), i + 1 });
        }
    }
    const int context = 2;
    QString out = QStringLiteral("--- the guide\n+++ suite-launcher-check\n");
    qsizetype shownUpTo = -1;
    for (qsizetype k = 0; k < edits.size(); ++k) {
        if (edits.at(k).mark == ' ')
            continue;
        const qsizetype from = std::max(shownUpTo + 1, k - context);
        if (from > shownUpTo + 1)
            out += QStringLiteral("@@ line %1 of the block @@\n").arg(edits.at(from).guideLine);
        qsizetype to = k;
        // Through the next change when it is near, with the context after.
        while (to + 1 < edits.size()) {
            qsizetype next = to + 1;
            while (next < edits.size() && edits.at(next).mark == ' ' && next - to <= 2 * context)
                ++next;
            if (next < edits.size() && edits.at(next).mark != ' ' && next - to <= 2 * context)
                to = next;
            else
                break;
        }
        to = std::min(edits.size() - 1, to + context);
        for (qsizetype e = from; e <= to; ++e)
            out += QLatin1Char(edits.at(e).mark) + edits.at(e).line + QLatin1Char('\n');
        shownUpTo = to;
        k = to;
    }
    return out;
}

} // namespace

class tst_GuideReport : public QObject
{
    Q_OBJECT

private slots:
    void differenceShowsStaleLines();
    void sampleReportIsTrue();
};

void tst_GuideReport::differenceShowsStaleLines()
{
    // The tool that explains a failure of the test below: one changed line
    // among many is shown with its neighbours, the rest not.
    QStringList guide;
    for (int i = 1; i <= 20; ++i)
        guide.append(QStringLiteral("line %1").arg(i));
    QStringList real = guide;
    real[9] = QStringLiteral("line 10, now");
    real.insert(15, QStringLiteral("a new line"));
    const QString shown = difference(guide, real);
    QVERIFY2(shown.contains(QLatin1String("@@ line 8 of the block @@\n line 8\n line 9\n-line 10\n"
                                          "+line 10, now\n line 11\n line 12\n")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QLatin1String(" line 15\n+a new line\n line 16\n")), qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1String("line 5\n")));
    QVERIFY(!shown.contains(QLatin1String("line 19\n")));
}

void tst_GuideReport::sampleReportIsTrue()
{
    const QString firstLine = QLatin1String("Product folder: ") + QLatin1String(guideFolder);
    const QStringList guide =
            codeBlockStartingWith(readText(QStringLiteral(SUITE_PRODUCT_GUIDE)), firstLine);
    QVERIFY2(!guide.isEmpty(), "the guide prints no report starting with that line");

    QProcess check;
    check.start(QStringLiteral(SUITE_LAUNCHER_CHECK), { QStringLiteral(SUITE_SAMPLE_PRODUCT) });
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitStatus() == QProcess::NormalExit,
             qPrintable(QString::fromLocal8Bit(check.readAllStandardError())));
    QString report = QString::fromUtf8(check.readAllStandardOutput());
    const QString folder = QDir(QStringLiteral(SUITE_SAMPLE_PRODUCT)).absolutePath();
    QVERIFY2(report.startsWith(QLatin1String("Product folder: ") + folder + QLatin1Char('\n')),
             qPrintable(report));
    report.replace(0, int(QStringLiteral("Product folder: ").size() + folder.size()), firstLine);
    QStringList real = report.split(QLatin1Char('\n'));
    if (real.last().isEmpty())
        real.removeLast();

    // The block is what a maker sees when the sample is sound.
    QCOMPARE(check.exitCode(), 0);
    if (guide != real) {
        // Whole, where a failure message would be cut short.
        std::fputs(qPrintable(difference(guide, real)), stderr);
        QFAIL("docs/product.md's sample report is stale: the lines marked - are the guide's, "
              "those marked + the program's (above)");
    }
}

QTEST_GUILESS_MAIN(tst_GuideReport)
#include "tst_guidereport.moc"
