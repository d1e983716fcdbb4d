// The launcher's Replays page: the recorded matches in the game folder's replays/, newest first, one to
// be played again, any number to be deleted; and how many of the newest to keep.
#pragma once

#include "replay_listing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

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
    // Waits for a reading under way, told to stop at the next file.
    ~ReplaysPage() override;

    QListWidget* List;
    QPushButton* Play;
    QPushButton* Delete;
    QPushButton* Statistics;
    QLabel* Empty; // over the list while it is empty
    QLabel* KeepLabel;
    QSpinBox* Keep; // how many of the newest matches to keep; 0 keeps all

    // The folder the replays are in, and what the page asks of its form: to run a replay (its file name
    // in the folder, as the name's own bytes), to ask a yes-or-no question, and to tell something.
    QString Folder;
    std::function<void(const QByteArray& fileName)> PlayReplay;
    std::function<void(const QByteArray& fileName)> ShowStatistics;
    std::function<bool(const QString& question)> Ask;
    std::function<void(const QString& text)> Tell;

    // Reads the folder again in a thread of its own, the files unchanged since the last reading taken
    // from it, and lists it when done; the files that were selected stay selected when they are still
    // there. Asked while a reading is under way, it reads once more after it.
    void Refresh();
    // Whether a reading is under way; the list shows the last one meanwhile.
    bool Reading() const { return reading_; }
    // Makes the next reading that Refresh starts delete the matches older than the newest Keep (damaged
    // files are left for the player to see) before it lists the rest. With Keep at 0 it deletes nothing.
    void Prune();
    // The texts in the page's language; the list is shown in it at once, from the last reading.
    void ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton);

    void PlayClick(QObject* Sender);
    void DeleteClick(QObject* Sender);
    void StatisticsClick(QObject* Sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The selected files in the list's order.
    QList<QByteArray> SelectedFiles() const;
    // The current match when it is among the selected and can be played.
    QByteArray PlayableFile() const;
    QByteArray FilePath(const QByteArray& file) const;
    void ShowSelection();
    // Fills the list from the last reading.
    void ShowListing();
    // A reading has ended: it becomes the list, after the pruning asked for before it began.
    void Listed(std::shared_ptr<const ReplayListing> listing, int keep);
    // The last reading without these files.
    void Forget(const QList<QByteArray>& files);

    const ReplaysTexts* texts_;
    // The last reading, shared with the thread that reads the next; none before the first has ended.
    std::shared_ptr<const ReplayListing> listing_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    bool reading_ = false;
    bool readAgain_ = false;
    int pruneKeep_ = 0; // the Keep of the pruning the next reading does; 0 for none
};
