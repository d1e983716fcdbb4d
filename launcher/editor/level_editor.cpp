// The level editor's window and its file, check and try handlers.
#include "level_editor.h"

#include "files/file_read.h"
#include "finding_texts.h"
#include "game_start.h"
#include "plain_box.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

// Edits go into model_, whose changed callback reaches LevelChanged; that repaints, retitles and
// restarts checkDelay_, and when the timer runs out the level's bytes go to check_. The result
// comes back to ShowCheck, which fills the list and the canvas marks if those bytes are still the
// level's. Comparing bytes (requestedBytes_, checkedBytes_, currentBytes()) tells whether a result
// still holds, and saving and the status bar rely on it too. New, open and close ask
// MayDiscardChanges first; OpenFile leaves that question to its callers.
constexpr int checkDelayMs = 300;          // the check waits this long after a change for the next one
constexpr size_t levelFileLimit = 1 << 20; // a longer file is no level
constexpr int checkWaitMs = 8000;          // how long Save waits for the check of the level as it stands

// A negative column means the whole level, so no coordinates are shown. Otherwise the text is
// filled in last, so a "%1" inside it is not taken for a place to fill.
QString cellName(int column, int row, const EditorTexts& texts, const QString& text) {
    return column < 0 ? QString("%1: %2").arg(texts.wholeLevel, text)
                      : QString(texts.findingCell).arg(column).arg(row).arg(text);
}

} // namespace

LevelEditor::LevelEditor(const QString& gameFolder, QWidget* parent)
    : QMainWindow(parent), gameFolder_(gameFolder), sheets_(gameFolder), texts_(&englishEditorTexts),
      check_(gameFolder) {
    setWindowFlag(Qt::Window);
    Canvas = new LevelCanvas(model_, sheets_);
    Palette = new PaletteView(sheets_);
    Palette->setFixedWidth(270);
    Palette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckSummary = new QLabel;
    CheckSummary->setWordWrap(true);
    Findings = new QListWidget;
    Findings->setWordWrap(true);
    auto* side = new QWidget;
    side->setFixedWidth(260);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(CheckSummary);
    sideLayout->addWidget(Findings, 1);
    auto* middle = new QWidget;
    auto* layout = new QHBoxLayout(middle);
    layout->addWidget(Palette);
    layout->addWidget(Canvas, 1);
    layout->addWidget(side);
    setCentralWidget(middle);
    // The first call creates the bar, so it has its place in the window before there is a message
    // to show.
    statusBar();
    // The actions are added to Canvas, so it must exist by now; ApplyTexts below needs the actions
    // in turn.
    CreateActions();

    model_.changed = [this] { LevelChanged(); };
    // A picked cell that matches no palette entry still becomes a brush: wholeCell() places all
    // three of its codes, and ShowChosen gets a null entry.
    Canvas->picked = [this](Cell cell) {
        const PaletteEntry* entry = entryForCell(cell);
        Canvas->brush = entry ? entry->brush : wholeCell(cell);
        Palette->ShowChosen(entry);
        statusBar()->showMessage(CellWords(cell));
    };
    Canvas->pointed = [this](int column, int row) { ShowPointed(column, row); };
    // Rectangle and fill stay as they are, since they place the brush too. The switch to paint
    // uses trigger() because that runs the action's handler, which sets Canvas->tool; setChecked()
    // would only move the mark.
    Palette->chosen = [this](const PaletteEntry& entry) {
        Canvas->brush = entry.brush;
        // Choosing something to place means placing it: the eraser and the picker give way to the brush.
        if (Canvas->tool == Tool::erase || Canvas->tool == Tool::pick)
            ToolActions[int(Tool::paint)]->trigger();
    };
    Palette->ShowChosen(&paletteEntries().front());
    connect(Findings, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // ShowCheck stored the cell here; a finding on the whole level has column -1 and selects
        // nothing.
        const QPoint cell = item->data(Qt::UserRole).toPoint();
        if (cell.x() >= 0)
            Canvas->selectCell(cell.x(), cell.y());
        // The tools' letter shortcuts work only with the focus on the canvas, so a click in the
        // list hands it back.
        Canvas->setFocus();
    });
    // Each change restarts this single-shot timer, so a run of quick changes ends in one check,
    // 300 ms after the last of them.
    checkDelay_.setSingleShot(true);
    checkDelay_.setInterval(checkDelayMs);
    connect(&checkDelay_, &QTimer::timeout, this, [this] { StartCheck(); });
    connect(&check_, &LevelCheckRun::finished, this,
            [this](const LevelCheckResult& result) { ShowCheck(result); });
    // Undoing back to the saved state, or leaving it, changes the modified mark in the title.
    connect(&model_.history(), &QUndoStack::cleanChanged, this, [this] { ShowTitle(); });
    // The level at twice its size where the screen has room for it, else as large as fits.
    const QRect room = screen()->availableGeometry();
    // Both sides must fit: with 1920 x 1040 free the height is too small for 1080, so the window
    // becomes 1400 x 820; with 1366 x 768 free it is cut to exactly that.
    const QSize twice(1860, 1080);
    resize(room.width() >= twice.width() && room.height() >= twice.height()
               ? twice
               : QSize(1400, 820).boundedTo(room.size()));
    ApplyTexts(*texts_);
    // Emptying the model calls changed, which is already connected, so this also sets off the
    // first check. It has to come after the texts and actions are in place.
    model_.clear();
}

