// The Controls page: choosing each player's keys by pressing them, the game pad by its name, and the
// keyboard check that lights the held keys.
#include "controls_page.h"

#include "controls_texts.h"
#include "files/options.h"
#include "form_layout.h"
#include "key_symbols.h"
#include "pad_list.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int escapeKey = 27;
constexpr int columnX[2] = {53, 133};
constexpr int columnWidth = 79;
constexpr int firstKeyY = 38;
constexpr int keyRowStep = 21;

// A binding as the page holds it: left, right, jump, fire.
void copyKeys(const KeyBinding& binding, int (&into)[actionCount]) {
    into[0] = binding.left;
    into[1] = binding.right;
    into[2] = binding.jump;
    into[3] = binding.fire;
}

} // namespace

ControlsPage::ControlsPage(QWidget* parent) : QWidget(parent), texts_(&czechControlsTexts) {
    for (int player = 0; player < 2; ++player) {
        Heading[player] = place<QLabel>(this, columnX[player], 0, columnWidth, 14);
        Device[player] = place<QComboBox>(this, columnX[player], 14, columnWidth, 22);
        Device[player]->addItems({QString(), QString()});
    }
    for (int action = 0; action < actionCount; ++action)
        Action[action] = place<QLabel>(this, 2, firstKeyY + action * keyRowStep, 51, 20);
    for (int player = 0; player < 2; ++player) {
        for (int action = 0; action < actionCount; ++action) {
            QPushButton*& button = KeyButton[player][action];
            button =
                place<QPushButton>(this, columnX[player], firstKeyY + action * keyRowStep, columnWidth, 20);
            connect(button, &QPushButton::clicked, this, [this, player, action] { Arm(player, action); });
            // Enter presses a focused key button as Space does, instead of starting the game.
            button->setAutoDefault(true);
        }
        PadChoice[player] = place<QComboBox>(this, columnX[player], 123, columnWidth, 22);
        connect(Device[player], &QComboBox::currentIndexChanged, this, [this, player] {
            PadChoice[player]->setEnabled(Device[player]->currentIndex() == 1);
            if (KeysChanged)
                KeysChanged();
        });
        connect(PadChoice[player], &QComboBox::currentIndexChanged, this, [this] {
            if (KeysChanged)
                KeysChanged();
        });
        PadChoice[player]->setEnabled(false);
    }
    DefaultKeys = place<QPushButton>(this, 4, 147, 102, 22);
    KeyCheck = place<QPushButton>(this, 108, 147, 102, 22);
    KeyCheck->setCheckable(true);
    DefaultKeys->setAutoDefault(true);
    KeyCheck->setAutoDefault(true);
    Hint = place<QLabel>(this, 4, 171, 206, 42);
    Hint->setWordWrap(true);
    Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FileNote = place<QLabel>(this, 4, 217, 206, 70);
    FileNote->setWordWrap(true);
    FileNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(DefaultKeys, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    connect(KeyCheck, &QPushButton::toggled, this, [this](bool on) { RunCheck(on); });
    // A held key lights up in the keyboard check.
    setStyleSheet("QPushButton[held=\"true\"] { background-color: #f4c430; }");
    for (int player = 0; player < 2; ++player)
        copyKeys(defaultKeys[player], keys[player]);
    ShowPads({});
    ShowKeys();
}

ControlsPage::~ControlsPage() {
    Listen(false);
    // A listing still running is ended unheard: its answer would reach a page half taken down.
    if (padListing_) {
        padListing_->disconnect();
        delete padListing_;
    }
}

void ControlsPage::ApplyTexts(const ControlsTexts& texts, const char* player1, const char* player2) {
    texts_ = &texts;
    Heading[0]->setText(player1);
    Heading[1]->setText(player2);
    for (QComboBox* device : Device) {
        device->setItemText(0, texts.keyboard);
        device->setItemText(1, texts.pad);
    }
    for (int action = 0; action < actionCount; ++action)
        Action[action]->setText(texts.actions[action]);
    DefaultKeys->setText(texts.defaultKeys);
    KeyCheck->setText(texts.keyCheck);
    Hint->setText(texts.hint);
    for (int player = 0; player < 2; ++player)
        ShowPadChoice(player);
    ShowKeys();
}

void ControlsPage::ShowOptions(const Options& stored) {
    for (int player = 0; player < 2; ++player) {
        const PlayerDevices& devices = stored.devices[player];
        copyKeys(devices.keys.value_or(defaultKeys[player]), keys[player]);
        Device[player]->setCurrentIndex(stored.players[player].control == Control::pad ? 1 : 0);
        wantedPad_[player] = QByteArray::fromStdString(devices.pad);
        ShowPadChoice(player);
    }
    ShowKeys();
}

void ControlsPage::TakeOptions(Options& chosen) const {
    for (int player = 0; player < 2; ++player) {
        PlayerDevices& devices = chosen.devices[player];
        const int* own = keys[player];
        const KeyBinding binding = {own[0], own[1], own[2], own[3]};
        // Today's keys need no line: without one the game plays exactly as it always has.
        devices.keys = binding == defaultKeys[player] ? std::nullopt : std::optional<KeyBinding>(binding);
        // A player off the pad keeps the pad it had: the box shows the first connected one meanwhile.
        const bool onPad = Device[player]->currentIndex() == 1;
        devices.pad =
            (onPad ? PadChoice[player]->currentData().toByteArray() : wantedPad_[player]).toStdString();
        Control& control = chosen.players[player].control;
        if (control != Control::computer)
            control = Device[player]->currentIndex() == 1 ? Control::pad : Control::keyboard;
    }
}

void ControlsPage::ShowPads(const QList<QByteArray>& names) {
    // The pad a pad player picked stays picked; a player off the pad keeps the one it had.
    for (int player = 0; player < 2; ++player)
        if (PadChoice[player]->count() > 0 && Device[player]->currentIndex() == 1)
            wantedPad_[player] = PadChoice[player]->currentData().toByteArray();
    connected_ = names;
    for (int player = 0; player < 2; ++player)
        ShowPadChoice(player);
}

// The connected pads, the wanted one chosen; a wanted pad that is not connected is kept, marked, so a
// pad left unplugged today is still chosen for the day it is back.
void ControlsPage::ShowPadChoice(int player) {
    QComboBox* choice = PadChoice[player];
    const QByteArray wanted = wantedPad_[player];
    choice->clear();
    for (const QByteArray& name : connected_)
        choice->addItem(QString::fromUtf8(name), name);
    if (!wanted.isEmpty() && !connected_.contains(wanted))
        choice->addItem(QString(texts_->notConnected).arg(QString::fromUtf8(wanted)), wanted);
    if (choice->count() == 0)
        choice->addItem(texts_->noPad, QByteArray());
    choice->setCurrentIndex(std::max(0, choice->findData(wanted)));
    choice->setToolTip(choice->currentText());
}

QString ControlsPage::ChosenKeys(int player) const {
    if (Device[player]->currentIndex() == 1)
        return PadChoice[player]->currentText();
    const int* own = keys[player];
    if (KeyBinding{own[0], own[1], own[2], own[3]} == defaultKeys[player])
        return QString();
    QStringList names;
    for (const int action : {0, 2, 1, 3})
        names << keyName(own[action], *texts_->keyWords).toLower();
    return names.join(",");
}

void ControlsPage::ShowKeys() {
    for (int player = 0; player < 2; ++player)
        for (int action = 0; action < actionCount; ++action) {
            QPushButton* button = KeyButton[player][action];
            const bool armed = player == armedPlayer_ && action == armedAction_;
            button->setText(armed ? QString("…") : keyName(keys[player][action], *texts_->keyWords));
            button->setProperty("held", held_[player][action]);
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    if (KeysChanged)
        KeysChanged();
}

// Key events reach the page first while it waits for a key or runs the check, so that Tab, Enter and
// the arrows are keys to choose or to test instead of moving the focus or starting the game.
void ControlsPage::Listen(bool on) {
    if (on == listening_)
        return;
    listening_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void ControlsPage::Arm(int player, int action) {
    const bool again = player == armedPlayer_ && action == armedAction_;
    KeyCheck->setChecked(false);
    Disarm();
    if (again)
        return;
    armedPlayer_ = player;
    armedAction_ = action;
    Hint->setText(QString(texts_->pressKey).arg(player + 1).arg(texts_->actions[action]));
    Listen(true);
    ShowKeys();
}

void ControlsPage::Disarm() {
    if (armedPlayer_ < 0)
        return;
    armedPlayer_ = armedAction_ = -1;
    Listen(false);
    Hint->setText(texts_->hint);
    ShowKeys();
}

// A key no player has may be taken; Esc gives up the wait, keeping the key as it was (no one can have
// it: it ends the match). A key the game cannot tell is refused, and so is another slot's key, since one
// key steering two things would make both players move at once.
void ControlsPage::Take(int gameKey) {
    if (gameKey == escapeKey) {
        Disarm();
        return;
    }
    if (gameKey == 0) {
        Hint->setText(texts_->unknownKey);
        return;
    }
    for (int player = 0; player < 2; ++player)
        for (int action = 0; action < actionCount; ++action)
            if (keys[player][action] == gameKey && (player != armedPlayer_ || action != armedAction_)) {
                Hint->setText(QString(texts_->taken)
                                  .arg(keyName(gameKey, *texts_->keyWords))
                                  .arg(player + 1)
                                  .arg(texts_->actions[action]));
                return;
            }
    keys[armedPlayer_][armedAction_] = gameKey;
    Disarm();
}

void ControlsPage::RestoreDefaults() {
    KeyCheck->setChecked(false);
    Disarm();
    for (int player = 0; player < 2; ++player)
        copyKeys(defaultKeys[player], keys[player]);
    ShowKeys();
}

void ControlsPage::RunCheck(bool on) {
    if (on)
        Disarm();
    for (auto& player : held_)
        std::fill(std::begin(player), std::end(player), false);
    Listen(on);
    Hint->setText(on ? texts_->checking : texts_->hint);
    ShowKeys();
}

void ControlsPage::Hold(int gameKey, bool down) {
    for (int player = 0; player < 2; ++player)
        for (int action = 0; action < actionCount; ++action)
            if (keys[player][action] == gameKey)
                held_[player][action] = down;
    ShowKeys();
}

bool ControlsPage::eventFilter(QObject* watched, QEvent* event) {
    // Every key is the page's while it listens, Ctrl+Tab too: no shortcut of the form may take it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int gameKey = gameKeyOf(*key);
    if (armedPlayer_ >= 0) {
        if (press && !key->isAutoRepeat())
            Take(gameKey);
        return true;
    }
    if (gameKey == escapeKey) {
        // Esc ends the check, as it would leave any other mode, instead of closing the launcher.
        if (press)
            KeyCheck->setChecked(false);
        return true;
    }
    const bool someonesKey = std::any_of(&keys[0][0], &keys[0][0] + 2 * actionCount,
                                         [gameKey](int own) { return own == gameKey; });
    if (!someonesKey)
        return QWidget::eventFilter(watched, event);
    if (!key->isAutoRepeat())
        Hold(gameKey, press);
    return true;
}

// The game is asked when the players come to choose, not at every start of the launcher: a pad plugged
// in while the launcher is open shows up the next time the page is opened.
void ControlsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (padListing_ || GameFolder.isEmpty())
        return;
    padListing_ = listPads(GameFolder, this, [this](const QList<QByteArray>& names) { ShowPads(names); });
}

void ControlsPage::hideEvent(QHideEvent* event) {
    KeyCheck->setChecked(false);
    Disarm();
    QWidget::hideEvent(event);
}
