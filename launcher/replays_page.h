// The launcher's Replays page: the recorded matches in the game folder's replays/, newest first, one to
// be played again, any number to be deleted; and how many of the newest to keep.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
struct ReplaysTexts;
struct ReplayRead;

// What the list shows for one replay file: when and where, who and how it ended, and how long the match
// ran at its frame rate; a damaged file shows its name and the reader's reason.
QString describeReplay(const QString& fileName, const ReplayRead& read, const ReplaysTexts& texts);

class ReplaysPage : public QWidget {
  public:
    ReplaysPage();

    QListWidget* List;
    QPushButton* Play;
    QPushButton* Delete;
    QPushButton* Statistics;
    QLabel* Empty; // over the list while it is empty
    QLabel* KeepLabel;
    QSpinBox* Keep; // how many of the newest matches to keep; 0 keeps all

    // The folder the replays are in, and what the page asks of its form: to run a replay (its file name
    // in the folder), to ask a yes-or-no question, and to tell something.
    QString Folder;
    std::function<void(const QString& fileName)> PlayReplay;
    std::function<void(const QString& fileName)> ShowStatistics;
    std::function<bool(const QString& question)> Ask;
    std::function<void(const QString& text)> Tell;

    // Reads the folder again; the files that were selected stay selected when they are still there.
    void Refresh();
    // Deletes the matches older than the newest Keep (damaged files are left for the player to see); the
    // list shows it at its next Refresh. With Keep at 0 it reads nothing.
    void Prune();
    void ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton);

    void PlayClick(QObject* Sender);
    void DeleteClick(QObject* Sender);
    void StatisticsClick(QObject* Sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The selected files in the list's order.
    QStringList SelectedFiles() const;
    // The current match when it is among the selected and can be played.
    QString PlayableFile() const;
    void ShowSelection();
    const ReplaysTexts* texts_;
};
