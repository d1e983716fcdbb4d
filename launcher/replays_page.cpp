// The Replays page: reading every file of replays/, listing it, and playing or deleting the chosen one.
#include "replays_page.h"

#include "form_layout.h"
#include "replay/replay_file.h"
#include "replays_texts.h"
#include "windows1250.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

QString fromGame(const std::string& text) {
    return QString::fromStdString(fromWindows1250(text));
}

// The match's length at its frame rate, as minutes and seconds.
QString matchLength(const Replay& replay) {
    const qint64 seconds = static_cast<qint64>(replay.commands[0].size()) / replay.settings.fps;
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

} // namespace

QString describeReplay(const QString& fileName, const ReplayRead& read, const ReplaysTexts& texts) {
    if (!read.replay) {
        const QString reason = texts.reasons ? QString(texts.reasons[static_cast<int>(read.kind)])
                                             : QString::fromStdString(read.fault);
        return fileName + "\n" + QString(texts.damaged).arg(reason);
    }
    const Replay& r = *read.replay;
    const QString when = QDateTime::fromSecsSinceEpoch(r.recordedAt).toString("yyyy-MM-dd HH:mm");
    const QString level = QFileInfo(fromGame(r.settings.levelPath).replace('\\', '/')).completeBaseName();
    return QString("%1  %2\n%3 %4 : %5 %6, %7")
        .arg(when, level, fromGame(r.settings.name1))
        .arg(r.score1)
        .arg(r.score2)
        .arg(fromGame(r.settings.name2), matchLength(r));
}

ReplaysPage::ReplaysPage() : texts_(&czechReplaysTexts) {
    List = place<QListWidget>(this, 4, 4, 203, 168);
    List->setWordWrap(true);
    // Every match takes two lines; the shading shows which two belong together.
    List->setAlternatingRowColors(true);
    List->setTextElideMode(Qt::ElideRight);
    Play = place<QPushButton>(this, 4, 178, 66, 25);
    Statistics = place<QPushButton>(this, 73, 178, 66, 25);
    Delete = place<QPushButton>(this, 142, 178, 66, 25);
    connect(Play, &QPushButton::clicked, this, [this] { PlayClick(Play); });
    connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(Delete); });
    connect(Statistics, &QPushButton::clicked, this, [this] { StatisticsClick(Statistics); });
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { PlayClick(List); });
    List->installEventFilter(this);
    // Enter on a focused button presses it, instead of starting a new game.
    for (QPushButton* button : {Play, Statistics, Delete})
        button->setAutoDefault(true);
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
        const bool readable = row >= 0 && List->item(row)->data(Qt::UserRole + 1).toBool();
        Play->setEnabled(readable);
        Statistics->setEnabled(readable);
        Delete->setEnabled(row >= 0);
    });
    Play->setEnabled(false);
    Statistics->setEnabled(false);
    Delete->setEnabled(false);
}

void ReplaysPage::ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton) {
    texts_ = &texts;
    Play->setText(texts.play);
    Statistics->setText(statisticsButton);
    Delete->setText(texts.remove);
    Refresh();
}

void ReplaysPage::Refresh() {
    struct Entry {
        QString file;
        qint64 when;
        QString text;
        bool playable;
    };
    std::vector<Entry> entries;
    const QFileInfoList files = QDir(Folder).entryInfoList(
        {"*.zrp"}, QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const ReplayRead read = readReplayFile(QFile::encodeName(file.filePath()).constData());
        // A damaged file has no time of its own inside: it takes its place by the time it was written.
        const qint64 when = read.replay ? read.replay->recordedAt : file.lastModified().toSecsSinceEpoch();
        entries.push_back(
            {file.fileName(), when, describeReplay(file.fileName(), read, *texts_), read.replay.has_value()});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.when != b.when ? a.when > b.when : a.file > b.file;
    });
    const QString selected = SelectedFile();
    List->clear();
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text, List);
        item->setData(Qt::UserRole, entry.file);
        item->setData(Qt::UserRole + 1, entry.playable);
        item->setToolTip(entry.text);
        if (entry.file == selected)
            List->setCurrentItem(item);
    }
    if (!List->currentItem() && List->count() > 0)
        List->setCurrentRow(0);
}

QString ReplaysPage::SelectedFile() const {
    const QListWidgetItem* item = List->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ReplaysPage::PlayClick(QObject*) {
    const QListWidgetItem* item = List->currentItem();
    if (item && item->data(Qt::UserRole + 1).toBool())
        PlayReplay(SelectedFile());
}

void ReplaysPage::StatisticsClick(QObject*) {
    const QListWidgetItem* item = List->currentItem();
    if (item && item->data(Qt::UserRole + 1).toBool())
        ShowStatistics(SelectedFile());
}

// Enter plays the chosen match and Delete deletes it, as their buttons do; neither reaches the form,
// where Enter would start a new game. A damaged match takes Enter too and plays nothing.
bool ReplaysPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != List || event->type() != QEvent::KeyPress || !List->currentItem())
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        PlayClick(List);
    else if (key == Qt::Key_Delete)
        DeleteClick(List);
    else
        return QWidget::eventFilter(watched, event);
    return true;
}

void ReplaysPage::DeleteClick(QObject*) {
    const QString file = SelectedFile();
    if (file.isEmpty() || !Ask(QString(texts_->askDelete).arg(file)))
        return;
    QFile replay(QDir(Folder).filePath(file));
    if (!replay.remove())
        Tell(QString(texts_->cannotDelete).arg(file, replay.errorString()));
    Refresh();
}
