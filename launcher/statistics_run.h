// Asking the game for a replay's statistics without waiting for it: the window goes on answering while
// the game plays the match through, which a long one takes a while for.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QProcess;
struct StatisticsTexts;

// What the game answered: all it printed, or why there is nothing to read.
struct GameAnswer {
    QByteArray output;
    QString failure; // empty when the game ran to its end and said it went well
};

// Runs "./Zarbo --statistics replays/FILE" in the game folder, bounded in time and output. When the game
// has ended, or has been stopped at a bound, `done` gets the answer once, from the event loop. A game
// that cannot run, fails or prints too much gives the reason, its errors cut to two lines. Deleting the
// run stops the game.
class StatisticsRun : public QObject {
  public:
    StatisticsRun(const QString& gameFolder, const QByteArray& fileName, const StatisticsTexts& texts,
                  std::function<void(const GameAnswer&)> done);
    ~StatisticsRun() override;

  private:
    void KeepErrors();
    void Ended(int exitCode, bool crashed);
    void Finish(const GameAnswer& answer);
    void Stop();

    const StatisticsTexts& texts_;
    std::function<void(const GameAnswer&)> done_;
    QProcess* game_;
    QTimer deadline_;
    QByteArray output_;
    QByteArray errors_;
    bool finished_ = false;
};