// The history tells of its clearing as it goes, when the window's other members are gone already: it tells
// no one. A game still running may not have read the level tried yet (it does after its intro): its copy
// is left in the temporary folder then.
LevelEditor::~LevelEditor() {
    disconnect(&model_.history(), nullptr, this, nullptr);
    if (tryFolder_ && reapFinishedGames() > 0)
        tryFolder_->setAutoRemove(false);
}

void LevelEditor::CreateActions() {
    // Handlers may take the checked state or nothing: Qt lets a slot take fewer arguments than
    // triggered(bool) sends. The action is a child of the window, which therefore owns it.
    const auto action = [this](QKeySequence keys, auto handler) {
        auto* made = new QAction(this);
        made->setShortcut(keys);
        connect(made, &QAction::triggered, this, handler);
        return made;
    };
    NewAction = action(QKeySequence::New, [this] { NewClick(); });
    OpenAction = action(QKeySequence::Open, [this] { OpenClick(); });
    OpenGameAction = action(Qt::CTRL | Qt::Key_L, [this] { OpenGameLevelClick(); });
    SaveAction = action(QKeySequence::Save, [this] { SaveClick(); });
    SaveAsAction = action(QKeySequence::SaveAs, [this] { SaveAsClick(); });
    CloseAction = action(Qt::CTRL | Qt::Key_W, [this] { close(); });
    UndoAction = action(QKeySequence::Undo, [this] { model_.history().undo(); });
    RedoAction = action(QKeySequence(), [this] { model_.history().redo(); });
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // These signals come only when the state changes, so the starting state is set by hand below.
    connect(&model_.history(), &QUndoStack::canUndoChanged, UndoAction, &QAction::setEnabled);
    connect(&model_.history(), &QUndoStack::canRedoChanged, RedoAction, &QAction::setEnabled);
    UndoAction->setEnabled(false);
    RedoAction->setEnabled(false);
    MirrorAction = action(Qt::CTRL | Qt::Key_M, [this] { model_.mirror(); });
    // The group is exclusive by default, so checking one tool unchecks the one before.
    auto* tools = new QActionGroup(this);
    const Qt::Key toolKeys[5] = {Qt::Key_P, Qt::Key_R, Qt::Key_F, Qt::Key_E, Qt::Key_I};
    for (int tool = 0; tool < 5; ++tool) {
        // The index is cast straight to Tool, so the order of the keys here, and of the names and
        // tips in ApplyTexts, must follow that enum.
        ToolActions[tool] = action(toolKeys[tool], [this, tool] { Canvas->tool = Tool(tool); });
        ToolActions[tool]->setCheckable(true);
        tools->addAction(ToolActions[tool]);
    }
    // setChecked() does not send triggered(), so the handler is not run here: the canvas must
    // itself start with the tool numbered 0.
    ToolActions[0]->setChecked(true);
    // The tools' letters work while the canvas has the keys, so typing in the palette looks for an entry.
    for (QAction* tool : ToolActions) {
        tool->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Canvas->addAction(tool);
    }
    GridAction = action(Qt::CTRL | Qt::Key_G, [this](bool on) { Canvas->setGrid(on); });
    GridAction->setCheckable(true);
    // As with the tools, this sets only the mark; setGrid() is not called, so the canvas has to
    // start with its grid on.
    GridAction->setChecked(true);
    ReachAction = action(Qt::CTRL | Qt::Key_R, [this](bool on) { Canvas->setReachShown(on); });
    ReachAction->setCheckable(true);
    TryAction = action(Qt::Key_F5, [this] { TryClick(); });

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName("tools");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({NewAction, OpenAction, OpenGameAction, SaveAction});
    bar->addSeparator();
    bar->addActions({UndoAction, RedoAction});
    bar->addSeparator();
    for (QAction* tool : ToolActions)
        bar->addAction(tool);
    bar->addSeparator();
    bar->addActions({MirrorAction, GridAction, ReachAction});
    bar->addSeparator();
    bar->addAction(TryAction);
}

