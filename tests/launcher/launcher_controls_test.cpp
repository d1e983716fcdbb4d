// The Controls page offscreen: keys chosen by pressing them, refusals, the keyboard check, the pad list
// from the game, and options.ini as the game reads it.
#include "controls_page.h"
#include "controls_texts.h"
#include "key_symbols.h"
#include "options_file.h"
#include "ordinary_user.h"
#include "replays_page.h"
#include "test_form.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// X keysyms. Qt gives both Ctrl keys the same Qt::Key_Control, so the native symbol is what tells
// the left one (game key 306) from the right one (305).
constexpr quint32 xControlL = 0xffe3, xControlR = 0xffe4, xShiftR = 0xffe2, xAltL = 0xffe9;

// Presses or releases a key as X delivers it, through the application as a real key does.
void sendKey(QEvent::Type type, int qtKey, quint32 nativeKey = 0,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Focus is looked up afresh for each event, so a press and its release may go to different
    // widgets if the press moves the focus. With no focused widget and no active window the target
    // is null, so a test must show and activate its form before it sends keys.
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // The scan code is left at 0, so keys sent this way are told by their Qt key and native symbol
    // alone. Number row positions are tried directly on gameKeyOf instead.
    QKeyEvent event(type, qtKey, modifiers, 0, nativeKey, 0);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and a test can check the page on its next line without spinning the event loop.
    QApplication::sendEvent(target, &event);
}

// A whole keystroke. The keyboard check test uses sendKey instead, because it needs keys that stay
// down.
void pressKey(int qtKey, quint32 nativeKey = 0) {
    sendKey(QEvent::KeyPress, qtKey, nativeKey);
    sendKey(QEvent::KeyRelease, qtKey, nativeKey);
}

// One player's four keys in the page's own order: left, right, jump, fire. The labels on the Game
// page use another order, with jump before right.
QList<int> keysOf(const ControlsPage& page, int player) {
    return {page.keys[player][0], page.keys[player][1], page.keys[player][2], page.keys[player][3]};
}

// The English hint at rest. The tests compare it to tell that the page has stopped waiting for a
// key, so it must match the page's text to the letter.
const QString englishHint = "Click a key, then press the new one. No one can have Esc: it ends the match.";

// The defaults in the order left, right, jump, fire: A, D, W, Tab for player 1 and Left, Right,
// Up, right Ctrl for player 2. Expected values start from these lists, so a change of the defaults
// has to be made here too.
const QList<int> today1 = {97, 100, 119, 9}, today2 = {276, 275, 273, 305};

// The indented lines that follow `intro` in the README, without their indent: an example file.
QByteArray readmeExample(const QByteArray& intro) {
    // The source folder is joined in as a string literal at compile time. A file that cannot be
    // opened gives a marker text instead of an empty result, so the caller's check on the contents
    // fails and prints the reason.
    QFile file(ZARBO_SOURCE_DIR "/README.md");
    if (!file.open(QIODevice::ReadOnly))
        return "<no README>";
    const QByteArray readme = file.readAll();
    // The intro must end its line and be followed by one blank line. Adding 2 to its length below
    // steps over both newlines, so the first piece of the split is the first example line.
    const qsizetype start = readme.indexOf(intro + "\n\n");
    if (start < 0)
        return "<no example>";
    QByteArray example;
    for (const QByteArray& line : readme.mid(start + intro.size() + 2).split('\n')) {
        // The example ends at the first line without four spaces of indent. A blank line ends it
        // too, so an example in the README must have none inside it.
        if (!line.startsWith("    "))
            break;
        // Cuts off the four spaces and puts back the newline that split removed, so the result is
        // byte for byte what a player would have in the file.
        example += line.mid(4) + "\n";
    }
    return example;
}

