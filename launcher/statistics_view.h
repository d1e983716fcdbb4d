// A recorded match's statistics as the game tells them, read into a table of both players and shown.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
struct StatisticsTexts;

// The players' names as the columns, one readable row per figure, or the reason there is none.
struct StatisticsTable {
    struct Row {
        QString name;
        QString first;
        QString second;
    };
    QStringList players;
    QVector<Row> rows;
    QString failure; // empty when the table holds the match
};

// Reads the game's "key value1 value2" lines; rows follow a fixed order, keys the launcher does not know
// are left out. Time alive is in seconds at the match's frame rate when the game printed it.
StatisticsTable parseStatistics(const QByteArray& output, const StatisticsTexts& texts);

// How the statistics window comes up: taking the keys, or leaving them where they are (with a game's
// window, which a player is steering).
enum class StatisticsFocus { take, leave };

// The table in a dialog over `parent`: modal, taking the keys, or else shown without them and returning
// at once.
void showStatisticsDialog(QWidget* parent, const QString& title, const StatisticsTable& table,
                          StatisticsFocus focus = StatisticsFocus::take);
