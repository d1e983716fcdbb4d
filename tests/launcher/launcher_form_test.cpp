// The launcher's form offscreen: its texts and layout, the picture selectors, and what it writes.
#include "ordinary_user.h"
#include "plain_box.h"
#include "test_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A control, where the layout puts its top-left corner, and the smallest size it may have.
struct Placed {
    // Positions are relative to the control's parent widget. A w and h of 0 set no lower bound, so
    // such a control is checked only for its place, its whole text and staying inside its parent.
    QWidget* control;
    int x, y, w, h;
};

// Whether the whole text of a control is drawn: a push button needs its text and margins, a combo box
// what a box of its own entries asks for, anything else its size hint.
bool showsWholeText(QWidget* control) {
    // The fresh box shares only the font and the entries with the real one, so a width or size
    // policy set on the real box cannot affect the answer. Only the width is compared, here and
    // for push buttons.
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        QComboBox fresh;
        fresh.setFont(box->font());
        for (int i = 0; i < box->count(); ++i)
            fresh.addItem(box->itemText(i));
        return fresh.sizeHint().width() <= box->width();
    }
    // The text is measured with its ampersands as written, so "R&&D.map" asks for slightly more
    // room than the single ampersand it draws. A QToolButton is no QPushButton and falls through
    // to the size hint.
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->fontMetrics().horizontalAdvance(button->text()) +
                   2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) <=
               button->width();
    return control->sizeHint().width() <= control->width() &&
           control->sizeHint().height() <= control->height();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A test drives the form's controls or calls its handlers directly, then