// Puts a shell script in the place of the game. The file is written first, because permissions can
// be set only on a file that exists, and it needs the execute bit before the launcher can run it.
// That bit is the owner's alone, so a test acting as another user has to widen it.
void installGame(const QString& folder, const QByteArray& script) {
    writeFile(folder + "/Zarbo", script);
    QFile::setPermissions(folder + "/Zarbo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Runs each test on a scratch game folder and form of its own, remade for every data row because
// QtTest calls init and cleanup around each one. The ready form has been built before the test
// body starts, so a test about a stored options.ini writes the file first and then builds a second
// TestForm on the same folder. Tests press keys or buttons on the page, then compare its key
// numbers, its texts and the files left in the folder.
class LauncherControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchGame> game_;
    // Declared after the game folder, so that it is also destroyed before it: members go in
    // reverse order, and the form was built on that folder's path.
    std::unique_ptr<TestForm> form_;

    QString path(const QString& name) const { return game_->path(name); }

    // The form shown on its Controls page, active so that key events reach it.
    ControlsPage& openControls(TestForm& f) {
        f.show();
        f.TabbedNotebook1->setCurrentWidget(f.Controls);
        f.activateWindow();
        // Activation is asynchronous and the window system may refuse it. A timeout gives just a
        // warning, so a later failure about missing key presses should be read together with it.
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("the form did not become active");
        return *f.Controls;
    }

  private slots:
    // The folder comes first, since the form takes its path. The form starts in Czech with no
    // options.ini, so it shows the default keys.
    void init() {
        game_ = std::make_unique<ScratchGame>();
        form_ = std::make_unique<TestForm>(game_->path());
    }

    void cleanup() {
        // The form goes before its folder, so nothing in it outlives the files it was opened on.
        form_.reset();
        game_.reset();
    }

    // What Qt reports for a key becomes the number the game's key state uses for it, and its name.
    void qtKeysBecomeTheGamesKeys_data() {
        // Each row gives what Qt would report and what should come out. A game key of 0 with an
        // empty name means that the key is refused; a native key or scan code of 0 means that it
        // is not known. Many rows sit on the two ends of a range, with the first value outside it
        // beside them.
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<uint>("nativeKey");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("gameKey");
        QTest::addColumn<QString>("name");
        // Qt numbers letters by their capitals and the game by their small letters: Qt::Key_A is
        // 65 and must come out as 97, though the name shown is the capital A.
        QTest::newRow("first letter") << int(Qt::Key_A) << 0u << 0u << false << 97 << "A";
        QTest::newRow("last letter") << int(Qt::Key_Z) << 0u << 0u << false << 122 << "Z";
        QTest::newRow("digit") << int(Qt::Key_7) << 0u << 0u << false << 55 << "7";
        QTest::newRow("space") << int(Qt::Key_Space) << 0u << 0u << false << 32 << "Space";
        QTest::newRow("Shift+Tab is Tab to the game")
            << int(Qt::Key_Backtab) << 0u << 0u << false << 9 << "Tab";
        QTest::newRow("comma") << int(Qt::Key_Comma) << 0u << 0u << false << 44 << ",";
        QTest::newRow("back quote, the last character key")
            << int(Qt::Key_QuoteLeft) << 0u << 0u << false << 96 << "`";
        // Shifted characters such as these two are refused when there is no scan code to fall back
        // on. Compare the row for Shift+9, where scan code 18 still leads to the digit.
        QTest::newRow("'%' has no game key") << int(Qt::Key_Percent) << 0u << 0u << false << 0 << "";
        QTest::newRow("'{' has no game key") << int(Qt::Key_BraceLeft) << 0u << 0u << false << 0 << "";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0u << 0u << false << 9 << "Tab";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0u << 0u << false << 27 << "Esc";
        QTest::newRow("up arrow") << int(Qt::Key_Up) << 0u << 0u << false << 273 << "Up";
        QTest::newRow("left arrow") << int(Qt::Key_Left) << 0u << 0u << false << 276 << "Left";
        QTest::newRow("first function key") << int(Qt::Key_F1) << 0u << 0u << false << 282 << "F1";
        QTest::newRow("last function key") << int(Qt::Key_F15) << 0u << 0u << false << 296 << "F15";
        QTest::newRow("F16 has no game key") << int(Qt::Key_F16) << 0u << 0u << false << 0 << "";
        // The same Qt key gives three results in the rows below: 305 with the right symbol, 306
        // with the left one, and 0 with neither. A guess at the side would give a player a key
        // that does not work in the game.
        QTest::newRow("right Ctrl by its X symbol")
            << int(Qt::Key_Control) << uint(xControlR) << 0u << false << 305 << "Right Ctrl";
        QTest::newRow("left Ctrl by its X symbol")
            << int(Qt::Key_Control) << uint(xControlL) << 0u << false << 306 << "Left Ctrl";
        QTest::newRow("Ctrl of no known side") << int(Qt::Key_Control) << 0u << 0u << false << 0 << "";
        QTest::newRow("right Shift") << int(Qt::Key_Shift) << uint(xShiftR) << 0u << false << 303
                                     << "Right Shift";
        QTest::newRow("left Alt") << int(Qt::Key_Alt) << uint(xAltL) << 0u << false << 308 << "Left Alt";
        QTest::newRow("AltGr is the right Alt")
            << int(Qt::Key_AltGr) << 0u << 0u << false << 307 << "Right Alt";
        // The keypad flag alone separates this from the number row: Qt::Key_0 would otherwise be
        // 48, but with the flag it is 256. The keypad digits run on from there, so 9 is 265.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << 0u << 0u << true << 256 << "KP 0";
        QTest::newRow("keypad 9") << int(Qt::Key_9) << 0u << 0u << true << 265 << "KP 9";
        // With Num Lock off Qt reports the arrow printed on the key. The flag must win over the
        // arrow: Down would be 274, yet on the keypad it is 258, the same number as with Num Lock
        // on.
        QTest::newRow("keypad 2 with Num Lock off") << int(Qt::Key_Down) << 0u << 0u << true << 258 << "KP 2";
        QTest::newRow("keypad 8 with Num Lock off") << int(Qt::Key_Up) << 0u << 0u << true << 264 << "KP 8";
        QTest::newRow("keypad 0 with Num Lock off")
            << int(Qt::Key_Insert) << 0u << 0u << true << 256 << "KP 0";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0u << 0u << true << 271 << "KP Enter";
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << 0u << 0u << true << 269 << "KP -";
        // A layout's number row is the digits to the game, whatever it prints (Czech ě, š, é; Shift+1 too).
        QTest::newRow("Czech ě is 2") << 0x11a << 0u << 11u << false << 50 << "2";
        // The zero closes the row. Scan codes 10 to 18 are the digits 1 to 9 and 19 is 0, so this
        // key gives 48 although it prints a letter.
        QTest::newRow("Czech é is 0") << int(Qt::Key_Eacute) << 0u << 19u << false << 48 << "0";
        QTest::newRow("Czech + is 1") << int(Qt::Key_Plus) << 0u << 10u << false << 49 << "1";
        QTest::newRow("Shift+9 is 9") << int(Qt::Key_ParenLeft) << 0u << 18u << false << 57 << "9";
        // Scan code 20 is the first past the row, so the position no longer decides and the key
        // counts by what it prints.
        QTest::newRow("the key after the row is its own")
            << int(Qt::Key_Equal) << 0u << 20u << false << 61 << "=";
        // Beyond ASCII, the number is the letter in ISO 8859-2, or Latin-1 where that has none.
        QTest::newRow("Czech ú") << int(Qt::Key_Uacute) << 0u << 34u << false << 250 << "Ú";
        // U+016E has no place in Latin-1. Its small letter is 0xF9 in ISO 8859-2, hence 249.
        QTest::newRow("Czech ů, a Latin-2 letter") << 0x16e << 0u << 47u << false << 249 << "Ů";
        QTest::newRow("German ß has no capital") << int(Qt::Key_ssharp) << 0u << 20u << false << 223 << "ß";
        QTest::newRow("Lithuanian ž") << 0x17d << 0u << 21u << false << 190 << "Ž";
        QTest::newRow("section sign") << int(Qt::Key_section) << 0u << 48u << false << 167 << "§";
        // Here the two character sets disagree. ISO 8859-2 has no à, so the number is the Latin-1
        // one, 224; names are read back through ISO 8859-2, where 224 is ŕ, so the page shows Ŕ.
        // Number and name are expected to differ from the printed key.
        QTest::newRow("French à: its Latin-1 number, named as ISO 8859-2 names it")
            << int(Qt::Key_Agrave) << 0u << 51u << false << 224 << "Ŕ";
        // Cyrillic letters are in neither character set, so no number can stand for this key.
        QTest::newRow("Cyrillic has no game key") << 0x416 << 0u << 47u << false << 0 << "";
        QTest::newRow("a dead key has no game key")
            << int(Qt::Key_Dead_Acute) << 0u << 21u << false << 0 << "";
        QTest::newRow("Windows key is not taken") << int(Qt::Key_Meta) << 0u << 0u << false << 0 << "";
    }

    void qtKeysBecomeTheGamesKeys() {
        QFETCH(int, qtKey);
        QFETCH(uint, nativeKey);
        QFETCH(uint, scanCode);
        QFETCH(bool, keypad);
        QFETCH(int, gameKey);
        QFETCH(QString, name);
        // Modifiers are passed as Qt would give them, with the keypad flag as the only one in
        // play.
        QCOMPARE(gameKeyOf(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier, nativeKey, scanCode),
                 gameKey);
        // The name is taken from the expected number, so this line tests keyName by itself. For a
        // refused key it also fixes that number 0 has an empty name.
        QCOMPARE(keyName(gameKey, englishKeyWords), name);
    }

    // The keys whose names are words, not what is printed on them, in the launcher's two languages.
    void keyNamesInBothLanguages_data() {
        // The rows take the first and last number of each run of named keys, where an error by one
        // would show, and numbers that must have no name in either language.
        QTest::addColumn<int>("gameKey");
        QTest::addColumn<QString>("czech");
        QTest::addColumn<QString>("english");
        QTest::newRow("space") << 32 << "Mezerník"
                               << "Space";
        QTest::newRow("up, the first arrow") << 273 << "Nahoru"
                                             << "Up";
        QTest::newRow("down") << 274 << "Dolů"
                              << "Down";
        QTest::newRow("left, the last arrow") << 276 << "Vlevo"
                                              << "Left";
        QTest::newRow("right Shift, the first of a pair") << 303 << "Pravý Shift"
                                                          << "Right Shift";
        QTest::newRow("left Shift") << 304 << "Levý Shift"
                                    << "Left Shift";
        QTest::newRow("left Alt, the last of a pair") << 308 << "Levý Alt"
                                                      << "Left Alt";
        QTest::newRow("keypad 0") << 256 << "Num 0"
                                  << "KP 0";
        QTest::newRow("keypad point") << 266 << "Num ."
                                      << "KP .";
        QTest::newRow("keypad equals, the last") << 272 << "Num ="
                                                 << "KP =";
        QTest::newRow("a key printed alike") << 277 << "Insert"
                                             << "Insert";
        // 160 opens the upper half of ISO 8859-2 but prints nothing, so it must be treated as no
        // key. The first usable number is 161.
        QTest::newRow("no-break space is no key") << 160 << ""
                                                  << "";
        QTest::newRow("first character of the upper half") << 161 << "Ą"
                                                           << "Ą";
        QTest::newRow("last character of the upper half") << 255 << "˙"
                                                          << "˙";
        // A number past the named keys gives an empty string, not a made-up name.
        QTest::newRow("no key") << 400 << ""
                                << "";
    }

    void keyNamesInBothLanguages() {
        QFETCH(int, gameKey);
        QFETCH(QString, czech);
        QFETCH(QString, english);
        QCOMPARE(keyName(gameKey, czechKeyWords), czech);
        QCOMPARE(keyName(gameKey, englishKeyWords), english);
    }

    // Checks the page first in Czech, in which the form starts, then after a switch to English,
    // and last measures the layout in both.
    void thePageShowsTodaysKeysInBothLanguages() {
        TestForm& f = *form_;
        ControlsPage& page = openControls(f);
        QCOMPARE(keysOf(page, 0), today1);
        QCOMPARE(keysOf(page, 1), today2);
        QCOMPARE(f.TabbedNotebook1->tabText(2), QString("Ovládání"));
        QCOMPARE(page.Action[3]->text(), QString("Střelba"));
        QCOMPARE(page.KeyButton[1][3]->text(), QString("Pravý Ctrl"));
        QCOMPARE(page.KeyButton[1][0]->text(), QString("Vlevo"));
        QCOMPARE(page.Device[0]->currentText(), QString("Klávesy"));
        // Just a part of the Czech hint is compared, the rule about Esc. The English one below is
        // compared whole.
        QVERIFY(page.Hint->text().contains("Esc mít nelze"));
        f.english->click();
        QCOMPARE(f.TabbedNotebook1->tabText(2), QString("Controls"));
        QCOMPARE(page.Heading[1]->text(), QString("Player 2"));
        QCOMPARE(page.Action[0]->text(), QString("Left"));
        QCOMPARE(page.KeyButton[1][3]->text(), QString("Right Ctrl"));
        QCOMPARE(page.Device[1]->itemText(1), QString("Pad"));
        QCOMPARE(page.PadChoice[0]->currentText(), QString("none"));
        QCOMPARE(page.Hint->text(), englishHint);
        // In both languages every control lies whole on the page and shows its whole text, the hint
        // each of its messages, the longest key name included.
        for (const ControlsTexts* texts : {&czechControlsTexts, &englishControlsTexts}) {
            (texts == &czechControlsTexts ? f.Cesky : f.english)->click();
            // The number is set straight in the page's array, past the path a pressed key takes.
            // The clicks on another key's button come next, before anything is measured, so that
            // the widths below cover this long key name.
            page.keys[1][3] = 271; // Keypad Enter
            QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
            QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
            // Only direct children are looked at. Their geometry is in the page's coordinates, as
            // the page's rect is, while the inner parts of a combo box have coordinates relative
            // to the box.
            for (QWidget* control : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // A name for the failure message. A widget without one of these properties gives
                // an empty string for it, so labels, buttons and boxes can be handled alike.
                const QString name =
                    control->property("text").toString() + control->property("currentText").toString();
                QVERIFY2(page.rect().contains(control->geometry()), qPrintable(name));
                // A button is measured by its text, with 4 pixels to spare for the frame. Other
                // controls must be at least as wide as their size hint. The hint label wraps its
                // text, so its width says nothing and it is judged by its height below.
                if (auto* button = qobject_cast<QPushButton*>(control))
                    QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 4,
                             qPrintable(name));
                else if (control != page.Hint)
                    QVERIFY2(control->sizeHint().width() <= control->width(),
                             qPrintable(
                                 name +
                                 QString(" %1 > %2").arg(control->sizeHint().width()).arg(control->width())));
            }
            // The messages the hint can show, filled in with player 2, the second action and KP
            // Enter, so that the placeholders take up room as they would in use.
            const QString hints[] = {
                texts->hint, QString(texts->pressKey).arg(2).arg(texts->actions[1]),
                QString(texts->taken).arg("KP Enter").arg(2).arg(texts->actions[1]), texts->unknownKey,
                texts->checking};
            for (const QString& hint : hints) {
                // The text is set directly, so no key has to be pressed to bring each message
                // about. Only the room for it is tested here.
                page.Hint->setText(hint);
                QVERIFY2(
                    page.Hint->heightForWidth(page.Hint->width()) <= page.Hint->height(),
                    qPrintable(hint + QString(" %1").arg(page.Hint->heightForWidth(page.Hint->width()))));
            }
        }
    }

    // A key button waits for a key; the key pressed becomes the player's, unless a key the game cannot
    // tell or a key another slot holds, which are refused with the reason while it waits on.
    void aKeyIsChosenByPressingIt_data() {
        // Actions are numbered 0 left, 1 right, 2 jump, 3 fire, and players from 0. An empty
        // refusal means that the key must be accepted.
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<uint>("nativeKey");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a free letter") << 0 << 0 << int(Qt::Key_J) << 0u << "";
        // Number 9 is player 1's fire by default, so Tab goes through as an ordinary key and is
        // refused because it is taken. Had it been used to move the focus, the page would give no
        // such message.
        QTest::newRow("Tab is a key like any other")
            << 1 << 3 << int(Qt::Key_Tab) << 0u << "Tab is already player 1's Fire. Press another key.";
        QTest::newRow("left Ctrl, told from the right one")
            << 0 << 3 << int(Qt::Key_Control) << uint(xControlL) << "";
        QTest::newRow("the other player's key")
            << 0 << 2 << int(Qt::Key_Up) << 0u << "Up is already player 2's Jump. Press another key.";
        QTest::newRow("right Ctrl, the other player's fire")
            << 0 << 3 << int(Qt::Key_Control) << uint(xControlR)
            << "Right Ctrl is already player 2's Fire. Press another key.";
        QTest::newRow("the same player's other key")
            << 1 << 0 << int(Qt::Key_Right) << 0u << "Right is already player 2's Right. Press another key.";
        QTest::newRow("a Ctrl of no known side")
            << 0 << 1 << int(Qt::Key_Control) << 0u << "The game cannot tell this key. Press another.";
        // A slot does not clash with itself: pressing the key it already has is accepted and ends
        // the wait.
        QTest::newRow("its own key again") << 1 << 2 << int(Qt::Key_Up) << 0u << "";
    }

    void aKeyIsChosenByPressingIt() {
        QFETCH(int, player);
        QFETCH(int, action);
        QFETCH(int, qtKey);
        QFETCH(uint, nativeKey);
        QFETCH(QString, refusal);
        TestForm& f = *form_;
        f.english->click();
        ControlsPage& page = openControls(f);
        QPushButton* button = page.KeyButton[player][action];
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(page.Hint->text(), QString("Player %1: press the key for %2.")
                                        .arg(player + 1)
                                        .arg(QStringList{"Left", "Right", "Jump", "Fire"}[action]));
        // Taken after the click, which itself moves the focus. The comparison further down then
        // shows whether the key press moved it.
        QWidget* focused = QApplication::focusWidget();
        pressKey(qtKey, nativeKey);
        QList<int> expected[2] = {today1, today2};
        if (refusal.isEmpty()) {
            // The expected number comes from gameKeyOf, so this test covers what the page does
            // with the number. The numbers themselves are fixed by qtKeysBecomeTheGamesKeys.
            expected[player][action] = gameKeyOf(qtKey, Qt::NoModifier, nativeKey, 0);
            QCOMPARE(page.Hint->text(), englishHint);
        } else {
            QCOMPARE(page.Hint->text(), refusal);
            // Still waiting: the next free key is taken.
            pressKey(Qt::Key_K);
            // K is free in both default sets, so it must be taken. The rest of the lists stay as
            // they were, which shows that the refused key left no trace.
            expected[player][action] = 'k';
        }
        QCOMPARE(keysOf(page, 0), expected[0]);
        QCOMPARE(keysOf(page, 1), expected[1]);
        QCOMPARE(button->text(), keyName(expected[player][action], englishKeyWords));
        // The key went to the page alone: Esc did not close the form, Tab did not move the focus.
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), focused);
        // Done waiting: keys go where they always went.
        pressKey(Qt::Key_L);
        // L is free too, so a page still waiting would have put 108 in this slot.
        QCOMPARE(keysOf(page, player)[action], expected[player][action]);
    }

    // Enter on a focused key button waits for a key, as Space does, and starts no game; Esc then gives up
    // the wait and keeps the key it had.
    void enterWaitsForAKeyAndEscGivesUp() {
        TestForm& f = *form_;
        f.english->click();
        // With a level chosen, nothing but the page's handling of Enter keeps a game from
        // starting, so the check for settings.ini below has something to prove.
        f.OpenDialog2->FileName = "/levels/a.map";
        ControlsPage& page = openControls(f);
        page.KeyButton[1][1]->setFocus();
        QTest::keyClick(page.KeyButton[1][1], Qt::Key_Return);
        QCOMPARE(page.KeyButton[1][1]->text(), QString("…"));
        QCOMPARE(page.Hint->text(), QString("Player 2: press the key for Right."));
        // Starting a game writes settings.ini before the game is run, so its absence shows that
        // Enter did not reach Start.
        QVERIFY2(!QFile::exists(path("settings.ini")), "Enter started the game");
        pressKey(Qt::Key_Escape);
        QCOMPARE(page.Hint->text(), englishHint);
        QCOMPARE(page.KeyButton[1][1]->text(), QString("Right"));
        QVERIFY(f.isVisible());
        // After Esc the page must no longer listen: K is free and would be accepted if the wait
        // were still on.
        pressKey(Qt::Key_K);
        QCOMPARE(keysOf(page, 0), today1);
        QCOMPARE(keysOf(page, 1), today2);
    }

    // The Game page names the keys under each person: the form's own hint for today's keys, else the
    // chosen ones (left, jump, right, fire) or the pad, whole in the tooltip.
    void theGamePageShowsTheChosenKeys() {
        TestForm& f = *form_;
        ControlsPage& page = openControls(f);
        // These two texts belong to the form and have an order of their own: player 2's has right
        // before left. They are shown only while the player's keys are exactly the defaults.
        QCOMPARE(f.Label5->text(), QString("a,w,d,tab"));
        QCOMPARE(f.Label6->text(), QString("up,right,left,ctrl"));
        QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
        pressKey(Qt::Key_J);
        QTest::mouseClick(page.KeyButton[0][2], Qt::LeftButton);
        pressKey(Qt::Key_I);
        // One changed key is enough to replace the form's text with a list built from the keys.
        // The order is left, jump, right, fire, so the untouched D and Tab appear third and
        // fourth.
        QCOMPARE(f.Label5->text(), QString("j,i,d,tab"));
        // Gives the page a pad list directly, so this test needs no game to ask.
        page.ShowPads({"Gamepad X"});
        page.Device[1]->setCurrentIndex(1);
        QCOMPARE(f.Label6->text(), QString("Gamepad X"));
        // Back on the keyboard, player 2 has the default keys again until right Shift is chosen
        // below. The pad choice must not have touched them.
        page.Device[1]->setCurrentIndex(0);
        QTest::mouseClick(page.KeyButton[1][3], Qt::LeftButton);
        pressKey(Qt::Key_Shift, xShiftR);
        // The tooltip is compared because the label may be too narrow for the whole list. The
        // names are the page's own in small letters, and they follow the language switch below
        // without another key press.
        QCOMPARE(f.Label6->toolTip(), QString("vlevo,nahoru,vpravo,pravý shift"));
        f.english->click();
        QCOMPARE(f.Label6->toolTip(), QString("left,up,right,right shift"));
        QTest::mouseClick(page.DefaultKeys, Qt::LeftButton);
        QCOMPARE(f.Label5->text(), QString("a,w,d,tab"));
        QCOMPARE(f.Label6->text(), QString("up,right,left,ctrl"));
    }

    // Ctrl+Tab walks on from the page's box, which would take it for a search by letter; while a key is
    // awaited it is the key, Tab (player 1's fire, so refused by name).
    void ctrlTabWalksThePagesUnlessAKeyIsAwaited() {
        TestForm& f = *form_;
        ControlsPage& page = openControls(f);
        // The focus is put on the combo box, since that is the widget that would otherwise swallow
        // the key.
        page.Device[0]->setFocus();
        QTest::keyClick(page.Device[0], Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.TabbedNotebook1->currentIndex(), f.TabbedNotebook1->indexOf(f.Replays));
        // The way back is sent to whichever widget has the focus now, because the page change took
        // it away from the box. Shift turns Tab into Backtab, so Qt's name for the key changes
        // along with the modifiers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.TabbedNotebook1->currentWidget(), static_cast<QWidget*>(&page));
        QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
        QTest::keyClick(page.KeyButton[0][0], Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.TabbedNotebook1->currentWidget(), static_cast<QWidget*>(&page));
        // The refusal proves that the key reached the waiting page as plain Tab, with Ctrl left
        // out of account. It is in Czech because this test never switches the language.
        QCOMPARE(page.Hint->text(), QString("Tab už má hráč 1 (Střelba). Stiskni jinou klávesu."));
    }

    void theDefaultButtonPutsTodaysKeysBack() {
        TestForm& f = *form_;
        ControlsPage& page = openControls(f);
        QTest::mouseClick(page.KeyButton[0][1], Qt::LeftButton);
        pressKey(Qt::Key_L);
        QTest::mouseClick(page.KeyButton[1][3], Qt::LeftButton);
        pressKey(Qt::Key_Control, xControlL);
        // Both players are changed first, with one key each, so that the button is seen to restore
        // both and not just the one clicked last.
        QCOMPARE(keysOf(page, 0), QList<int>({97, 'l', 119, 9}));
        QCOMPARE(keysOf(page, 1), QList<int>({276, 275, 273, 306}));
        // A key button left waiting is given up too.
        QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
        QTest::mouseClick(page.DefaultKeys, Qt::LeftButton);
        // M is free, so it would land in player 1's left slot if the button had not ended the
        // wait.
        pressKey(Qt::Key_M);
        QCOMPARE(keysOf(page, 0), today1);
        QCOMPARE(keysOf(page, 1), today2);
        QCOMPARE(page.KeyButton[0][1]->text(), QString("D"));
        QCOMPARE(page.KeyButton[0][0]->text(), QString("A"));
        // WriteOptions reports success although it leaves no file: with everything at its default
        // there is nothing to store, and a missing file means the defaults.
        QVERIFY(f.WriteOptions());
        QVERIFY2(!QFile::exists(path("options.ini")), "today's keys need no options.ini");
    }

    // Both players hold their keys: each one the keyboard reports lights up, and goes dark when let go.
    void theKeyboardCheckLightsTheHeldKeys() {
        TestForm& f = *form_;
        ControlsPage& page = openControls(f);
        // Jump is moved from W to Space first, so that the check is seen to follow the chosen keys
        // and not the defaults. W, pressed below, must then light nothing.
        QTest::mouseClick(page.KeyButton[0][2], Qt::LeftButton);
        pressKey(Qt::Key_Space);
        QTest::mouseClick(page.KeyCheck, Qt::LeftButton);
        QVERIFY(page.KeyCheck->isChecked());
        QWidget* focused = QApplication::focusWidget();
        // Five of the eight keys, from both players. Each entry names the button that must light
        // and the key as Qt reports it.
        const struct {
            int player, action, qtKey;
            quint32 nativeKey;
        } held[] = {{0, 0, Qt::Key_A, 0},
                    {0, 2, Qt::Key_Space, 0},
                    {0, 3, Qt::Key_Backtab, 0}, // Tab with Shift held, which Qt names apart
                    {1, 1, Qt::Key_Right, 0},
                    {1, 3, Qt::Key_Control, xControlR}};
        // No key is released in between, so the page has to add them up. Keeping only the latest
        // key would leave a single button lit.
        for (const auto& key : held)
            sendKey(QEvent::KeyPress, key.qtKey, key.nativeKey);
        // A keyboard that drops keys never reports the rest: D, Left and Up stay dark.
        sendKey(QEvent::KeyPress, Qt::Key_Control, xControlL); // nobody's key
        sendKey(QEvent::KeyPress, Qt::Key_W);                  // no longer anybody's jump
        // Starts all dark and is then filled from the table, so the loop below also checks the
        // three buttons that must stay dark.
        bool lit[2][4] = {};
        for (const auto& key : held)
            lit[key.player][key.action] = true;
        for (int player = 0; player < 2; ++player)
            for (int action = 0; action < 4; ++action) {
                QCOMPARE(page.IsHeld(player, action), lit[player][action]);
                // The page's answer and the property set on the button are compared apart, so that
                // what is known and what is shown cannot drift from each other.
                QCOMPARE(page.KeyButton[player][action]->property("held").toBool(), lit[player][action]);
            }
        // Tab, Space and the arrows normally move the focus or press a button. An unchanged focus
        // shows that the check kept them to itself.
        QCOMPARE(QApplication::focusWidget(), focused);
        // Only the key let go goes dark. Player 1's fire is still down and must stay lit.
        sendKey(QEvent::KeyRelease, Qt::Key_Control, xControlR);
        QVERIFY(!page.IsHeld(1, 3));
        QVERIFY(page.IsHeld(0, 3));
        // Esc ends the check and leaves the launcher open.
        sendKey(QEvent::KeyPress, Qt::Key_Escape);
        QVERIFY(!page.KeyCheck->isChecked());
        QVERIFY(f.isVisible());
        // A was never released, so it can only be dark because ending the check clears the held
        // keys. Otherwise it would stay lit for good, as its release would no longer be followed.
        QVERIFY(!page.IsHeld(0, 0));
    }

    // The choices go to options.ini, never to settings.ini, and the game's own reader gets them back; a
    // later start of the launcher shows them again.
    void theChoicesAreWrittenForTheGameAndShownAgain() {
        // Two settings that this test does not touch on the page. Both have to come through the
        // write unchanged, which is checked at the end of the reading below.
        writeFile(path("options.ini"), "skill1=hard\ncontrol2=computer\n");
        // A new form, because the one made in init was built before this file existed.
        TestForm stored(game_->path());
        ControlsPage& page = openControls(stored);
        const struct {
            int player, action, qtKey;
            quint32 nativeKey;
        } chosen[] = {
            {0, 0, Qt::Key_J, 0}, {0, 1, Qt::Key_L, 0}, {0, 2, Qt::Key_I, 0}, {0, 3, Qt::Key_Shift, xShiftR}};
        for (const auto& key : chosen) {
            QTest::mouseClick(page.KeyButton[key.player][key.action], Qt::LeftButton);
            pressKey(key.qtKey, key.nativeKey);
        }
        // Index 1 is the pad. The keys chosen above must still be written, so that they are there
        // when the player goes back to the keyboard.
        page.Device[0]->setCurrentIndex(1);
        stored.OpenDialog2->FileName = "/levels/a.map";
        // The folder holds no game, so the start fails with a message, but the files are written
        // before that and can be inspected.
        stored.StartClick(stored.Start);
        QCOMPARE(stored.messages, QStringList{"Zarbo.exe nemůže být spuštěn"});
        QVERIFY(readFile(path("settings.ini")).startsWith("Name1 Koloredina\r\n"));
        QVERIFY(!readFile(path("settings.ini")).contains("keys"));

        std::vector<std::string> ignored;
        // Uses the game's parser rather than comparing text, so the test holds whatever the order
        // of the lines. Lines the parser cannot use are collected in the second argument, which
        // must stay empty.
        const Options read = parseOptions(readFile(path("options.ini")).toStdString(), ignored);
        QVERIFY(ignored.empty());
        QVERIFY(read.devices[0].keys.has_value());
        QCOMPARE(read.devices[0].keys->left, int('j'));
        QCOMPARE(read.devices[0].keys->right, int('l'));
        QCOMPARE(read.devices[0].keys->jump, int('i'));
        QCOMPARE(read.devices[0].keys->fire, 303);
        QVERIFY(read.players[0].control == Control::pad);
        QVERIFY(read.players[0].skill == Skill::hard);
        // Player 2 kept the default keys, so no value is stored for them and the game falls back
        // on its own.
        QVERIFY(!read.devices[1].keys.has_value());
        QVERIFY2(read.players[1].control == Control::computer, "a computer player stays one");

        // A third form on the same folder stands for the next start of the launcher. It knows only
        // what the file holds.
        TestForm again(game_->path());
        ControlsPage& shown = openControls(again);
        QCOMPARE(keysOf(shown, 0), QList<int>({'j', 'l', 'i', 303}));
        QCOMPARE(keysOf(shown, 1), today2);
        QCOMPARE(shown.Device[0]->currentIndex(), 1);
        QCOMPARE(shown.KeyButton[0][3]->text(), QString("Pravý Shift"));
    }

    // The pads are the lines the game prints for --list-pads; a game that fails, hangs or floods lists
    // none, and a stored pad that is not connected stays chosen, marked.
    void thePadsAreTheOnesTheGameLists_data() {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("withinMs"); // the flood is cut off at once, not at the deadline
        // What the list holds when the game gives nothing usable: the stored pad alone, marked, so
        // that the player's choice is not lost.
        const QStringList none = {"Old Pad (not connected)"};
        // The script prints only if its first argument is --list-pads. Otherwise the test in
        // brackets fails, the script exits with an error and no pad is listed, so this row also
        // checks how the game is called.
        QTest::newRow("two pads") << QByteArray(
                                         "[ \"$1\" = --list-pads ] && printf 'Pad One\\nXbox 360 Pad\\n'\n")
                                  << QStringList{"Pad One", "Xbox 360 Pad", "Old Pad (not connected)"}
                                  << 8000;
        QTest::newRow("the stored pad connected")
            << QByteArray("printf 'Pad One\\nOld Pad\\n'\n") << QStringList{"Pad One", "Old Pad"} << 8000;
        // The line printed before the failure must be thrown away: the exit code decides over the
        // whole output.
        QTest::newRow("a failing game") << QByteArray("echo 'Pad One'; exit 1\n") << none << 8000;
        // exec puts sleep in the place of the shell, so the process the launcher started is the
        // one that hangs, and ending it leaves no child behind.
        QTest::newRow("a game that hangs") << QByteArray("echo 'Pad One'; exec sleep 60\n") << none << 8000;
        QTest::newRow("a game that floods") << QByteArray("exec yes 'Pad One'\n") << none << 2500;
        // 2000 lines of 8 bytes make 16000 bytes, after which the script ends with success. Only
        // the size of the output can be the reason for listing nothing.
        QTest::newRow("a game that prints too much and ends")
            << QByteArray("yes 'Pad One' | head -n 2000\n") << none << 8000;
    }

    void thePadsAreTheOnesTheGameLists() {
        QFETCH(QByteArray, game);
        QFETCH(QStringList, listed);
        QFETCH(int, withinMs);
        installGame(game_->path(), "#!/bin/sh\n" + game);
        // Player 2 has a stored pad and player 1 none, so the two pad boxes can be seen to behave
        // differently.
        writeFile(path("options.ini"), "control2=pad\npad2=Old Pad\n");
        TestForm f(game_->path());
        f.english->click();
        ControlsPage& page = openControls(f);
        QElapsedTimer waited;
        waited.start();
        const auto items = [&page] {
            QStringList shown;
            for (int i = 0; i < page.PadChoice[1]->count(); ++i)
                shown << page.PadChoice[1]->itemText(i);
            return shown;
        };
        // The question is still open right after the page is shown: the launcher waits for the
        // game in the background and does not hold up the window.
        QVERIFY(page.AskingForPads());
        // 10 seconds is longer than the largest limit in the rows, so a listing that is merely
        // slow fails on the next line, with its own message.
        QTRY_VERIFY_WITH_TIMEOUT(!page.AskingForPads(), 10000);
        QVERIFY2(waited.elapsed() < withinMs, "the listing is bounded in time");
        QCOMPARE(items(), listed);
        // A pad can be chosen only by a player whose device is the pad. Player 1 is still on the
        // keyboard here.
        QVERIFY(page.PadChoice[1]->isEnabled() && !page.PadChoice[0]->isEnabled());
        // The item's data is the plain pad name, without the mark for a missing pad that its text
        // may carry. This is the value that gets stored.
        QCOMPARE(page.PadChoice[1]->currentData().toString(), QString("Old Pad"));
        // Player 1 takes the first pad listed.
        page.Device[0]->setCurrentIndex(1);
        Options chosen;
        page.TakeOptions(chosen);
        // If the first item is the marked one, no pad is connected and player 1 is left with none,
        // an empty name. Another player's missing pad must not be handed to player 1.
        QCOMPARE(chosen.devices[0].pad,
                 listed[0].contains("not connected") ? std::string() : listed[0].toStdString());
        QCOMPARE(chosen.devices[1].pad, std::string("Old Pad"));
        QVERIFY(chosen.players[1].control == Control::pad);
    }

    // A hand-edited options.ini is shown as the game will use it: keys it cannot use are today's, and the
    // page names the lines the game leaves out. Written again untouched, the file keeps every line.
    void aHandEditedFileIsShownAsTheGameUsesIt_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<QList<int>>("second");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("written"); // "" for the same bytes, LF-ended
        const QString englishNote =
            "This page shows what the game plays with. Lines of options.ini it does not "
            "use: %1";
        QTest::newRow("Escape twice, no key and a number past the keys")
            << QByteArray("keys1=27 27 0 511") << true << today1 << today2 << englishNote.arg(1)
            << QByteArray("keys1=27 27 0 511\n");
        QTest::newRow("in Czech")
            << QByteArray("# moje\nkeys2=276 275 276 305\n") << false << today1 << today2
            << "Tato stránka ukazuje, s čím hra hraje. Řádky options.ini, které nepoužije: "
               "2"
            << QByteArray();
        QTest::newRow("the second player has a key of the first")
            << QByteArray("keys1=106 108 105 32\r\nkeys2=106 275 273 305\r\n# mine\r\n") << true
            << QList<int>{106, 108, 105, 32} << today2 << englishNote.arg(2)
            << QByteArray("keys1=106 108 105 32\nkeys2=106 275 273 305\r\n# mine\r\n");
        QTest::newRow("nonsense, unknown choices and refused values")
            << QByteArray("x\nfoo=1\nvolume=loud\nkeys1=1 2 3\nskill3=hard\n\\\n=\nkeys2=106 108 105 32\n")
            << true << today1 << QList<int>{106, 108, 105, 32} << englishNote.arg("1, 2, 3, 4, 5, 6, …")
            << QByteArray();
        // Comments and blank lines are not counted as unused, so the note stays empty.
        QTest::newRow("every line used") << QByteArray("# mine\n\nkeys2=106 108 105 32\n") << true << today1
                                         << QList<int>{106, 108, 105, 32} << "" << QByteArray();
    }

    void aHandEditedFileIsShownAsTheGameUsesIt() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, english);
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        QFETCH(QString, note);
        QFETCH(QByteArray, written);
        writeFile(path("options.ini"), stored);
        TestForm f(game_->path());
        if (english)
            f.english->click();
        ControlsPage& page = openControls(f);
        QCOMPARE(keysOf(page, 0), first);
        QCOMPARE(keysOf(page, 1), second);
        // Whatever the file held, each button must show a name. A number without one, such as the
        // 0 in the first row, would leave a blank button.
        for (int player = 0; player < 2; ++player)
            for (int action = 0; action < 4; ++action)
                QVERIFY(!page.KeyButton[player][action]->text().isEmpty());
        QCOMPARE(page.FileNote->text(), note);
        QVERIFY(page.rect().contains(page.FileNote->geometry()));
        // The note wraps, so it is the height needed at its present width that must fit.
        QVERIFY2(page.FileNote->heightForWidth(page.FileNote->width()) <= page.FileNote->height(),
                 qPrintable(note));
        // The note stays in the language switched to.
        (english ? f.Cesky : f.english)->click();
        // Switching the language may neither bring up a note nor lose one. When there is one its
        // words must change, which the next line checks.
        QCOMPARE(page.FileNote->text().isEmpty(), note.isEmpty());
        QVERIFY(page.FileNote->text() != note || note.isEmpty());
        f.OpenDialog2->FileName = "/levels/a.map";
        // Konec stores the choices without starting a game, so the file can be compared with what
        // was there before.
        f.KonecClick(f.Konec);
        QCOMPARE(f.messages, QStringList{});
        QCOMPARE(readFile(path("options.ini")), written.isEmpty() ? stored : written);
    }

    // A key chosen on the page takes the place of the bad line it replaces; the other lines stay.
    void aKeyChosenAnewReplacesTheBadLine() {
        writeFile(path("options.ini"), "# mine\nkeys1=27 27 0 511\nfoo=bar\n");
        TestForm f(game_->path());
        ControlsPage& page = openControls(f);
        QTest::mouseClick(page.KeyButton[0][0], Qt::LeftButton);
        pressKey(Qt::Key_J);
        f.OpenDialog2->FileName = "/levels/a.map";
        f.KonecClick(f.Konec);
        QCOMPARE(f.messages, QStringList{});
        // J replaces only left, the first number. The other three are the defaults that the page
        // showed in place of the bad set. The new line stands where the old one did, and the
        // unknown foo line stays although the game does not use it.
        QCOMPARE(readFile(path("options.ini")), QByteArray("# mine\nkeys1=106 100 119 9\nfoo=bar\n"));
    }

    // The README's example, copied as it stands, shows as it says and is written back whole.
    void theReadmesExampleIsShownAsMeantAndKeptWhole() {
        // Two separate examples are joined into one file, so they must not contradict each other.
        const QByteArray example = readmeExample("written by hand:") + readmeExample("watcher's own:");
        // Catches a README whose intro or example has changed. The text found, or the marker for a
        // missing one, is printed as the message.
        QVERIFY2(example.contains("keys1=106 108 105 32\n") && example.contains("volume=70\n"), example);
        writeFile(path("options.ini"), example);
        TestForm f(game_->path());
        f.english->click();
        ControlsPage& page = openControls(f);
        QCOMPARE(keysOf(page, 0), QList<int>({'j', 'l', 'i', ' '}));
        QCOMPARE(page.Device[0]->currentIndex(), 0);
        QCOMPARE(page.Device[1]->currentIndex(), 1);
        // No game is installed in this folder, so no pad is listed and the stored one appears with
        // its mark.
        QCOMPARE(page.PadChoice[1]->currentText(), QString("Xbox 360 Controller (not connected)"));
        QCOMPARE(f.SoundVolume->value(), 70);
        QCOMPARE(f.MusicVolume->value(), 40);
        QCOMPARE(page.FileNote->text(), QString());
        f.OpenDialog2->FileName = "/levels/a.map";
        f.KonecClick(f.Konec);
        QCOMPARE(f.messages, QStringList{});
        QCOMPARE(readFile(path("options.ini")), example);
    }

    // A pad's name is the game's bytes, UTF-8 or not: shown as well as it can be, matched and written
    // back byte for byte, whether the pad is connected or not.
    void aPadsNameKeepsItsBytes_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }

    void aPadsNameKeepsItsBytes() {
        QFETCH(bool, connected);
        // Three bytes that are not valid UTF-8. Turning them into a QString and back would not
        // give the same bytes, so the name has to be carried as bytes throughout.
        const QByteArray name = "Pad \xff\xfe\x80 #2";
        if (connected)
            installGame(game_->path(), "#!/bin/sh\nprintf 'Other\\nPad \\377\\376\\200 #2\\n'\n");
        // The connected row prints the same bytes in octal, 377, 376 and 200, after another pad
        // that must not be picked by mistake.
        const QByteArray stored = "control2=pad\npad2=" + name + "\n";
        writeFile(path("options.ini"), stored);
        TestForm f(game_->path());
        f.english->click();
        ControlsPage& page = openControls(f);
        QTRY_VERIFY_WITH_TIMEOUT(!page.AskingForPads(), 10000);
        // fromUtf8 puts replacement characters for the bad bytes. That is good enough to show but
        // useless for matching, which is why the item's data is compared as bytes below.
        const QString shown = QString::fromUtf8(name);
        QCOMPARE(page.PadChoice[1]->currentText(), connected ? shown : shown + " (not connected)");
        // Connected, the list is the other pad and this one. Not connected, it is the stored pad
        // alone.
        QCOMPARE(page.PadChoice[1]->count(), connected ? 2 : 1);
        QCOMPARE(page.PadChoice[1]->currentData().toByteArray(), name);
        // Opened again, the page asks again; player 1, on the keyboard, still has no pad.
        f.TabbedNotebook1->setCurrentIndex(0);
        // Leaving the page and coming back starts a second listing, which rebuilds the box. The
        // choice has to survive that as well, and player 1 must not pick up the first pad on the
        // way.
        f.TabbedNotebook1->setCurrentWidget(&page);
        QTRY_VERIFY_WITH_TIMEOUT(!page.AskingForPads(), 10000);
        f.OpenDialog2->FileName = "/levels/a.map";
        f.KonecClick(f.Konec);
        QCOMPARE(f.messages, QStringList{});
        QCOMPARE(readFile(path("options.ini")), stored);
    }

    // An options.ini that is there but cannot be read is named on the page, and never written over: Start
    // and Konec say why in a box and leave it as it was. Links and nodes are made in the test's folder.
    void anUnreadableFileIsNamedAndLeftAlone_data() {
        // Each row makes something that is present yet unreadable. The page and the box usually
        // give the same reason. They differ for the write-only file, where the page tells why
        // reading failed and the box why writing is refused.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("why");     // as the page words it
        QTest::addColumn<QString>("refusal"); // as the box words it
        QTest::newRow("a link to itself") << "loop" << false << "je to smyčka odkazů"
                                          << "je to smyčka odkazů";
        QTest::newRow("a loop of two links, English") << "two links" << true << "it is a loop of links"
                                                      << "it is a loop of links";
        QTest::newRow("a folder") << "folder" << false << "je to složka"
                                  << "je to složka";
        // A plain open of a FIFO for reading waits until someone opens the other end, so a
        // launcher that did not look at the kind of file first would hang here.
        QTest::newRow("a FIFO, English")
            << "fifo" << true << "it is not an ordinary file (a device or a pipe)"
            << "it is not an ordinary file (a device or a pipe)";
        QTest::newRow("a file the player may write but not read")
            << "write only" << false << "nemáš oprávnění ke čtení"
            << "nelze ho přečíst, a zápisem by se ztratilo, co obsahuje";
        QTest::newRow("the same, English") << "write only" << true << "permission denied"
                                           << "it cannot be read, and writing it would lose what it holds";
    }

    void anUnreadableFileIsNamedAndLeftAlone() {
        QFETCH(QString, kind);
        QFETCH(bool, english);
        QFETCH(QString, why);
        QFETCH(QString, refusal);
        const QString file = path("options.ini");
        const QByteArray held = "keys1=106 108 105 32\n";
        // The links have relative targets, which are resolved from the test's folder. The folder
        // case has another folder inside it, so it is not empty. Only the write-only case needs
        // root; the others run as anyone.
        if (kind == "loop")
            QVERIFY(QFile::link("options.ini", file));
        else if (kind == "two links")
            QVERIFY(QFile::link("other.ini", file) && QFile::link("options.ini", path("other.ini")));
        else if (kind == "folder")
            QVERIFY(QDir(game_->path()).mkpath("options.ini/inside"));
        else if (kind == "fifo")
            QVERIFY(mkfifo(file.toLocal8Bit().constData(), 0666) == 0);
        else if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        else
            writeFile(file, held);
        const QString note = english
                                 ? "options.ini cannot be read: %1. The game plays without it, and the "
                                   "launcher will not write over it."
                                 : "Soubor options.ini nelze přečíst: %1. Hra hraje bez něj a spouštěč ho "
                                   "nepřepíše.";
        // Both arguments go into one call, which fills the places in a single pass. A percent sign
        // in the path is then not taken for a placeholder.
        const QString box =
            QString(english ? "Cannot write %1: %2" : "Soubor %1 nelze zapsat: %2").arg(file, refusal);
        int readAsUser = 0;
        if (kind == "write only") {
            // Root reads any file, so the ordinary user reads it, and is refused the write; a form made
            // in a forked child would wait forever on threads the fork left behind, so the form below is
            // given what the user's read found.
            QVERIFY(giveToOrdinaryUser(file, 0200) && giveToOrdinaryUser(game_->path(), 0755));
            // Mode 0200 lets the owner write but not read. The folder belongs to the same user, so
            // nothing but the launcher's own rule stands in the way of overwriting the file.
            const QString folder = game_->path();
            // The number returned has to carry two findings out of the other process: the read
            // fault if the write was refused as unread, or 255 if it was not. Only EACCES passes.
            QCOMPARE(runAsOrdinaryUser([&] {
                         const OptionsFile read = readOptionsFile(folder);
                         return writeOptionsFile(folder, read, read.inUse.options) == unreadFile
                                    ? read.readFault
                                    : 255;
                     }),
                     EACCES);
            readAsUser = EACCES;
        }
        TestForm f(game_->path());
        // The form runs as root and has read the file without trouble, so its stored options are
        // replaced with an empty set carrying the fault. This comes before the language clicks and
        // the opening of the page, so that its texts are made from the fault.
        if (readAsUser != 0) {
            f.StoredOptions = OptionsFile();
            f.StoredOptions.readFault = readAsUser;
        }
        // A Czech row goes to English and back, so its texts too are set again after the options
        // were replaced above.
        f.english->click();
        if (!english)
            f.Cesky->click();
        ControlsPage& page = openControls(f);
        f.OpenDialog2->FileName = "/levels/a.map";
        // Both ways out are tried one after the other, since each of them writes the options.
        f.StartClick(f.Start);
        f.KonecClick(f.Konec);
        QCOMPARE(page.FileNote->text(), note.arg(why));
        QVERIFY2(page.FileNote->heightForWidth(page.FileNote->width()) <= page.FileNote->height(),
                 qPrintable(page.FileNote->text()));
        // One box from Start and one from Konec, with the same words.
        QCOMPARE(f.messages, QStringList({box, box}));
        QVERIFY2(f.isVisible(), "Konec closes only after a good write");
        // Asked only after both attempts, so it describes what they left. For the link loops
        // isSymLink is the right question, as exists follows links and would say no.
        const QFileInfo after(file);
        if (kind == "write only") {
            QCOMPARE(modeOf(file), mode_t(0200));
            QCOMPARE(readFile(file), held); // root reads it
        } else if (kind == "folder")
            QVERIFY(after.isDir());
        else if (kind == "fifo")
            QVERIFY(!after.isFile() && !after.isDir() && after.exists());
        else
            QVERIFY(after.isSymLink());
        // The order of writing matters: were settings.ini first, a refused options.ini would leave
        // the game with new settings and old options.
        QVERIFY2(!QFile::exists(path("settings.ini")), "settings.ini is written only after options.ini");
    }

    // options.ini pinned read-only by its owner: the ordinary user's launcher says so, keeps the file and
    // starts no game.
    void aFailedWriteKeepsTheOldOptionsAndStartsNothing() {
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
        TestForm& f = *form_;
        f.show();
        installGame(game_->path(), "#!/bin/sh\ntouch started\n");
        f.OpenDialog2->FileName = "/levels/a.map";
        // Player 2 is moved to the pad so that there is something to write.
        f.Controls->Device[1]->setCurrentIndex(1);
        writeFile(path("options.ini"), "control1=keyboard\n");
        QVERIFY(giveToOrdinaryUser(path("options.ini"), 0444));
        // The user owns the folder and could replace the file there even though it is read-only.
        // The test therefore shows that the launcher respects the file's mode instead of going
        // around it.
        QVERIFY(giveToOrdinaryUser(game_->path(), 0755));
        QVERIFY(giveToOrdinaryUser(path("Zarbo"), 0755));
        const QString shown = path("shown");
        // The form was made before the switch to the other user, and only its handlers run there.
        // That process has its own copy of the memory, so the messages come back through a file
        // and the window's state through the result, 0 for still open.
        const int result = runAsOrdinaryUser([&] {
            f.StartClick(f.Start);
            f.KonecClick(f.Konec);
            writeFile(shown, f.messages.join('\n').toUtf8());
            return f.isVisible() ? 0 : 1;
        });
        QCOMPARE(result, 0);
        const QString message = "Soubor " + path("options.ini") + " nelze zapsat: nemáš oprávnění k zápisu";
        // The same message twice: Start and Konec each tried and each reported it.
        QCOMPARE(QString::fromUtf8(readFile(shown)), message + "\n" + message);
        QCOMPARE(readFile(path("options.ini")), QByteArray("control1=keyboard\n"));
        QCOMPARE(modeOf(path("options.ini")), mode_t(0444));
        // A game starts in a process of its own and would need a moment to make its file. Without
        // the wait the next check could pass too early.
        QTest::qWait(300);
        QVERIFY2(!QFile::exists(path("started")), "no game starts after a failed write");
    }
};

// Makes a main that creates the QApplication and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(LauncherControlsTest)
#include "launcher_controls_test.moc"
