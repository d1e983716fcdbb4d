// The game run for statistics through QProcess, read as it prints, stopped at the bounds.
#include "statistics_run.h"

#include "statistics_texts.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace {

constexpr int answerMs = 20000;
constexpr qint64 mostOutput = 16384;
constexpr int mostReasonChars = 300;

} // namespace

StatisticsRun::StatisticsRun(const QString& gameFolder, const QByteArray& fileName,
                             const StatisticsTexts& texts, std::function<void(const GameAnswer&)> done)
    : texts_(texts), done_(std::move(done)), game_(new QProcess(this)) {
    const QByteArray replay = "replays/" + fileName;
    game_->setWorkingDirectory(gameFolder);
    game_->setProgram(gameFolder + "/Zarbo");
    game_->setArguments({"--statistics", QFile::decodeName(replay)});
    game_->setStandardInputFile(QProcess::nullDevice());
    // QProcess passes its arguments as text, which cannot hold a file name's bytes that are not UTF-8;
    // for such a name the child, once QProcess has set it up, runs the game on the name's own bytes
    // itself. Should that fail, QProcess's own start fails the same way and says so. The child shares
    // the launcher's memory until it runs the game, so this code is left out of the sanitizers' checks:
    // what they would note about its stack would be taken for the launcher's own.
    if (QFile::encodeName(QFile::decodeName(replay)) != replay) {
        const QByteArray program = QFile::encodeName(game_->program());
        const auto runGame = [ program, replay ]() __attribute__((no_sanitize("address", "undefined"))) {
            char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--statistics"),
                                  const_cast<char*>(replay.constData()), nullptr};
            execv(program.constData(), argv);
        };
        game_->setChildProcessModifier(runGame);
    }
    // Read as it comes, so that a game printing without end is stopped at the bound.
    connect(game_, &QProcess::readyReadStandardOutput, this, [this] {
        output_ += game_->readAllStandardOutput();
        if (output_.size() > mostOutput)
            Finish({{}, texts_.tooLong});
    });
    connect(game_, &QProcess::readyReadStandardError, this, [this] { KeepErrors(); });
    connect(game_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish({{}, texts_.cannotRun});
    });
    connect(game_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        Ended(exitCode, status != QProcess::NormalExit);
    });
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { Finish({{}, texts_.tooLong}); });
    deadline_.start(answerMs);
    game_->start();
}

StatisticsRun::~StatisticsRun() {
    Stop();
}

// Of the game's errors only the start is kept, however much it writes.
void StatisticsRun::KeepErrors() {
    const QByteArray more = game_->readAllStandardError();
    errors_ += more.left(std::max<qsizetype>(0, mostReasonChars - errors_.size()));
}

void StatisticsRun::Ended(int exitCode, bool crashed) {
    KeepErrors();
    output_ += game_->readAllStandardOutput();
    if (output_.size() > mostOutput) {
        Finish({{}, texts_.tooLong});
    } else if (crashed || exitCode != 0) {
        // Two lines at the most: the reason, not a page of output.
        QString reason = QString::fromUtf8(errors_).trimmed().section('\n', 0, 1);
        if (reason.isEmpty())
            reason = QString("exit %1").arg(exitCode);
        Finish({{}, QString(texts_.failed).arg(reason)});
    } else {
        Finish({output_, {}});
    }
}

void StatisticsRun::Finish(const GameAnswer& answer) {
    if (finished_)
        return;
    finished_ = true;
    Stop();
    QMetaObject::invokeMethod(
        this, [this, answer] { done_(answer); }, Qt::QueuedConnection);
}

// The game is killed when it still runs, and collected.
void StatisticsRun::Stop() {
    deadline_.stop();
    game_->disconnect(this);
    if (game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(1000);
    }
}
