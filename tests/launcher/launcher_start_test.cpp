// Start with a stand-in game: the game's folder, its output files, no waiting, and reaping afterwards.
#include "game_start.h"
#include "ordinary_user.h"
#include "test_form.h"

#include <QDirIterator>
#include <QLineEdit>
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

// Writes the script under the name the launcher starts. The permissions are set outright, so with
// executable false the file is there but cannot be run, even by root.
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
    // The folders in /proc whose names begin with a digit are the processes.
    QDirIterator processes("/proc", {"[0-9]*"}, QDir::Dirs);
    while (processes.hasNext()) {
        // The stat line looks like "12 (sh) Z 7 ...". What follows the bracket is " Z 7 ...", and
        // splitting it at spaces gives an empty field 0, the state in field 1 and the parent's
        // number in field 2.
        const QList<QByteArray> fields = readFile(processes.next() + "/stat").split(')').value(1).split(' ');
        // A process may end between being listed and being read; its text then has no such fields,
        // and the size check skips it.
        if (fields.size() > 3 && fields[1] == "Z" && fields[2].toInt() == getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

class LauncherStartTest : public QObject {
    Q_OBJECT

  private slots:
    void startRunsTheGameInItsFolderWithItsOutputInFilesAndDoesNotWait() {
        KeepCurrentDirectory keep;
        // Starting from another folder shows that it is Start that moves to the game's folder.
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        installGame(folder.path(), standIn);
        // Longer than what the next game prints, so an output file that was not emptied would keep
        // a tail of the old text and fail the comparison.
        writeFile(folder.filePath("stdout.txt"), "output of an earlier game, longer than the next one\n");
        writeFile(folder.filePath("stderr.txt"), "errors of an earlier game, longer than the next one\n");
        TestForm form(folder.path());
        // The level is set directly, so no file dialog opens.
        form.OpenDialog2->FileName = "/levels/a.map";

        form.StartClick(form.Start);
        QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
        QCOMPARE(QDir::currentPath(), folder.path());
        QVERIFY(QFile::exists(folder.filePath("settings.ini")));
        // Start has returned while the game still runs: it did not wait.
        QTest::qWait(300);
        // The script writes this file only after it has seen release, which has not been made yet.
        QVERIFY(!QFile::exists(folder.filePath("finished")));

        writeFile(folder.filePath("release"), "");
        QVERIFY(waitFor([&] { return QFile::exists(folder.filePath("finished")); }));
        // The temporary path may itself lead through a link, so it is resolved before being
        // compared with what pwd printed.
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
        // The file is there and executable, but the interpreter named in its first line is
        // missing, so the failure comes only when the system tries to run it.
        QTest::newRow("a program the system cannot load") << false << "cannot load"
                                                          << "Zarbo.exe nemůže být spuštěn";
    }

    void aGameThatCannotStartIsReported() {
        QFETCH(bool, english);
        QFETCH(QString, game);
        QFETCH(QString, message);
        KeepCurrentDirectory keep;
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        // For "none" neither branch applies and the folder stays without a game.
        if (game == "not executable")
            installGame(folder.path(), standIn, false);
        else if (game == "cannot load")
            installGame(folder.path(), "#!/no/such/shell\n");
        // The last game's messages stay until a game really starts.
        writeFile(folder.filePath("stdout.txt"), "output of the last game\n");
        writeFile(folder.filePath("stderr.txt"), "errors of the last game\n");
        TestForm form(folder.path());
        if (english)
            form.english->click();
        form.OpenDialog2->FileName = "/levels/a.map";
        form.StartClick(form.Start);
        QCOMPARE(form.messages, QStringList{message});
        // The settings are written before the game is started, so they are there even though the
        // start failed.
        QVERIFY(readFile(folder.filePath("settings.ini")).contains("Level /levels/a.map\r\n"));
        QCOMPARE(QDir::currentPath(), folder.path());
        // The failed attempt leaves no child that counts as a running game.
        QCOMPARE(reapFinishedGames(), 0);
        QCOMPARE(readFile(folder.filePath("stdout.txt")), QByteArray("output of the last game\n"));
        QCOMPARE(readFile(folder.filePath("stderr.txt")), QByteArray("errors of the last game\n"));
        // In the order QDir lists them, which ignores case, so Zarbo comes after stdout.txt.
        QStringList files = {"settings.ini", "stderr.txt", "stdout.txt"};
        if (game != "none")
            files.append("Zarbo");
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
    }

    // A second Start while the game runs is refused: the running game keeps its settings and output
    // files. Once it has ended, Start starts the next game.
    void aSecondStartWhileTheGameRunsIsRefused_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("Czech") << false << "Hra už běží. Další spustíš, až ji ukončíš.";
        QTest::newRow("English") << true << "The game is already running. Start another once it has ended.";
    }

    void aSecondStartWhileTheGameRunsIsRefused() {
        QFETCH(bool, english);
        QFETCH(QString, message);
        KeepCurrentDirectory keep;
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        installGame(folder.path(), standIn);
        TestForm form(folder.path());
        if (english)
            form.english->click();
        form.OpenDialog2->FileName = "/levels/a.map";
        form.StartClick(form.Start);
        QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
        // Waits until the first game has written its line, so its output files are already in use
        // when the second Start comes.
        QVERIFY(waitFor([&] { return readFile(folder.filePath("stderr.txt")) == "stand-in game\n"; }));
        const QByteArray settings = readFile(folder.filePath("settings.ini"));

        // With another name, a settings.ini written by the refused Start would differ from the
        // copy taken above.
        form.Edit1->setText("Second");
        form.StartClick(form.Start);
        QCOMPARE(form.messages, QStringList{message});
        QCOMPARE(readFile(folder.filePath("settings.ini")), settings);
        // One game is running: the first is still there and no second was added.
        QCOMPARE(reapFinishedGames(), 1);

        writeFile(folder.filePath("release"), "");
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
        QCOMPARE(readFile(folder.filePath("stderr.txt")), QByteArray("stand-in game\n"));
        QVERIFY(QFile::remove(folder.filePath("release")));
        form.StartClick(form.Start);
        // Still the one refusal from before, so the new start brought no message.
        QCOMPARE(form.messages.size(), 1);
        QVERIFY(readFile(folder.filePath("settings.ini")).startsWith("Name1 Second\r\n"));
        QCOMPARE(reapFinishedGames(), 1);
        // Lets the second game end before its folder is removed.
        writeFile(folder.filePath("release"), "");
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
    }

    // An output file the game cannot have: the game runs all the same, that stream goes nowhere, and the
    // dialog says which file is missing its messages.
    void aLogThatCannotBeOpenedLeavesTheGameRunning_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("folderLog");
        QTest::addColumn<QString>("message");
        QTest::newRow("stderr.txt a folder")
            << false << "stderr.txt"
            << "Hra běží, ale do stderr.txt nelze zapisovat; tato hlášení hry se ztratí.";
        QTest::newRow("stdout.txt a folder, English")
            << true << "stdout.txt"
            << "The game runs, but stdout.txt cannot be written; those messages of the game are lost.";
    }

    void aLogThatCannotBeOpenedLeavesTheGameRunning() {
        QFETCH(bool, english);
        QFETCH(QString, folderLog);
        QFETCH(QString, message);
        KeepCurrentDirectory keep;
        QVERIFY(QDir::setCurrent(DATA_DIR));
        QTemporaryDir folder;
        installGame(folder.path(), standIn);
        // A folder cannot be opened for writing even by root, so the case works for any user. The
        // folder inside it keeps it from being removed as an empty one.
        QVERIFY(QDir(folder.path()).mkpath(folderLog + "/inside"));
        TestForm form(folder.path());
        if (english)
            form.english->click();
        form.OpenDialog2->FileName = "/levels/a.map";
        form.StartClick(form.Start);
        // The message comes although the game has started; the steps below let it finish and check
        // the other stream.
        QCOMPARE(form.messages, QStringList{message});
        writeFile(folder.filePath("release"), "");
        QVERIFY(waitFor([&] { return QFile::exists(folder.filePath("finished")); }));
        if (folderLog == "stderr.txt")
            QCOMPARE(readFile(folder.filePath("stdout.txt")),
                     QFileInfo(folder.path()).canonicalFilePath().toUtf8() + "\n");
        else
            QCOMPARE(readFile(folder.filePath("stderr.txt")), QByteArray("stand-in game\n"));
        // The folder in the log's place must not be removed to make room for a file.
        QVERIFY(QFileInfo(folder.filePath(folderLog)).isDir());
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
    }

    // The game's output as the ordinary user. folder: who owns the game's folder ("user" may write it,
    // "root" 0755 not); logs: who owns the earlier stdout.txt and stderr.txt ("none" for no files);
    // runs: whether the user may run the game.
    void logsFollowWhatTheUserMayWrite_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("logs");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QStringList>("lost");
        const QStringList both = {"stdout.txt", "stderr.txt"};
        QTest::newRow("the user's own logs") << "user"
                                             << "user" << true << QStringList{};
        // The user could delete these files and make new ones, since the folder is the user's own,
        // but they must stay as they are and both streams are lost.
        QTest::newRow("root's logs in the user's folder stay root's") << "user"
                                                                      << "root" << true << both;
        QTest::newRow("the user's logs in a folder the user may not write")
            << "root"
            << "user" << true << QStringList{};
        // Neither file can be created, so both are reported lost and the game runs all the same.
        QTest::newRow("no logs in a folder the user may not write") << "root"
                                                                    << "none" << true << both;
        QTest::newRow("a game the user may not run keeps the logs there") << "root"
                                                                          << "user" << false << QStringList{};
        // The user could empty the logs here, so this catches a start that does so before it knows
        // whether the game can run.
        QTest::newRow("a game the user may not run keeps the logs in the user's folder")
            << "user"
            << "user" << false << QStringList{};
    }

    void logsFollowWhatTheUserMayWrite() {
        QFETCH(QString, folder);
        QFETCH(QString, logs);
        QFETCH(bool, runs);
        QFETCH(QStringList, lost);
        // Only this test needs root, so the skip is here and not in initTestCase.
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        KeepCurrentDirectory keep;
        QTemporaryDir base;
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        QVERIFY(QDir().mkdir(game));
        // The unusual exit code 7 lets the child tell that this script ran to its end.
        installGame(game, "#!/bin/sh\necho out\necho err >&2\nexit 7\n");
        // installGame gives rights to the owner, root, alone. The ordinary user needs 0755 to read
        // and run the script; 0644 takes the right to run it away.
        QVERIFY(chmod((game + "/Zarbo").toLocal8Bit().constData(), runs ? 0755 : 0644) == 0);
        const QByteArray earlier = "messages of an earlier game, longer than the new ones\n";
        for (const char* name : {"stdout.txt", "stderr.txt"}) {
            if (logs == "none")
                continue;
            writeFile(game + "/" + name, earlier);
            if (logs == "user")
                QVERIFY(giveToOrdinaryUser(game + "/" + name, 0644));
        }
        if (folder == "user")
            QVERIFY(giveToOrdinaryUser(game, 0755));
        // startGame is given a bare name and uses the current folder, which the child process
        // inherits, so this must come before the child is made.
        QVERIFY(QDir::setCurrent(game));

        // The child reports each lost log as a bit (1 stdout.txt, 2 stderr.txt) and 4 when the game ran;
        // 100 when the game did not start.
        const int result = runAsOrdinaryUser([] {
            const GameStart start = startGame("Zarbo");
            int status = 0;
            // The child collects its own game here, because it needs the exit status.
            if (start.pid < 0 || waitpid(start.pid, &status, 0) != start.pid)
                return 100;
            // The result must fit in an exit status, so it is packed into bits: a game that ran
            // and lost both logs gives 4 + 1 + 2 = 7. An unexpected log name adds 8, which matches
            // no expected value.
            int bits = WIFEXITED(status) && WEXITSTATUS(status) == 7 ? 4 : 0;
            for (const std::string& name : start.lostLogs)
                bits |= name == "stdout.txt" ? 1 : name == "stderr.txt" ? 2 : 8;
            return bits;
        });

        if (runs)
            QCOMPARE(result,
                     4 | (lost.contains("stdout.txt") ? 1 : 0) | (lost.contains("stderr.txt") ? 2 : 0));
        else
            QCOMPARE(result, 100);
        // The old messages are replaced only if the game ran and the user could write the files;
        // in the other cases they must stay byte for byte.
        const bool rewritten = runs && logs == "user";
        const QByteArray missing = "<missing>";
        QCOMPARE(readFile(game + "/stdout.txt"), logs == "none" ? missing : rewritten ? "out\n" : earlier);
        QCOMPARE(readFile(game + "/stderr.txt"), logs == "none" ? missing : rewritten ? "err\n" : earlier);
        const QStringList files =
            logs == "none" ? QStringList{"Zarbo"} : QStringList{"stderr.txt", "stdout.txt", "Zarbo"};
        QCOMPARE(QDir(game).entryList(QDir::Files | QDir::Hidden), files);
    }

    // Two games are started with no wait between them: startGame does not refuse a second one, the
    // form's Start does.
    void eachGameIsReapedOnceItEnds() {
        KeepCurrentDirectory keep;
        QTemporaryDir folder;
        installGame(folder.path(), "#!/bin/sh\nexit 3\n");
        QVERIFY(QDir::setCurrent(folder.path()));
        const GameStart first = startGame("Zarbo");
        const GameStart second = startGame("Zarbo");
        QVERIFY2(first.pid > 0 && second.pid > 0, (first.error + second.error).c_str());
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
        // Signal 0 sends nothing and only asks whether the process exists. A zombie would still be
        // found, so ESRCH shows that both games were really collected.
        for (pid_t game : {first.pid, second.pid})
            QVERIFY(kill(game, 0) == -1 && errno == ESRCH);
    }
};

// The tests build the real form, so they need the full widget application.
QTEST_MAIN(LauncherStartTest)
#include "launcher_start_test.moc"
