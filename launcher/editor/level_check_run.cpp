// The level check run through QProcess on a temporary file, and its lines read back.
#include "editor/level_check_run.h"

#include <QDir>
#include <QList>
#include <QProcess>

#include <algorithm>
#include <utility>

namespace {

constexpr int answerMs = 5000;
constexpr qsizetype mostOutput = 256 * 1024;
constexpr qsizetype mostLine = 1000; // far longer than any sentence the check prints
constexpr qsizetype mostReasonChars = 300;
constexpr int columns = 32;
constexpr int rows = 24;

// A cell number as the check prints it: digits only, inside `count`.
bool cellNumber(const QByteArray& word, int count, int& number) {
    if (word.isEmpty() || word.size() > 3)
        return false;
    number = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return number < count;
}

// "COLUMN ROW" of a finding, "- -" for the whole level; false when it is neither.
bool findingPlace(const QByteArray& column, const QByteArray& row, LevelFinding& finding) {
    if (column == "-" && row == "-") {
        finding.column = finding.row = -1;
        return true;
    }
    return cellNumber(column, columns, finding.column) && cellNumber(row, rows, finding.row);
}

LevelCheckResult failed(const QString& why) {
    LevelCheckResult result;
    result.failure = why;
    return result;
}

} // namespace

LevelCheckResult parseLevelCheck(const QByteArray& output, int exitCode) {
    if (exitCode != 0)
        return failed(QString("the game could not check the level (exit %1)").arg(exitCode));
    const QList<QByteArray> lines = output.left(mostOutput).split('\n');
    if (lines.front() != "zarbo-level-check 1")
        return failed("the game's answer is not a level check this launcher reads");
    LevelCheckResult result;
    result.reachable.assign(columns * rows, false);
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        const QString where = QString("line %1 of the game's answer").arg(n + 1);
        if (line.size() > mostLine)
            return failed(where + " is too long");
        if (line == "end") {
            // Whatever follows the end is not part of the answer.
            return result;
        }
        const QList<QByteArray> words = line.split(' ');
        const QByteArray& kind = words.front();
        if (kind == "reach") {
            int column = 0;
            int row = 0;
            if (words.size() != 3 || !cellNumber(words[1], columns, column) ||
                !cellNumber(words[2], rows, row))
                return failed(where + " is not a cell on the map");
            result.reachable[row * columns + column] = true;
        } else if (kind == "error" || kind == "warning") {
            LevelFinding finding{-1, -1, kind == "error", {}};
            if (words.size() < 4 || !findingPlace(words[1], words[2], finding))
                return failed(where + " is not a problem on a cell of the map");
            const qsizetype textFrom = words[0].size() + words[1].size() + words[2].size() + 3;
            finding.text = QString::fromUtf8(line.mid(textFrom)).trimmed();
            if (finding.text.isEmpty())
                return failed(where + " names a problem without saying what it is");
            result.findings.push_back(std::move(finding));
        }
    }
    return failed(output.size() > mostOutput ? QString("the game's answer is too long")
                                             : QString("the game's answer ends too soon"));
}

LevelCheckRun::LevelCheckRun(const QString& gameFolder, QObject* parent)
    : QObject(parent), gameFolder_(gameFolder) {
    deadline_.setSingleShot(true);
    // A coarse timer may end a check up to a twentieth early.
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(failed("the level check took too long")); });
}

LevelCheckRun::~LevelCheckRun() {
    stop();
}

void LevelCheckRun::check(const QByteArray& mapBytes) {
    stop();
    ++request_;
    start(mapBytes);
}

void LevelCheckRun::start(const QByteArray& mapBytes) {
    output_.clear();
    errors_.clear();
    level_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/zarbo-level-XXXXXX.map");
    if (!level_->open() || level_->write(mapBytes) != mapBytes.size() || !level_->flush()) {
        const QString why = "the level could not be written to a temporary file: " + level_->errorString();
        finish(failed(why));
        return;
    }
    level_->close();
    game_ = new QProcess(this);
    game_->setWorkingDirectory(gameFolder_);
    game_->setProgram(gameFolder_ + "/Zarbo");
    game_->setArguments({"--check-level", level_->fileName()});
    game_->setStandardInputFile(QProcess::nullDevice());
    // Read as it comes, so that a game printing without end is stopped at the bound.
    connect(game_, &QProcess::readyReadStandardOutput, this, [this] {
        output_ += game_->readAllStandardOutput();
        if (output_.size() > mostOutput)
            finish(failed("the game's answer is too long"));
    });
    connect(game_, &QProcess::readyReadStandardError, this, [this] { keepErrors(); });
    connect(game_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(failed("the game could not be started: " + game_->errorString()));
    });
    connect(game_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ended(exitCode, status != QProcess::NormalExit);
    });
    deadline_.start(answerMs);
    game_->start();
}

// Of the game's errors only the start is kept, however much it writes.
void LevelCheckRun::keepErrors() {
    errors_ += game_->readAllStandardError().left(std::max<qsizetype>(0, mostReasonChars - errors_.size()));
}

void LevelCheckRun::ended(int exitCode, bool crashed) {
    output_ += game_->readAllStandardOutput();
    keepErrors();
    if (crashed) {
        finish(failed("the game stopped while checking the level"));
        return;
    }
    LevelCheckResult result = parseLevelCheck(output_, exitCode);
    // The game's own reason, a line of it, says more than its status.
    const QString reason = QString::fromUtf8(errors_).trimmed().section('\n', 0, 0);
    if (exitCode != 0 && !reason.isEmpty())
        result.failure = reason;
    finish(result);
}

// The result is handed over from the event loop, unless a newer check was asked for by then.
void LevelCheckRun::finish(const LevelCheckResult& result) {
    stop();
    const int request = request_;
    QMetaObject::invokeMethod(
        this,
        [this, request, result] {
            if (request == request_)
                emit finished(result);
        },
        Qt::QueuedConnection);
}

// The game is killed when it still runs, and its file removed.
void LevelCheckRun::stop() {
    deadline_.stop();
    if (game_) {
        game_->disconnect(this);
        if (game_->state() != QProcess::NotRunning) {
            game_->kill();
            game_->waitForFinished(1000);
        }
        game_->deleteLater();
        game_ = nullptr;
    }
    level_.reset();
}
