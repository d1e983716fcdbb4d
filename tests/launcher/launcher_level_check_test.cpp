// The level check's runner in the launcher: the game's lines read into problems and reached cells,
// bounded and never trusting a line it cannot read, and the game run in the background with the
// newest request winning and its bounds in time and output kept.
#include "editor/level_check_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// The findings as "error C R text" / "warning C R text", the reached cells as "C R".
QStringList findingsOf(const LevelCheckResult& result) {
    QStringList all;
    for (const LevelFinding& finding : result.findings)
        all << QString("%1 %2 %3 %4")
                   .arg(finding.error ? "error" : "warning")
                   .arg(finding.column)
                   .arg(finding.row)
                   .arg(finding.text);
    return all;
}

// Cells are numbered row by row, 32 to a row, so cell 292 is column 4, row 9 (9 * 32 + 4). The
// list comes out in cell order, whatever the order of the lines read. An empty `reachable` gives
// an empty list, which is how a failed check compares equal to no cells.
QStringList reachedOf(const LevelCheckResult& result) {
    QStringList all;
    for (size_t cell = 0; cell < result.reachable.size(); ++cell)
        if (result.reachable[cell])
            all << QString("%1 %2").arg(cell % 32).arg(cell / 32);
    return all;
}

// A file that cannot be opened gives empty bytes and no error, so the caller has to check the
// size.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stand-in game in its own folder, running `script`.
void installGame(const QTemporaryDir& folder, const QByteArray& script) {
    QFile game(folder.path() + "/Zarbo");
    QVERIFY(game.open(QIODevice::WriteOnly));
    game.write(script);
    // Closing flushes the script to the file before anything tries to start it.
    game.close();
    QFile::setPermissions(game.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every result the run hands over, in order.
struct Results {
    // The lambda holds this object's address, so a Results must stay where it was built, neither
    // copied nor moved, for as long as the run can still emit.
    explicit Results(LevelCheckRun& run) {
        QObject::connect(&run, &LevelCheckRun::finished, &run,
                         [this](const LevelCheckResult& result) { all.push_back(result); });
    }
    // Its size counts the answers so far, and the tests wait on that.
    std::vector<LevelCheckResult> all;
};

} // namespace

// The parser is tested directly on bytes and an exit code, the run through real child processes
// whose answers arrive by signal.
class LauncherLevelCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void readsTheLinesOfACheckOrSaysWhyNot_data();
    void readsTheLinesOfACheckOrSaysWhyNot();
    void keepsOnlyTheFirst256KilobytesOfAnAnswer();
    void checksALevelWithTheRealGameNewestRequestWinning();
    void stopsAGameThatTakesTooLongOrPrintsTooMuch();
};

