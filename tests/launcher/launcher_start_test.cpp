// Start with a stand-in game: the game's folder, its output files, no waiting, and reaping afterwards.
#include "game_start.h"
#include "test_form.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Prints its folder and a line on standard error, then runs until the test lets it finish.
const QByteArray standIn = "#!/bin/sh\n"
                           "pwd\n"
                           "echo 'stand-in game' >&2\n"
                           "while [ ! -e release ]; do sleep 0.05; done\n"
                           "echo finished > finished\n";

void installGame(const QString& folder, const QByteArray& script, bool executable = true) {
    writeFile(folder + "/Zarbo", script);
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(folder + "/Zarbo", permissions);
}

// Children of this process that have ended but were never collected.
int zombieChildren() {
    int zombies = 0;
    QDirIterator processes("/proc", {"[0-9]*"}, QDir::Dirs);
    while (processes.hasNext()) {
        const QList<QByteArray> fields = readFile(processes.next() + "/stat").split(')').value(1).split(' ');
        if (fields.size() > 3 && fields[1] == "Z" && fields[2].toInt() == getpid())
            ++zombies;
    }
    return zombies;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class LauncherStartTest : public QObject {
    Q_OBJECT

  private slots:
    void startRunsTheGameInItsFolderWithItsOutputInFilesAndDoesNotWait() {
        KeepCurrentDirectory keep;
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        installGame(folder.path(), standIn);
        writeFile(folder.filePath("stdout.txt"), "output of an earlier game, longer than the next one\n");
        writeFile(folder.filePath("stderr.txt"), "errors of an earlier game, longer than the next one\n");
        TestForm form(folder.path());
        form.OpenDialog2->FileName = "/levels/a.map";

        form.StartClick(form.Start);
        QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
        QCOMPARE(QDir::currentPath(), folder.path());
        QVERIFY(QFile::exists(folder.filePath("settings.ini")));
        // Start has returned while the game still runs: it did not wait.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(folder.filePath("finished")));

        writeFile(folder.filePath("release"), "");
        QVERIFY(waitFor([&] { return QFile::exists(folder.filePath("finished")); }));
        QCOMPARE(readFile(folder.filePath("stdout.txt")),
                 QFileInfo(folder.path()).canonicalFilePath().toUtf8() + "\n");
        QCOMPARE(readFile(folder.filePath("stderr.txt")), QByteArray("stand-in game\n"));
        // The form collects the finished game by itself.
        QVERIFY2(waitFor([] { return zombieChildren() == 0; }, 5000), "the finished game is left a zombie");
        QCOMPARE(reapFinishedGames(), 0);
    }

    void aGameThatCannotStartIsReported_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("message");
        QTest::newRow("no game, Czech") << false << "none"
                                        << "Zarbo.exe nemůže být spuštěn";
        QTest::newRow("no game, English") << true << "none"
                                          << "Zarbo.exe cannot be run";
        QTest::newRow("not executable") << false << "not executable"
                                        << "Zarbo.exe nemůže být spuštěn";
    }

    void aGameThatCannotStartIsReported() {
        QFETCH(bool, english);
        QFETCH(QString, game);
        QFETCH(QString, message);
        KeepCurrentDirectory keep;
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        if (game == "not executable")
            installGame(folder.path(), standIn, false);
        TestForm form(folder.path());
        if (english)
            form.english->click();
        form.OpenDialog2->FileName = "/levels/a.map";
        form.StartClick(form.Start);
        QCOMPARE(form.messages, QStringList{message});
        QVERIFY(readFile(folder.filePath("settings.ini")).contains("Level /levels/a.map\r\n"));
        QCOMPARE(QDir::currentPath(), folder.path());
        QCOMPARE(reapFinishedGames(), 0);
    }

    void eachGameIsReapedOnceItEnds() {
        KeepCurrentDirectory keep;
        QTemporaryDir folder;
        installGame(folder.path(), "#!/bin/sh\nexit 3\n");
        QVERIFY(QDir::setCurrent(folder.path()));
        std::string error;
        const pid_t first = startGame("Zarbo", error);
        const pid_t second = startGame("Zarbo", error);
        QVERIFY2(first > 0 && second > 0, error.c_str());
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
        for (pid_t game : {first, second})
            QVERIFY(kill(game, 0) == -1 && errno == ESRCH);
    }
};

QTEST_MAIN(LauncherStartTest)
#include "launcher_start_test.moc"
