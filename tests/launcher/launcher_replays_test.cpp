// The Replays page on the real form: recorded matches listed newest first in either language, damaged
// files with the reader's reason (in Czech, its kind), Play running the game on the chosen file, Delete
// asking first.
#include "game_start.h"
#include "replay/replay_file.h"
#include "replays_page.h"
#include "test_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <utime.h>

namespace {

// The other times in these tests are offsets from this one, so the expected order of the rows can
// be read from them.
constexpr std::time_t newYear = 1767261600; // 2026-01-01 10:00 UTC

// Builds a match in memory for encodeReplay. Its length on the page is frames divided by fps, and
// the score is 5 : 3 unless the caller changes it. The count of frames must not be negative, since
// it is cast to size_t.
Replay match(std::time_t when, const char* levelPath, const char* name2, int frames, int fps) {
    Replay r;
    r.gameVersion = "test";
    r.recordedAt = when;
    // The settings are filled by position, so a field added or moved in that type shifts these
    // values without a word from the compiler where the types still fit.
    r.settings = {"Koloredina", name2, levelPath, 1, 3, 5, fps, 1, 0, 0};
    r.levelBytes.assign(4608, '\0');
    r.commands[0].assign(static_cast<size_t>(frames), PlayerCommand{true, false, false, false});
    r.commands[1].assign(static_cast<size_t>(frames), PlayerCommand{});
    r.score1 = 5;
    r.score2 = 3;
    return r;
}

// Writes bytes under a name given as bytes, which need not be UTF-8.
void writeRaw(const QByteArray& path, const QByteArray& bytes) {
    // Uses the system's own calls because a name held in a QString cannot carry bytes that are not
    // UTF-8.
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed check in a helper marks the test as failed but returns from the helper alone; the
    // test that called it goes on.
    QVERIFY(fd >= 0);
    QCOMPARE(write(fd, bytes.constData(), static_cast<size_t>(bytes.size())),
             static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// A damaged file or a folder gives no time of recording, so its place in the list comes from its
// time of modification, set here. Call it after the last write, which would change the time again.
void setModified(const QByteArray& path, std::time_t when) {
    const utimbuf times{when, when};
    QVERIFY(utime(path.constData(), &times) == 0);
}

void setModified(const QString& path, std::time_t when) {
    setModified(QFile::encodeName(path), when);
}

// Files whose names Qt cannot give back, so that QTemporaryDir would not find them: gone with the scope.
class RawFiles {
  public:
    explicit RawFiles(QList<QByteArray> paths) : paths_(std::move(paths)) {}
    // The results are not looked at: a test may have deleted some of the files already, and unlink
    // then simply fails.
    ~RawFiles() {
        for (const QByteArray& path : paths_)
            unlink(path.constData());
    }

  private:
    QList<QByteArray> paths_;
};

// The list once the page has read its folder.
QStringList listed(const TForm1& form) {
    // If the reading does not end in time, the caller gets one row that matches no expected list,
    // so the comparison fails with its cause in sight.
    if (!waitForReplays(form))
        return {"<still reading>"};
    QStringList rows;
    for (int row = 0; row < form.Replays->List->count(); ++row)
        rows << form.Replays->List->item(row)->text();
    return rows;
}

} // namespace

// Each test makes its own game folder and its own form. The form reads the replays after it has
// been made, so the tests wait before they look at rows. TestForm answers questions from
// yesNoAnswers and collects the questions and messages for the checks.
class LauncherReplaysTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // QtTest calls this slot once before the others. The rows show local time, so the zone is
        // fixed; tzset makes the C library take up the changed variable.
        qputenv("TZ", "UTC");
        tzset();
    }