// Each row gives an output and an exit code with the expected result. Every row with a failure
// expects empty lists, even where good lines came before the bad one: a refused answer hands over
// nothing it had read.
void LauncherLevelCheckTest::readsTheLinesOfACheckOrSaysWhyNot_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QStringList>("reached");
    const QByteArray head = "zarbo-level-check 1\n";
    // Two dashes in place of a cell stand for the whole level and come out as column -1, row -1.
    // The reached cells are expected in cell order: 31, 292, 736.
    QTest::newRow("good") << head + "error 3 17 no fighter can reach this item\n"
                                    "warning 31 0 the game does nothing with attribute 5\n"
                                    "error - - the level needs at least 2 spawn points and has 1\n"
                                    "reach 0 23\nreach 31 0\nreach 4 9\nend\n"
                          << 0 << ""
                          << QStringList{"error 3 17 no fighter can reach this item",
                                         "warning 31 0 the game does nothing with attribute 5",
                                         "error -1 -1 the level needs at least 2 spawn points and has 1"}
                          << QStringList{"31 0", "4 9", "0 23"};
    QTest::newRow("nothing found, nothing reached") << head + "end\n"
                                                    << 0 << "" << QStringList{} << QStringList{};
    // Exit status 0 is not enough; without its "end" line an answer counts as incomplete.
    QTest::newRow("cut short before the end")
        << head + "reach 1 1\nreach 2 1\n"
        << 0 << "the game's answer ends too soon" << QStringList{} << QStringList{};
    QTest::newRow("cut short inside the last line")
        << head + "reach 1 1\nen" << 0 << "the game's answer ends too soon" << QStringList{} << QStringList{};
    QTest::newRow("empty") << QByteArray() << 0
                           << "the game's answer is not a level check this launcher reads" << QStringList{}
                           << QStringList{};
    QTest::newRow("another version") << QByteArray("zarbo-level-check 2\nend\n") << 0
                                     << "the game's answer is not a level check this launcher reads"
                                     << QStringList{} << QStringList{};
    QTest::newRow("a letter in a number")
        << head + "reach 1x 2\nend\n"
        << 0 << "line 2 of the game's answer is not a cell on the map" << QStringList{} << QStringList{};
    QTest::newRow("a negative number")
        << head + "reach -1 2\nend\n"
        << 0 << "line 2 of the game's answer is not a cell on the map" << QStringList{} << QStringList{};
    // Columns run from 0 to 31 and need a check of their own: 32 0 would work out as cell 32,
    // which is inside the map but is really column 0 of row 1.
    QTest::newRow("a column off the map")
        << head + "reach 1 1\nreach 32 0\nend\n"
        << 0 << "line 3 of the game's answer is not a cell on the map" << QStringList{} << QStringList{};
    // Rows run from 0 to 23; row 24 would start at cell 768, one past the last.
    QTest::newRow("a row off the map")
        << head + "reach 0 24\nend\n"
        << 0 << "line 2 of the game's answer is not a cell on the map" << QStringList{} << QStringList{};
    // Twenty nines do not fit in 64 bits, so the number must be refused and not wrap round to some
    // cell.
    QTest::newRow("a huge number") << head + "reach 99999999999999999999 1\nend\n"
                                   << 0 << "line 2 of the game's answer is not a cell on the map"
                                   << QStringList{} << QStringList{};
    QTest::newRow("a reach with a third number")
        << head + "reach 1 1 1\nend\n"
        << 0 << "line 2 of the game's answer is not a cell on the map" << QStringList{} << QStringList{};
    QTest::newRow("a problem off the map")
        << head + "error 5 24 no fighter can reach this item\nend\n"
        << 0 << "line 2 of the game's answer is not a problem on a cell of the map" << QStringList{}
        << QStringList{};
    // Column and row are either both dashes or both numbers.
    QTest::newRow("a problem half on the whole level")
        << head + "warning - 3 text\nend\n"
        << 0 << "line 2 of the game's answer is not a problem on a cell of the map" << QStringList{}
        << QStringList{};
    QTest::newRow("a problem without its text")
        << head + "error 5 5 \nend\n"
        << 0 << "line 2 of the game's answer names a problem without saying what it is" << QStringList{}
        << QStringList{};
    // This line is 1010 bytes long. The row shows that such a length is refused, not where the
    // limit lies.
    QTest::newRow("a line longer than any the game writes")
        << head + "error 1 1 " + QByteArray(1000, 'x') + "\nend\n"
        << 0 << "line 2 of the game's answer is too long" << QStringList{} << QStringList{};
    QTest::newRow("unknown kinds of line are passed over")
        << head + "note 1 1 something new\n\nreach 2 2\nend\n"
        << 0 << "" << QStringList{} << QStringList{"2 2"};
    // "reach 3 3x" would be refused if it stood before the end.
    QTest::newRow("what follows the end is not read") << head + "reach 2 2\nend\nreach 3 3x\n"
                                                      << 0 << "" << QStringList{} << QStringList{"2 2"};
    // A nonzero exit outranks an answer that is otherwise well formed.
    QTest::newRow("a nonzero status")
        << head + "reach 2 2\nend\n"
        << 1 << "the game could not check the level (exit 1)" << QStringList{} << QStringList{};
}

void LauncherLevelCheckTest::readsTheLinesOfACheckOrSaysWhyNot() {
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QString, failure);
    QFETCH(QStringList, findings);
    QFETCH(QStringList, reached);
    const LevelCheckResult result = parseLevelCheck(output, exitCode);
    // The failure is compared first because QCOMPARE leaves the test at the first mismatch, so an
    // unexpected refusal shows its reason.
    QCOMPARE(result.failure, failure);
    QCOMPARE(findingsOf(result), findings);
    QCOMPARE(reachedOf(result), reached);
    if (failure.isEmpty())
        QCOMPARE(result.reachable.size(), size_t{32 * 24});
}

// An answer whose end lies past the bound is not read to it, however well formed.
void LauncherLevelCheckTest::keepsOnlyTheFirst256KilobytesOfAnAnswer() {
    QByteArray output = "zarbo-level-check 1\n";
    while (output.size() < 256 * 1024 - 20)
        output += "reach 1 1\n";
    const QByteArray inBound = output + "end\n";
    QVERIFY(inBound.size() <= 256 * 1024);
    QCOMPARE(parseLevelCheck(inBound, 0).failure, QString());
    QCOMPARE(parseLevelCheck(output + "reach 1 1\nreach 1 1\nend\n", 0).failure,
             QString("the game's answer is too long"));
}