// Can be called again to change the language. The texts are kept by pointer, so they must outlive
// their use here, and Czech is recognised by the address of czechEditorTexts: a copy of it would
// count as English.
void LevelEditor::ApplyTexts(const EditorTexts& texts) {
    texts_ = &texts;
    const bool czech = &texts == &czechEditorTexts;
    // The menus are built anew with each call. The actions belong to the window, not to the menus,
    // so they outlast the clearing.
    menuBar()->clear();
    const struct {
        const char* title;
        std::vector<QAction*> actions;
    } menus[] = {
        {texts.fileMenu, {NewAction, OpenAction, OpenGameAction, SaveAction, SaveAsAction, CloseAction}},
        {texts.editMenu, {UndoAction, RedoAction, MirrorAction}},
        {texts.toolsMenu, {ToolActions[0], ToolActions[1], ToolActions[2], ToolActions[3], ToolActions[4]}},
        {texts.viewMenu, {GridAction, ReachAction, TryAction}},
    };
    for (const auto& menu : menus)
        menuBar()->addMenu(menu.title)->addActions(QList<QAction*>(menu.actions.begin(), menu.actions.end()));
    const std::pair<QAction*, const char*> names[] = {
        {NewAction, texts.newLevel},
        {OpenAction, texts.openLevel},
        {OpenGameAction, texts.openGameLevel},
        {SaveAction, texts.save},
        {SaveAsAction, texts.saveAs},
        {CloseAction, texts.close},
        {UndoAction, texts.undo},
        {RedoAction, texts.redo},
        {MirrorAction, texts.mirror},
        {ToolActions[0], texts.paint},
        {ToolActions[1], texts.rectangle},
        {ToolActions[2], texts.fill},
        {ToolActions[3], texts.erase},
        {ToolActions[4], texts.pick},
        {GridAction, texts.grid},
        {ReachAction, texts.reach},
        {TryAction, texts.tryLevel},
    };
    for (const auto& [named, words] : names)
        named->setText(words);
    for (int tool = 0; tool < 5; ++tool)
        ToolActions[tool]->setToolTip(texts.toolTips[tool]);
    MirrorAction->setToolTip(texts.mirrorTip);
    ReachAction->setToolTip(texts.reachTip);
    TryAction->setToolTip(texts.tryTip);
    Palette->ApplyTexts(texts, czech);
    ShowTitle();
    // The list holds finished sentences, so a result that still holds is written again in the new
    // language. Passing checked_ itself tells ShowCheck that this is no new result.
    if (CheckIsCurrent())
        ShowCheck(checked_);
}

