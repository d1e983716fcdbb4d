// A match's statistics in the launcher: the game's lines read into a table in either language, the
// Replays page's button showing the chosen match, the reason when the game cannot tell, and the match
// a Start'ed game just recorded shown when it ends, never an older one.
#include "game_start.h"
#include "replay/replay_file.h"
#include "replays_page.h"
#include "statistics_texts.h"
#include "statistics_view.h"
#include "test_form.h"

#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Every figure differs from every other, so a swapped column or a shifted row shows.
const QByteArray knownFigures = "score 5 3\n"
                                "frames 7230 60\n"
                                "kills.blow 11 12\n"
                                "kills.grenade 13 14\n"
                                "kills.bomb 15 16\n"
                                "kills.gun 17 18\n"
                                "kills.stomp 19 20\n"
                                "kills.explosive_body 21 22\n"
                                "deaths.other_player 23 24\n"
                                "deaths.unknown 25 26\n"
                                "deaths.own_grenade 27 28\n"
                                "deaths.own_bomb 29 30\n"
                                "deaths.own_explosive_body 31 32\n"
                                "deaths.hazard 33 34\n"
                                "deaths.fall 35 36\n"
                                "deaths.crusher 37 38\n"
                                "shots 39 40\n"
                                "hits 41 42\n"
                                "items.club 43 44\n"
                                "items.bombs 45 46\n"
                                "items.grenades 47 48\n"
                                "items.gun 49 50\n"
                                "items.explosive_body 51 52\n"
                                "items.jetpack 53 54\n"
                                "items.parachute 55 56\n"
                                "items.health 57 58\n"
                                "frames_alive 7230 1234\n"
                                "longest_kill_run 59 60\n";

// Flattens each row to one string, name and both values, so a single QCOMPARE of two lists checks
// the names, the values and their order, and prints the whole row that differs.
QStringList rowsOf(const StatisticsTable& table) {
    QStringList rows;
    for (const StatisticsTable::Row& row : table.rows)
        rows << row.name + " | " + row.first + " | " + row.second;
    return rows;
}

// The stand-in game: asked for statistics it notes the file in "asked" and names the first player after
// it and prints the known figures; a damaged file gets the game's reason, "flood" an endless answer,
// "raving" 50 MB of errors, and "slow" waits for a file "go" first, its process id in "waiting".
// Started plainly it records a match after a moment, unless told not to by a file "norecord".
const QByteArray standIn =
    "#!/bin/sh\n"
    "if [ \"$1\" = --statistics ]; then\n"
    "  echo \"$2\" >> asked\n"
    "  case \"$2\" in\n"
    "    replays/broken.zrp) echo \"$2: the file is truncated\" >&2; exit 1;;\n"
    "    replays/flood.zrp) yes 'score 1 1'; exit 0;;\n"
    "    replays/raving.zrp) yes 'no such luck' | head -c 50000000 >&2; exit 1;;\n"
    "    replays/slow.zrp) echo $$ > waiting; while [ ! -e go ]; do sleep 0.02; done;;\n"
    "  esac\n"
    "  printf 'zarbo-statistics 1\\nnames\\t%s\\tDravenka\\n' \"$(basename \"$2\" .zrp)\"\n"
    "  cat figures\n"
    "  exit 0\n"
    "fi\n"
    "sleep 0.3\n"
    "[ -e norecord ] || { mkdir -p replays; echo new > replays/new.zrp; }\n";

// Lays out a runnable game folder. The script does `cat figures` and looks for `replays` by
// relative paths, so it answers properly only when the launcher runs it with this folder as the
// current directory.
void installGame(const QString& folder) {
    writeFile(folder + "/Zarbo", standIn);
    writeFile(folder + "/figures", knownFigures);
    // The file comes out of writeFile without the right to be executed; unless this is set, every
    // start would fail as if the game were missing.
    QFile::setPermissions(folder + "/Zarbo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // writeFile opens files but makes no folders, so this one must exist before writeReplay puts a
    // match in it; otherwise the test process ends in qFatal.
    QVERIFY(QDir().mkpath(folder + "/replays"));
}

// Writes a match through the real encodeReplay, so the Replays page can read it. The folder of
// `path` must be there already.
void writeReplay(const QString& path, std::time_t when) {
    Replay r;
    r.gameVersion = "test";
    r.recordedAt = when;
    r.settings = {"Koloredina", "Dravenka", "a.map", 1, 3, 5, 60, 1, 0, 0};
    r.levelBytes.assign(4608, '\0');
    r.commands[0].assign(60, PlayerCommand{});
    r.commands[1].assign(60, PlayerCommand{});
    writeFile(path, QByteArray::fromStdString(encodeReplay(r)));
    // Writing the file has just stamped it with the present moment, so its time is set back to
    // `when`. The recorded time inside and the time on the file then agree unless a test parts
    // them on purpose.
    const utimbuf times{when, when};
    QVERIFY(utime(QFile::encodeName(path).constData(), &times) == 0);
}

// Keeps what would be shown instead of showing it, so a click returns at once and no dialog waits
// for somebody to close it.
class StatisticsForm : public TestForm {
  public:
    using TestForm::TestForm;
    // Filled together on each call, so titles[i] and tables[i] belong to the same match, and the
    // size of either is the number of times statistics were shown.
    QStringList titles;
    QList<StatisticsTable> tables;

  protected:
    void ShowStatistics(const QString& title, const StatisticsTable& table) override {
        titles << title;
        tables << table;
    }
};

} // namespace