// The built game checks the bytes given; of two requests made one after the other only the second is
// answered, and bytes that are no level give the game's own reason.
void LauncherLevelCheckTest::checksALevelWithTheRealGameNewestRequestWinning() {
    LevelCheckRun run(GAME_DIR);
    Results results(run);
    const QByteArray castle = fileBytes(QString(GAME_DIR) + "/maps/castle.map");
    // This also catches a map that could not be read, and it keeps the indexes below in range: the
    // last one used is 3072 + 2 * 767 + 1 = 4607.
    QCOMPARE(castle.size(), 4608);
    run.check(castle);
    QTRY_COMPARE_WITH_TIMEOUT(results.all.size(), size_t{1}, 20000);
    QCOMPARE(results.all[0].failure, QString());
    QCOMPARE(findingsOf(results.all[0]), QStringList{});
    QVERIFY(reachedOf(results.all[0]).size() > 100);

    // Castle without its spawn points, asked for at once after castle itself.
    QByteArray noSpawns = castle;
    // Each of the 768 cells has two bytes from offset 3072 on, and 2 followed by 0 marks a spawn
    // point. Writing to `noSpawns` detaches it, so `castle` keeps its bytes for the next request.
    for (int cell = 0; cell < 768; ++cell)
        if (noSpawns[3072 + 2 * cell] == 2 && noSpawns[3072 + 2 * cell + 1] == 0)
            noSpawns[3072 + 2 * cell] = 0;
    run.check(castle);
    // No event loop runs between the two requests, so the second is made before a signal from the
    // first game can be handled.
    run.check(noSpawns);
    QTRY_COMPARE_WITH_TIMEOUT(results.all.size(), size_t{2}, 20000);
    // The wait keeps handling events, so a late answer to the replaced request would show up as a
    // third result.
    QTest::qWait(300);
    QCOMPARE(results.all.size(), size_t{2});
    QCOMPARE(results.all[1].failure, QString());
    // Nothing to reach from, so every item is out of reach too.
    const QStringList found = findingsOf(results.all[1]);
    // Without an item in the list the loop below would check nothing.
    QVERIFY(found.size() > 1);
    QCOMPARE(found[0], QString("error -1 -1 the level needs at least 2 spawn points and has 0"));
    for (const QString& item : found.mid(1))
        QVERIFY2(item.startsWith("error ") && item.endsWith(" no fighter can reach this item"),
                 qPrintable(item));
    QCOMPARE(reachedOf(results.all[1]), QStringList{});

    run.check("abc");
    QTRY_COMPARE_WITH_TIMEOUT(results.all.size(), size_t{3}, 20000);
    QVERIFY2(results.all[2].failure.endsWith("is not a level file: it holds 3 bytes, and a level file 4608"),
             qPrintable(results.all[2].failure));
}

void LauncherLevelCheckTest::stopsAGameThatTakesTooLongOrPrintsTooMuch() {
    QTemporaryDir slow;
    // `exec` puts sleep in the shell's own process, so ending the process that was started leaves
    // no sleep behind.
    installGame(slow, "#!/bin/sh\necho zarbo-level-check 1\nexec sleep 60\n");
    LevelCheckRun slowRun(slow.path());
    Results slowResults(slowRun);
    QElapsedTimer clock;
    // Started before the request, so the time measured covers the whole wait. The answer must come
    // no sooner than 5 seconds, and within the 15 that the wait allows.
    clock.start();
    slowRun.check("level");
    QTRY_COMPARE_WITH_TIMEOUT(slowResults.all.size(), size_t{1}, 15000);
    QCOMPARE(slowResults.all[0].failure, QString("the level check took too long"));
    QVERIFY(clock.elapsed() >= 5000);

    QTemporaryDir chatty;
    // At 10 bytes a line the bound is passed after some 26,000 lines. The script never ends by
    // itself, so the run has to stop reading while the game is still printing, and the message
    // shows that size, not time, ended it.
    installGame(chatty, "#!/bin/sh\necho zarbo-level-check 1\nwhile :; do echo reach 1 1; done\n");
    LevelCheckRun chattyRun(chatty.path());
    Results chattyResults(chattyRun);
    chattyRun.check("level");
    QTRY_COMPARE_WITH_TIMEOUT(chattyResults.all.size(), size_t{1}, 15000);
    QCOMPARE(chattyResults.all[0].failure, QString("the game's answer is too long"));

    // With no game in the folder the failure to start arrives through the same signal as any other
    // answer, so a caller waiting on `finished` is not left hanging.
    QTemporaryDir empty;
    LevelCheckRun missingRun(empty.path());
    Results missingResults(missingRun);
    missingRun.check("level");
    QTRY_COMPARE_WITH_TIMEOUT(missingResults.all.size(), size_t{1}, 15000);
    QVERIFY2(missingResults.all[0].failure.startsWith("the game could not be started: "),
             qPrintable(missingResults.all[0].failure));
}

// No window is needed, but the application object is: child processes and the waits above depend
// on its event loop.
QTEST_GUILESS_MAIN(LauncherLevelCheckTest)
#include "launcher_level_check_test.moc"
