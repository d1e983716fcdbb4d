// Reading the game's statistics lines into a table and showing it.
#include "statistics_view.h"

#include "statistics_texts.h"
#include "windows1250.h"

#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cctype>

namespace {


// The two figures that follow a key. A line is stored only when both parse, so neither is ever a
// half-read default.
struct Pair {
    qint64 first;
    qint64 second;
};

StatisticsTable failed(const QString& reason) {
    StatisticsTable table;
    table.failure = reason;
    return table;
}

// An absent or non-positive frame rate gives the plain frame count, which also avoids dividing by
// zero. Otherwise 1234 frames at 60 a second become 20.566..., shown as 20.6 with the language's
// own decimal sign; QString::number writes a dot in every locale, so the replacement finds it.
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
        // mid() past the end gives fewer bytes, so a cut-off escape fails the size test before
        // digits is indexed and is copied as it stands. Both digits are checked because toInt
        // would also take a sign or a space; the casts keep bytes above 0x7F valid for isxdigit.
        const bool escaped = name[i] == '\\' && name.mid(i + 1, 1) == "x" && digits.size() == 2 &&
                             std::isxdigit(static_cast<unsigned char>(digits[0])) &&
                             std::isxdigit(static_cast<unsigned char>(digits[1]));
        if (escaped) {
            bytes += static_cast<char>(digits.toInt(nullptr, 16));
            // With the loop's own step this passes all four bytes. A decoded backslash is not
            // looked at again: \x5Cx41 yields the text \x41, not A.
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
        // Names may hold spaces, so this line is split at tabs, before simplified() could merge
        // them, and unescaped only after the split.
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
            // A line that does not parse is skipped without failing the table; of two lines with
            // the same key the later one stays.
            if (good1 && good2)
                values.insert(words[0], pair);
        }
    }
    // No well-formed names line leaves no players, and a second one makes four; either way the
    // answer is refused.
    if (table.players.size() != 2)
        return failed(texts.unreadable);
    // "frames" holds the match's length and its frame rate.
    const QByteArray framesKey = statisticsKeys[framesLine].key;
    const qint64 fps = values.contains(framesKey) ? values[framesKey].second : 0;
    for (int row = 0; row < statisticsRows; ++row) {
        // A figure the game did not print loses its row, so later rows move up and an index in
        // table.rows need not match statisticsRowLines.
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

void showStatisticsDialog(QWidget* parent, const QString& title, const StatisticsTable& table,
                          StatisticsFocus focus) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    auto* grid = new QTableWidget(static_cast<int>(table.rows.size()), 2, dialog);
    grid->setHorizontalHeaderLabels(table.players);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table.rows.size(); ++row) {
        grid->setVerticalHeaderItem(row, new QTableWidgetItem(table.rows[row].name));
        grid->setItem(row, 0, new QTableWidgetItem(table.rows[row].first));
        grid->setItem(row, 1, new QTableWidgetItem(table.rows[row].second));
    }
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(grid);
    dialog->resize(420, 520);
    // The dialog deletes itself once closed, in exec() too, so it must not be touched after either
    // way of showing it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (focus == StatisticsFocus::take) {
        dialog->exec();
        return;
    }
    // Under X a modal window is always given the keys: this one stands over the form without them, and
    // the form goes on meanwhile, until a click gives them to it.
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->show();
}
