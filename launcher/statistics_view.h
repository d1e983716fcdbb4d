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

// The table in a modal dialog over `parent`.
void showStatisticsDialog(QWidget* parent, const QString& title, const StatisticsTable& table);