class LauncherStatisticsTest : public QObject {
    Q_OBJECT

  private slots:
    void theGamesLinesBecomeATableOfBothPlayersInEitherLanguage() {
        // The first name comes as Windows-1250 bytes and must be read as such to give "Šíčák". The
        // key appended at the end is unknown to the launcher: it must neither fail the answer nor
        // add a row.
        const QByteArray output = "zarbo-statistics 1\nnames\t\x8A\xED\xE8\xE1k\tDravenka\n" + knownFigures +
                                  "a.key.from.a.newer.game 1 2\n";
        const StatisticsTable czech = parseStatistics(output, czechStatisticsTexts);
        QVERIFY(czech.failure.isEmpty());
        QCOMPARE(czech.players, (QStringList{"Šíčák", "Dravenka"}));
        // Control bytes and the backslash come as \xNN; anything else after a backslash stays as it is.
        const QByteArray carried = "zarbo-statistics 1\nnames\ta\\x09b\\x5c\tc\\x1\\xzz\\x\n" + knownFigures;
        // A name may itself hold a tab, although a tab parts the two names, so the line has to be
        // split before the escapes are decoded. Here \x09 becomes a tab inside the first name and
        // \x5c a backslash, while \x1 (one digit), \xzz (no digits) and a bare \x at the end are
        // kept.
        QCOMPARE(parseStatistics(carried, czechStatisticsTexts).players,
                 (QStringList{"a\tb\\", "c\\x1\\xzz\\x"}));
        // The rows follow the table's own order, not the answer's: hazard (33, 34) stands before
        // the player's own grenade (27, 28), which the game prints earlier. The 28 lines give 27
        // rows, because `frames` has none of its own; its second number is the rate that turns
        // frames into seconds: 7230 / 60 = 120.5 and 1234 / 60 = 20.57, shown as 20,6.
        const QStringList czechRows = {
            "Skóre | 5 | 3",
            "Zabití kyjem | 11 | 12",
            "Zabití granátem | 13 | 14",
            "Zabití bombou | 15 | 16",
            "Zabití pistolí | 17 | 18",
            "Zabití skokem na hlavu | 19 | 20",
            "Zabití výbušným tělem | 21 | 22",
            "Smrti od soupeře | 23 | 24",
            "Smrti v nebezpečí | 33 | 34",
            "Smrti pádem | 35 | 36",
            "Smrti v drtiči | 37 | 38",
            "Smrti vlastním granátem | 27 | 28",
            "Smrti vlastní bombou | 29 | 30",
            "Smrti vlastním výbušným tělem | 31 | 32",
            "Smrti jinak | 25 | 26",
            "Výstřely | 39 | 40",
            "Zásahy | 41 | 42",
            "Sebrané kyje | 43 | 44",
            "Sebrané bomby | 45 | 46",
            "Sebrané granáty | 47 | 48",
            "Sebrané pistole | 49 | 50",
            "Sebraná výbušná těla | 51 | 52",
            "Sebrané raketové batohy | 53 | 54",
            "Sebrané padáky | 55 | 56",
            "Sebraná zdraví | 57 | 58",
            "Čas naživu | 120,5 s | 20,6 s",
            "Nejdelší řada zabití | 59 | 60",
        };
        QCOMPARE(rowsOf(czech), czechRows);

        // The same bytes are read again with the other texts. Players and row count must not
        // depend on the language, so a sample of rows is enough here: the first, the last, and
        // some from the middle where the order departs from the answer's.
        const StatisticsTable english = parseStatistics(output, englishStatisticsTexts);
        QCOMPARE(english.players, czech.players);
        QCOMPARE(english.rows.size(), czech.rows.size());
        QCOMPARE(rowsOf(english).first(), QString("Score | 5 | 3"));
        QCOMPARE(rowsOf(english)[1], QString("Kills by club | 11 | 12"));
        QCOMPARE(rowsOf(english)[7], QString("Deaths by the other player | 23 | 24"));
        QCOMPARE(rowsOf(english)[8], QString("Deaths by hazard | 33 | 34"));
        QCOMPARE(rowsOf(english)[17], QString("Clubs taken | 43 | 44"));
        QCOMPARE(rowsOf(english).last(), QString("Longest run of kills | 59 | 60"));
        // The number follows the language too: a decimal point here, a comma in the Czech row.
        QCOMPARE(rowsOf(english)[timeAliveRow], QString("Time alive | 120.5 s | 20.6 s"));
    }

