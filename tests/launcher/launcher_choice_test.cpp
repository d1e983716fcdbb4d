// The Game page's person-or-computer choice: its words, options.ini as the game reads it, and failures.
#include "files/options.h"
#include "game_start.h"
#include "ordinary_user.h"
#include "test_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A stand-in game that leaves a mark when it runs.
const QByteArray markingGame = "#!/bin/sh\necho ran > ran\n";

// One player's choice written short: "person", or "easy", "normal", "hard" for a computer.
PlayerOptions player(const QString& choice) {
    PlayerOptions chosen;
    if (choice != "person") {
        chosen.control = Control::computer;
        chosen.skill = *skillNamed(choice.toStdString());
    }
    return chosen;
}

QString shortName(const PlayerOptions& chosen) {
    return chosen.control == Control::keyboard ? QString("person") : QString(skillName(chosen.skill));
}

// Picks a choice in the boxes as a player does: the steering first, then the level it shows.
void choose(QComboBox* steering, QComboBox* skill, const QString& choice) {
    const PlayerOptions chosen = player(choice);
    steering->setCurrentIndex(static_cast<int>(chosen.control));
    if (chosen.control == Control::computer)
        skill->setCurrentIndex(static_cast<int>(chosen.skill));
}

// What the form shows for both players, short, as "player 1 / player 2"; a level counts only where it is
// shown, in place of the keys.
QString shown(TestForm& f) {
    const auto one = [](QComboBox* steering, QComboBox* skill, QLabel* keys) {
        if (skill->isVisibleTo(skill->window()) == keys->isVisibleTo(keys->window()))
            return QString("keys and level both or neither shown");
        if (steering->currentIndex() == static_cast<int>(Control::keyboard))
            return QString("person");
        return QString(skillName(static_cast<Skill>(skill->currentIndex())));
    };
    return one(f.Steering1, f.Skill1, f.Label5) + " / " + one(f.Steering2, f.Skill2, f.Label6);
}

// The choices options.ini holds as the game reads it, short, followed by the lines it names, if any:
// "person / easy, ignoring line 1 (...), line 3 (...)".
QString readBack(const QByteArray& file) {
    std::vector<std::string> ignored;
    const Options read = parseOptions(file.toStdString(), ignored);
    QString said = shortName(read.players[0]) + " / " + shortName(read.players[1]);
    for (size_t i = 0; i < ignored.size(); ++i)
        said += (i == 0 ? ", ignoring " : ", ") + QString::fromStdString(ignored[i]);
    return said;
}

QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class LauncherChoiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchGame> game_;

    QString path(const QString& name) const { return game_->path(name); }

  private slots:
    void init() { game_ = std::make_unique<ScratchGame>(); }

    void cleanup() { game_.reset(); }

    // The entries in each language, the chosen ones kept across a switch, and the level shown in place of
    // the keys only for a computer.
    void theChoiceIsWordedInEitherLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("steering");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("Czech") << false << QStringList{"Člověk", "Počítač"}
                               << QStringList{"Lehký", "Střední", "Těžký"};
        QTest::newRow("English") << true << QStringList{"Person", "Computer"}
                                 << QStringList{"Easy", "Normal", "Hard"};
    }

    void theChoiceIsWordedInEitherLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, steering);
        QFETCH(QStringList, levels);
        TestForm f(game_->path());
        f.show();
        QCOMPARE(shown(f), QString("person / person"));
        choose(f.Steering2, f.Skill2, "hard");
        f.english->click();
        if (!english)
            f.Cesky->click();
        for (QComboBox* box : {f.Steering1, f.Steering2})
            QCOMPARE(entries(box), steering);
        for (QComboBox* box : {f.Skill1, f.Skill2})
            QCOMPARE(entries(box), levels);
        QCOMPARE(shown(f), QString("person / hard"));
        QCOMPARE(f.Steering2->currentText(), steering[1]);
        QCOMPARE(f.Skill2->currentText(), levels[2]);
        // Each box holds its longest word and stays in its player's column, clear of the row below.
        for (QComboBox* box : {f.Steering1, f.Steering2, f.Skill1, f.Skill2}) {
            QComboBox fresh;
            fresh.setFont(box->font());
            fresh.addItems(entries(box));
            QVERIFY2(fresh.sizeHint().width() <= box->width(), qPrintable(box->currentText()));
        }
        QVERIFY(f.Steering1->geometry().right() < f.Steering2->x());
        QVERIFY(f.Skill1->geometry().right() < f.Skill2->x());
        QVERIFY(f.Steering1->geometry().bottom() < f.Skill1->y());
        QVERIFY(f.Skill2->geometry().bottom() < f.Image2->y());
        choose(f.Steering2, f.Skill2, "person");
        QCOMPARE(shown(f), QString("person / person"));
    }

    // What Start writes, read back with the game's own reader; settings.ini keeps its ten lines whatever
    // is chosen. `stored` is an options.ini there before ("" for none).
    void theGameReadsTheChoiceStartWrote_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("ignored"); // what the game then says of the file's other lines
        QTest::newRow("player 2 a hard computer") << "person"
                                                  << "hard" << QByteArray() << "";
        QTest::newRow("player 1 an easy computer") << "easy"
                                                   << "person" << QByteArray() << "";
        QTest::newRow("both computers, at different levels") << "normal"
                                                             << "easy" << QByteArray() << "";
        QTest::newRow("back to people over a stored computer")
            << "person"
            << "person" << QByteArray("control2=computer\n") << "";
        QTest::newRow("nonsense lines of a stored file are kept where they were")
            << "person"
            << "normal" << QByteArray("control1=robot\n\x01\x02\xff\nskill9=hard\n")
            << ", ignoring line 1 (not keyboard, pad or computer): control1=robot, line 2 (no '='): ???, "
               "line 3 (unknown choice): skill9=hard";
        QTest::newRow("a nonsense line whose choice is made anew gives way")
            << "person"
            << "hard" << QByteArray("# mine\ncontrol2=robot\nskill2=awful\n") << "";
    }

    void theGameReadsTheChoiceStartWrote() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QByteArray, stored);
        QFETCH(QString, ignored);
        if (!stored.isEmpty())
            writeFile(path("options.ini"), stored);
        TestForm f(game_->path());
        f.OpenDialog2->FileName = "/levels/a.map";
        choose(f.Steering1, f.Skill1, first);
        choose(f.Steering2, f.Skill2, second);
        f.StartClick(f.Start);
        // This folder holds no game: Start writes both files, then says the game cannot run.
        QCOMPARE(f.messages, QStringList{"Zarbo.exe nemůže být spuštěn"});
        QCOMPARE(readBack(readFile(path("options.ini"))), first + " / " + second + ignored);
        QCOMPARE(readFile(path("settings.ini")), defaultsWithLevel);
    }

    // Konec stores the choice too, and the next start shows it; a missing or nonsense file shows people.
    void theStoredChoiceIsShownAtTheNextStart_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no file") << QByteArray() << "person / person";
        QTest::newRow("the game's own words")
            << QByteArray("control2=computer\nskill2=hard\ncontrol1=computer\nskill1=easy\n")
            << "easy / hard";
        QTest::newRow("a level without a computer shows a person")
            << QByteArray("skill1=hard\n") << "person / person";
        QTest::newRow("nonsense among good lines")
            << QByteArray("# mine\ncontrol2 = computer \r\ncontrol1=human\nskill2=impossible\n\xff\xfe\n")
            << "person / normal";
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01",
                                              7) +
                                       QByteArray(3, '\0') + "control1=computer"
                                << "person / person";
        QTest::newRow("empty") << QByteArray("<empty>") << "person / person";
        // Read only as far as the game reads it: the good line lies past the bound.
        QTest::newRow("a line of two megabytes, then a good one")
            << QByteArray(2 << 20, 'x') + "\ncontrol2=computer\n"
            << "person / person";
        QTest::newRow("a folder") << QByteArray("<folder>") << "person / person";
    }

    void theStoredChoiceIsShownAtTheNextStart() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        if (stored == "<folder>")
            QVERIFY(QDir(game_->path()).mkpath("options.ini/inside"));
        else if (!stored.isEmpty())
            writeFile(path("options.ini"), stored == "<empty>" ? QByteArray() : stored);
        TestForm first(game_->path());
        first.show();
        QCOMPARE(::shown(first), shown);
        if (stored == "<folder>")
            return;

        // Changed and stored by Konec, the choice comes back in the next form.
        choose(first.Steering1, first.Skill1, "hard");
        choose(first.Steering2, first.Skill2, "person");
        first.OpenDialog2->FileName = "/levels/a.map";
        first.KonecClick(first.Konec);
        QVERIFY(first.messages.isEmpty());
        TestForm next(game_->path());
        next.show();
        QCOMPARE(::shown(next), QString("hard / person"));
    }

    // Nothing is written while a name or the level is refused, not even the choice.
    void aRefusedNameWritesNoChoiceEither() {
        TestForm f(game_->path());
        choose(f.Steering2, f.Skill2, "hard");
        f.Edit2->setText("Пепа");
        f.OpenDialog2->FileName = "/levels/a.map";
        f.StartClick(f.Start);
        QCOMPARE(f.messages, QStringList{"Jméno „Пепа“ obsahuje znaky, které hra neumí zobrazit."});
        QCOMPARE(QDir(game_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // An options.ini pinned read-only (444) by the ordinary user, who runs the form: the box names the
    // file in the dialog's language, both files stay as they were and no game starts.
    void aPinnedOptionsFileKeepsBothFilesAndStartsNothing_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("Czech") << false << "Soubor %1 nelze zapsat: nemáš oprávnění k zápisu";
        QTest::newRow("English") << true << "Cannot write %1: permission denied";
    }

    void aPinnedOptionsFileKeepsBothFilesAndStartsNothing() {
        QFETCH(bool, english);
        QFETCH(QString, message);
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        const QByteArray pinned = "control1=computer\n";
        writeFile(path("options.ini"), pinned);
        writeFile(path("settings.ini"), "Name1 Old\r\n");
        writeFile(path("Zarbo"), markingGame);
        QVERIFY(giveToOrdinaryUser(path("options.ini"), 0444));
        QVERIFY(giveToOrdinaryUser(path("settings.ini"), 0644));
        QVERIFY(giveToOrdinaryUser(path("Zarbo"), 0755));
        QVERIFY(giveToOrdinaryUser(game_->path(), 0755));
        TestForm f(game_->path());
        if (english)
            f.english->click();
        choose(f.Steering2, f.Skill2, "easy");
        f.OpenDialog2->FileName = "/levels/a.map";
        const QString said = path("said");
        const int result = runAsOrdinaryUser([&] {
            f.StartClick(f.Start);
            // Any game started has ended and left its mark once none runs.
            const bool ended = waitFor([] { return reapFinishedGames() == 0; });
            writeFile(said, f.messages.join('\n').toUtf8());
            return ended ? 0 : 1;
        });
        QCOMPARE(result, 0);
        QCOMPARE(QString::fromUtf8(readFile(said)), message.arg(path("options.ini")));
        QCOMPARE(readFile(path("options.ini")), pinned);
        QCOMPARE(modeOf(path("options.ini")), mode_t(0444));
        QCOMPARE(readFile(path("settings.ini")), QByteArray("Name1 Old\r\n"));
        QVERIFY2(!QFile::exists(path("ran")), "a game was started");
        QCOMPARE(QDir(game_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"options.ini", "said", "settings.ini", "Zarbo"}));
    }
};

QTEST_MAIN(LauncherChoiceTest)
#include "launcher_choice_test.moc"
