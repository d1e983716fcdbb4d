// The launcher's Replays page: the recorded matches in the game folder's replays/, newest first, each to
// be played again or deleted.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;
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

    // The folder the replays are in, and what the page asks of its form: to run a replay (its file name
    // in the folder), to ask a yes-or-no question, and to tell something.
    QString Folder;
    std::function<void(const QString& fileName)> PlayReplay;
    std::function<void(const QString& fileName)> ShowStatistics;
    std::function<bool(const QString& question)> Ask;
    std::function<void(const QString& text)> Tell;

    // Reads the folder again; the file that was selected stays selected when it is still there.
    void Refresh();
    void ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton);

    void PlayClick(QObject* Sender);
    void DeleteClick(QObject* Sender);
    void StatisticsClick(QObject* Sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString SelectedFile() const;
    const ReplaysTexts* texts_;
};