QString LevelEditor::LevelName() const {
    return path_.isEmpty() ? QString(texts_->untitled) : QFileInfo(path_).fileName();
}

void LevelEditor::ShowTitle() {
    // Qt shows "[*]" as the modified mark while setWindowModified is true and hides it otherwise;
    // without it in the title the mark could not appear.
    setWindowTitle(QString(texts_->title).arg(LevelName()) + "[*]");
    setWindowModified(!model_.history().isClean());
}

// Builds the whole file, tail included, on each call; two levels count as the same when these
// bytes are equal.
QByteArray LevelEditor::currentBytes() const {
    return QByteArray::fromStdString(model_.fileBytes());
}

void LevelEditor::LevelChanged() {
    Canvas->update();
    checkDelay_.start();
    ShowTitle();
}

void LevelEditor::StartCheck() {
    // Remembered because the result does not say which bytes it is for; ShowCheck compares these
    // with the level when it arrives.
    requestedBytes_ = currentBytes();
    // If a change was undone before the delay ran out, the level is again the one already checked,
    // and the shown summary stays while the check runs.
    if (!CheckIsCurrent())
        CheckSummary->setText(texts_->checking);
    check_.check(requestedBytes_);
}

int LevelEditor::ErrorCount() const {
    int errors = 0;
    for (const LevelFinding& finding : checked_.findings)
        errors += finding.error;
    return errors;
}

// A result for a level that has changed since is dropped: the check of the newer one is on its way.
void LevelEditor::ShowCheck(const LevelCheckResult& result) {
    // The same address means ApplyTexts is showing the stored result again; only a result from
    // outside is tested and stored.
    if (&result != &checked_) {
        if (requestedBytes_ != currentBytes())
            return;
        checked_ = result;
        checkedBytes_ = requestedBytes_;
    }
    Findings->clear();
    std::vector<CellMark> marks;
    for (const LevelFinding& finding : checked_.findings) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto* line = new QListWidgetItem(
            QString("%1 – %2").arg(finding.error ? texts_->errorWord : texts_->warningWord,
                                   cellName(finding.column, finding.row, *texts_, FindingWords(finding))),
            Findings);
        // Read back by the click handler set in the constructor.
        line->setData(Qt::UserRole, QPoint(finding.column, finding.row));
        line->setForeground(finding.error ? QColor(200, 0, 0) : QColor(150, 110, 0));
        // A finding on the whole level has no cell to mark, so it appears in the list alone.
        if (finding.column >= 0)
            marks.push_back({finding.column, finding.row, finding.error});
    }
    const int errors = ErrorCount();
    const int warnings = int(checked_.findings.size()) - errors;
    // Failure is tested first: a failed check without findings would otherwise read as a level
    // without problems.
    CheckSummary->setText(!checked_.failure.isEmpty() ? QString(texts_->checkFailed).arg(checked_.failure)
                          : checked_.findings.empty() ? QString(texts_->noProblems)
                                                      : QString(texts_->checked).arg(errors).arg(warnings));
    Canvas->setFindings(std::move(marks), checked_.reachable);
}

QString LevelEditor::FindingWords(const LevelFinding& finding) const {
    return texts_ == &czechEditorTexts ? czechFinding(finding.text) : finding.text;
}

QString LevelEditor::CellWords(Cell cell) const {
    if (cell == Cell{})
        return texts_->emptyCell;
    const PaletteEntry* entry = entryForCell(cell);
    const QString codes = QString(texts_->codes).arg(cell.wall).arg(cell.item).arg(cell.attribute);
    const QString name =
        entry ? (texts_ == &czechEditorTexts ? entry->czech : entry->english) : QString(texts_->otherCell);
    return QString("%1 (%2)").arg(name, codes);
}