    // Every line of the game's table but "frames" has a row of its own, showing that line's figures: a
    // figure added to the game's table without a row would be left out of the dialog unseen.
    void everyLineOfTheGamesTableHasARow() {
        QByteArray output = "zarbo-statistics 1\nnames\tKoloredina\tDravenka\n";
        for (int line = 0; line < statisticsLines; ++line)
            output += QByteArray(statisticsKeys[line].key) + " " + QByteArray::number(1000 + 2 * line) + " " +
                      QByteArray::number(1001 + 2 * line) + "\n";
        const StatisticsTable table = parseStatistics(output, englishStatisticsTexts);
        QCOMPARE(table.rows.size(), qsizetype(statisticsLines - 1));
        for (int line = 0; line < statisticsLines; ++line) {
            const int row = statisticsRowOf(static_cast<StatisticsLine>(line));
            if (line == framesLine) {
                QCOMPARE(row, statisticsRows);
                continue;
            }
            QVERIFY2(row < statisticsRows, statisticsKeys[line].key);
            if (row == timeAliveRow)
                continue; // in seconds
            QCOMPARE(table.rows[row].first, QString::number(1000 + 2 * line));
            QCOMPARE(table.rows[row].second, QString::number(1001 + 2 * line));
        }
    }

    // The dialog holds the table as it was read: the players as columns, the figures' names as rows.
    void theDialogShowsTheTable() {
        const StatisticsTable table = parseStatistics(
            "zarbo-statistics 1\nnames\tKoloredina\tDravenka\n" + knownFigures, englishStatisticsTexts);
        QStringList seen;
        // showStatisticsDialog does not return until its dialog is closed, so the inspection is
        // queued beforehand and runs inside the dialog's own event loop. `seen` is captured by
        // reference and outlives the call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto* grid = dialog->findChild<QTableWidget*>();
            QVERIFY(grid);
            seen << dialog->windowTitle() << grid->horizontalHeaderItem(0)->text()
                 << grid->horizontalHeaderItem(1)->text() << QString::number(grid->rowCount());
            // The first two rows and the last one are enough to catch a shift at either end; the
            // full contents are compared in the test of the parser.
            for (int row : {0, 1, grid->rowCount() - 1})
                seen << grid->verticalHeaderItem(row)->text() + " | " + grid->item(row, 0)->text() + " | " +
                            grid->item(row, 1)->text();
            // Ends the dialog's loop; without it the call below would never come back.
            dialog->accept();
        });
        showStatisticsDialog(nullptr, "Statistics of the match a.zrp", table);
        QCOMPARE(seen, (QStringList{"Statistics of the match a.zrp", "Koloredina", "Dravenka",
                                    QString::number(statisticsRows), "Score | 5 | 3",
                                    "Kills by club | 11 | 12", "Longest run of kills | 59 | 60"}));
    }

    // Without the match's frame rate the time alive stays in frames; an answer that is not statistics
    // is said to be so.
    void timeAliveFallsBackToFramesAndOtherAnswersAreRefused_data() {
        // An empty `timeAlive` marks an answer that must be refused as a whole; any other value is
        // the one row the table must hold.
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("timeAlive");
        const QByteArray head = "zarbo-statistics 1\nnames\tA\tB\n";
        QTest::newRow("no frame rate") << head + "frames_alive 7230 5\n"
                                       << "Time alive | 7230 frames | 5 frames";
        // A rate of 0 is treated like a missing one, since nothing can be divided by it: 7 frames
        // stay 7 frames.
        QTest::newRow("frame rate 0") << head + "frames 10 0\nframes_alive 7 5\n"
                                      << "Time alive | 7 frames | 5 frames";
        // 45 / 30 = 1.5 s and 3 / 30 = 0.1 s.
        QTest::newRow("frame rate 30") << head + "frames 10 30\nframes_alive 45 3\n"
                                       << "Time alive | 1.5 s | 0.1 s";
        QTest::newRow("no header") << QByteArray("names\tA\tB\nscore 1 2\n") << QString();
        // The names are in order here, so it is the version in the header alone that gets the
        // answer refused.
        QTest::newRow("newer header") << QByteArray("zarbo-statistics 2\nnames\tA\tB\n") << QString();
        QTest::newRow("no names") << QByteArray("zarbo-statistics 1\nscore 1 2\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void timeAliveFallsBackToFramesAndOtherAnswersAreRefused() {
        QFETCH(QByteArray, output);
        QFETCH(QString, timeAlive);
        const StatisticsTable table = parseStatistics(output, englishStatisticsTexts);
        if (timeAlive.isEmpty()) {
            QCOMPARE(table.failure, QString("The game's answer is not statistics"));
            QVERIFY(table.rows.isEmpty());
        } else {
            QVERIFY(table.failure.isEmpty());
            // Comparing the complete list also shows that figures absent from the answer leave no
            // empty rows, and that `frames` adds none.
            QCOMPARE(rowsOf(table), QStringList{timeAlive});
        }
    }

    void theButtonShowsTheChosenMatchOrWhyItCannot() {
        QTemporaryDir game;
        installGame(game.path());
        writeReplay(game.filePath("replays/newer.zrp"), 1767261600);
        writeReplay(game.filePath("replays/older.zrp"), 1767261000);
        StatisticsForm form(game.path());
        QCOMPARE(form.Replays->Statistics->text(), QString("Statistika"));
        QVERIFY(waitForReplays(form));
        form.Replays->List->setCurrentRow(1);
        QVERIFY(form.Replays->Statistics->isEnabled());
        form.Replays->Statistics->click();
        QVERIFY(waitFor([&] { return !form.titles.isEmpty(); }));
        QCOMPARE(form.titles, QStringList{"Statistika zápasu older.zrp"});
        QCOMPARE(form.tables[0].players, (QStringList{"older", "Dravenka"}));
        QCOMPARE(rowsOf(form.tables[0]).first(), QString("Skóre | 5 | 3"));

        form.english->click();
        QCOMPARE(form.Replays->Statistics->text(), QString("Statistics"));
        form.Replays->List->setCurrentRow(0);
        form.Replays->Statistics->click();
        QVERIFY(waitFor([&] { return form.titles.size() == 2; }));
        QCOMPARE(form.titles.last(), QString("Statistics of the match newer.zrp"));
        QCOMPARE(form.tables.last().players.first(), QString("newer"));
        QCOMPARE(rowsOf(form.tables.last())[timeAliveRow], QString("Time alive | 120.5 s | 20.6 s"));
        QVERIFY(form.messages.isEmpty());

        // A file the page cannot read has no statistics to ask for.
        writeFile(game.filePath("replays/cut.zrp"), "ZRPY");
        form.Replays->Refresh();
        QVERIFY(waitForReplays(form));
        QCOMPARE(form.Replays->List->count(), 3);
        for (int row = 0; row < form.Replays->List->count(); ++row) {
            form.Replays->List->setCurrentRow(row);
            const bool cut = form.Replays->List->currentItem()->text().startsWith("cut.zrp");
            QCOMPARE(form.Replays->Statistics->isEnabled(), !cut);
        }
    }

    void aFailingGameShowsTheReason_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("gameThere");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged")
            << "broken.zrp" << true
            << "The statistics cannot be read: replays/broken.zrp: the file is truncated";
        QTest::newRow("endless answer") << "flood.zrp" << true << "Zarbo did not answer in time";
        QTest::newRow("50 MB of errors: two lines of them")
            << "raving.zrp" << true << "The statistics cannot be read: no such luck\nno such luck";
        QTest::newRow("game missing") << "a.zrp" << false << "Zarbo cannot be run";
    }
    void aFailingGameShowsTheReason() {
        QFETCH(QString, file);
        QFETCH(bool, gameThere);
        QFETCH(QString, message);
        QTemporaryDir game;
        if (gameThere)
            installGame(game.path());
        StatisticsForm form(game.path());
        form.english->click();
        form.ShowReplayStatistics(file.toUtf8());
        QVERIFY(waitFor([&] { return !form.messages.isEmpty(); }));
        QCOMPARE(form.messages, QStringList{message});
        QVERIFY(form.tables.isEmpty());
    }

    // While the game works the statistics out, the form goes on: its events run, and it shows the table
    // once the game has answered.
    void theFormGoesOnWhileTheGameWorksOutTheStatistics() {
        QTemporaryDir game;
        installGame(game.path());
        StatisticsForm form(game.path());
        form.ShowReplayStatistics("slow.zrp");
        QVERIFY(form.titles.isEmpty());
        QVERIFY(form.messages.isEmpty());
        QVERIFY(waitFor([&] { return QFile::exists(game.filePath("waiting")); }));
        bool answered = false;
        QTimer::singleShot(0, &form, [&] { answered = true; });
        QVERIFY(waitFor([&] { return answered; }));
        QVERIFY(form.titles.isEmpty());
        writeFile(game.filePath("go"), "");
        QVERIFY(waitFor([&] { return !form.titles.isEmpty(); }));
        QCOMPARE(form.titles, QStringList{"Statistika zápasu slow.zrp"});
        QCOMPARE(form.tables[0].players, (QStringList{"slow", "Dravenka"}));
        QCOMPARE(rowsOf(form.tables[0]).last(), QString("Nejdelší řada zabití | 59 | 60"));
        QVERIFY(form.messages.isEmpty());
    }

    // Escape closes the form while the game still works: the game is stopped, nothing is shown.
    void closingTheFormStopsTheGameThatWorksOutStatistics() {
        QTemporaryDir game;
        installGame(game.path());
        StatisticsForm form(game.path());
        form.show();
        form.ShowReplayStatistics("slow.zrp");
        QVERIFY(waitFor([&] { return readFile(game.filePath("waiting")).endsWith("\n"); }));
        const pid_t waiting = readFile(game.filePath("waiting")).trimmed().toInt();
        QVERIFY(waiting > 0);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY2(kill(waiting, 0) != 0 && errno == ESRCH, "the game was stopped and collected");
        QCoreApplication::processEvents();
        QVERIFY(form.titles.isEmpty());
        QVERIFY(form.messages.isEmpty());
    }

    // Asked for another match while the game still works on one, the form stops that game and shows
    // the other match alone.
    void aSecondAskStopsTheGameStillWorkingOnTheFirst() {
        QTemporaryDir game;
        installGame(game.path());
        StatisticsForm form(game.path());
        form.ShowReplayStatistics("slow.zrp");
        QVERIFY(waitFor([&] { return readFile(game.filePath("waiting")).endsWith("\n"); }));
        const pid_t waiting = readFile(game.filePath("waiting")).trimmed().toInt();
        form.ShowReplayStatistics("other.zrp");
        QVERIFY2(kill(waiting, 0) != 0 && errno == ESRCH, "the first game was stopped and collected");
        QVERIFY(waitFor([&] { return !form.titles.isEmpty(); }));
        writeFile(game.filePath("go"), "");
        QCoreApplication::processEvents();
        QCOMPARE(form.titles, QStringList{"Statistika zápasu other.zrp"});
        QVERIFY(form.messages.isEmpty());
    }

    // A file's statistics are asked of the game once, shown again at once in either language, and asked
    // again when the file's size or time has changed.
    void aMatchsStatisticsAreKeptUntilItsFileChanges() {
        QTemporaryDir game;
        installGame(game.path());
        writeReplay(game.filePath("replays/a.zrp"), 1767261600);
        StatisticsForm form(game.path());
        const auto asked = [&] { return readFile(game.filePath("asked")).count('\n'); };
        form.ShowReplayStatistics("a.zrp");
        QVERIFY(waitFor([&] { return form.titles.size() == 1; }));
        writeFile(game.filePath("figures"), "score 9 9\n");
        form.english->click();
        form.ShowReplayStatistics("a.zrp");
        QCOMPARE(form.titles.size(), 2);
        QCOMPARE(rowsOf(form.tables[1]).first(), QString("Score | 5 | 3"));
        QCOMPARE(rowsOf(form.tables[1]).size(), statisticsRows);
        QCOMPARE(asked(), 1);

        const QString path = game.filePath("replays/a.zrp");
        writeReplay(path, 1767261601);
        form.ShowReplayStatistics("a.zrp");
        QVERIFY(waitFor([&] { return form.titles.size() == 3; }));
        QCOMPARE(rowsOf(form.tables[2]), QStringList{"Score | 9 | 9"});
        QCOMPARE(asked(), 2);
        writeFile(game.filePath("figures"), "score 8 8\n");
        QFile replay(path);
        QVERIFY(replay.open(QIODevice::Append));
        replay.write("x");
        replay.close();
        const utimbuf same{1767261601, 1767261601};
        QVERIFY(utime(QFile::encodeName(path).constData(), &same) == 0);
        form.ShowReplayStatistics("a.zrp");
        QVERIFY(waitFor([&] { return form.titles.size() == 4; }));
        QCOMPARE(rowsOf(form.tables[3]), QStringList{"Score | 8 | 8"});
        QCOMPARE(asked(), 3);
        QVERIFY(form.messages.isEmpty());
    }

    // The game is asked about the file by its own bytes, which need not be UTF-8.
    void aFileNamedInBytesThatAreNotUtf8HasItsStatistics() {
        QTemporaryDir game;
        installGame(game.path());
        const QByteArray path = QFile::encodeName(game.filePath("replays")) + "/z\xE1pas.zrp";
        const int made = open(path.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(made >= 0);
        close(made);
        StatisticsForm form(game.path());
        form.ShowReplayStatistics("z\xE1pas.zrp");
        const bool shown = waitFor([&] { return !form.titles.isEmpty(); });
        unlink(path.constData()); // a name Qt cannot give back, which QTemporaryDir would not find
        QVERIFY(shown);
        QCOMPARE(form.titles, QStringList{QString("Statistika zápasu z\uFFFDpas.zrp")});
        QCOMPARE(form.tables[0].players, (QStringList{"zápas", "Dravenka"}));
        QCOMPARE(readFile(game.filePath("asked")), "replays/z\xE1pas.zrp\n");
    }

    // The stand-in records replays/new.zrp a moment after it starts; an older match lies there already.
    void aStartedGameThatEndsShowsTheMatchItRecorded() {
        // Declared first and therefore destroyed last: the directory that Start changed is put
        // back after the form and the game folder are gone.
        KeepCurrentDirectory keep;
        QTemporaryDir game;
        installGame(game.path());
        writeReplay(game.filePath("replays/old.zrp"), std::time(nullptr) - 60);
        // A file written "in 2030" is newer than any match to come by its time, but it was there before.
        writeReplay(game.filePath("replays/future.zrp"), std::time(nullptr) - 120);
        // Only the time on the file moves to 2030; the time recorded inside stays two minutes
        // back. Choosing the newest file in the folder would therefore pick this one instead of
        // new.zrp.
        const QByteArray future = game.filePath("replays/future.zrp").toLocal8Bit();
        const utimbuf in2030{1893456000, 1893456000};
        QVERIFY(utime(future.constData(), &in2030) == 0);
        StatisticsForm form(game.path());
        form.OpenDialog2->FileName = "/levels/a.map";
        form.Start->click();
        // The click returns while the game still runs; the form's events have to be served until
        // its end is noticed and the statistics are fetched.
        QVERIFY(waitFor([&] { return !form.titles.isEmpty(); }));
        QCOMPARE(form.titles, QStringList{"Statistika zápasu new.zrp"});
        QCOMPARE(form.tables[0].players.first(), QString("new"));
        QTest::qWait(1500); // the reaper has run again since, and shows it only once
        QCOMPARE(form.titles.size(), 1);
        QVERIFY(form.messages.isEmpty());
    }

    void aStartedGameThatRecordedNothingShowsNoOlderMatch() {
        KeepCurrentDirectory keep;
        QTemporaryDir game;
        installGame(game.path());
        writeFile(game.filePath("norecord"), "");
        // Written moments ago, yet before Start was pressed.
        writeReplay(game.filePath("replays/old.zrp"), std::time(nullptr) - 1);
        StatisticsForm form(game.path());
        form.OpenDialog2->FileName = "/levels/a.map";
        form.Start->click();
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }));
        QTest::qWait(1500); // the reaper's turn after the end
        QVERIFY(form.titles.isEmpty());
        QVERIFY(form.messages.isEmpty());
        // The button still shows the old match when asked.
        form.Replays->Statistics->click();
        QVERIFY(waitFor([&] { return !form.titles.isEmpty(); }));
        QCOMPARE(form.titles, QStringList{"Statistika zápasu old.zrp"});
    }
};

// The forms and the dialog are widgets, so the test needs a full QApplication, which this macro
// creates.
QTEST_MAIN(LauncherStatisticsTest)
#include "launcher_statistics_test.moc"
