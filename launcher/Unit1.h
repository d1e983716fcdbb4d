// The launcher's one form: the players' choices, settings.ini and starting the game.
#pragma once

#include "game_start.h"
#include "options_file.h"
#include "replay_listing.h"
#include "settings_file.h"

#include <QByteArray>
#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class ControlsPage;
class LevelEditor;
class OnlinePage;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class ReplaysPage;
struct ControlsTexts;
class StatisticsRun;
struct LanguageTexts;
struct StatisticsTable;
struct StatisticsTexts;

// The level chooser: the file dialog and the name of the file last accepted, which a cancel keeps.
class TOpenDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;
    QString FileName;
};

// The dialog of names, fighter pictures, level, limits, sounds, window and language. The handlers keep
// the names of the form's events; each takes the control that sent it and ignores it.
class TForm1 : public QWidget {
  public:
    // `exePath` is the launcher's own executable: settings.ini goes beside it and the game starts there.
    explicit TForm1(const QString& exePath);
    ~TForm1() override;

    QPushButton* Start;
    QPushButton* Konec;
    QTabWidget* TabbedNotebook1;
    QRadioButton* Cesky;
    QRadioButton* english;
    TOpenDialog* OpenDialog2;

    // First page: the players and the match.
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* Steering1; // a person or the computer, for each player
    QComboBox* Steering2;
    QComboBox* Skill1; // the computer's level, where a person's keys would be
    QComboBox* Skill2;
    QLabel* Label5;
    QLabel* Label6;
    QToolButton* SpeedButton1;
    QLabel* Image1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QLabel* Image2;
    QToolButton* SpeedButton4;
    QLabel* Label3;
    QSlider* ZarboCount;
    QLabel* Level;
    QPushButton* Button1;
    QPushButton* EditorButton; // opens the level editor, made at its first opening
    LevelEditor* Editor = nullptr;

    // Second page: the options.
    QLabel* Label4;
    QSlider* FPSCount;
    QCheckBox* Zvuky;
    QCheckBox* okno;
    QLabel* Image3;
    QLabel* Label8;
    QLabel* Label7;
    QComboBox* WindowScale; // beside okno: the largest window that fits, or 1, 2 or 3 times 640 x 480
    // How loud the game plays, below the page's first controls.
    QLabel* SoundVolumeLabel;
    QSlider* SoundVolume;
    QLabel* MusicVolumeLabel;
    QSlider* MusicVolume;

    // Third page: each player's keys or game pad.
    ControlsPage* Controls;

    // Fourth page: the recorded matches.
    ReplaysPage* Replays;

    // Fifth page: a match with a player on another machine.
    OnlinePage* Online;

    QString ExeDir;
    int PictureNo1 = 1;
    int PictureNo2 = 3;
    QPixmap Pictures[3];
    // options.ini as it was read at start; the pages put their choices over it when it is written.
    OptionsFile StoredOptions;

    void FormCreate(QObject* Sender);
    void StartClick(QObject* Sender);
    void KonecClick(QObject* Sender);
    void CeskyClick(QObject* Sender);
    void englishClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void ZarboCountChange(QObject* Sender);
    void FPSCountChange(QObject* Sender);
    void Button1Click(QObject* Sender);
    void EditorButtonClick(QObject* Sender);
    void VolumeChange(QObject* Sender);

    // Writes options.ini and settings.ini beside the executable, after checking every choice; on failure
    // says why in a message box and returns false.
    bool WriteSettings();
    // Writes options.ini alone: the Game page's and the Controls page's choices over the stored record.
    bool WriteOptions();
    // What the Controls page notes about options.ini as it was read at start.
    QString OptionsNote(const LanguageTexts& texts, const ControlsTexts& controlsTexts) const;

    // Runs the game on a replay of replays/ (the file name's own bytes), from the game folder as Start
    // runs it.
    void PlayReplay(const QByteArray& fileName);
    // Shows the statistics of a replay of replays/ as the game reads them, or why there are none, once
    // the game has answered; the form goes on meanwhile, and a second ask stops the first. A file's
    // statistics are kept until it changes, and shown again at once.
    void ShowReplayStatistics(const QByteArray& fileName);

  protected:
    // Enter starts the game, Escape closes the form as its close box does.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The modal dialogs, apart so that tests can answer them without a screen: a message box, and
    // OpenDialog2 run until the player accepts a file (its path) or cancels ("").
    virtual void ShowMessage(const QString& text);
    virtual QString ExecuteOpenDialog();
    // A yes-or-no question in a message box; true for yes.
    virtual bool AskYesNo(const QString& text);
    // A match's statistics in a dialog of their own.
    virtual void ShowStatistics(const QString& title, const StatisticsTable& table);

  private:
    const LanguageTexts& CurrentTexts() const;
    QString LevelProblem(const QString& path) const;
    bool ReportWrite(int error, const QString& file);
    void ApplyTexts(const LanguageTexts& texts);
    void CreateControls();
    void CreatePlayerChoices(QWidget* page);
    void WidenForTabTitles();
    void ShowKeysOrSkills();
    void ShowKeyHints();
    // settings.ini's choices as the last Start or End left them, or the first ones where it has none.
    SettingsValues StoredSettings() const;
    void ShowSettings(const SettingsValues& values);
    void ShowPicture(QLabel* image, int number);
    void StepPicture(int& number, int step, QLabel* image);
    // Whether a game started from here still runs, which a message box then says.
    bool GameRuns();
    const StatisticsTexts& StatisticsTextsNow() const;
    // Once the game Start ran has ended: the statistics of the match it recorded, if it recorded one.
    void ShowNewMatchStatistics();
    // Starts a match as Start does, with `arguments`; one without a level is refused when `needsLevel`.
    // The start's pid is -1 when the match did not start, a message box having said why.
    GameStart StartMatch(const std::vector<std::string>& arguments, bool needsLevel);
    // Starts the game with `arguments` from the game folder; says in a message box what went wrong when
    // it did not start (pid -1).
    GameStart RunGame(const std::vector<std::string>& arguments);

    QString exePath_;
    // Qt's own words (the file dialog, Yes and No) in Czech, installed while the form speaks Czech.
    QTranslator qtCzech_;
    // Start ran a game that has not yet been seen to end; the replays there were before it, so the one
    // it adds is told from all others whatever their times say.
    bool matchRuns_ = false;
    QList<QByteArray> replaysBefore_;
    // The game asked for a match's statistics, while it has not answered.
    std::unique_ptr<StatisticsRun> statisticsRun_;
    // What the game answered for each file, as the file was then.
    struct KeptStatistics {
        FileStamp stamp;
        QByteArray output;
    };
    QHash<QByteArray, KeptStatistics> keptStatistics_;
    // The choices were written on the way out, by End; a close after it writes nothing again.
    bool written_ = false;
};

// The application's main form.
extern TForm1* Form1;