void LevelEditor::ShowPointed(int column, int row) {
    // A negative column stands for no cell, so the message is cleared.
    if (column < 0) {
        statusBar()->clearMessage();
        return;
    }
    QString words = CellWords(model_.cellAt(column, row));
    // Findings of an older level are left out. CheckIsCurrent() comes last in the test because it
    // builds the whole file, which is needed only once a finding matches the cell.
    for (const LevelFinding& finding : checked_.findings)
        if (finding.column == column && finding.row == row && CheckIsCurrent())
            words += " – " + FindingWords(finding);
    statusBar()->showMessage(QString(texts_->cellStatus).arg(column).arg(row).arg(words));
}

bool LevelEditor::MayDiscardChanges() {
    if (model_.history().isClean())
        return true;
    // Discarding lets the caller go on, and saving does so only if the save succeeds. A cancelled
    // file dialog, a refused save or a failed write stops the caller, so the changes are kept.
    const int answer = AskSaveChanges(QString(texts_->askSave).arg(LevelName()));
    return answer == 0 || (answer == 1 && SaveClick());
}

void LevelEditor::NewClick() {
    if (!MayDiscardChanges())
        return;
    // Cleared before the model, whose change callback already shows the title; without a path, the
    // next Save asks for a name.
    path_.clear();
    model_.clear();
    ShowTitle();
}

void LevelEditor::OpenClick() {
    if (!MayDiscardChanges())
        return;
    const QString path = ChooseOpenPath();
    if (!path.isEmpty())
        OpenFile(path);
}

void LevelEditor::OpenGameLevelClick() {
    // An unset GameLevel counts as no level chosen.
    const QString chosen = GameLevel ? GameLevel() : QString();
    if (chosen.isEmpty()) {
        ShowMessage(texts_->noGameLevel);
        return;
    }
    // A relative path is the game's, read from the game folder.
    const QString path = QFileInfo(chosen).isAbsolute() ? chosen : gameFolder_ + "/" + chosen;
    // Asked only now, so a player with no level chosen is not questioned about unsaved changes for
    // nothing.
    if (MayDiscardChanges())
        OpenFile(path);
}

bool LevelEditor::OpenFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const WholeFile file = readWholeFile(name.constData(), levelFileLimit);
    QString why;
    // A system error number is looked up only when the read failed; when there is none, the
    // reader's own words explain the failure.
    const int fault = file.bytes ? 0 : readFault(name.constData());
    // The size case is recognised by the reader's exact wording, so the two texts must be changed
    // together.
    if (!file.bytes && fault == 0 && file.fault && std::strcmp(file.fault, "the file is too big") == 0)
        why = QString(texts_->tooLong).arg(levelFileLimit);
    else if (!file.bytes)
        why = fault > 0 ? QString::fromLocal8Bit(std::strerror(fault)) : QString(file.fault);
    else if (!model_.open(*file.bytes))
        why = QString(texts_->tooShort).arg(file.bytes->size()).arg(mapFileLeastBytes);
    // An empty reason means model_.open() ran in the chain above and took the level. On a failure
    // the old level, its history and path_ are untouched.
    if (!why.isEmpty()) {
        ShowMessage(QString(texts_->cannotOpen).arg(path, why));
        return false;
    }
    path_ = path;
    // The model's change callback showed the title while path_ was still the old one, so it is
    // shown again.
    ShowTitle();
    return true;
}

bool LevelEditor::SaveClick() {
    return path_.isEmpty() ? SaveAsClick() : SaveTo(path_);
}

bool LevelEditor::SaveAsClick() {
    const QString path = ChooseSavePath();
    return !path.isEmpty() && SaveTo(path);
}

