// The pad list from the game itself, with bounds on its time and its output.
#include "pad_list.h"

#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

constexpr int listingMs = 4000;
constexpr qint64 mostOutput = 8192;
constexpr int mostPads = 16;

} // namespace

QProcess* listPads(const QString& folder, QObject* owner,
                   std::function<void(const QList<QByteArray>&)> done) {
    auto* game = new QProcess(owner);
    game->setWorkingDirectory(folder);
    game->setProgram(folder + "/Zarbo");
    game->setArguments({"--list-pads"});
    game->setStandardInputFile(QProcess::nullDevice());
    game->setStandardErrorFile(QProcess::nullDevice());
    auto* deadline = new QTimer(game);
    deadline->setSingleShot(true);
    // Said once: whichever comes first of the end, a failure to start, the deadline or too much output.
    auto told = std::make_shared<bool>(false);
    // Each connection below holds its own copy of this lambda, so the flag is shared: a plain bool
    // would be one per copy. It is set before the kill, because waitForFinished can emit finished
    // from in here and call this again.
    auto finish = [game, deadline, done, told](bool good) {
        if (*told)
            return;
        *told = true;
        deadline->stop();
        QList<QByteArray> names;
        // Blank lines are skipped without counting towards the 16; names after the sixteenth are
        // dropped.
        if (good)
            for (const QByteArray& line : game->readAllStandardOutput().split('\n'))
                if (const QByteArray name = line.trimmed(); !name.isEmpty() && names.size() < mostPads)
                    names << name;
        if (game->state() != QProcess::NotRunning) {
            game->kill();
            game->waitForFinished(1000);
        }
        // Deferred, since this runs inside a signal of the process itself.
        game->deleteLater();
        done(names);
    };
    QObject::connect(deadline, &QTimer::timeout, game, [finish] { finish(false); });
    QObject::connect(game, &QProcess::readyReadStandardOutput, game, [game, finish] {
        // Nothing is read before the end, so this counts all output so far: 8192 bytes pass, 8193
        // end it.
        if (game->bytesAvailable() > mostOutput)
            finish(false);
    });
    QObject::connect(game, &QProcess::finished, game, [game, finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0 && game->bytesAvailable() <= mostOutput);
    });
    // A process that never started emits no finished; a crash does, and is dealt with there.
    QObject::connect(game, &QProcess::errorOccurred, game, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    deadline->start(listingMs);
    game->start();
    return game;
}