// compares what is left: the widgets' state, the texts collected in the form's messages, and the
// files in the scratch folder. Answers for the file dialog are queued in dialogAnswers before the
// click that uses them.
class LauncherFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchGame> game_;
    // Declared after game_, so it is also destroyed first should cleanup not have run: the form
    // never outlives its folder.
    std::unique_ptr<TestForm> form_;

    // Usable only between init and cleanup, as it dereferences game_.
    QString path(const QString& name) const { return game_->path(name); }

  private slots:
    // Every test gets a fresh form "installed" in an empty folder, started where the pictures are.
    void init() {
        // Qt Test calls init before each test function and again for each data row, so no choice
        // or file carries over from one row to the next. If a check in here fails, the test
        // function itself is not run.
        game_ = std::make_unique<ScratchGame>();
        // The folder has to exist before the form is built: startsInCzechWithTheDefaults expects
        // the file dialog to open in it.
        QVERIFY(QDir(game_->path()).mkdir("maps"));
        form_ = std::make_unique<TestForm>(game_->path());
    }

    // Runs after each row, also when a check returned early from the test.
    void cleanup() {
        // The form goes while its folder still exists.
        form_.reset();
        game_.reset();
    }

    void startsInCzechWithTheDefaults() {
        TestForm& f = *form_;
        // The labels of the track bars end in the current value, so these two lines check the
        // default limits, 60 and 50, along with the wording.
        QCOMPARE(f.Label4->text(), QString("Nastavení omezovače FPS: 60"));
        QCOMPARE(f.Label3->text(), QString("Hrát do skóre: 50"));
        QCOMPARE(f.Label1->text(), QString("Hráč 1"));
        QCOMPARE(f.TabbedNotebook1->tabText(1), QString("Nastavení"));
        QCOMPARE(f.Edit1->text(), QString("Koloredina"));
        QCOMPARE(f.Edit2->text(), QString("Dravenka"));
        QCOMPARE(f.Button1->text(), QString("..."));
        QVERIFY(f.Cesky->isChecked() && f.Zvuky->isChecked() && !f.okno->isChecked());
        QCOMPARE(f.windowTitle(), QString("Zarbo"));
        QCOMPARE(f.height(), 391);
        // The height is exact but the width only a lower bound, because the tab titles' width
        // depends on the font in use.
        QVERIFY2(f.width() >= 218, "as wide as drawn, or wider for the tab titles");
        QCOMPARE(f.ExeDir, game_->path());
        QCOMPARE(f.OpenDialog2->directory().absolutePath(), path("maps"));
        QCOMPARE(f.OpenDialog2->nameFilters(), QStringList{"Soubory mapy - *.map (*.map)"});
        QCOMPARE(f.OpenDialog2->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(!f.windowIcon().isNull());
        QVERIFY(!f.Image3->pixmap().isNull());
    }

    // The first eight texts are complete and stand in the order in which the test gathers them.
    // The last two are only beginnings, to which the test adds a track bar's value.
    void languageSwitchSetsEveryText_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("back to Czech")
            << false
            << QStringList{"Hráč 1", "Hráč 2", "Hra",    "Nastavení",       "Start",
                           "Konec",  "Zvuky",  "V okně", "Hrát do skóre: ", "Nastavení omezovače FPS: "};
        QTest::newRow("English") << true << QStringList{"Player 1",      "Player 2",
                                                        "Game",          "Options",
                                                        "Go!!!",         "End",
                                                        "Sounds",        "Windowed",
                                                        "Zarbo limit: ", "Setting of FPS limit: "};
    }

    void languageSwitchSetsEveryText() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        TestForm& f = *form_;
        // Set before the switch, to values other than the defaults 60 and 50, so that a switch
        // that put the defaults back would show.
        f.FPSCount->setValue(70);
        f.ZarboCount->setValue(30);
        // English is clicked for both rows. The Czech row then clicks back, so it checks a real
        // change of language and not just the state the form started in.
        f.english->click();
        if (!english)
            f.Cesky->click();
        const QStringList shown = {f.Label1->text(),
                                   f.Label2->text(),
                                   f.TabbedNotebook1->tabText(0),
                                   f.TabbedNotebook1->tabText(1),
                                   f.Start->text(),
                                   f.Konec->text(),
                                   f.Zvuky->text(),
                                   f.okno->text()};
        // mid(0, 8) leaves out the two beginnings, which are compared with their numbers next,
        // such as "Zarbo limit: " + "30".
        QCOMPARE(shown, texts.mid(0, 8));
        QCOMPARE(f.Label3->text(), texts[8] + "30");
        QCOMPARE(f.Label4->text(), texts[9] + "70");
        // The labels follow their track bars in the new language.
        f.ZarboCount->setValue(0);
        f.FPSCount->setValue(100);
        QCOMPARE(f.Label3->text(), texts[8] + "0");
        QCOMPARE(f.Label4->text(), texts[9] + "100");
        // Qt's own dialogs speak the form's language: the file dialog's buttons and a question's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // No event loop runs between the click and this check, so the posted language events had
        // to be delivered by hand. The file dialog already existed before the switch and has to
        // change its buttons in place.
        const QDialogButtonBox* buttons = f.OpenDialog2->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), english ? QString("Cancel") : QString("Zrušit"));
        // Built after the switch, unlike the file dialog, so it takes its button texts from the
        // language now in force.
        QMessageBox question(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
        // Button texts may carry an ampersand for the keyboard shortcut; it is removed so that
        // only the word is compared.
        QCOMPARE(question.button(QMessageBox::Yes)->text().remove('&'), english ? QString("Yes") : QString("Ano"));
    }

    // A file named like markup shows as its name in the launcher's boxes, never as big red text.
    void boxesShowTheirTextPlain() {
        // With Qt's default text format, which guesses from the content, tags like these would be
        // drawn as formatting and the question would no longer show the real file name.
        const QString question = "Smazat záznam <b><font color=red size=6>ALL</font></b>.zrp?";
        const auto box =
            plainBox(form_.get(), QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box->windowTitle(), QString("Zarbo"));
        // Qt itself gives the text label of a message box this object name. Without the check for
        // null, a changed name would crash the test instead of failing it.
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), question);
    }

    void everyTextIsWholeAtItsPlace_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Czech") << false;
        QTest::newRow("English") << true;
    }

    void everyTextIsWholeAtItsPlace() {
        QFETCH(bool, english);
        TestForm& f = *form_;
        // The window must be on screen before it is measured, as the layout settles its final
        // sizes when shown.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Taken before the language click, so the comparison after it catches a form that grows or
        // shrinks with its texts.
        const QSize size = f.size();
        (english ? f.english : f.Cesky)->click();
        QCOMPARE(f.size(), size); // one size for both languages
        // Three digits make both labels longer than their defaults 50 and 60 do, so the room for
        // the longer number is checked too.
        f.ZarboCount->setValue(100);
        f.FPSCount->setValue(100);
        const Placed controls[] = {
            {f.Start, 24, 362, 73, 25},    {f.Konec, 120, 362, 73, 25},    {f.Cesky, 32, 338, 57, 17},
            {f.english, 120, 338, 65, 17}, {f.Label1, 16, 8, 58, 16},      {f.Label2, 127, 8, 58, 16},
            {f.Steering1, 8, 56, 81, 21},  {f.Steering2, 112, 56, 81, 21}, {f.Label5, 16, 80, 44, 13},
            {f.Label6, 112, 80, 69, 13},   {f.Skill1, 8, 80, 81, 21},      {f.Skill2, 112, 80, 81, 21},
            {f.Label3, 8, 144, 0, 0},      {f.Level, 8, 192, 0, 0},        {f.Label4, 8, 8, 0, 0},
            {f.Zvuky, 16, 64, 81, 17},     {f.okno, 16, 80, 81, 17},       {f.Label8, 56, 104, 0, 0},
            {f.Label7, 8, 200, 0, 0},      {f.SoundVolumeLabel, 8, 226, 0, 0},
            {f.SoundVolume, 8, 240, 185, 18}, {f.MusicVolumeLabel, 8, 259, 0, 0},
            {f.MusicVolume, 8, 273, 185, 18}, {f.WindowScale, 104, 78, 89, 20},
        };
        // Tab titles that need more room than the drawn form widen it; everything moves right by half.
        const int shift = (f.width() - 218 + 1) / 2;
        // The shift rounds up: a form 218 wide gives (0 + 1) / 2 = 0, one of 219 gives 1, and one
        // of 225 gives (7 + 1) / 2 = 4. Vertical positions do not move.
        for (const Placed& p : controls) {
            // Names the control in a failure message. A control without a text property, such as a
            // slider, is named by its class alone.
            const QString name =
                p.control->metaObject()->className() + QString(" ") + p.control->property("text").toString();
            QCOMPARE(p.control->pos(), QPoint(p.x + shift, p.y));
            QVERIFY2(p.control->width() >= p.w && p.control->height() >= p.h, qPrintable(name));
            QVERIFY2(showsWholeText(p.control), qPrintable(name));
            // Text that fits its control would still be cut off if the control reached past the
            // edge of its parent, so this is checked separately.
            QVERIFY2(p.control->parentWidget()->rect().contains(p.control->geometry()), qPrintable(name));
        }
        // The loop accepts a wider button, so the exact width is checked here for one whose text
        // fits the drawn size in both languages.
        QCOMPARE(f.Start->width(), 73); // grown only where a text needs it
        // Every tab's title is whole, and the last tab ends inside the bar.
        const QTabBar* tabs = f.TabbedNotebook1->tabBar();
        // The comparison is strict, so a title that filled its tab from edge to edge would fail.
        for (int tab = 0; tab < tabs->count(); ++tab)
            QVERIFY2(tabs->tabRect(tab).width() > tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)),
                     qPrintable(tabs->tabText(tab)));
        QVERIFY(tabs->tabRect(tabs->count() - 1).right() < f.TabbedNotebook1->width());
    }

    // Player 1 starts at picture 1 and player 2 at picture 3. Each character is one click, "<" for
    // back and ">" for forward. For example ">>><" takes player 1 through 2, 3, 3 and 2, and
    // "<<<>" takes player 2 through 2, 1, 1 and 2: a click at the end is dropped, not saved up.
    void pictureSelectorsStopAtOneAndThree_data() {
        QTest::addColumn<int>("player");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("shown");
        QTest::newRow("player 1 back at 1") << 1 << "<" << 1;
        QTest::newRow("player 1 forward twice") << 1 << ">>" << 3;
        QTest::newRow("player 1 forward past 3, then back") << 1 << ">>><" << 2;
        QTest::newRow("player 2 forward at 3") << 2 << ">" << 3;
        QTest::newRow("player 2 back twice") << 2 << "<<" << 1;
        QTest::newRow("player 2 back past 1, then forward") << 2 << "<<<>" << 2;
    }

    void pictureSelectorsStopAtOneAndThree() {
        QFETCH(int, player);
        QFETCH(QString, clicks);
        QFETCH(int, shown);
        TestForm& f = *form_;
        // The buttons are numbered by direction and not by player: 1 and 2 go back, 3 and 4 go
        // forward, for players 1 and 2 in that order.
        QToolButton* back = player == 1 ? f.SpeedButton1 : f.SpeedButton2;
        QToolButton* forward = player == 1 ? f.SpeedButton3 : f.SpeedButton4;
        for (QChar click : clicks)
            (click == '<' ? back : forward)->click();
        QCOMPARE(player == 1 ? f.PictureNo1 : f.PictureNo2, shown);
        QLabel* image = player == 1 ? f.Image1 : f.Image2;
        // Picture numbers count from 1 and the Pictures array from 0. The expected image is scaled
        // the same way as the form's, without smoothing, so the two can be compared pixel by
        // pixel.
        QCOMPARE(
            image->pixmap().toImage(),
            f.Pictures[shown - 1].scaled(33, 33, Qt::IgnoreAspectRatio, Qt::FastTransformation).toImage());
        // Were two pictures alike, the comparison above would also pass with the wrong one shown.
        QVERIFY(f.Pictures[0].toImage() != f.Pictures[1].toImage());
        QVERIFY(f.Pictures[1].toImage() != f.Pictures[2].toImage());
    }

    void picturesAreTransparentWhereTheirBackgroundIs() {
        for (int i = 0; i < 3; ++i) {
            const QImage file(QString(DATA_DIR "/gfx/pict%1.bmp").arg(i + 1));
            const QImage shown = form_->Pictures[i].toImage();
            QCOMPARE(shown.size(), file.size());
            // The colour of the bottom left pixel counts as the background, wherever it appears in
            // the picture.
            const QRgb background = file.pixel(0, file.height() - 1);
            int transparent = 0;
            for (int y = 0; y < file.height(); ++y)
                for (int x = 0; x < file.width(); ++x) {
                    const bool clear = qAlpha(shown.pixel(x, y)) == 0;
                    // Checked in both directions: a background pixel must be clear, and any other
                    // pixel must not be.
                    QCOMPARE(clear, file.pixel(x, y) == background);
                    transparent += clear;
                }
            // A file of one single colour would pass the loop with all its pixels clear, so a
            // picture must also keep some visible ones.
            QVERIFY(transparent > 0 && transparent < file.width() * file.height());
        }
    }

    void missingPicturesLeaveEmptyPlacesAndTheDialogWorksOn() {
        // The second form is built only after the current folder has become the scratch folder,
        // which holds no pictures. The one from init has already loaded its own.
        QVERIFY(QDir::setCurrent(game_->path()));
        TestForm f(game_->path());
        QVERIFY(f.Pictures[0].isNull() && f.Image1->pixmap().isNull() && f.Image2->pixmap().isNull());
        // The selectors must count even with nothing to show: player 1 goes from 1 to 2 and player
        // 2 from 3 to 2.
        f.SpeedButton3->click();
        f.SpeedButton2->click();
        QCOMPARE(f.PictureNo1, 2);
        QCOMPARE(f.PictureNo2, 2);
        // Setting FileName directly stands for a choice in the file dialog; a level is what
        // WriteSettings needs to go on in the tests that call it.
        f.OpenDialog2->FileName = "/levels/a.map";
        QVERIFY(f.WriteSettings());
        QVERIFY(readFile(path("settings.ini")).startsWith("Name1 Koloredina\r\nImage1 2\r\n"));
    }

    void startWithoutALevelSaysSoAndWritesNothing_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("Czech") << false << "Musíš si vybrat level !!!";
        QTest::newRow("English") << true << "You must select a level !!!";
    }

    void startWithoutALevelSaysSoAndWritesNothing() {
        QFETCH(bool, english);
        QFETCH(QString, message);
        TestForm& f = *form_;
        if (english)
            f.english->click();
        // An executable game is put in place, so the missing level is the only thing that can stop
        // the start.
        writeFile(path("Zarbo"), "#!/bin/sh\n");
        QFile::setPermissions(path("Zarbo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.StartClick(f.Start);
        QCOMPARE(f.messages, QStringList{message});
        // The exact listing shows that no settings.ini was made, nor any other visible file.
        QCOMPARE(QDir(game_->path()).entryList(QDir::Files), QStringList{"Zarbo"});
    }

    void writesTheChosenControlsByteForByte() {
        TestForm& f = *form_;
        // A write over the old bytes that did not replace the whole file would leave a tail of x
        // behind the new lines.
        writeFile(path("settings.ini"), QByteArray(500, 'x'));
        f.Edit1->setText("Žluťoučký kůň");
        f.Edit2->setText("Velký Pepa");
        // One click forward takes player 1 from picture 1 to 2, and two clicks back take player 2
        // from 3 to 1, which gives the "Image1 2" and "Image2 1" expected below.
        f.SpeedButton3->click();
        f.SpeedButton2->click();
        f.SpeedButton2->click();
        f.ZarboCount->setValue(0);
        f.FPSCount->setValue(100);
        f.Zvuky->setChecked(false);
        f.okno->setChecked(true);
        f.english->click();
        // The folder has a space and the file a space and Czech letters, so the path is checked
        // for being written unchanged.
        const QString level = path("moje mapy/úroveň 1.map");
        f.dialogAnswers = {level};
        f.Button1->click();
        QCOMPARE(f.Button1->text(), QString("úroveň 1.map"));
        QCOMPARE(f.Button1->toolTip(), level);
        QVERIFY(f.WriteSettings());
        // The two kinds of text are encoded differently. Names are in Windows-1250, one byte a
        // letter, with each space turned into the non-breaking space \xA0; the level's path is
        // UTF-8 with its spaces kept. Lines end in \r\n, and the switches are written as 0 or 1.
        QCOMPARE(
            readFile(path("settings.ini")),
            "Name1 \x8Elu\x9Dou\xE8k\xFD\xA0k\xF9\xF2\r\nImage1 2\r\nName2 Velk\xFD\xA0Pepa\r\nImage2 1\r\nLevel " +
                level.toUtf8() + "\r\nZarbo 0\r\nFPS 100\r\nSounds 0\r\nWindowed 1\r\nLanguage 1\r\n");
        // Other users must be able to read the result, which would fail if the file kept the
        // owner-only rights that temporary files commonly get.
        QVERIFY(QFile::permissions(path("settings.ini")) & QFile::ReadOther);
        // Nothing but the settings is left over, such as a temporary file from the write.
        QCOMPARE(QDir(game_->path()).entryList(QDir::Files), QStringList{"settings.ini"});
    }

    // The build leaves this file in a game folder that has none, so the game runs before the launcher
    // ever did: it must be exactly what the launcher writes with nothing changed but a shipped level.
    void theBuildsFirstSettingsAreTheLaunchersDefaultsWithTheFirstShippedLevel() {
        TestForm& f = *form_;
        // A relative path, written as it is, so that the shipped settings do not depend on where
        // the game is installed.
        f.dialogAnswers = {"maps/arena.map"};
        f.Button1->click();
        QVERIFY(f.WriteSettings());
        // Compared byte for byte: a change to a default or to the order of the lines must be made
        // in first_settings.ini as well.
        QCOMPARE(readFile(QString(TOOLS_DIR) + "/first_settings.ini"), readFile(path("settings.ini")));
        QStringList levels = QDir(QString(DATA_DIR) + "/maps").entryList({"*.map"}, QDir::Files, QDir::Name);
        QVERIFY(!levels.isEmpty());
        // A new level whose name sorts before arena.map fails here, and then the settings file has
        // to name that one.
        QCOMPARE(levels.first(), QString("arena.map"));
    }

    void aCancelledFileDialogKeepsTheEarlierLevel() {
        TestForm& f = *form_;
        // The answers are used up in order, one for each click, and an empty one is a cancel.
        f.dialogAnswers = {"/levels/a.map", ""};
        f.Button1->click();
        QCOMPARE(f.Button1->text(), QString("a.map"));
        f.Button1->click();
        // After a cancel the button's text goes back to dots, while the tooltip and the level that
        // is written stay those of the earlier choice.
        QCOMPARE(f.Button1->text(), QString("..."));
        QCOMPARE(f.Button1->toolTip(), QString("/levels/a.map"));
        f.StartClick(f.Start);
        QCOMPARE(readFile(path("settings.ini")), defaultsWithLevel);
        // This folder holds no game, so Start says so after writing the settings.
        QCOMPARE(f.messages, QStringList{"Zarbo.exe nemůže být spuštěn"});
    }

    // Tests run as root, where permissions stop no write, so each failure here is one that root meets too.
    // The common causes are worded in the dialog's language; the system's text is the last resort.
    void aFailedWriteKeepsTheOldFileAndStartsNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("settings.ini is a folder")
            << "folder" << false << "Soubor %1 nelze zapsat: je to složka" << QByteArray("<missing>");
        QTest::newRow("file size limit, as on a full disk")
            << "size limit" << false << "Soubor %1 nelze zapsat: soubor by byl příliš velký"
            << QByteArray("Name1 Old\r\n");
        QTest::newRow("file size limit, English")
            << "size limit" << true << "Cannot write %1: the file would be too large"
            << QByteArray("Name1 Old\r\n");
        QTest::newRow("the launcher's folder is gone")
            << "gone" << false << "Soubor %1 nelze zapsat: složka neexistuje" << QByteArray("<missing>");
        QTest::newRow("settings.ini is a FIFO, English: refused before it is opened")
            << "fifo" << true << "Cannot write %1: it is not an ordinary file (a device or a pipe)"
            << QByteArray("<fifo>");
        QTest::newRow("a link to itself")
            << "loop" << false << "Soubor %1 nelze zapsat: je to smyčka odkazů" << QByteArray("<missing>");
    }

    void aFailedWriteKeepsTheOldFileAndStartsNothing() {
        QFETCH(QString, failure);
        QFETCH(bool, english);
        QFETCH(QString, message);
        QFETCH(QByteArray, left);
        TestForm& f = *form_;
        f.show();
        if (english)
            f.english->click();
        f.OpenDialog2->FileName = "/levels/a.map";
        // With a game ready to run, only the failed write can keep it from starting.
        writeFile(path("Zarbo"), "#!/bin/sh\n");
        QFile::setPermissions(path("Zarbo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Sets up one obstacle for each row. The last branch, for "gone", removes the whole folder
        // and the game in it.
        if (failure == "folder")
            QVERIFY(QDir(game_->path()).mkpath("settings.ini/inside"));
        else if (failure == "size limit")
            writeFile(path("settings.ini"), "Name1 Old\r\n");
        else if (failure == "loop")
            QVERIFY(QFile::link("settings.ini", path("settings.ini")));
        else if (failure == "fifo")
            QVERIFY(mkfifo(path("settings.ini").toLocal8Bit().constData(), 0644) == 0);
        else
            QVERIFY(QDir(game_->path()).removeRecursively());
        // The limit holds for the whole process, so the old one is kept to be put back.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (failure == "size limit") {
            // The signal's default action would end the test program. When it is ignored, the
            // write past the limit fails with an error that the form can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // The old file's 11 bytes fit under 20, but the new settings do not. The hard limit
            // stays as it was, so the soft one can be raised again.
            const rlimit small{20, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        f.StartClick(f.Start);
        f.KonecClick(f.Konec);
        // Put back before the first check, because a failed check returns at once and would leave
        // the limit on for the tests that follow, and for a log written to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        const QString shown = message.arg(path("settings.ini"));
        // Start and Konec each try to write and each report the same failure, hence the message
        // twice.
        QCOMPARE(f.messages, QStringList({shown, shown}));
        QVERIFY2(f.isVisible(), "Konec closes only after a good write");
        if (failure == "fifo") // reading it would wait for a writer
            QVERIFY(!QFileInfo(path("settings.ini")).isFile());
        else
            QCOMPARE(readFile(path("settings.ini")), left);
        // QDir::System is needed to list the FIFO and the link that leads nowhere. The folder
        // named settings.ini is not listed among files. QDir sorts without regard to case by
        // default, so "settings.ini" comes before "Zarbo". An extra name would be a leftover of
        // the failed write.
        if (failure != "gone") {
            const QStringList expected =
                failure == "folder" ? QStringList{"Zarbo"} : QStringList{"settings.ini", "Zarbo"};
            QCOMPARE(QDir(game_->path()).entryList(QDir::Files | QDir::System), expected);
        }
    }

    // A settings.ini the players pinned read-only (mode 444) in a folder they may write: the same box as
    // for a read-only folder, the file untouched. The form runs as the ordinary user in a child process.
    void aPinnedSettingsFileIsRefusedWithTheBox_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("Czech") << false << "Soubor %1 nelze zapsat: nemáš oprávnění k zápisu";
        QTest::newRow("English") << true << "Cannot write %1: permission denied";
    }

    void aPinnedSettingsFileIsRefusedWithTheBox() {
        QFETCH(bool, english);
        QFETCH(QString, message);
        // Giving files to another user and then acting as that user are both reserved to root.
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        TestForm& f = *form_;
        if (english)
            f.english->click();
        f.OpenDialog2->FileName = "/levels/a.map";
        writeFile(path("settings.ini"), "Name1 Pinned\r\n");
        QVERIFY(giveToOrdinaryUser(path("settings.ini"), 0444));
        // The user may create and rename files in this folder, so a write that swaps in a new file
        // would succeed in spite of the 0444. The refusal has to come from the settings file's own
        // mode.
        QVERIFY(giveToOrdinaryUser(game_->path(), 0755));
        const QString shown = path("shown");
        // The child process has its own copy of the form, so messages added there never reach this
        // one. They come back through a file, which the child can create since the folder now
        // belongs to its user. The result is 0 when the write was refused.
        const int result = runAsOrdinaryUser([&] {
            const bool written = f.WriteSettings();
            writeFile(shown, f.messages.join('\n').toUtf8());
            return written ? 1 : 0;
        });
        QCOMPARE(result, 0);
        QCOMPARE(QString::fromUtf8(readFile(shown)), message.arg(path("settings.ini")));
        QCOMPARE(readFile(path("settings.ini")), QByteArray("Name1 Pinned\r\n"));
        // The mode is checked as well as the contents, since a replaced file could hold the same
        // text with other rights.
        QCOMPARE(modeOf(path("settings.ini")), mode_t(0444));
    }

    void focusStartsInTheFirstNameAndTabFollowsTheDialog() {
        TestForm& f = *form_;
        f.show();
        // Qt reports no focus widget while none of its windows is active.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), f.Edit1);
        // The order after Edit1, ending at Edit1 again to show that the circle closes. Of the two
        // language buttons only the checked one, Cesky, is a stop: Tab skips the others in a group
        // of radio buttons, which the arrow keys reach.
        const QList<QWidget*> expected = {f.Edit2,
                                          f.Steering1,
                                          f.Steering2,
                                          f.SpeedButton1,
                                          f.SpeedButton3,
                                          f.SpeedButton2,
                                          f.SpeedButton4,
                                          f.ZarboCount,
                                          f.Button1,
                                          f.EditorButton,
                                          f.Cesky,
                                          f.Start,
                                          f.Konec,
                                          static_cast<QWidget*>(f.TabbedNotebook1->tabBar()),
                                          f.Edit1};
        QList<QWidget*> visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whichever control has the focus now, so each step depends on the one
            // before it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
    }

    // Enter starts the game from anywhere but a focused push button, which it presses; Escape closes
    // the dialog as its close box does, keeping the choices as End does.
    void enterStartsAndEscapeCloses_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Enter in a name") << "Edit2" << int(Qt::Key_Return) << "started";
        QTest::newRow("keypad Enter on a track bar") << "ZarboCount" << int(Qt::Key_Enter) << "started";
        QTest::newRow("Enter on the end button") << "Konec" << int(Qt::Key_Return) << "ended";
        QTest::newRow("Escape in a name") << "Edit1" << int(Qt::Key_Escape) << "closed";
    }

    void enterStartsAndEscapeCloses() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        TestForm& f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Any name not listed here means ZarboCount. The cast gives the whole expression the
        // common type QWidget*, which the unrelated widget classes do not have by themselves.
        QWidget* control = focus == "Edit1"   ? f.Edit1
                           : focus == "Edit2" ? f.Edit2
                           : focus == "Konec" ? static_cast<QWidget*>(f.Konec)
                                              : f.ZarboCount;
        control->setFocus();
        f.OpenDialog2->FileName = "/levels/a.map";
        QTest::keyClick(control, Qt::Key(key));
        // This folder holds no game: a Start writes the settings and says the game cannot run.
        QCOMPARE(f.messages,
                 outcome == "started" ? QStringList{"Zarbo.exe nemůže být spuštěn"} : QStringList{});
        // The settings are written in all three outcomes. Only "started" leaves the form open,
        // because the game could not be run and the player has to see why.
        QCOMPARE(readFile(path("settings.ini")), defaultsWithLevel);
        QCOMPARE(f.isVisible(), outcome == "started");
    }

    // An empty second column marks a name too long for the button. Its exact cut depends on the
    // font, so the test checks only the form of the result.
    void theLevelButtonNamesTheFileAndItsTooltipHoldsThePath_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "a.map"
                               << "a.map";
        QTest::newRow("an ampersand is a character, not a shortcut") << "R&D.map"
                                                                     << "R&&D.map";
        QTest::newRow("long, cut in the middle")
            << "Obrovská aréna pro dva hráče s dlouhým jménem souboru.map"
            << "";
    }

    void theLevelButtonNamesTheFileAndItsTooltipHoldsThePath() {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        TestForm& f = *form_;
        f.show();
        const QString level = path("maps/") + file;
        f.dialogAnswers = {level};
        f.Button1->click();
        const QString text = f.Button1->text();
        if (shown.isEmpty()) {
            // U+2026 is the ellipsis that replaces the middle of a long name.
            QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
            const QStringList ends = text.split(QChar(0x2026));
            // Both pieces must come from the real name, its start and its end.
            QVERIFY(ends.size() == 2 && file.startsWith(ends[0]) && file.endsWith(ends[1]));
            // At least four characters on each side, enough for the ending to hold ".map".
            QVERIFY(ends[0].size() > 3 && ends[1].size() > 3);
        } else {
            QCOMPARE(text, shown);
        }
        QVERIFY2(showsWholeText(f.Button1), qPrintable(text));
        QCOMPARE(f.Button1->toolTip(), level);
        QVERIFY(f.WriteSettings());
        // The shortened or doubled text is for the button alone: the settings get the full path
        // with a single ampersand.
        QVERIFY(readFile(path("settings.ini")).contains("\r\nLevel " + level.toUtf8() + "\r\n"));
    }

    // Names the game's code page cannot hold, and level paths the game cannot read from its settings,
    // are refused with a message: nothing is written and no game starts.
    void aNameOrLevelTheGameCannotReadIsRefused_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("name1");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        const QString good = "/levels/a.map";
        QTest::newRow("Cyrillic first name")
            << false << "Пепа"
            << "Dravenka" << good << "Jméno „Пепа“ obsahuje znaky, které hra neumí zobrazit.";
        // One letter outside the code page is enough to refuse the name, even though "Li " would
        // fit.
        QTest::newRow("Chinese second name, English")
            << true << "Koloredina"
            << "Li 李" << good << "The name \"Li 李\" holds letters the game cannot show.";
        QTest::newRow("a line break in the level's path")
            << false << "Koloredina"
            << "Dravenka"
            << "/levels/a\nb.map"
            << "Cesta k levelu obsahuje konec řádku, hra by ji nepřečetla. Přejmenuj soubor nebo složku.";
        QTest::newRow("a carriage return, English") << true << "Koloredina"
                                                    << "Dravenka"
                                                    << "/levels/a\rb.map"
                                                    << "The level's path holds a line break, which the game "
                                                       "cannot read. Rename the file or its folder.";
        // 1 byte for the slash, 251 letters and 4 for ".map" make 256, one more than the limit.
        QTest::newRow("a path of 256 bytes")
            << true << "Koloredina"
            << "Dravenka"
            << "/" + QString(251, 'a') + ".map"
            << "The level's path is 256 bytes long; the game holds at most 255. Move the level nearer the "
               "disk's root.";
        // Each U+0159 takes two bytes in UTF-8: 2 + 125 * 2 + 4 = 256 bytes, but only 2 + 125 + 4
        // = 131 letters. A check that counted letters would let it through.
        QTest::newRow("256 bytes in 131 letters")
            << false << "Koloredina"
            << "Dravenka"
            << "/x" + QString(125, QChar(0x159)) + ".map"
            << "Cesta k levelu má 256 bajtů, hra pojme nejvýše 255. Přesuň level blíž ke kořeni disku.";
    }

    void aNameOrLevelTheGameCannotReadIsRefused() {
        QFETCH(bool, english);
        QFETCH(QString, name1);
        QFETCH(QString, name2);
        QFETCH(QString, level);
        QFETCH(QString, message);
        TestForm& f = *form_;
        f.show();
        if (english)
            f.english->click();
        writeFile(path("Zarbo"), "#!/bin/sh\n");
        QFile::setPermissions(path("Zarbo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.Edit1->setText(name1);
        f.Edit2->setText(name2);
        // Set directly, past the check that the file dialog makes on a choice, so that it is the
        // check on writing that has to refuse the path.
        f.OpenDialog2->FileName = level;
        f.StartClick(f.Start);
        f.KonecClick(f.Konec);
        QCOMPARE(f.messages, QStringList({message, message}));
        QVERIFY2(f.isVisible(), "Konec closes only after a good write");
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed.
        QCOMPARE(QDir(game_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zarbo"});
    }

    // The file dialog takes a path the game can read and refuses any other at once, keeping the earlier
    // choice as a cancel does.
    void theFileDialogRefusesAPathTheGameCannotRead_data() {
        // The lengths sit on both sides of the limit: 1 + 250 + 4 = 255 bytes is taken, also when
        // the 250 are 125 letters of two bytes each, and 1 + 251 + 4 = 256 is refused.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("taken");
        QTest::newRow("255 bytes") << "/" + QString(250, 'a') + ".map" << true;
        QTest::newRow("255 bytes with Czech letters") << "/" + QString(125, QChar(0x159)) + ".map" << true;
        QTest::newRow("256 bytes") << "/" + QString(251, 'a') + ".map" << false;
        QTest::newRow("a line break") << "/levels/a\nb.map" << false;
    }

    void theFileDialogRefusesAPathTheGameCannotRead() {
        QFETCH(QString, chosen);
        QFETCH(bool, taken);
        TestForm& f = *form_;
        // The first click makes a good choice, so that a refusal of the second has something to
        // fall back on.
        f.dialogAnswers = {"/levels/earlier.map", chosen};
        f.Button1->click();
        f.Button1->click();
        const QString kept = taken ? chosen : "/levels/earlier.map";
        QCOMPARE(f.messages.size(), taken ? 0 : 1);
        QCOMPARE(f.OpenDialog2->FileName, kept);
        QCOMPARE(f.Button1->toolTip(), kept);
        // After a refusal the button shows the dots, just as after a cancel, although the earlier
        // level is still the one in force.
        if (!taken)
            QCOMPARE(f.Button1->text(), QString("..."));
        QVERIFY(f.WriteSettings());
        QVERIFY(readFile(path("settings.ini")).contains("\r\nLevel " + kept.toUtf8() + "\r\n"));
    }

    // The window's size and the volumes go to options.ini (the largest window and full volumes need no
    // line) and come back in the next launcher; the labels say the per cent, and without a window or
    // sounds their choices are out of reach.
    void theWindowSizeAndVolumesAreKeptInOptionsIni() {
        TestForm& f = *form_;
        QCOMPARE(f.WindowScale->currentText(), QString("největší"));
        // The form starts with okno unchecked, so the size of a window cannot be chosen yet.
        QVERIFY(!f.WindowScale->isEnabled());
        f.okno->setChecked(true);
        QVERIFY(f.WindowScale->isEnabled());
        f.WindowScale->setCurrentIndex(2);
        QCOMPARE(f.SoundVolume->value(), 100);
        QCOMPARE(f.SoundVolumeLabel->text(), QString("Hlasitost zvuků: 100 %"));
        f.SoundVolume->setValue(40);
        f.MusicVolume->setValue(0);
        QCOMPARE(f.MusicVolumeLabel->text(), QString("Hlasitost hudby: 0 %"));
        f.english->click();
        QCOMPARE(f.SoundVolumeLabel->text(), QString("Sound volume: 40 %"));
        // Switched off after the volumes were set: the sliders are disabled, but their values 40
        // and 0 must still be written.
        f.Zvuky->setChecked(false);
        QVERIFY(!f.SoundVolume->isEnabled() && !f.MusicVolume->isEnabled());
        QVERIFY(f.WriteOptions());
        // Only the end of the file is compared, as other options may come before these lines.
        QVERIFY(readFile(path("options.ini")).endsWith("volume=40\nmusic=0\nscale=2\n"));
        // A second form on the same folder stands for the next start of the launcher and has to
        // find the values in options.ini.
        TestForm next(game_->path());
        QCOMPARE(next.WindowScale->currentText(), QString("2×"));
        QCOMPARE(next.SoundVolume->value(), 40);
        QCOMPARE(next.MusicVolume->value(), 0);
        // Back at full volume, the line "music=0" from the first write must disappear and not stay
        // behind with the old value.
        next.MusicVolume->setValue(100);
        QVERIFY(next.WriteOptions());
        QVERIFY(!readFile(path("options.ini")).contains("music="));
    }

    void konecWritesAndCloses() {
        TestForm& f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.OpenDialog2->FileName = "/levels/a.map";
        // A click on the real button, where other tests call KonecClick, so this also checks that
        // the two are connected.
        f.Konec->click();
        QCOMPARE(readFile(path("settings.ini")), defaultsWithLevel);
        QVERIFY(!f.isVisible());
    }

    // The close box keeps the choices, the computer's among them, as End does; where they cannot be
    // written the box says why and the form closes all the same.
    void theCloseBoxKeepsTheChoices_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("kept") << "Šárka" << true;
        // Cyrillic letters are not in the game's code page, so nothing is written, neither the
        // settings nor the options.
        QTest::newRow("a name the game cannot hold") << "Жанна" << false;
    }

    void theCloseBoxKeepsTheChoices() {
        QFETCH(QString, name);
        QFETCH(bool, written);
        TestForm& f = *form_;
        f.show();
        f.Edit1->setText(name);
        f.Zvuky->setChecked(false);
        f.Steering2->setCurrentIndex(1);
        // No level was chosen here, and still the first row expects no message: closing writes
        // without one, while Start insists on it. close() must succeed in both rows, so a refused
        // name cannot trap the player in the form.
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
        QCOMPARE(f.messages.size(), written ? 0 : 1);
        // In Windows-1250 the first two letters of the name are \x8a and \xe1. Comparing with
        // written turns the same three checks around for the refused name, where none of the texts
        // may be found.
        QCOMPARE(readFile(path("settings.ini")).startsWith("Name1 \x8a\xe1rka\r\n"), written);
        QCOMPARE(readFile(path("settings.ini")).contains("\r\nSounds 0\r\n"), written);
        // The second entry of Steering2 is the computer, and this choice is kept in options.ini,
        // not in settings.ini.
        QCOMPARE(readFile(path("options.ini")).contains("control2=computer"), written);
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LauncherFormTest)
#include "launcher_form_test.moc"
