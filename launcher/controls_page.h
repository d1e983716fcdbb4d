// The Controls page: per player a keyboard or a game pad, the four keys chosen by pressing them, and a
// check of which held keys the keyboard reports.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
struct ControlsTexts;
struct Options;

// The four actions in the order of a player's keys.
constexpr int actionCount = 4;

class ControlsPage : public QWidget {
  public:
    explicit ControlsPage(QWidget* parent = nullptr);
    ~ControlsPage() override;

    QLabel* Heading[2];
    QComboBox* Device[2]; // keyboard or game pad
    QLabel* Action[actionCount];
    QPushButton* KeyButton[2][actionCount];
    QComboBox* PadChoice[2]; // the connected pads by name
    QPushButton* DefaultKeys;
    QPushButton* KeyCheck; // held down while the keyboard check runs
    QLabel* Hint;
    // What the page has to say about options.ini itself: the lines the game does not use, or why the
    // file cannot be read. Empty when there is nothing to say.
    QLabel* FileNote;

    // The game's key symbols chosen for each player's left, right, jump and fire.
    int keys[2][actionCount];

    void ApplyTexts(const ControlsTexts& texts, const char* player1, const char* player2);

    // Shows the players' stored choices; a stored pad that is not connected stays listed as such.
    void ShowOptions(const Options& stored);
    // Puts the page's choices into `chosen`, leaving its other choices as they are.
    void TakeOptions(Options& chosen) const;
    // The pads connected now, by the names the game gives them (its bytes, shown as UTF-8).
    void ShowPads(const QList<QByteArray>& names);

    // Where the game is, to ask it for the connected pads each time the page is shown.
    QString GameFolder;

    // Whether the game is still being asked for its pads.
    bool AskingForPads() const { return !padListing_.isNull(); }

    // What the Game page shows under a person's name: the keys chosen (left, jump, right, fire) or the
    // pad's name; "" while the player has today's keys on the keyboard.
    QString ChosenKeys(int player) const;
    // Called whenever a player's keys or device change.
    std::function<void()> KeysChanged;

    // Whether a key is lit by the keyboard check.
    bool IsHeld(int player, int action) const { return held_[player][action]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Arm(int player, int action);
    void Disarm();
    void Take(int gameKey);
    void RestoreDefaults();
    void RunCheck(bool on);
    void Hold(int gameKey, bool down);
    void ShowKeys();
    void ShowPadChoice(int player);
    void Listen(bool on);

    const ControlsTexts* texts_;
    int armedPlayer_ = -1;
    int armedAction_ = -1;
    bool listening_ = false;
    QPointer<QProcess> padListing_;
    bool held_[2][actionCount] = {};
    QList<QByteArray> connected_;
    QByteArray wantedPad_[2];
};
