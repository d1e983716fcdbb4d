// The game's level check run on a level being drawn, in the background: "./Zarbo --check-level FILE"
// on the bytes, its lines read into the problems and the cells a fighter can reach.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>
#include <vector>

class QProcess;

// One problem the check found: on a cell, or on the whole level (column and row -1).
struct LevelFinding {
    int column;
    int row;
    bool error;   // a problem that stops the level being played well; else one worth a look
    QString text; // one English sentence, as the game prints it
};

struct LevelCheckResult {
    QString failure; // empty when the check ran; else why not, in words
    std::vector<LevelFinding> findings;
    std::vector<bool> reachable; // 32 x 24 entries, row * 32 + column: a fighter gets there on foot
};

// Runs the game folder's "./Zarbo --check-level" on a temporary copy of the bytes given, at most one
// game at a time. A check asked for while one runs replaces it: the running game is killed and only the
// newest bytes are checked. At most 256 KB of output is read and a game still running after 5 s is
// killed; either gives a result with a failure. Deleting the run stops its game.
class LevelCheckRun : public QObject {
    Q_OBJECT

  public:
    explicit LevelCheckRun(const QString& gameFolder, QObject* parent = nullptr);
    ~LevelCheckRun() override;

    // Checks these map bytes in the background; a newer request replaces one not finished yet.
    void check(const QByteArray& mapBytes);

  signals:
    // Once for each check that was not replaced, from the event loop.
    void finished(const LevelCheckResult& result);

  private:
    void start(const QByteArray& mapBytes);
    void keepErrors();
    void ended(int exitCode, bool crashed);
    void finish(const LevelCheckResult& result);
    void stop();

    QString gameFolder_;
    QProcess* game_ = nullptr;
    std::unique_ptr<QTemporaryFile> level_;
    QTimer deadline_;
    QByteArray output_;
    QByteArray errors_;
    int request_ = 0; // counts the checks asked for; only the newest one's result is handed over
};

// Reads the check's output and exit status into a result. Bounded: only the first 256 KB are read. A line
// of a known kind that is not as the check writes it (bad numbers, a cell off the map, no text, longer
// than any the check writes) makes the result a failure rather than a guess; a line of a kind this
// launcher does not know is passed over, so a newer game may say more. A run with a nonzero status,
// without the first line, or without its last ("end") is a failure too.
LevelCheckResult parseLevelCheck(const QByteArray& output, int exitCode);
