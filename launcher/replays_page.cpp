// The Replays page: listing the files of replays/ as a thread reads them, and playing or deleting the
// chosen ones.
#include "replays_page.h"

#include "files/options.h"
#include "form_layout.h"
#include "replay/replay_file.h"
#include "replays_texts.h"
#include "windows1250.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString fromGame(const std::string& text) {
    return QString::fromStdString(fromWindows1250(text));
}

const ReplayListing noReplays;

// The match's length at its frame rate, as minutes and seconds.
QString matchLength(const ReplayRead& read) {
    // Needs a readable replay. 4530 frames at 60 a second are 75.5 seconds, cut to 75 and shown as
    // 1:15; the padding turns 65 seconds into 1:05.
    const qint64 seconds = static_cast<qint64>(read.frames) / read.replay->settings.fps;
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

} // namespace

QString describeReplay(const QString& fileName, const ReplayRead& read, const ReplaysTexts& texts) {
    if (!read.replay) {
        // Texts with a table of reasons word the fault by its kind; those without show the
        // reader's own sentence.
        const QString reason = texts.reasons ? QString(texts.reasons[static_cast<int>(read.kind)])
                                             : QString::fromStdString(read.fault);
        return fileName + "\n" + QString(texts.damaged).arg(reason);
    }
    const Replay& r = *read.replay;
    const QString when = QDateTime::fromSecsSinceEpoch(r.recordedAt).toString("yyyy-MM-dd HH:mm");
    // QFileInfo finds the last part of a path by its slashes, so backslashes are turned first:
    // levels\cave.2.lev gives cave.2, as just the last suffix goes.
    const QString level = QFileInfo(fromGame(r.settings.levelPath).replace('\\', '/')).completeBaseName();
    return QString("%1  %2\n%3 %4 : %5 %6, %7")
        .arg(when, level, fromGame(r.settings.name1))
        .arg(r.score1)
        .arg(r.score2)
        .arg(fromGame(r.settings.name2), matchLength(read));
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
    // Both signals are needed: the buttons depend on the current row and on the selection, and
    // either can change without the other.
    connect(List, &QListWidget::itemSelectionChanged, this, [this] { ShowSelection(); });
    connect(List, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
    ShowSelection();
}

// The thread uses this page and stop_, so it must end before the members go. Setting stop_ first
// keeps the wait to the file being read; a Listed still queued is dropped with the page.
ReplaysPage::~ReplaysPage() {
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
}

void ReplaysPage::ApplyTexts(const ReplaysTexts& texts, const char* statisticsButton) {
    texts_ = &texts;
    Play->setText(texts.play);
    Statistics->setText(statisticsButton);
    Delete->setText(texts.remove);
    Empty->setText(texts.empty);
    KeepLabel->setText(texts.keepLast);
    Keep->setSpecialValueText(texts.keepAll);
    ShowListing();
}

void ReplaysPage::Refresh() {
    // One reader at a time. However many calls come meanwhile, they leave one flag and so one
    // further reading, and a pruning asked for stays in pruneKeep_ for it.
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    if (reader_.joinable())
        reader_.join(); // it has ended: it handed over its reading
    // Taken and cleared, so that one Prune serves one reading.
    const int keep = pruneKeep_;
    pruneKeep_ = 0;
    // The folder and the last listing are captured here, on the window's thread. The reader then
    // reads no member but stop_, and its shared pointer keeps the old listing alive if listing_ is
    // replaced meanwhile.
    reader_ = std::thread([this, folder = QFile::encodeName(Folder), before = listing_, keep] {
        auto listing =
            std::make_shared<const ReplayListing>(listReplays(folder, before ? *before : noReplays, stop_));
        // Queued, so Listed runs on the page's own thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            this, [this, listing, keep] { Listed(listing, keep); }, Qt::QueuedConnection);
    });
}

void ReplaysPage::Listed(std::shared_ptr<const ReplayListing> listing, int keep) {
    reading_ = false;
    listing_ = std::move(listing);
    if (keep > 0) {
        QList<QByteArray> pruned;
        int kept = 0;
        // The listing comes newest first and damaged files are not counted. With keep 2 and good
        // A, damaged B, good C, good D, only D is deleted. One that cannot be deleted stays
        // listed.
        for (const ListedReplay& entry : *listing_)
            if (entry.read.replay && ++kept > keep && unlink(FilePath(entry.file).constData()) == 0)
                pruned << entry.file;
        Forget(pruned);
    }
    ShowListing();
    if (readAgain_) {
        // Cleared before the call, or every reading would start another.
        readAgain_ = false;
        Refresh();
    }
}

void ReplaysPage::Forget(const QList<QByteArray>& files) {
    if (files.isEmpty() || !listing_)
        return;
    const QSet<QByteArray> gone(files.begin(), files.end());
    // Builds a new listing instead of changing the old one, which a reading thread may be using.
    auto rest = std::make_shared<ReplayListing>();
    for (const ListedReplay& entry : *listing_)
        if (!gone.contains(entry.file))
            rest->push_back(entry);
    listing_ = std::move(rest);
}

void ReplaysPage::ShowListing() {
    // clear() deletes the items, so selection and current row are remembered by file name first.
    const QList<QByteArray> chosen = SelectedFiles();
    const QSet<QByteArray> selected(chosen.begin(), chosen.end());
    const QListWidgetItem* current = List->currentItem();
    const QByteArray currentFile = current ? current->data(Qt::UserRole).toByteArray() : QByteArray();
    // Without this, filling the list could run ShowSelection for row after row; it runs once at
    // the end.
    const QSignalBlocker quiet(List);
    List->clear();
    for (const ListedReplay& entry : listing_ ? *listing_ : noReplays) {
        const QString text = describeReplay(QFile::decodeName(entry.file), entry.read, *texts_);
        auto* item = new QListWidgetItem(text, List);
        item->setData(Qt::UserRole, entry.file);
        item->setData(Qt::UserRole + 1, entry.read.replay.has_value());
        item->setToolTip(text);
        // NoUpdate moves the current row without selecting it; setSelected below restores the
        // selection.
        if (entry.file == currentFile)
            List->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        item->setSelected(selected.contains(entry.file));
    }
    // When no selected file is left, as in the first listing, the newest is chosen.
    if (List->selectedItems().isEmpty() && List->count() > 0)
        List->setCurrentRow(0);
    ShowSelection();
}

void ReplaysPage::Prune() {
    // The value is taken now: turning the box later does not alter this pruning, and 0 calls off
    // one not yet begun.
    pruneKeep_ = Keep->value();
}

QByteArray ReplaysPage::FilePath(const QByteArray& file) const {
    // Only the folder is encoded; the name is joined as raw bytes, so one that is not UTF-8 still
    // finds its file.
    return QFile::encodeName(Folder) + '/' + file;
}

void ReplaysPage::ShowSelection() {
    Play->setEnabled(!PlayableFile().isEmpty());
    Statistics->setEnabled(Play->isEnabled());
    Delete->setEnabled(!SelectedFiles().isEmpty());
    // Before the first reading has ended the page cannot yet say that there is nothing.
    Empty->setVisible(List->count() == 0 && listing_ != nullptr);
}

QList<QByteArray> ReplaysPage::SelectedFiles() const {
    QList<QByteArray> files;
    for (int row = 0; row < List->count(); ++row)
        if (List->item(row)->isSelected())
            files << List->item(row)->data(Qt::UserRole).toByteArray();
    return files;
}

QByteArray ReplaysPage::PlayableFile() const {
    const QListWidgetItem* item = List->currentItem();
    // Ctrl+click can leave the current row unselected, and then Play would start a match that does
    // not look chosen.
    if (!item || !item->isSelected() || !item->data(Qt::UserRole + 1).toBool())
        return QByteArray();
    return item->data(Qt::UserRole).toByteArray();
}

void ReplaysPage::PlayClick(QObject*) {
    // Asked again here because a double click and Enter arrive even while the button is disabled.
    if (const QByteArray file = PlayableFile(); !file.isEmpty())
        PlayReplay(file);
}

void ReplaysPage::StatisticsClick(QObject*) {
    if (const QByteArray file = PlayableFile(); !file.isEmpty())
        ShowStatistics(file);
}

// Enter plays the current match and Delete deletes the chosen ones, as their buttons do; neither reaches
// the form, where Enter would start a new game. A damaged match takes Enter too and plays nothing.
bool ReplaysPage::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses get past this, which makes the cast below valid.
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
    // Copied before asking, so exactly the files in the question are deleted even if the list is
    // filled anew meanwhile.
    const QList<QByteArray> files = SelectedFiles();
    if (files.isEmpty())
        return;
    const QString question = files.size() == 1
                                 ? QString(texts_->askDelete).arg(QFile::decodeName(files.first()))
                                 : QString(texts_->askDeleteSeveral).arg(files.size());
    if (!Ask(question))
        return;
    QStringList failures;
    QList<QByteArray> deleted;
    for (const QByteArray& file : files) {
        // A link goes without its target, and a folder named like a replay fails and joins the
        // failures.
        if (unlink(FilePath(file).constData()) == 0)
            deleted << file;
        else
            failures << QString(texts_->cannotDelete)
                            .arg(QFile::decodeName(file), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!failures.isEmpty())
        Tell(failures.join("\n"));
    Forget(deleted);
    ShowListing();
    // A reading under way may have seen them still there.
    if (reading_)
        readAgain_ = true;
}
