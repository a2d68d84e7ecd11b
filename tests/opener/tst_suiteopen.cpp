/*
 * Runs the built suite-open as a separate process and judges it by its exit code, its standard
 * error and the files left behind by the scripts it starts. For each row, init prepares a
 * temporary folder with a fake xdg-open, the test adds its bundles and files, and runSuiteOpen
 * starts the program there with a controlled environment. Since suite-open may return before the
 * started script has done its work, the tests wait for the script's file to appear before they
 * read it. cleanup then kills what is still running and removes the folder.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built suite-open in a temporary folder. Everything it starts is a
// small script that says what it is and where it runs.
class tst_SuiteOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsBundle_data();
    void startsBundle();
    void handsOverToXdgOpen_data();
    void handsOverToXdgOpen();
    void refuses_data();
    void refuses();
    void returnsWhileStartedProgramRuns_data();
    void returnsWhileStartedProgramRuns();
    void carriesLaunchFeedback_data();
    void carriesLaunchFeedback();
    void pageOpenerIsReaped_data();
    void pageOpenerIsReaped();

private:
    // exitCode means something only when finished is true, so the tests check finished first.
    struct Run
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray standardError;
        qint64 milliseconds = 0;
    };

    // Valid only between init and cleanup. Qt Test calls the _data functions outside that span,
    // when workDir is null, so the rows hold relative names and the test bodies turn them into
    // paths.
    QString path(const QString &relative) const { return workDir->filePath(relative); }
    void writeFile(const QString &relative, const QByteArray &content,
                   QFile::Permissions permissions);
    // Lines prefixed "x:" make a recording script, "b:" a script whose
    // interpreter does not exist, "f:" a plain file, "d:" a folder;
    // "p:PATH=NAME" an Info.plist naming NAME as CFBundleExecutable, "n:" one
    // that has the key only in a nested dictionary.
    void makeFixture(const QStringList &lines);
    static QByteArray infoPlist(const QString &executable, bool nested);
    QByteArray recordingScript() const;
    QByteArray longRunningScript() const;
    Run runSuiteOpen(const QStringList &arguments, bool xdgOpenOnPath = true,
                     const QProcessEnvironment &variables = QProcessEnvironment()) const;
    // Opens target and compares what the started program recorded.
    void opensAndRecords(const QString &target, const QByteArray &expected) const;

    std::unique_ptr<QTemporaryDir> workDir;
    // Filled by tests that leave programs running, and emptied by cleanup. A value of 0 or below
    // must not get in, because kill would take it for a whole group of processes, possibly the
    // test's own.
    QList<pid_t> startedPids;
    QList<pid_t> startedGroups;
};

void tst_SuiteOpen::init()
{
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir(workDir->path()).mkpath(QStringLiteral("bin")));
    // This folder stays empty. As the whole PATH, it makes any search for xdg-open fail, even on a
    // machine that has one installed.
    QVERIFY(QDir(workDir->path()).mkpath(QStringLiteral("empty-bin")));
    writeFile(QStringLiteral("bin/xdg-open"), recordingScript(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Qt Test calls this after a failed row too, so a failed check leaves no script behind. The
// negative number reaches the whole process group, including the sleep that the script is waiting
// for. The single pids cover a row that failed before its group was noted. Killing comes before
// removing the folder, in which the scripts would still write, and the lists are cleared so that a
// reused pid is not hit in a later row.
void tst_SuiteOpen::cleanup()
{
    for (pid_t group : std::as_const(startedGroups))
        ::kill(-group, SIGKILL);
    for (pid_t pid : std::as_const(startedPids))
        ::kill(pid, SIGKILL);
    startedGroups.clear();
    startedPids.clear();
    workDir.reset();
}

// Replaces an existing file, which is how tests swap the xdg-open made by init for their own. The
// QVERIFY macros return from this function only, so the caller carries on after a failure.
void tst_SuiteOpen::writeFile(const QString &relative, const QByteArray &content,
                              QFile::Permissions permissions)
{
    QVERIFY(QDir(workDir->path()).mkpath(QFileInfo(path(relative)).path()));
    QFile file(path(relative));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), content.size());
    // Closing flushes the content, and Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// A failure in here ends this helper, not the test that called it, so callers must look at
// QTest::currentTestFailed() before they go on.
void tst_SuiteOpen::makeFixture(const QStringList &lines)
{
    const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner;
    for (const QString &line : lines) {
        // The first two characters choose the kind, the rest is a path relative to workDir.
        // "p:A.app/Contents/Info.plist=Engine" is cut at its first equals sign into the path
        // "A.app/Contents/Info.plist" and the name "Engine", so such a path cannot contain that
        // sign, though the name may.
        const QString kind = line.left(2);
        const QString relative = line.mid(2);
        if (kind == QLatin1String("x:"))
            writeFile(relative, recordingScript(), plain | QFile::ExeOwner);
        else if (kind == QLatin1String("b:"))
            writeFile(relative, "#!/nonexistent/interpreter\n", plain | QFile::ExeOwner);
        else if (kind == QLatin1String("f:"))
            writeFile(relative, "text\n", plain);
        else if (kind == QLatin1String("d:"))
            QVERIFY(QDir(workDir->path()).mkpath(relative));
        else if (kind == QLatin1String("p:") || kind == QLatin1String("n:"))
            writeFile(relative.section(QLatin1Char('='), 0, 0),
                      infoPlist(relative.section(QLatin1Char('='), 1), kind == QLatin1String("n:")),
                      plain);
        else
            QFAIL(qPrintable(QStringLiteral("bad fixture line ") + line));
    }
}

// The name goes into the XML unescaped, so it must not contain characters such as & or <.
// CFBundleName puts a different string ahead of the wanted one.
QByteArray tst_SuiteOpen::infoPlist(const QString &executable, bool nested)
{
    const QByteArray entry =
            "<key>CFBundleExecutable</key><string>" + executable.toUtf8() + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleName</key><string>Member</string>"
            + (nested ? "<key>Nested</key><dict>" + entry + "</dict>" : entry)
            + "</dict></plist>\n";
}

// Writes, all at once, its own path, its working folder and each argument.
QByteArray tst_SuiteOpen::recordingScript() const
{
    // Each field ends in a NUL, so spaces, quotes and line breaks inside an argument cannot be
    // mistaken for a boundary. The script writes to record.tmp and renames it, so once record
    // exists it is complete. Every program gets the same text, and $0 tells which of them ran. pwd
    // -P resolves symbolic links, and the tests compare its output with workDir's path as it
    // stands.
    const QByteArray record = QFile::encodeName(path(QStringLiteral("record")));
    return "#!/bin/sh\n"
           "{ printf '%s\\0' \"$0\"; pwd -P | tr -d '\\n'; printf '\\0';"
           " for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
           " > '"
            + record + ".tmp' && mv '" + record + ".tmp' '" + record + "'\n";
}

QByteArray tst_SuiteOpen::longRunningScript() const
{
    // The shell itself waits for sleep, since touch still has to follow, so the pid written here
    // stays valid for about five seconds. The done file appears only if the script was left to run
    // to its end.
    const QByteArray pid = QFile::encodeName(path(QStringLiteral("pid")));
    const QByteArray done = QFile::encodeName(path(QStringLiteral("done")));
    return "#!/bin/sh\n"
           "echo $$ > '"
            + pid + ".tmp' && mv '" + pid + ".tmp' '" + pid
            + "'\n"
              "sleep 5\n"
              "touch '"
            + done + "'\n";
}

tst_SuiteOpen::Run tst_SuiteOpen::runSuiteOpen(const QStringList &arguments, bool xdgOpenOnPath,
                                               const QProcessEnvironment &variables) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the desktop that runs the tests would otherwise reach the started
    // programs and spoil the rows that expect none. The caller's variables go in after the
    // removal, and PATH last, so the choice made by xdgOpenOnPath wins.
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    environment.insert(variables);
    // With bin in front, the fake xdg-open is found before an installed one, while the scripts
    // still find tools such as mv, tr and env further along.
    environment.insert(QStringLiteral("PATH"),
                       xdgOpenOnPath ? path(QStringLiteral("bin")) + QLatin1Char(':')
                                       + environment.value(QStringLiteral("PATH"))
                                     : path(QStringLiteral("empty-bin")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir->path());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(SUITE_OPEN), arguments);
    Run run;
    // A run that takes longer than ten seconds is killed and reported with finished still false,
    // so a hanging suite-open fails its row instead of blocking the whole test.
    run.finished = process.waitForFinished(10000);
    run.milliseconds = timer.elapsed();
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.standardError = process.readAllStandardError();
    return run;
}

// Builds the bytes that recordingScript writes: { "a", "b" } becomes a, NUL, b, NUL, four bytes in
// all. The last field has its NUL too, so an additional empty argument would show as a difference.
static QByteArray recorded(const QStringList &fields)
{
    QByteArray bytes;
    for (const QString &field : fields)
        bytes += field.toUtf8() + '\0';
    return bytes;
}

void tst_SuiteOpen::opensAndRecords(const QString &target, const QByteArray &expected) const
{
    const Run run = runSuiteOpen({ target });
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 0, run.standardError.constData());
    // Polls for some seconds, because an exit code of 0 does not mean that the script has already
    // written its record.
    QTRY_VERIFY(QFile::exists(path(QStringLiteral("record"))));
    QFile record(path(QStringLiteral("record")));
    QVERIFY(record.open(QIODevice::ReadOnly));
    // The whole content is compared, so an unexpected argument fails the test just as a wrong
    // program or folder does.
    QCOMPARE(record.readAll(), expected);
}

void tst_SuiteOpen::startsBundle_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");

    // Both programs exist, so choosing the bundle's own name over the one in Info.plist would be
    // recorded, not just fail. The expected working folder is the bundle itself, not
    // Contents/MacOS.
    QTest::newRow("Info.plist names the executable")
            << QStringList { QStringLiteral("p:DiscForge.app/Contents/Info.plist=Engine"),
                             QStringLiteral("x:DiscForge.app/Contents/MacOS/Engine"),
                             QStringLiteral("x:DiscForge.app/Contents/MacOS/DiscForge") }
            << QStringLiteral("DiscForge.app")
            << QStringLiteral("DiscForge.app/Contents/MacOS/Engine")
            << QStringLiteral("DiscForge.app");
    QTest::newRow("no Info.plist: the bundle's own name")
            << QStringList { QStringLiteral("x:ClipWeaver.app/Contents/MacOS/ClipWeaver") }
            << QStringLiteral("ClipWeaver.app")
            << QStringLiteral("ClipWeaver.app/Contents/MacOS/ClipWeaver")
            << QStringLiteral("ClipWeaver.app");
    // The key sits in a nested dictionary and must not count. Nested is there to be started, so a
    // reader that looked too deep would give itself away.
    QTest::newRow("Info.plist without the key: the bundle's own name")
            << QStringList { QStringLiteral("n:Plain.app/Contents/Info.plist=Nested"),
                             QStringLiteral("x:Plain.app/Contents/MacOS/Plain"),
                             QStringLiteral("x:Plain.app/Contents/MacOS/Nested") }
            << QStringLiteral("Plain.app") << QStringLiteral("Plain.app/Contents/MacOS/Plain")
            << QStringLiteral("Plain.app");
    const QString odd = QStringLiteral("Clip \"Wéaver\" it's 2.app");
    QTest::newRow("spaces, quotes and accents")
            << QStringList { QStringLiteral("x:") + odd
                             + QStringLiteral("/Contents/MacOS/Clip \"Wéaver\" it's 2") }
            << odd << odd + QStringLiteral("/Contents/MacOS/Clip \"Wéaver\" it's 2") << odd;
    // The name must be taken as a path and not as an option, and the started program's recorded
    // path is the full one.
    QTest::newRow("relative name starting with a dash")
            << QStringList { QStringLiteral("x:-Dash.app/Contents/MacOS/-Dash") }
            << QStringLiteral("-Dash.app") << QStringLiteral("-Dash.app/Contents/MacOS/-Dash")
            << QStringLiteral("-Dash.app");
    // The slash must go before the name is derived: Demo.app/ still leads to Demo, and the
    // recorded folder has no slash at its end.
    QTest::newRow("trailing slash")
            << QStringList { QStringLiteral("x:Demo.app/Contents/MacOS/Demo") }
            << QStringLiteral("Demo.app/") << QStringLiteral("Demo.app/Contents/MacOS/Demo")
            << QStringLiteral("Demo.app");
    // Without the .app ending, an executable AppRun is enough to have the folder started instead
    // of passed to xdg-open.
    QTest::newRow("AppDir") << QStringList { QStringLiteral("x:Tool/AppRun") }
                            << QStringLiteral("Tool") << QStringLiteral("Tool/AppRun")
                            << QStringLiteral("Tool");
}

void tst_SuiteOpen::startsBundle()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, target);
    QFETCH(QString, program);
    QFETCH(QString, folder);

    makeFixture(fixture);
    // Stops when the fixture is incomplete, as the run would only add a misleading second failure.
    if (QTest::currentTestFailed())
        return;

    // No arguments: only its path and working folder.
    opensAndRecords(target, recorded({ path(program), path(folder) }));
}

void tst_SuiteOpen::handsOverToXdgOpen_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("handedOver");

    const QString address = QStringLiteral("https://example.test/order?item=1&name=\"Disc Forge\"");
    QTest::newRow("web address with query and quotes") << QStringList() << address << address;
    QTest::newRow("mail address") << QStringList() << QStringLiteral("mailto:orders@example.test")
                                  << QStringLiteral("mailto:orders@example.test");
    QTest::newRow("non-ASCII address")
            << QStringList() << QStringLiteral("https://example.test/übersicht/ディスク")
            << QStringLiteral("https://example.test/übersicht/ディスク");
    QTest::newRow("existing file") << QStringList { QStringLiteral("f:notes.txt") }
                                   << QStringLiteral("notes.txt") << QStringLiteral("notes.txt");
    // The prefix ./ keeps xdg-open from reading the name as an option and still names the same
    // file. notes.txt, which has no dash, is passed on unchanged.
    QTest::newRow("file starting with a dash")
            << QStringList { QStringLiteral("f:-notes.txt") } << QStringLiteral("-notes.txt")
            << QStringLiteral("./-notes.txt");
    QTest::newRow("folder starting with a dash")
            << QStringList { QStringLiteral("d:--help") } << QStringLiteral("--help")
            << QStringLiteral("./--help");
    // The ending alone does not make a bundle: this is a plain file, so it goes to xdg-open.
    QTest::newRow("file named like a bundle")
            << QStringList { QStringLiteral("f:Notes.app") } << QStringLiteral("Notes.app")
            << QStringLiteral("Notes.app");
    // An ordinary folder with an unusable AppRun is still a folder to show. With the .app ending,
    // the same content is refused, as a row of refuses_data expects.
    QTest::newRow("folder whose AppRun is not executable")
            << QStringList { QStringLiteral("f:Folder/AppRun") } << QStringLiteral("Folder")
            << QStringLiteral("Folder");
}

void tst_SuiteOpen::handsOverToXdgOpen()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, target);
    QFETCH(QString, handedOver);

    makeFixture(fixture);
    if (QTest::currentTestFailed())
        return;

    // In our working folder, so relative paths still name the same file.
    opensAndRecords(
            target,
            recorded({ path(QStringLiteral("bin/xdg-open")), workDir->path(), handedOver }));
}

// Wrong usage gives exit code 2, and every other refusal gives 1. Each message is a part of what
// standard error must contain.
void tst_SuiteOpen::refuses_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("xdgOpenOnPath");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString noSuch = QStringLiteral("no such file, folder or application bundle");
    QTest::newRow("no argument") << QStringList() << QStringList() << true << 2
                                 << QStringLiteral("usage:");
    // The bundle named twice could be started, so the number of arguments is the sole reason to
    // refuse.
    QTest::newRow("two arguments")
            << QStringList { QStringLiteral("x:A.app/Contents/MacOS/A") }
            << QStringList { QStringLiteral("A.app"), QStringLiteral("A.app") } << true << 2
            << QStringLiteral("usage:");
    QTest::newRow("missing bundle")
            << QStringList() << QStringList { QStringLiteral("Gone.app") } << true << 1 << noSuch;
    QTest::newRow("option-like name that does not exist")
            << QStringList() << QStringList { QStringLiteral("--help") } << true << 1 << noSuch;
    QTest::newRow("empty argument")
            << QStringList() << QStringList { QString() } << true << 1 << QStringLiteral("empty");
    QTest::newRow("bundle with nothing to start")
            << QStringList { QStringLiteral("d:Empty.app/Contents/MacOS") }
            << QStringList { QStringLiteral("Empty.app") } << true << 1
            << QStringLiteral("nothing to start");
    // From Out.app/Contents/MacOS, three steps up lead to the temporary folder itself, where
    // escape is an executable script. Had the name been followed, the script would run and leave a
    // record.
    QTest::newRow("CFBundleExecutable leaves the bundle")
            << QStringList { QStringLiteral("p:Out.app/Contents/Info.plist=../../../escape"),
                             QStringLiteral("x:escape") }
            << QStringList { QStringLiteral("Out.app") } << true << 1
            << QStringLiteral("not a plain file name");
    // Once Info.plist names a program, the bundle's own name is no fallback, even though it could
    // be started here.
    QTest::newRow("named executable is missing, own name exists")
            << QStringList { QStringLiteral("p:Named.app/Contents/Info.plist=Engine"),
                             QStringLiteral("x:Named.app/Contents/MacOS/Named") }
            << QStringList { QStringLiteral("Named.app") } << true << 1
            << QStringLiteral("Contents/MacOS/Engine, named in Info.plist, is missing");
    QTest::newRow("named executable is not executable")
            << QStringList { QStringLiteral("p:Named.app/Contents/Info.plist=Engine"),
                             QStringLiteral("f:Named.app/Contents/MacOS/Engine") }
            << QStringList { QStringLiteral("Named.app") } << true << 1
            << QStringLiteral("Contents/MacOS/Engine, named in Info.plist, is not executable");
    // A file that is there is never reported as missing.
    QTest::newRow("bundle whose AppRun is not executable")
            << QStringList { QStringLiteral("f:Run.app/AppRun") }
            << QStringList { QStringLiteral("Run.app") } << true << 1
            << QStringLiteral("(no Contents/MacOS/Run, no CFBundleExecutable in "
                              "Contents/Info.plist, AppRun is not executable)");
    QTest::newRow("bundle whose own program is not executable")
            << QStringList { QStringLiteral("f:Own.app/Contents/MacOS/Own") }
            << QStringList { QStringLiteral("Own.app") } << true << 1
            << QStringLiteral("(Contents/MacOS/Own is not executable, no CFBundleExecutable in "
                              "Contents/Info.plist, no AppRun)");
    // The script has its executable bit, so a look at the permissions finds nothing wrong. The
    // missing interpreter shows up only when exec is tried, and that failure must still reach the
    // exit code.
    QTest::newRow("exec fails") << QStringList { QStringLiteral(
            "b:Broken.app/Contents/MacOS/Broken") }
                                << QStringList { QStringLiteral("Broken.app") } << true << 1
                                << QStringLiteral("cannot execute");
    QTest::newRow("no xdg-open for an address")
            << QStringList() << QStringList { QStringLiteral("https://example.test/") } << false
            << 1 << QStringLiteral("xdg-open was not found");
}

void tst_SuiteOpen::refuses()
{
    QFETCH(QStringList, fixture);
    QFETCH(QStringList, arguments);
    QFETCH(bool, xdgOpenOnPath);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    makeFixture(fixture);
    if (QTest::currentTestFailed())
        return;

    const Run run = runSuiteOpen(arguments, xdgOpenOnPath);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.standardError).contains(message), run.standardError.constData());
    // Whatever it refused, it started nothing: no script or xdg-open records.
    QTest::qWait(200);
    // Absence can be checked only after a pause: a script started by mistake needs a moment to
    // write its record.
    QVERIFY(!QFile::exists(path(QStringLiteral("record"))));
}

void tst_SuiteOpen::returnsWhileStartedProgramRuns_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("target");

    QTest::newRow("application bundle")
            << QStringLiteral("Slow.app/Contents/MacOS/Slow") << QStringLiteral("Slow.app");
    QTest::newRow("web address") << QStringLiteral("bin/xdg-open")
                                 << QStringLiteral("https://example.test/");
}

void tst_SuiteOpen::returnsWhileStartedProgramRuns()
{
    QFETCH(QString, program);
    QFETCH(QString, target);

    // In the web address row, this replaces the recording xdg-open from init.
    writeFile(program, longRunningScript(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Run run = runSuiteOpen({ target });
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 0, run.standardError.constData());

    QTRY_VERIFY(QFile::exists(path(QStringLiteral("pid"))));
    QFile pidFile(path(QStringLiteral("pid")));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    // toInt gives 0 for text that is no number, and the check below stops that before cleanup
    // could use it.
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    QVERIFY(pid > 0);
    // Noted before the group is examined, so the script is killed even if one of the next checks
    // ends the test.
    startedPids.append(pid);
    // Its whole group goes at cleanup, but only if the group is not ours.
    const pid_t group = ::getpgid(pid);
    QVERIFY(group > 0);
    QVERIFY(group != ::getpgrp());
    startedGroups.append(group);

    // Well under a second, although what it started goes on for seconds.
    QVERIFY2(run.milliseconds < 1000, QByteArray::number(run.milliseconds).constData());
    // The script would create this file after its sleep, so its absence shows that suite-open did
    // not wait for the end.
    QVERIFY(!QFile::exists(path(QStringLiteral("done"))));
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    QVERIFY(status.open(QIODevice::ReadOnly));
    // The program name in parentheses may itself contain spaces or parentheses, so counting starts
    // after the last one closed. " S 1 123 123 0 ..." splits into an empty item 0, the state at 1,
    // then parent, group and session, and the terminal at 5.
    const QList<QByteArray> fields = status.readAll().split(')').last().split(' ');
    QCOMPARE_NE(fields.value(1), QByteArray("Z")); // running, not a leftover zombie
    QCOMPARE(fields.value(5), QByteArray("0")); // no controlling terminal

    // A session of its own keeps the started program apart from the terminal that suite-open was
    // called from. With its three standard streams on /dev/null, it also holds no pipe or terminal
    // of the caller open.
    QVERIFY(::getsid(pid) != ::getsid(0));
    for (int fd = 0; fd <= 2; ++fd)
        QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)),
                 QStringLiteral("/dev/null"));
}

void tst_SuiteOpen::carriesLaunchFeedback_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("announced");

    const QString member = QStringLiteral("Member.app/Contents/MacOS/Member");
    const QString address = QStringLiteral("https://example.test/order");
    QTest::newRow("bundle, announced") << member << QStringLiteral("Member.app") << true;
    QTest::newRow("bundle, not announced") << member << QStringLiteral("Member.app") << false;
    QTest::newRow("address, announced") << QStringLiteral("bin/xdg-open") << address << true;
    QTest::newRow("address, not announced") << QStringLiteral("bin/xdg-open") << address << false;
}

// The startup ID and the activation token reach what suite-open starts, the
// browser's opener included, unchanged; without them it starts all the same.
void tst_SuiteOpen::carriesLaunchFeedback()
{
    QFETCH(QString, program);
    QFETCH(QString, target);
    QFETCH(bool, announced);

    const QByteArray record = QFile::encodeName(path(QStringLiteral("environment")));
    // The script stores its whole environment, one variable to a line, and again renames the
    // finished file into place.
    writeFile(program,
              "#!/bin/sh\nenv > '" + record + ".tmp' && mv '" + record + ".tmp' '" + record + "'\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment variables;
    const QByteArray id = "launcher-1-2_TIME345";
    // Spaces, an equals sign and quotes would expose a value that was split or passed through a
    // shell on the way. A line break would not work here, as the output is compared line by line.
    const QByteArray token = "token with spaces=and \"quotes\"";
    if (announced) {
        variables.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromUtf8(id));
        variables.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromUtf8(token));
    }
    const Run run = runSuiteOpen({ target }, true, variables);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 0, run.standardError.constData());

    QTRY_VERIFY(QFile::exists(QFile::decodeName(record)));
    QFile file(QFile::decodeName(record));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (announced) {
        QVERIFY(lines.contains("DESKTOP_STARTUP_ID=" + id));
        QVERIFY(lines.contains("XDG_ACTIVATION_TOKEN=" + token));
    }
    // Without an announcement, neither variable may appear, not even with an empty value. In the
    // announced rows, these checks pass for every line.
    for (const QByteArray &line : lines) {
        QVERIFY(announced || !line.startsWith("DESKTOP_STARTUP_ID="));
        QVERIFY(announced || !line.startsWith("XDG_ACTIVATION_TOKEN="));
    }
}

// xdg-open ending at once, as it does when no browser is installed: reaped
// by suite-open, which says when it failed. Had it been left to the first
// process of the system, it would stay a zombie where that one reaps nothing;
// here this test stands in for it, as the subreaper that orphans go to.
void tst_SuiteOpen::pageOpenerIsReaped_data()
{
    QTest::addColumn<int>("xdgOpenStatus");
    QTest::addColumn<int>("exitCode");
    // suite-open does not pass the opener's status on as its own: 3 from xdg-open becomes exit
    // code 1.
    QTest::newRow("opened") << 0 << 0;
    QTest::newRow("no program to open it (exit status 3)") << 3 << 1;
}

void tst_SuiteOpen::pageOpenerIsReaped()
{
    QFETCH(int, xdgOpenStatus);
    QFETCH(int, exitCode);

    writeFile(QStringLiteral("bin/xdg-open"),
              "#!/bin/sh\nexit " + QByteArray::number(xdgOpenStatus) + "\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // From here on, a process orphaned below this test becomes its child instead of going to the
    // system's first process. The setting holds for the whole test process, so it is switched off
    // again before the first QVERIFY that could leave the function.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const Run run = runSuiteOpen({ QStringLiteral("https://example.test/") });
    // Gives an abandoned xdg-open time to exit and be handed over to this process.
    QTest::qWait(300);
    siginfo_t orphan {};
    // QProcess has already reaped suite-open, so an exited child found here is an orphan. With no
    // children at all waitid fails, and with none that has exited it returns 0 and leaves si_pid
    // at 0, so both outcomes pass below. WNOHANG keeps the call from blocking.
    const int looked = ::waitid(P_ALL, 0, &orphan, WEXITED | WNOHANG);
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    QVERIFY(run.finished);
    QVERIFY2(looked != 0 || orphan.si_pid == 0,
             qPrintable(QStringLiteral("xdg-open (%1) was left to be reaped by another process")
                                .arg(orphan.si_pid)));
    // Checked after the orphan, so that a row failing both ways reports the unreaped process
    // first.
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0)
        QVERIFY2(run.standardError.contains("could not open https://example.test/ (exit status 3)"),
                 run.standardError.constData());
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SuiteOpen)
#include "tst_suiteopen.moc"