// A level with errors is saved only when the player says so; the check of the level as it stands is
// waited for, within bounds, when it has not come yet.
bool LevelEditor::SaveTo(const QString& path) {
    if (!CheckIsCurrent()) {
        QEventLoop wait;
        // Tied to the loop object, so the timer's call is dropped if the loop is gone before 8 s
        // are over.
        QTimer::singleShot(checkWaitMs, &wait, &QEventLoop::quit);
        // Queued, so it runs after ShowCheck has stored the result. The window still takes input
        // while waiting; if the level changes, CheckIsCurrent() stays false and the wait goes on
        // for the newer check or the timeout.
        const QMetaObject::Connection arrived = connect(
            &check_, &LevelCheckRun::finished, &wait,
            [this, &wait] {
                if (CheckIsCurrent())
                    wait.quit();
            },
            Qt::QueuedConnection);
        // The check starts at once below, so the delayed one would only repeat it.
        checkDelay_.stop();
        StartCheck();
        wait.exec();
        disconnect(arrived);
    }
    // A check that did not come in time, or that failed without findings, counts as no errors: the
    // level is then saved without a question.
    const int errors = CheckIsCurrent() ? ErrorCount() : 0;
    if (errors > 0 && !AskYesNo(QString(texts_->askSaveErrors).arg(errors)))
        return false;
    const FileWrite written =
        writeMapFile(QFile::encodeName(path).toStdString(), model_.layers(), model_.tail());
    if (written.fault != 0) {
        ShowMessage(
            QString(texts_->cannotSave).arg(path, QString::fromStdString(writeFaultWords(written.fault))));
        return false;
    }
    // The path and the clean state change only after a successful write, so a failed Save As keeps
    // the old name and the modified mark.
    path_ = path;
    model_.history().setClean();
    ShowTitle();
    return true;
}

// The game plays a copy in a folder of its own, named as the level is, so its replay is named after it.
void LevelEditor::TryClick() {
    if (!PlayLevel)
        return;
    // The copy is written from the model, so unsaved changes are played too. The folder is local
    // until the game starts; if anything fails it is deleted on return and the earlier tryFolder_
    // stays.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString name = path_.isEmpty() ? QString("new.map") : QFileInfo(path_).fileName();
    const QString copy = folder->filePath(name);
    const FileWrite written = folder->isValid()
                                  ? writeMapFile(QFile::encodeName(copy).toStdString(), model_.layers())
                                  : FileWrite{ENOENT, std::string()};
    if (written.fault != 0) {
        ShowMessage(
            QString(texts_->cannotSave).arg(copy, QString::fromStdString(writeFaultWords(written.fault))));
        return;
    }
    // Taking over the new folder deletes the one from the try before.
    if (PlayLevel(copy))
        tryFolder_ = std::move(folder);
}

void LevelEditor::closeEvent(QCloseEvent* event) {
    // CloseAction's close() comes through here as well; ignoring the event keeps the window open.
    if (MayDiscardChanges())
        event->accept();
    else
        event->ignore();
}

void LevelEditor::ShowMessage(const QString& text) {
    plainBox(this, QMessageBox::Warning, text, QMessageBox::Ok)->exec();
}

bool LevelEditor::AskYesNo(const QString& question) {
    return plainBox(this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No)->exec() ==
           QMessageBox::Yes;
}

int LevelEditor::AskSaveChanges(const QString& question) {
    const int answer = plainBox(this, QMessageBox::Question, question,
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                           ->exec();
    // Anything but Save or Discard counts as a cancel, so closing the box by other means loses
    // nothing.
    return answer == QMessageBox::Save ? 1 : answer == QMessageBox::Discard ? 0 : -1;
}

QString LevelEditor::ChooseOpenPath() {
    // The menu's text serves as the dialog's title, without its shortcut mark and dots: "&Open…"
    // would become "Open".
    return QFileDialog::getOpenFileName(this, QString(texts_->openLevel).remove('&').remove("…"), gameFolder_ + "/maps", texts_->mapFiles, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString LevelEditor::ChooseSavePath() {
    // A level with a path starts from that file; one without starts in the game's maps folder.
    const QString start = path_.isEmpty() ? gameFolder_ + "/maps" : path_;
    return QFileDialog::getSaveFileName(this, QString(texts_->saveAs).remove('&').remove("…"), start, texts_->mapFiles, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}
