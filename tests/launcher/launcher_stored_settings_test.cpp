// settings.ini read back as the launcher starts: the values it writes are shown again, anything else
// leaves the first value and a line in the log.
#include "stored_settings.h"
#include "test_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Every value away from the first ones, as the launcher writes them.
const QByteArray chosen = "Name1 \x8a\xe1rka\r\nImage1 3\r\nName2 Ludmila\r\nImage2 1\r\nLevel maps/a.map\r\n"
                          "Zarbo 100\r\nFPS 10\r\nSounds 0\r\nWindowed 1\r\nLanguage 1\r\n";

// Settings are compared as the bytes that would be written, so one comparison covers every value
// and its place in the file.
QByteArray format(const SettingsValues& values) {
    return QByteArray::fromStdString(formatSettings(values));
}

} // namespace

class LauncherStoredSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchGame> game_;

    QString path(const QString& name) const { return game_->path(name); }

  private slots:
    // QtTest calls this before each test function and each data row, so none sees a settings.ini
    // left by another. The level must exist, since a stored level whose file is gone is not shown
    // again.
    void init() {
        game_ = std::make_unique<ScratchGame>();
        QVERIFY(QDir(game_->path()).mkdir("maps"));
        writeFile(path("maps/a.map"), "level");
    }

    // The old folder must go before the next is made. Were it replaced only by the assignment in
    // init(), the new ScratchGame would enter DATA_DIR first, and the old one's destructor would
    // then lead the process out of it again.
    void cleanup() { game_.reset(); }

    // text: settings.ini; kept: what the launcher would write back; refused: lines of the log.
    void eachValueIsTakenOnlyAsTheLauncherWritesIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<int>("refused");
        const QByteArray first = format(initialSettings);
        QTest::newRow("the launcher's own") << chosen << chosen << 0;
        QTest::newRow("line feeds alone") << QByteArray(chosen).replace("\r\n", "\n") << chosen << 0;
        // Each of the ten keys that is missing counts as one refusal.
        QTest::newRow("empty") << QByteArray() << first << 10;
        // One unknown line and ten missing keys make 11. The length is given because of the zero
        // bytes, and the literal is split because the E would otherwise be read as part of \x7f.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << first << 11;
        // Each row spoils one line of `chosen`; the first value stands in its place.
        const struct {
            const char* name;
            QByteArray good;
            QByteArray bad;
            QByteArray first;
        } spoiled[] = {
            {"a picture past the last", "Image1 3", "Image1 4", "Image1 1"},
            {"no picture 0", "Image2 1", "Image2 0", "Image2 3"},
            {"a kill limit past the slider", "Zarbo 100", "Zarbo 101", "Zarbo 50"},
            {"a pace below the slider", "FPS 10", "FPS 9", "FPS 60"},
            {"a sign", "FPS 10", "FPS +10", "FPS 60"},
            {"a space after", "FPS 10", "FPS 10 ", "FPS 60"},
            {"no number", "Zarbo 100", "Zarbo ", "Zarbo 50"},
            {"a long number", "Zarbo 100", "Zarbo 0000000050", "Zarbo 50"},
            {"sound neither on nor off", "Sounds 0", "Sounds 2", "Sounds 1"},
            {"a window neither", "Windowed 1", "Windowed 7", "Windowed 0"},
            {"a third language", "Language 1", "Language 2", "Language 0"},
            {"a byte no letter", "Name2 Ludmila", "Name2 Lud\x81mila", "Name2 Dravenka"},
            {"a key in other letters", "Name1 \x8a\xe1rka", "name1 \x8a\xe1rka", "Name1 Koloredina"},
            {"a level longer than the game keeps", "Level maps/a.map", "Level /" + QByteArray(255, 'a'),
             "Level "},
        };
        // Two refusals each: the bad line itself, and its key, which then has no value. For the
        // long number the count is what tells, since 0000000050 and the first value are both 50.
        // `good` must occur just once in `chosen`, as replace() changes every occurrence.
        for (const auto& row : spoiled) {
            QByteArray text = chosen;
            QByteArray kept = chosen;
            QTest::newRow(row.name) << text.replace(row.good, row.bad) << kept.replace(row.good, row.first)
                                    << 2;
        }
        QByteArray longest = chosen;
        // A slash and 254 letters make 255 bytes, the most that is taken; the spoiled row above
        // has 256.
        const QByteArray longestLevel = "/" + QByteArray(254, 'a');
        longest.replace("maps/a.map", longestLevel);
        QTest::newRow("the longest level the game keeps") << longest << longest << 0;
        QTest::newRow("a line the launcher never writes")
            << QByteArray(chosen).append("Volume 3\r\n") << chosen << 1;
        // A repeated key is no fault: 99 replaces 10 and nothing is logged.
        QTest::newRow("a later line wins")
            << QByteArray(chosen).append("FPS 99\r\n") << QByteArray(chosen).replace("FPS 10", "FPS 99") << 0;
    }

    void eachValueIsTakenOnlyAsTheLauncherWritesIt() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kept);
        QFETCH(int, refused);
        std::vector<std::string> why;
        QCOMPARE(format(parseStoredSettings(text.toStdString(), why)), kept);
        QCOMPARE(int(why.size()), refused);
    }

    // What one launcher kept is what the next one shows: the form's own controls, and the same file
    // written back.
    void theNextLauncherShowsTheChoices() {
        {
            // The inner scope destroys this form before the next is built, so the choices can only
            // travel through settings.ini.
            TestForm first(game_->path());
            // Must be queued before the click, because the form takes its answer from this list as
            // soon as the dialog would open.
            first.dialogAnswers << "maps/a.map";
            first.Button1->click();
            first.Edit1->setText("Šárka");
            first.Edit2->setText("Ludmila");
            // Two clicks on each button bring the pictures from 1 and 3 at the start to the 3 and
            // 1 expected in the file.
            first.SpeedButton3->click();
            first.SpeedButton3->click();
            first.SpeedButton2->click();
            first.SpeedButton2->click();
            first.ZarboCount->setValue(100);
            first.FPSCount->setValue(10);
            first.Zvuky->setChecked(false);
            first.okno->setChecked(true);
            first.english->setChecked(true);
            first.Konec->click();
            // Read while the form still lives, so the file is known to be written by now and not
            // by the destructor.
            QCOMPARE(readFile(path("settings.ini")), chosen);
        }
        TestForm next(game_->path());
        QCOMPARE(next.Edit1->text(), QString("Šárka"));
        QVERIFY(next.english->isChecked());
        // The caption shows that the stored language was applied to the texts, not merely ticked.
        // The level's button likewise shows just the file name, while the folder is kept for
        // writing.
        QCOMPARE(next.Start->text(), QString("Go!!!"));
        QCOMPARE(next.Label4->text(), QString("Setting of FPS limit: 10"));
        QCOMPARE(next.Button1->text(), QString("a.map"));
        QVERIFY(!next.Zvuky->isChecked());
        QVERIFY(next.okno->isChecked());
        // Written again with nothing touched, the file must come out byte for byte the same, so
        // repeated starts cannot wear the values away.
        QVERIFY(next.WriteSettings());
        QCOMPARE(readFile(path("settings.ini")), chosen);
    }

    // A level that has gone since is not offered: the form starts with none, as at first.
    void aLevelGoneSinceIsNotShown() {
        writeFile(path("settings.ini"), chosen);
        QVERIFY(QFile::remove(path("maps/a.map")));
        TestForm next(game_->path());
        QCOMPARE(next.Button1->text(), QString("..."));
        // Pressing Start proves that the lost path is not still held behind the "..." on the
        // button.
        next.Start->click();
        QCOMPARE(next.messages, QStringList{"You must select a level !!!"});
    }
};

QTEST_MAIN(LauncherStoredSettingsTest)
#include "launcher_stored_settings_test.moc"