    // Three matches (one with a Czech name, one with a Windows path, one an hour long at 30 frames a
    // second), a file cut short, a folder named as a replay and a file of another kind.
    void replaysAreListedNewestFirstWithDamagedOnesNamedByTheReader() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays + "/folder.zrp"));
        // The name is in Windows-1250 bytes and must be listed as Šíčák. 7230 frames at 60 a
        // second are 120.5 seconds, shown as 2:00, so the half second is dropped.
        writeFile(replays + "/a.zrp",
                  QByteArray::fromStdString(encodeReplay(
                      match(newYear, "/home/hra/maps/arena.map", "\x8A\xED\xE8\xE1k", 7230, 60))));
        // 3661 * 30 frames at 30 a second are 3661 seconds, shown as 61:01: the minutes run past
        // 59 with no hours. The level's name is found behind backslashes as well as slashes.
        writeFile(replays + "/b.zrp", QByteArray::fromStdString(encodeReplay(match(
                                          newYear + 3600, "C:\\hry\\caves.map", "Dravenka", 3661 * 30, 30))));
        const std::string whole = encodeReplay(match(newYear, "maps/castle.map", "Dravenka", 10, 60));
        writeFile(replays + "/cut.zrp", QByteArray::fromStdString(whole.substr(0, 100)));
        writeFile(replays + "/notes.txt", "not a replay");
        // Half an hour after newYear puts the cut file between the match at 11:00 and the one at
        // 10:00, which shows that both kinds of time are sorted together.
        setModified(replays + "/cut.zrp", newYear + 1800);
        setModified(replays + "/folder.zrp", newYear - 60);

        TestForm form(game.path());
        // The %1 stays open here and takes the word for damage further down. The real size is
        // used, so a change of the format does not break the expected text.
        const QString cut = "cut.zrp\n%1the file is truncated: 100 of its " + QString::number(whole.size()) +
                            " bytes are there";
        const QString folder = "folder.zrp\n%1the replay cannot be read: it is not a regular file";
        // The Czech rows name the kind of damage alone, while the English ones give the reader's
        // full reason. notes.txt must not appear in either.
        const QStringList czech = {
            "2026-01-01 11:00  caves\nKoloredina 5 : 3 Dravenka, 61:01",
            "cut.zrp\npoškozený: soubor je zkrácený",
            "2026-01-01 10:00  arena\nKoloredina 5 : 3 Šíčák, 2:00",
            "folder.zrp\npoškozený: soubor nelze přečíst",
        };
        QCOMPARE(form.TabbedNotebook1->tabText(form.TabbedNotebook1->indexOf(form.Replays)), QString("Záznamy"));
        QCOMPARE(listed(form), czech);
        QCOMPARE(form.Replays->Play->text(), QString("Přehrát"));
        QCOMPARE(form.Replays->Delete->text(), QString("Smazat"));

        // Chosen before the language changes, so that the check below can tell whether the choice
        // survives the new texts.
        form.Replays->List->setCurrentRow(2);
        form.english->click();
        QCOMPARE(form.TabbedNotebook1->tabText(form.TabbedNotebook1->indexOf(form.Replays)), QString("Replays"));
        QCOMPARE(form.Replays->Play->text(), QString("Play"));
        QCOMPARE(form.Replays->Delete->text(), QString("Delete"));
        QCOMPARE(listed(form)[1], cut.arg("damaged: "));
        QCOMPARE(listed(form)[3], folder.arg("damaged: "));
        QCOMPARE(form.Replays->List->currentRow(), 2); // the chosen match stays chosen

        // Only a match that reads can be played; any file can be deleted.
        for (int row = 0; row < 4; ++row) {
            form.Replays->List->setCurrentRow(row);
            // Rows 0 and 2 are the matches, rows 1 and 3 the damaged file and the folder.
            QCOMPARE(form.Replays->Play->isEnabled(), row == 0 || row == 2);
            QVERIFY(form.Replays->Delete->isEnabled());
        }
        // Damaged files are told of in the list itself and must not raise a message.
        QVERIFY(form.messages.isEmpty());
    }

    void aMissingFolderListsNothingUntilTheGameHasRecordedAMatch() {
        QTemporaryDir game;
        TestForm form(game.path());
        QVERIFY(waitForReplays(form));
        QCOMPARE(form.Replays->List->count(), 0);
        QVERIFY(!form.Replays->Play->isEnabled());
        QVERIFY(!form.Replays->Delete->isEnabled());
        // The empty page says what it is for.
        QVERIFY(form.Replays->Empty->isVisibleTo(form.Replays));
        QVERIFY(form.Replays->Empty->text().startsWith("Zatím tu nic není."));
        QVERIFY(QDir().mkpath(game.filePath("replays")));
        writeFile(game.filePath("replays/a.zrp"),
                  QByteArray::fromStdString(encodeReplay(match(newYear, "arena.map", "Dravenka", 60, 60))));
        // Opening the page is what makes it read the folder again; the test does not call Refresh.
        form.TabbedNotebook1->setCurrentWidget(form.Replays);
        QCOMPARE(listed(form), QStringList{"2026-01-01 10:00  arena\nKoloredina 5 : 3 Dravenka, 0:01"});
        // The first row is chosen without the player's doing, so Play works at once.
        QVERIFY(form.Replays->Play->isEnabled());
        QVERIFY(!form.Replays->Empty->isVisibleTo(form.Replays));
    }

    // Several chosen matches go after one question; one that cannot go is named after. Play takes the
    // current one of them.
    void severalChosenReplaysAreDeletedAfterOneQuestion() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays + "/stuck.zrp"));
        // A folder with something in it cannot be removed as a file can, whatever rights the user
        // has, which makes the deletion fail reliably.
        writeFile(replays + "/stuck.zrp/inside", "");
        setModified(replays + "/stuck.zrp", newYear - 60);
        // Newest first turns the order round: 2.zrp is row 0, 1.zrp row 1 and 0.zrp row 2, with
        // stuck.zrp last.
        for (const int hour : {0, 1, 2})
            writeFile(
                replays + QString("/%1.zrp").arg(hour),
                QByteArray::fromStdString(encodeReplay(match(newYear + 3600 * hour, "a.map", "D", 60, 60))));
        TestForm form(game.path());
        QListWidget* list = form.Replays->List;
        QVERIFY(waitForReplays(form));
        QCOMPARE(list->count(), 4);
        // Setting the current row chooses row 2 alone, then row 0 is added, so 0.zrp and 2.zrp are
        // chosen.
        list->setCurrentRow(2);
        list->item(0)->setSelected(true);
        // NoUpdate moves the current row without touching the choice, so current and chosen part
        // ways here.
        list->setCurrentRow(3, QItemSelectionModel::NoUpdate);
        QVERIFY2(!form.Replays->Play->isEnabled(), "the current row is not chosen: nothing to play");
        list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
        QVERIFY2(form.Replays->Play->isEnabled(), "Play takes the current row of the chosen");
        // One answer is used for each question: no to the Delete key, yes to the button, and yes
        // to the deletion after selectAll.
        form.yesNoAnswers = {false, true, true};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 4);
        form.Replays->Delete->click();
        QCOMPARE(form.questions, (QStringList{"Smazat vybrané záznamy (2)?", "Smazat vybrané záznamy (2)?"}));
        QVERIFY(!QFile::exists(replays + "/2.zrp"));
        QVERIFY(!QFile::exists(replays + "/0.zrp"));
        // The first 16 characters are the date and the time. 1.zrp, which was not chosen, has
        // moved to the top.
        QCOMPARE(listed(form)[0].left(16), QString("2026-01-01 11:00"));

        // Chooses 1.zrp and stuck.zrp. One of them failing must not keep the other from going, so
        // a single row and a single message are left.
        list->selectAll();
        form.Replays->Delete->click();
        QCOMPARE(form.questions.last(), QString("Smazat vybrané záznamy (2)?"));
        QCOMPARE(form.messages.size(), 1);
        QVERIFY2(form.messages[0].startsWith("Záznam stuck.zrp nelze smazat: "),
                 qPrintable(form.messages[0]));
        QCOMPARE(list->count(), 1);
        QVERIFY(form.Replays->Delete->isEnabled());
    }

    // Keeping the last N matches: at start and after each match the older ones go, damaged files stay
    // for the player to see, and the count is kept in options.ini; 0 keeps all.
    void onlyTheNewestMatchesAreKeptWhenTheCountIsChosen() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays));
        for (const int hour : {0, 1, 2, 3})
            writeFile(
                replays + QString("/%1.zrp").arg(hour),
                QByteArray::fromStdString(encodeReplay(match(newYear + 3600 * hour, "a.map", "D", 60, 60))));
        // Four bytes are too few for a replay. The file is also the oldest, so it would be the
        // first to go if damaged files were counted as matches.
        writeFile(replays + "/cut.zrp", "ZRPY");
        setModified(replays + "/cut.zrp", newYear - 60);
        writeFile(game.filePath("options.ini"), "replays=2\n");
        // Looks at the folder itself and not at the page, so that the files and the rows are
        // checked apart from each other.
        const auto left = [&] { return QDir(replays).entryList(QDir::Files, QDir::Name); };
        {
            TestForm form(game.path());
            QCOMPARE(form.Replays->Keep->value(), 2);
            QVERIFY(waitForReplays(form));
            // Nothing has called Prune yet: the count read from options.ini was applied at the
            // start and took 0.zrp and 1.zrp.
            QCOMPARE(left(), (QStringList{"2.zrp", "3.zrp", "cut.zrp"}));
            QCOMPARE(form.Replays->List->count(), 3);
            form.Replays->Keep->setValue(0);
            QCOMPARE(form.Replays->Keep->text(), QString("všechny"));
            // With the count at 0 this must delete nothing. The test refreshes and waits before it
            // looks, so that an unfinished reading cannot hide a deletion.
            form.Replays->Prune();
            form.Replays->Refresh();
            QVERIFY(waitForReplays(form));
            QCOMPARE(left().size(), 3);
            form.Replays->Keep->setValue(1);
            form.Replays->Refresh();
            QVERIFY(waitForReplays(form));
            QCOMPARE(left().size(), 3); // choosing the count deletes nothing yet
            form.Replays->Prune();
            form.Replays->Refresh();
            QVERIFY(waitForReplays(form));
            // Now the count of 1 applies: 2.zrp goes, and the damaged file stays beside the newest
            // match.
            QCOMPARE(left(), (QStringList{"3.zrp", "cut.zrp"}));
            QCOMPARE(form.Replays->List->count(), 2);
            form.close();
        }
        // The count chosen takes the place of the file's line.
        QCOMPARE(readFile(game.filePath("options.ini")), QByteArray("replays=1\n"));
    }

    // The Play button, and Enter on the list, which must not start a new game instead.
    void playRunsTheGameOnTheChosenReplayFromTheGameFolder_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("the Play button") << false;
        QTest::newRow("Enter on the list") << true;
    }

    void playRunsTheGameOnTheChosenReplayFromTheGameFolder() {
        QFETCH(bool, byEnter);
        // Starting the game changes the current directory of the whole process, as checked below,
        // and that folder is a temporary one.
        KeepCurrentDirectory keep;
        QTemporaryDir game;
        // A shell script takes the place of the game. It writes its arguments one to a line into a
        // file in its working folder, so the file shows both what was passed and where the game
        // ran.
        writeFile(game.filePath("Zarbo"), "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > arguments\n");
        // The script can be started only with the right to execute, which a newly written file
        // does not have.
        QFile::setPermissions(game.filePath("Zarbo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir().mkpath(game.filePath("replays")));
        const QByteArray bytes =
            QByteArray::fromStdString(encodeReplay(match(newYear, "a.map", "D", 60, 60)));
        // The space in the name shows that the path is passed as one argument: split in two, it
        // would take two lines of the file.
        writeFile(game.filePath("replays/my match.zrp"), bytes);
        // One second older, so it is row 1. With a second match in the list, the test can tell
        // that the chosen one is played.
        writeFile(game.filePath("replays/older.zrp"),
                  QByteArray::fromStdString(encodeReplay(match(newYear - 1, "a.map", "D", 60, 60))));
        TestForm form(game.path());
        QVERIFY(waitForReplays(form));
        QCOMPARE(form.Replays->List->currentRow(), 0);
        if (byEnter)
            QTest::keyClick(form.Replays->List, Qt::Key_Return);
        else
            form.Replays->Play->click();
        QVERIFY(waitFor([&] { return readFile(game.filePath("arguments")).endsWith("\n"); }));
        QCOMPARE(readFile(game.filePath("arguments")), QByteArray("--replay\nreplays/my match.zrp\n"));
        QCOMPARE(QDir::currentPath(), game.path());
        QVERIFY2(!QFile::exists(game.filePath("settings.ini")), "a replay brings its own settings");
        // The test waits for its child process here, before the temporary folder with the script
        // in it is removed.
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
        QVERIFY(form.messages.isEmpty());
    }

    // A file is read again when its size or its time has changed, and only then: the same bytes' worth
    // of another match under the same time still shows the match read before.
    void aFileIsReadAgainWhenItsSizeOrTimeHasChanged() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays));
        const QString path = replays + "/a.zrp";
        // The score does not change the size of the file but the length of the name does, so the
        // caller decides whether the size stays the same.
        const auto writeMatch = [&](int score1, const char* name2) {
            Replay r = match(newYear, "arena.map", name2, 60, 60);
            r.score1 = score1;
            writeFile(path, QByteArray::fromStdString(encodeReplay(r)));
        };
        // Takes the time with its nanoseconds, since whole seconds could not show the small change
        // made below.
        const auto stamp = [&] {
            struct stat status;
            stat(QFile::encodeName(path).constData(), &status);
            return status.st_mtim;
        };
        // Has to follow writeMatch, because writing gives the file a new time.
        const auto restamp = [&](timespec when) {
            const timespec times[2] = {when, when};
            QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
        };
        // Refreshes, waits and drops the first line of the row, which leaves players, score and
        // length. value(0) gives an empty text when nothing is listed, where an index would fail.
        const auto shown = [&](TForm1& form) {
            form.Replays->Refresh();
            return listed(form).value(0).section('\n', 1);
        };
        writeMatch(5, "Dravenka");
        const timespec first = stamp();
        TestForm form(game.path());
        QCOMPARE(listed(form).value(0).section('\n', 1), QString("Koloredina 5 : 3 Dravenka, 0:01"));

        writeMatch(7, "Dravenka");
        restamp(first);
        // The file says 7 by now, but its size and time are those already seen, so the row read
        // before is still shown.
        QCOMPARE(shown(form), QString("Koloredina 5 : 3 Dravenka, 0:01"));
        // Flipping the lowest bit moves the time by one nanosecond and keeps it in range:
        // 999999999 becomes 999999998, where adding 1 would give a value that utimensat rejects.
        restamp({first.tv_sec, first.tv_nsec ^ 1});
        QCOMPARE(shown(form), QString("Koloredina 7 : 3 Dravenka, 0:01"));
        const timespec second = stamp();
        writeMatch(9, "Dravenka II");
        // The time is put back, so the longer name, and with it the size, is the one difference
        // left to notice.
        restamp(second);
        QCOMPARE(shown(form), QString("Koloredina 9 : 3 Dravenka II, 0:01"));
    }

    // The form is made before its replays have been read, and says nothing of them meanwhile; a reading
    // asked for then follows the one under way, and every file is listed once when they end.
    void theFormDoesNotWaitForItsReplaysToBeRead() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays));
        Replay ten = match(newYear, "arena.map", "Dravenka", 36000, 60);
        // A jump in every seventh frame makes the second player's commands change throughout the
        // match instead of being one long run.
        for (size_t frame = 0; frame < ten.commands[1].size(); frame += 7)
            ten.commands[1][frame].jump = true;
        const QByteArray bytes = QByteArray::fromStdString(encodeReplay(ten));
        // Many ten-minute matches, 36000 frames at 60 a second each, so that the reading is still
        // under way when the form has been made.
        constexpr int files = 600;
        for (int i = 0; i < files; ++i)
            writeFile(replays + QString("/%1.zrp").arg(i, 4, 10, QChar('0')), bytes);
        TestForm form(game.path());
        // These checks come straight after the form is made, before the test waits for anything;
        // later the reading could already be over.
        QVERIFY(form.Replays->Reading());
        QCOMPARE(form.Replays->List->count(), 0);
        QVERIFY2(!form.Replays->Empty->isVisibleTo(form.Replays), "the page does not say it is empty yet");
        // Opening the page asks for a reading of its own, after the one under way.
        form.TabbedNotebook1->setCurrentWidget(form.Replays);
        QVERIFY(waitForReplays(form));
        // Two readings were asked for, and listing the files of both would give 1200 rows.
        QCOMPARE(form.Replays->List->count(), files);
        // The matches were all recorded at the same time, so the name decides, the highest first.
        // The row keeps the file's name as bytes under UserRole, apart from the text it shows.
        QCOMPARE(form.Replays->List->item(0)->data(Qt::UserRole).toByteArray(), QByteArray("0599.zrp"));
        QCOMPARE(form.Replays->List->currentRow(), 0);
        QVERIFY(form.Replays->Play->isEnabled());
    }

    // A name is the file's own bytes: one that is not UTF-8 is listed (its name shown with replacement
    // characters), played and deleted by them.
    void aFileNamedInBytesThatAreNotUtf8IsListedPlayedAndDeleted() {
        KeepCurrentDirectory keep;
        QTemporaryDir game;
        writeFile(game.filePath("Zarbo"), "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > arguments\n");
        QFile::setPermissions(game.filePath("Zarbo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray replays = QFile::encodeName(game.filePath("replays"));
        QVERIFY(QDir().mkpath(game.filePath("replays")));
        // \xE1 starts a longer sequence in UTF-8 and the p after it cannot continue one, so the
        // name is not valid. The escape ends at the p, which is not a hexadecimal digit.
        const QByteArray played = "z\xE1pas.zrp";
        const QByteArray cut = "\xFF\xFE.zrp";
        // Declared after the temporary folder and so destroyed before it: the files are gone when
        // the folder is removed.
        const RawFiles gone({replays + "/" + played, replays + "/" + cut});
        writeRaw(replays + "/" + played,
                 QByteArray::fromStdString(encodeReplay(match(newYear, "arena.map", "Dravenka", 60, 60))));
        writeRaw(replays + "/" + cut, "ZRPY");
        setModified(replays + "/" + cut, newYear - 60);
        TestForm form(game.path());
        // The match is listed by its contents. The damaged file has nothing but its name to show,
        // so the replacement characters appear there.
        QCOMPARE(listed(form), (QStringList{"2026-01-01 10:00  arena\nKoloredina 5 : 3 Dravenka, 0:01",
                                            QString("\uFFFD\uFFFD.zrp\npoškozený: soubor je zkrácený")}));
        form.Replays->List->setCurrentRow(0);
        form.Replays->Play->click();
        QVERIFY(waitFor([&] { return readFile(game.filePath("arguments")).endsWith("\n"); }));
        // The byte \xE1 must reach the game unchanged; a name passed through a QString would have
        // lost it.
        QCOMPARE(readFile(game.filePath("arguments")), "--replay\nreplays/" + played + "\n");
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));

        form.Replays->List->setCurrentRow(1);
        form.yesNoAnswers = {true};
        form.Replays->Delete->click();
        QCOMPARE(form.questions, QStringList{QString("Smazat záznam \uFFFD\uFFFD.zrp?")});
        // Checked with the raw bytes, since the name cannot be given to QFile. The row's text
        // would not lead back to this file either, so the deletion must have used the stored
        // bytes.
        QVERIFY(access((replays + "/" + cut).constData(), F_OK) != 0);
        QVERIFY(access((replays + "/" + played).constData(), F_OK) == 0);
        QCOMPARE(form.Replays->List->count(), 1);
        QVERIFY(form.messages.isEmpty());
    }

    void deleteAsksFirstAndSaysWhenItCannot() {
        QTemporaryDir game;
        const QString replays = game.filePath("replays");
        QVERIFY(QDir().mkpath(replays + "/stuck.zrp"));
        writeFile(replays + "/stuck.zrp/inside", "");
        // One minute after newYear, so the rows are a.zrp, cut.zrp and stuck.zrp, and each
        // deletion brings the next of them to row 0.
        writeFile(replays + "/a.zrp",
                  QByteArray::fromStdString(encodeReplay(match(newYear + 60, "a.map", "D", 60, 60))));
        writeFile(replays + "/cut.zrp", "ZRPY");
        setModified(replays + "/cut.zrp", newYear);
        setModified(replays + "/stuck.zrp", newYear - 60);
        TestForm form(game.path());
        QVERIFY(waitForReplays(form));
        QCOMPARE(form.Replays->List->count(), 3);

        // Used in order: no for the first click, yes for the Delete key, then yes for cut.zrp and
        // for stuck.zrp.
        form.yesNoAnswers = {false, true, true, true};
        form.Replays->List->setCurrentRow(0);
        form.Replays->Delete->click();
        QVERIFY(QFile::exists(replays + "/a.zrp"));
        QCOMPARE(form.Replays->List->count(), 3);
        QTest::keyClick(form.Replays->List, Qt::Key_Delete); // the Delete key asks as the button does
        QVERIFY(!QFile::exists(replays + "/a.zrp"));
        // The refused question and the accepted one are the same, so the key and the button ask in
        // the same words.
        QCOMPARE(form.questions, (QStringList{"Smazat záznam a.zrp?", "Smazat záznam a.zrp?"}));
        QCOMPARE(listed(form)[0].left(8), QString("cut.zrp\n"));

        // From here on the question and the message are expected in English.
        form.english->click();
        form.Replays->List->setCurrentRow(0);
        form.Replays->Delete->click();
        QVERIFY2(!QFile::exists(replays + "/cut.zrp"), "a damaged file goes too");
        form.Replays->List->setCurrentRow(0);
        form.Replays->Delete->click();
        QCOMPARE(form.questions.last(), QString("Delete the replay stuck.zrp?"));
        QCOMPARE(form.messages.size(), 1);
        QVERIFY2(form.messages[0].startsWith("The replay stuck.zrp cannot be deleted: "),
                 qPrintable(form.messages[0]));
        // The folder that could not be deleted keeps its row.
        QCOMPARE(form.Replays->List->count(), 1);
    }
};

// The form is made of widgets, so this main sets up a full QApplication.
QTEST_MAIN(LauncherReplaysTest)
#include "launcher_replays_test.moc"
