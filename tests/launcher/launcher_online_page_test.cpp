// The Online page with a stand-in game: the arguments it is given, what the page shows as its status
// lines come, Cancel, and the settings and logs kept as the Game page's Start keeps them.
#include "controls_page.h"
#include "game_start.h"
#include "online_page.h"
#include "ordinary_user.h"
#include "test_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// A stand-in game that notes its arguments, then runs `body`; `release` is the file that ends its waits.
void installGame(const QString& folder, const QByteArray& body) {
    writeFile(folder + "/Zarbo", "#!/bin/sh\nprintf '%s\\n' \"$@\" > arguments\n" + body);
    QFile::setPermissions(folder + "/Zarbo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits for the file, or 30 s at most, so a failed test leaves no game running for the next.
QByteArray waitForFile(const char* file) {
    return QByteArray("i=0; while [ ! -e ") + file +
           " ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n";
}

// Host: waits, connects with two round trips, and ends when told to.
const QByteArray wholeMatch = "echo 'Zarbo 1.0'\necho 'online waiting 25100'\n" + waitForFile("go") +
                              "echo 'online connected 42'\necho 'online rtt 57'\n" + waitForFile("end") +
                              "echo 'online ended over'\n";

bool shows(const QLabel* label, const QString& text) {
    return waitFor([&] { return label->text() == text; });
}

} // namespace

class LauncherOnlinePageTest : public QObject {
    Q_OBJECT

  private slots:
    // A game a failed test left behind ends before the next test starts one.
    void init() {
        QVERIFY(waitFor([] { return reapFinishedGames() == 0; }, 40000));
    }

    void hostingShowsEachStateInTheChosenLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("states"); // waiting, connected, round trip, ended
        QTest::newRow("Czech") << false
                               << QStringList{"Čekám na soupeře na portu 25100.", "Spojeno, hraje se.",
                                              "Odezva: 57 ms", "Zápas skončil: hráč dosáhl skóre."};
        QTest::newRow("English") << true
                                 << QStringList{"Waiting for the other player on port 25100.",
                                                "Connected: the match is on.", "Round trip: 57 ms",
                                                "The match is over: a player reached the kill limit."};
    }

    void hostingShowsEachStateInTheChosenLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, states);
        ScratchGame game;
        installGame(game.path(), wholeMatch);
        TestForm form(game.path());
        if (english)
            form.english->click();
        OnlinePage& page = *form.Online;
        form.OpenDialog2->FileName = "/levels/a.map";
        QVERIFY(page.Host->isChecked());
        QCOMPARE(page.Port->value(), 25100);
        QVERIFY(!page.Address->isEnabled());

        page.Start->click();
        QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
        QVERIFY(!page.Start->isEnabled());
        QVERIFY(page.Cancel->isEnabled());
        QVERIFY(waitFor([&] { return page.Status->text().startsWith(states[0] + "\n"); }));
        QCOMPARE(readFile(game.path("arguments")), QByteArray("--host\n25100\n"));
        // The game was started as Start starts it: the settings written first.
        QVERIFY(readFile(game.path("settings.ini")).contains("Level /levels/a.map\r\n"));
        QVERIFY(page.RoundTrip->text().isEmpty());
        // A second game, from the Game page, waits for this one.
        form.StartClick(form.Start);
        QCOMPARE(form.messages.size(), 1);

        writeFile(game.path("go"), "");
        QVERIFY(shows(page.Status, states[1]));
        QVERIFY(shows(page.RoundTrip, states[2]));
        writeFile(game.path("end"), "");
        QVERIFY(shows(page.Status, states[3]));
        QVERIFY(waitFor([&] { return page.Start->isEnabled(); }));
        QVERIFY(page.RoundTrip->text().isEmpty());
        QVERIFY(!page.Cancel->isEnabled());
        // The game's output stays in stdout.txt as ever.
        QCOMPARE(readFile(game.path("stdout.txt")),
                 QByteArray("Zarbo 1.0\nonline waiting 25100\nonline connected "
                            "42\nonline rtt 57\nonline ended over\n"));
        QCOMPARE(reapFinishedGames(), 0);
    }

    // A joiner needs no level of its own, and steers as the Game page's player 1 is set in options.ini.
    void joiningTakesTheAddressAndItsPort() {
        ScratchGame game;
        installGame(game.path(), "echo 'online connecting ::1 25200'\n" + waitForFile("go") +
                                     "echo 'online failed unreachable'\nexit 1\n");
        TestForm form(game.path());
        form.english->click();
        OnlinePage& page = *form.Online;
        form.Steering1->setCurrentIndex(1); // the computer
        page.Join->click();
        QVERIFY(page.Address->isEnabled());
        QCOMPARE(page.Start->text(), QString("Join"));
        page.Address->setText(" [::1]:25200 ");
        // Enter in the address starts the page's game, not the Game page's (which would want a level).
        QTest::keyClick(page.Address, Qt::Key_Return);
        QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
        QVERIFY(shows(page.Status, "Connecting to ::1, port 25200…"));
        QCOMPARE(readFile(game.path("arguments")), QByteArray("--join\n[::1]:25200\n"));
        QCOMPARE(page.Address->text(), QString("::1"));
        QCOMPARE(page.Port->value(), 25200);
        QVERIFY(!page.Address->isEnabled());
        QVERIFY(readFile(game.path("options.ini")).contains("control1=computer\n"));
        writeFile(game.path("go"), "");
        QVERIFY(shows(page.Status,
                      "No answer from the host for 10 seconds. Check the address, and that the host's "
                      "UDP port is open."));
        QVERIFY(waitFor([&] { return page.Start->isEnabled(); }));
    }

    // The way, the address and the port come back at the next run of the launcher, kept in options.ini
    // beside its other lines; an old file without them starts as ever, hosting on 25100.
    void theLastWayAddressAndPortAreThereAgainAtTheNextRun() {
        ScratchGame game;
        installGame(game.path(), "echo 'online connecting zarbo.example.org 4000'\n");
        writeFile(game.path("options.ini"), "# mine\ncontrol2=computer\n");
        {
            TestForm form(game.path());
            OnlinePage& page = *form.Online;
            QVERIFY(page.Host->isChecked());
            QCOMPARE(page.Address->text(), QString());
            QCOMPARE(page.Port->value(), 25100);
            QCOMPARE(form.Steering2->currentIndex(), 1);
            page.Join->click();
            QTest::keyClicks(page.Address, "zarbo.example.org:4000");
            QTest::keyClick(page.Address, Qt::Key_Return);
            QVERIFY2(form.messages.isEmpty(), qPrintable(form.messages.join("; ")));
            QVERIFY(waitFor([&] { return page.Start->isEnabled(); }));
            form.close();
        }
        QCOMPARE(
            readFile(game.path("options.ini")),
            QByteArray("# mine\ncontrol2=computer\nonline=join\naddress=zarbo.example.org\nport=4000\n"));
        {
            TestForm form(game.path());
            OnlinePage& page = *form.Online;
            QVERIFY(page.Join->isChecked());
            QVERIFY(page.Address->isEnabled());
            QCOMPARE(page.Address->text(), QString("zarbo.example.org"));
            QCOMPARE(page.Port->value(), 4000);
            // Back to hosting on the usual port: the address stays for the next time.
            page.Host->click();
            page.Port->setValue(25100);
            form.close();
        }
        QCOMPARE(readFile(game.path("options.ini")),
                 QByteArray("# mine\ncontrol2=computer\naddress=zarbo.example.org\n"));
        TestForm form(game.path());
        QVERIFY(form.Online->Host->isChecked());
        QCOMPARE(form.Online->Address->text(), QString("zarbo.example.org"));
        QCOMPARE(form.Online->Port->value(), 25100);
    }

    // Values that cannot be used leave the page's defaults, and the Controls page names their lines.
    void badValuesInTheFileLeaveTheDefaults_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("joining");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("unused");
        QTest::newRow("good") << QByteArray("online=join\naddress=10.0.0.2\nport=65535\n") << true
                              << "10.0.0.2" << 65535 << "";
        QTest::newRow("port 0") << QByteArray("online=join\nport=0\n") << true << "" << 25100 << "2";
        QTest::newRow("port 65536") << QByteArray("port=65536\n") << false << "" << 25100 << "1";
        QTest::newRow("another way") << QByteArray("online=guest\n") << false << "" << 25100 << "1";
        QTest::newRow("an address too long")
            << QByteArray("address=" + QByteArray(256, 'a') + "\nport=4000\n") << false << "" << 4000 << "1";
        QTest::newRow("an address not UTF-8")
            << QByteArray("address=\xE9tude.fr\n") << false << "" << 25100 << "1";
        QTest::newRow("an address with a control byte")
            << QByteArray("address=a\x1B[2Jb\n") << false << "" << 25100 << "1";
    }

    void badValuesInTheFileLeaveTheDefaults() {
        QFETCH(QByteArray, lines);
        QFETCH(bool, joining);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, unused);
        ScratchGame game;
        writeFile(game.path("options.ini"), lines);
        TestForm form(game.path());
        form.english->click();
        QCOMPARE(form.Online->Join->isChecked(), joining);
        QCOMPARE(form.Online->Address->text(), address);
        QCOMPARE(form.Online->Port->value(), port);
        QCOMPARE(form.Controls->FileNote->text().isEmpty(), unused.isEmpty());
        if (!unused.isEmpty())
            QVERIFY2(form.Controls->FileNote->text().contains(unused),
                     qPrintable(form.Controls->FileNote->text()));
    }

    // An address typed that the file could not keep (a blank inside) is not written; the rest is.
    void anAddressThatCannotBeKeptIsNotWritten() {
        ScratchGame game;
        TestForm form(game.path());
        form.Online->Join->click();
        form.Online->Address->setText("my host");
        form.Online->Port->setValue(4000);
        form.close();
        QCOMPARE(readFile(game.path("options.ini")),
                 QByteArray("# Zarbo's further choices; settings.ini holds the rest.\ncontrol1=keyboard\n"
                            "skill1=normal\ncontrol2=keyboard\nskill2=normal\nonline=join\nport=4000\n"));
    }

    void anAddressThatCannotBeJoinedStartsNoGame_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << " "
                              << "Type the host's address.";
        QTest::newRow("a space inside")
            << "my host"
            << "The address \"my host\" cannot be used. Type the host's name or IP address, "
               "with its port after a colon if you like.";
    }

    void anAddressThatCannotBeJoinedStartsNoGame() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScratchGame game;
        installGame(game.path(), "");
        TestForm form(game.path());
        form.english->click();
        form.Online->Join->click();
        form.Online->Address->setText(typed);
        form.Online->Start->click();
        QCOMPARE(form.messages, QStringList{message});
        QVERIFY(!QFile::exists(game.path("arguments")));
        QVERIFY(!QFile::exists(game.path("settings.ini")));
        QVERIFY(form.Online->Start->isEnabled());
    }

    // Hosting plays this machine's level, so it needs one, as Start does.
    void hostingWithoutALevelIsRefused() {
        ScratchGame game;
        installGame(game.path(), "");
        TestForm form(game.path());
        form.english->click();
        form.Online->Start->click();
        QCOMPARE(form.messages, QStringList{"You must select a level !!!"});
        QVERIFY(!QFile::exists(game.path("arguments")));
    }

    // A game that ends when asked, and one that does not and is killed after a while; both leave the page
    // saying so, the game gone.
    void cancelEndsTheWaitingGame_data() {
        QTest::addColumn<QByteArray>("onTerm");
        QTest::newRow("ends when asked") << QByteArray();
        QTest::newRow("ignores the request") << QByteArray("trap 'echo term > term' TERM\n");
    }

    void cancelEndsTheWaitingGame() {
        QFETCH(QByteArray, onTerm);
        ScratchGame game;
        installGame(game.path(), onTerm + "echo 'online waiting 25100'\n" + waitForFile("never"));
        TestForm form(game.path());
        form.english->click();
        OnlinePage& page = *form.Online;
        form.OpenDialog2->FileName = "/levels/a.map";
        page.Start->click();
        QVERIFY(waitFor(
            [&] { return page.Status->text().startsWith("Waiting for the other player on port 25100."); }));
        page.Cancel->click();
        QCOMPARE(page.Status->text(), QString("Ending the game…"));
        QVERIFY(!page.Cancel->isEnabled());
        QVERIFY(shows(page.Status, "Cancelled."));
        QCOMPARE(reapFinishedGames(), 0);
        QVERIFY(page.Start->isEnabled());
        // The request came first, and only a game that ignored it was killed.
        if (!onTerm.isEmpty())
            QCOMPARE(readFile(game.path("term")), QByteArray("term\n"));
    }

    // What the page shows while the game runs after these lines, and once it has ended.
    void theLastWordStaysOnceTheGameHasEnded_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("ended");
        const QString gameEnded =
            "The game ended without saying how the connection went. Its messages are in "
            "stderr.txt.";
        QTest::newRow("nothing") << QByteArray("echo 'Usage: ./Zarbo' >&2\n") << "Starting the game…"
                                 << gameEnded;
        QTest::newRow("waiting, then gone") << QByteArray("echo 'online waiting 25100'\n")
                                            << "Waiting for the other player on port 25100." << gameEnded;
        QTest::newRow("connected, then gone")
            << QByteArray("echo 'online connected 9'\n") << "Connected: the match is on." << gameEnded;
        QTest::newRow("a state of a newer game")
            << QByteArray("echo 'online paused 3'\n") << "The game says: paused 3" << gameEnded;
        QTest::newRow("ended before its exit")
            << QByteArray("echo 'online ended desync 1234'\n")
            << "The match stopped: the two games went apart at frame 1234. Both replays are kept."
            << "The match stopped: the two games went apart at frame 1234. Both replays are kept.";
        QTest::newRow("a last line without its end")
            << QByteArray("echo 'online connected 9'\nprintf 'online refused version 2.1'\n")
            << "Connected: the match is on."
            << "Refused: the other player's game is another version (2.1).";
        QTest::newRow("a line too long between two")
            << QByteArray("echo 'online refused busy'\nprintf 'online failed port %0300d\\n' 0\n")
            << "Refused: the host has its other player already."
            << "Refused: the host has its other player already.";
    }

    void theLastWordStaysOnceTheGameHasEnded() {
        QFETCH(QByteArray, lines);
        QFETCH(QString, running);
        QFETCH(QString, ended);
        ScratchGame game;
        installGame(game.path(), lines + "echo written > written\n" + waitForFile("release"));
        TestForm form(game.path());
        form.english->click();
        OnlinePage& page = *form.Online;
        form.OpenDialog2->FileName = "/levels/a.map";
        page.Start->click();
        QVERIFY(waitFor([&] { return QFile::exists(game.path("written")); }));
        QVERIFY(waitFor([&] { return page.Status->text().startsWith(running); }));
        writeFile(game.path("release"), "");
        QVERIFY(waitFor([&] { return page.Start->isEnabled(); }));
        QCOMPARE(page.Status->text(), ended);
        QCOMPARE(page.RoundTrip->text(), QString());
    }

    // Where the game's output cannot go to stdout.txt, the file still holds an earlier game's lines, and
    // the page does not take them for this game's.
    void anEarlierGamesLinesAreNotThisGames() {
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        ScratchGame game;
        installGame(game.path(), "echo 'online waiting 25100'\n");
        writeFile(game.path("stdout.txt"), "online ended over\n");
        QVERIFY(giveToOrdinaryUser(game.path("Zarbo"), 0755));
        QVERIFY(giveToOrdinaryUser(game.path(), 0755));
        QVERIFY(QFile::setPermissions(game.path("stdout.txt"), QFile::ReadOwner | QFile::ReadOther));
        TestForm form(game.path());
        form.english->click();
        form.OpenDialog2->FileName = "/levels/a.map";
        const QString said = game.path("said");
        const int result = runAsOrdinaryUser([&] {
            form.Online->Start->click();
            const bool ended = waitFor([&] { return form.Online->Start->isEnabled(); });
            writeFile(said, (form.messages.join('\n') + '\n' + form.Online->Status->text()).toUtf8());
            return ended ? 0 : 1;
        });
        QCOMPARE(result, 0);
        QCOMPARE(
            QString::fromUtf8(readFile(said)),
            QString("The game runs, but stdout.txt cannot be written; those messages of the game are lost.\n"
                    "The game ended without saying how the connection went. Its messages are in "
                    "stderr.txt."));
        QCOMPARE(readFile(game.path("arguments")), QByteArray("--host\n25100\n"));
    }
};

QTEST_MAIN(LauncherOnlinePageTest)
#include "launcher_online_page_test.moc"
