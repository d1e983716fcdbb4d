// The launcher's Online page: hosting a match on a port or joining one at an address, the game started
// for it, and what the game says of the connection as it says it.
#pragma once

#include "files/options.h"
#include "game_start.h"
#include "online_status.h"

#include <QFile>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
struct OnlineTexts;

// What the page says of one status line in the language of `texts`.
QString describeOnline(const OnlineStatus& status, const OnlineTexts& texts);

class OnlinePage : public QWidget {
  public:
    OnlinePage();

    QRadioButton* Host;
    QRadioButton* Join;
    QLabel* AddressLabel;
    QLineEdit* Address;
    QLabel* PortLabel;
    QSpinBox* Port;
    QPushButton* Start;
    QPushButton* Cancel;
    QLabel* Status;    // what is happening, or how it ended
    QLabel* RoundTrip; // while connected

    // The game folder, whose stdout.txt the started game writes; and what the page asks of its form: to
    // start the game with these arguments as the Game page's Start does (a pid of -1 when it did not
    // start, the form having said why), and to tell something.
    QString GameFolder;
    std::function<GameStart(const std::vector<std::string>& arguments, bool hosting)> StartGame;
    std::function<void(const QString& text)> Tell;

    // The texts in the page's language; what the page shows is worded again at once.
    void ApplyTexts(const OnlineTexts& texts);
    // The way, the address and the port as options.ini keeps them between runs of the launcher: shown at
    // start, and taken when the file is written. An address that cannot be kept is taken as none.
    void ShowChoice(const OnlinePageChoice& choice);
    void TakeChoice(OnlinePageChoice& choice) const;
    // Whether the game the page started still runs.
    bool GameRunning() const { return game_ > 0; }

    void StartClick(QObject* Sender);
    void CancelClick(QObject* Sender);

  protected:
    // Enter starts the page's game, never the Game page's.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Reads what the game has added to stdout.txt, and notes its end once it has ended.
    void Follow();
    void TakeLine(const QByteArray& line);
    void Finish();
    void ShowState();

    const OnlineTexts* texts_;
    pid_t game_ = -1;
    bool startedOnce_ = false;
    bool cancelled_ = false;
    // The game's stdout.txt, read as it grows; none when the game's output could not go there.
    QFile output_;
    StatusLines lines_;
    // The last status that is not a round trip, and the last round trip heard.
    std::optional<OnlineStatus> last_;
    int roundTrip_ = -1;
    QTimer* follow_;
    QTimer* kill_; // after Cancel, ends a game that did not end when asked
};
