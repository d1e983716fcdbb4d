// The level editor's window: the canvas, the palette, the check's findings, the files and trying the level
// in the game.
#pragma once

#include "editor/level_check_run.h"
#include "editor_texts.h"
#include "level_canvas.h"
#include "level_model.h"
#include "palette_view.h"
#include "tile_sheets.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;

class LevelEditor : public QMainWindow {
  public:
    // Draws with the sheets of `gameFolder` and checks with its game.
    explicit LevelEditor(const QString& gameFolder, QWidget* parent = nullptr);
    ~LevelEditor() override;

    // The level chosen on the Game page ("" for none), and how the launcher plays a level file: true when
    // the game started.
    std::function<QString()> GameLevel;
    std::function<bool(const QString& path)> PlayLevel;

    void ApplyTexts(const EditorTexts& texts);
    LevelModel& Model() { return model_; }
    const QString& FilePath() const { return path_; }

    LevelCanvas* Canvas;
    PaletteView* Palette;
    QLabel* CheckSummary;
    QListWidget* Findings;
    QAction* NewAction;
    QAction* OpenAction;
    QAction* OpenGameAction;
    QAction* SaveAction;
    QAction* SaveAsAction;
    QAction* CloseAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* MirrorAction;
    QAction* ToolActions[5]; // as Tool orders them
    QAction* GridAction;
    QAction* ReachAction;
    QAction* TryAction;

    void NewClick();
    void OpenClick();
    void OpenGameLevelClick();
    bool SaveClick();
    bool SaveAsClick();
    void TryClick();
    // Opens a level file, asking nothing; says why in a message when it cannot.
    bool OpenFile(const QString& path);
    // The newest check's result is for the level as it stands now.
    bool CheckIsCurrent() const { return checkedBytes_ == currentBytes(); }

  protected:
    void closeEvent(QCloseEvent* event) override;

    // The dialogs, apart so that tests can answer them without a screen.
    virtual void ShowMessage(const QString& text);
    // Save (1), discard (0) or cancel (-1) the unsaved changes.
    virtual int AskSaveChanges(const QString& question);
    virtual bool AskYesNo(const QString& question);
    // A file to open or to save under; "" for a cancel.
    virtual QString ChooseOpenPath();
    virtual QString ChooseSavePath();

  private:
    void CreateActions();
    bool MayDiscardChanges();
    bool SaveTo(const QString& path);
    void LevelChanged();
    void StartCheck();
    void ShowCheck(const LevelCheckResult& result);
    void ShowPointed(int column, int row);
    void ShowTitle();
    QString CellWords(Cell cell) const;
    QString FindingWords(const LevelFinding& finding) const;
    QString LevelName() const;
    QByteArray currentBytes() const;
    int ErrorCount() const;

    QString gameFolder_;
    LevelModel model_;
    TileSheets sheets_;
    const EditorTexts* texts_;
    QString path_;
    LevelCheckRun check_;
    QTimer checkDelay_;
    QByteArray requestedBytes_;
    QByteArray checkedBytes_;
    LevelCheckResult checked_;
    // The copy of the level the game plays when tried; kept until the next try, since the game reads it
    // after its intro.
    std::unique_ptr<QTemporaryDir> tryFolder_;
};
