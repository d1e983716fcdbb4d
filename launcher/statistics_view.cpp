// Asking the game for a match's statistics, reading its lines into a table and showing it.
#include "statistics_view.h"

#include "statistics_texts.h"
#include "windows1250.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QProcess>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

constexpr int answerMs = 20000;
constexpr qint64 mostOutput = 16384;
constexpr int mostReasonChars = 300;

struct Pair {
    qint64 first;
    qint64 second;
};

StatisticsTable failed(const QString& reason) {
    StatisticsTable table;
    table.failure = reason;
    return table;
}

QString timeAlive(qint64 frames, qint64 fps, const StatisticsTexts& texts) {
    if (fps <= 0)
        return QString(texts.frames).arg(frames);
    const double seconds = static_cast<double>(frames) / static_cast<double>(fps);
    return QString(texts.seconds).arg(QString::number(seconds, 'f', 1).replace('.', texts.decimalSign));
}

// A name as the game's text carries it: \xNN stands for a control byte or a backslash.
QByteArray uncarried(const QByteArray& name) {
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QByteArray digits = name.mid(i + 2, 2);
        const bool escaped = name[i] == '\\' && name.mid(i + 1, 1) == "x" && digits.size() == 2 &&
                             std::isxdigit(static_cast<unsigned char>(digits[0])) &&
                             std::isxdigit(static_cast<unsigned char>(digits[1]));
        if (escaped) {
            bytes += static_cast<char>(digits.toInt(nullptr, 16));
            i += 3;
        } else {
            bytes += name[i];
        }
    }
    return bytes;
}

} // namespace

StatisticsTable parseStatistics(const QByteArray& output, const StatisticsTexts& texts) {
    const QList<QByteArray> lines = output.split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != "zarbo-statistics 1")
        return failed(texts.unreadable);
    StatisticsTable table;
    QHash<QByteArray, Pair> values;
    for (const QByteArray& line : lines.mid(1)) {
        if (line.startsWith("names\t")) {
            const QList<QByteArray> names = line.split('\t');
            if (names.size() == 3)
                for (int player = 1; player <= 2; ++player)
                    table.players << QString::fromStdString(
                        fromWindows1250(uncarried(names[player]).toStdString()));
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        bool good1 = false;
        bool good2 = false;
        if (words.size() == 3) {
            const Pair pair{words[1].toLongLong(&good1), words[2].toLongLong(&good2)};
            if (good1 && good2)
                values.insert(words[0], pair);
        }
    }
    if (table.players.size() != 2)
        return failed(texts.unreadable);
    // "frames" holds the match's length and its frame rate.
    const QByteArray framesKey = statisticsKeys[framesLine].key;
    const qint64 fps = values.contains(framesKey) ? values[framesKey].second : 0;
    for (int row = 0; row < statisticsRows; ++row) {
        const auto found = values.constFind(statisticsKeys[statisticsRowLines[row]].key);
        if (found == values.constEnd())
            continue;
        if (row == timeAliveRow)
            table.rows.push_back(
                {texts.rows[row], timeAlive(found->first, fps, texts), timeAlive(found->second, fps, texts)});
        else
            table.rows.push_back(
                {texts.rows[row], QString::number(found->first), QString::number(found->second)});
    }
    return table;
}

StatisticsTable replayStatistics(const QString& gameFolder, const QString& fileName,
                                 const StatisticsTexts& texts) {
    QProcess game;
    game.setWorkingDirectory(gameFolder);
    game.setProgram(gameFolder + "/Zarbo");
    game.setArguments({"--statistics", "replays/" + fileName});
    game.setStandardInputFile(QProcess::nullDevice());
    game.start();
    if (!game.waitForStarted(answerMs))
        return failed(texts.cannotRun);
    // Read as it comes, so that a game printing without end is stopped at the bound. Of its errors only
    // the start is kept, however much it writes.
    const QDeadlineTimer deadline(answerMs);
    QByteArray errors;
    const auto keepErrors = [&] {
        const QByteArray more = game.readAllStandardError();
        errors += more.left(std::max<qsizetype>(0, mostReasonChars - errors.size()));
    };
    while (game.state() != QProcess::NotRunning) {
        keepErrors();
        if (deadline.hasExpired() || game.bytesAvailable() > mostOutput) {
            game.kill();
            game.waitForFinished(1000);
            return failed(texts.tooLong);
        }
        game.waitForFinished(50);
    }
    keepErrors();
    const QByteArray output = game.readAllStandardOutput();
    if (output.size() > mostOutput)
        return failed(texts.tooLong);
    if (game.exitStatus() != QProcess::NormalExit || game.exitCode() != 0) {
        // Two lines at the most: the reason, not a page of output.
        QString reason = QString::fromUtf8(errors).trimmed().section('\n', 0, 1);
        if (reason.isEmpty())
            reason = QString("exit %1").arg(game.exitCode());
        return failed(QString(texts.failed).arg(reason));
    }
    return parseStatistics(output, texts);
}

void showStatisticsDialog(QWidget* parent, const QString& title, const StatisticsTable& table) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* grid = new QTableWidget(static_cast<int>(table.rows.size()), 2, &dialog);
    grid->setHorizontalHeaderLabels(table.players);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table.rows.size(); ++row) {
        grid->setVerticalHeaderItem(row, new QTableWidgetItem(table.rows[row].name));
        grid->setItem(row, 0, new QTableWidgetItem(table.rows[row].first));
        grid->setItem(row, 1, new QTableWidgetItem(table.rows[row].second));
    }
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    dialog.resize(420, 520);
    dialog.exec();
}
