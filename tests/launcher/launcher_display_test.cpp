// The real launcher with no usable window system: one line saying what is wrong, and status 1.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A display number no X server answers on.
QString deadDisplay() {
    // Tries 90 to 149 and takes the first number with neither a socket nor a lock file, since
    // either one may mean a server is there.
    for (int number = 90; number < 150; ++number)
        if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QString("/tmp/.X%1-lock").arg(number)))
            return QString(":%1").arg(number);
    return QString();
}

} // namespace

// Runs the built launcher as a separate process in an empty folder, with the display settings of
// each row, and checks its error output, exit status and that it left no file behind.
class LauncherDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    // display: the DISPLAY given ("" unset, "dead" a display nobody serves); platform: QT_QPA_PLATFORM.
    void noDisplayEndsInOneLineAndStatusOne_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("line");
        QTest::newRow("DISPLAY unset") << ""
                                       << ""
                                       << "Problem: no display to open the window on (DISPLAY is not set)";
        QTest::newRow("DISPLAY unset, X asked for")
            << ""
            << "xcb"
            << "Problem: no display to open the window on (DISPLAY is "
               "not set)";
        // The number is found only when the test runs, so %1 is filled in with it there.
        QTest::newRow("a display nobody serves") << "dead"
                                                 << ""
                                                 << "Problem: cannot open the display \"%1\"";
        QTest::newRow("a window system Qt does not have")
            << ":0"
            << "nonsense"
            << "Problem: the window system \"nonsense\" is not available";
    }

    void noDisplayEndsInOneLineAndStatusOne() {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QString, line);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Whatever the session running the tests has set is removed first, or Qt could still find
        // a working window system through it.
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(name);
        if (display == "dead")
            display = deadDisplay();
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        if (!platform.isEmpty())
            environment.insert("QT_QPA_PLATFORM", platform);
        QTemporaryDir folder;
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        launcher.setWorkingDirectory(folder.path());
        launcher.start(LAUNCHER);
        QVERIFY2(launcher.waitForFinished(60000), "the launcher is still running");
        // A crash also ends the process, so the normal exit is checked before the status means
        // anything.
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 1);
        // The whole error output is compared, so a second line, such as a message of Qt's own,
        // would fail.
        QCOMPARE(QString::fromUtf8(launcher.readAllStandardError()), line.arg(display) + "\n");
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

// The test itself must run without a display, so it gets an application object without a GUI.
QTEST_GUILESS_MAIN(LauncherDisplayTest)
#include "launcher_display_test.moc"
