// The Replays page: reading every file of replays/, listing it, and playing or deleting the chosen one.
#include "replays_page.h"

#include "files/options.h"
#include "form_layout.h"
#include "replay/replay_file.h"
#include "replays_texts.h"
#include "windows1250.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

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

struct Entry {
    QString file;
    qint64 when;
    QString text;
    bool playable;
};

// Every file of the folder named as a replay, newest first (by the time the match began, or for a
// damaged file the time it was written).
std::vector<Entry> readFolder(const QString& folder, const ReplaysTexts& texts) {
    std::vector<Entry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {"*.zrp"}, QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const ReplayRead read = readReplayFile(QFile::encodeName(file.filePath()).constData());
        // A damaged file has no time of its own inside: it takes its place by the time it was written.
        const qint64 when = read.replay ? read.replay->recordedAt : file.lastModified().toSecsSinceEpoch();
        entries.push_back(
            {file.fileName(), when, describeReplay(file.fileName(), read, texts), read.replay.has_value()});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.when != b.when ? a.when > b.when : a.file > b.file;
    });
    return entries;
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
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Empty = place<QLabel>(this, 14, 14, 183, 148);
    Empty->setWordWrap(true);
    Empty->setAlignment(Qt::AlignCenter);
    Empty->setEnabled(false);
    Play = place<QPushButton>(this, 4, 178, 66, 25);
    Statistics = place<QPushButton>(this, 73, 178, 66, 25);
    Delete = place<QPushButton>(this, 142, 178, 66, 25);
    KeepLabel = place<QLabel>(this, 4, 212, 118, 22);
    Keep = place<QSpinBox>(this, 124, 212, 84, 22);
    Keep->setRange(0, mostKeptReplays);
    KeepLabel->setBuddy(Keep);
    connect(Play, &QPushButton::clicked, this, [this] { PlayClick(Play); });
    connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(Delete); });
    connect(Statistics, &QPushButton::clicked, this, [this] { StatisticsClick(Statistics); });
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { PlayClick(List); });
    List->installEventFilter(this);
    // Enter on a focused button presses it, instead of starting a new game.
    for (QPushButton* button : {Play, Statistics, Delete})
        button->setAutoDefault(true);
    connect(List, &QListWidget::itemSelectionChanged, this, [this] { ShowSelection(); });
    connect(List, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
    ShowSelection();
}

void ReplaysPage::ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton) {
    texts_ = &texts;
    Play->setText(texts.play);
    Statistics->setText(statisticsButton);
    Delete->setText(texts.remove);
    Empty->setText(texts.empty);
    KeepLabel->setText(texts.keepLast);
    Keep->setSpecialValueText(texts.keepAll);
    Refresh();
}

void ReplaysPage::Refresh() {
    const QStringList selected = SelectedFiles();
    const QListWidgetItem* current = List->currentItem();
    const QString currentFile = current ? current->data(Qt::UserRole).toString() : QString();
    const QSignalBlocker quiet(List);
    List->clear();
    for (const Entry& entry : readFolder(Folder, *texts_)) {
        auto* item = new QListWidgetItem(entry.text, List);
        item->setData(Qt::UserRole, entry.file);
        item->setData(Qt::UserRole + 1, entry.playable);
        item->setToolTip(entry.text);
        if (entry.file == currentFile)
            List->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        item->setSelected(selected.contains(entry.file));
    }
    if (List->selectedItems().isEmpty() && List->count() > 0)
        List->setCurrentRow(0);
    ShowSelection();
}

void ReplaysPage::Prune() {
    const int keep = Keep->value();
    if (keep == 0)
        return;
    int kept = 0;
    for (const Entry& entry : readFolder(Folder, *texts_))
        if (entry.playable && ++kept > keep)
            QFile::remove(QDir(Folder).filePath(entry.file));
}

void ReplaysPage::ShowSelection() {
    const QStringList selected = SelectedFiles();
    Play->setEnabled(!PlayableFile().isEmpty());
    Statistics->setEnabled(Play->isEnabled());
    Delete->setEnabled(!selected.isEmpty());
    Empty->setVisible(List->count() == 0);
}

QStringList ReplaysPage::SelectedFiles() const {
    QStringList files;
    for (int row = 0; row < List->count(); ++row)
        if (List->item(row)->isSelected())
            files << List->item(row)->data(Qt::UserRole).toString();
    return files;
}

QString ReplaysPage::PlayableFile() const {
    const QListWidgetItem* item = List->currentItem();
    if (!item || !item->isSelected() || !item->data(Qt::UserRole + 1).toBool())
        return QString();
    return item->data(Qt::UserRole).toString();
}

void ReplaysPage::PlayClick(QObject*) {
    if (const QString file = PlayableFile(); !file.isEmpty())
        PlayReplay(file);
}

void ReplaysPage::StatisticsClick(QObject*) {
    if (const QString file = PlayableFile(); !file.isEmpty())
        ShowStatistics(file);
}

// Enter plays the current match and Delete deletes the chosen ones, as their buttons do; neither reaches
// the form, where Enter would start a new game. A damaged match takes Enter too and plays nothing.
bool ReplaysPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != List || event->type() != QEvent::KeyPress || List->selectedItems().isEmpty())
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

// One question for all the chosen files; the ones that cannot be deleted are named together after.
void ReplaysPage::DeleteClick(QObject*) {
    const QStringList files = SelectedFiles();
    if (files.isEmpty())
        return;
    const QString question = files.size() == 1 ? QString(texts_->askDelete).arg(files.first())
                                               : QString(texts_->askDeleteSeveral).arg(files.size());
    if (!Ask(question))
        return;
    QStringList failures;
    for (const QString& file : files) {
        QFile replay(QDir(Folder).filePath(file));
        if (!replay.remove())
            failures << QString(texts_->cannotDelete).arg(file, replay.errorString());
    }
    if (!failures.isEmpty())
        Tell(failures.join("\n"));
    Refresh();
}
