// The level editor's window offscreen, its dialogs answered here and the real game's check behind it:
// unsaved changes asked about, a level with errors saved only when the player says so, a shipped level
// saved as it was, the live check's findings and reach, trying a level, and the launcher's close.
#include "level_editor.h"
#include "test_form.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

class TestEditor : public LevelEditor {
  public:
    TestEditor() : LevelEditor(GAME_DIR) {}

    QStringList messages;
    QStringList questions;
    QList<int> saveAnswers; // 1 save, 0 discard, -1 cancel
    QList<bool> yesNoAnswers;
    QStringList paths; // the file dialogs' next answers

  protected:
    void ShowMessage(const QString& text) override { messages << text; }
    int AskSaveChanges(const QString& question) override {
        questions << question;
        return saveAnswers.takeFirst();
    }
    bool AskYesNo(const QString& question) override {
        questions << question;
        return yesNoAnswers.takeFirst();
    }
    QString ChooseOpenPath() override { return paths.takeFirst(); }
    QString ChooseSavePath() override { return paths.takeFirst(); }
};

// A floor of brick along row 22, spawn points at its ends, and a gun that grows back: on the floor, or
// high in the air where no fighter gets.
void drawLevel(LevelModel& model, bool gunInTheAir) {
    model.rectangle(0, 22, 31, 22, wholeCell({1, 0, 0}));
    model.paint(3, 21, entryForCell({0, 0, 2})->brush, 1);
    model.paint(28, 21, entryForCell({0, 0, 2})->brush, 2);
    model.paint(16, gunInTheAir ? 5 : 21, wholeCell({0, 28, 12}), 3);
}

bool findingOn(const LevelEditor& editor, int column, int row) {
    for (int line = 0; line < editor.Findings->count(); ++line)
        if (editor.Findings->item(line)->data(Qt::UserRole).toPoint() == QPoint(column, row))
            return true;
    return false;
}

} // namespace

class LauncherEditorTest : public QObject {
    Q_OBJECT

  private slots:
    // New and close ask about unsaved changes: a cancel keeps the level, a discard drops it, a save writes it
    // first; a level without changes asks nothing.
    void unsavedChangesAreAskedAbout() {
        QTemporaryDir folder;
        TestEditor editor;
        editor.NewClick();
        QVERIFY(editor.questions.isEmpty());
        editor.Model().paint(4, 4, wholeCell({3, 0, 0}), 1);
        editor.saveAnswers = {-1};
        editor.NewClick();
        QCOMPARE(editor.Model().cellAt(4, 4).wall, uint16_t{3});
        editor.saveAnswers = {0};
        editor.NewClick();
        QCOMPARE(editor.Model().cellAt(4, 4).wall, uint16_t{0});
        QCOMPARE(editor.questions.size(), 2);

        editor.show();
        drawLevel(editor.Model(), false);
        editor.saveAnswers = {-1};
        QVERIFY(!editor.close());
        QVERIFY(editor.isVisible());
        editor.saveAnswers = {1};
        editor.paths = {folder.filePath("kept.map")};
        QVERIFY(editor.close());
        QCOMPARE(readFile(folder.filePath("kept.map")), QByteArray::fromStdString(editor.Model().fileBytes()));
        QCOMPARE(editor.questions.size(), 4);
    }

    // The empty level has no spawn points: saving it asks, and a no writes nothing; a good level is saved
    // without a question.
    void aLevelWithErrorsIsSavedOnlyWhenThePlayerSaysSo() {
        QTemporaryDir folder;
        TestEditor editor;
        editor.paths = {folder.filePath("empty.map")};
        editor.yesNoAnswers = {false};
        QVERIFY(!editor.SaveAsClick());
        QVERIFY(!QFile::exists(folder.filePath("empty.map")));
        QCOMPARE(editor.questions.size(), 1);
        editor.paths = {folder.filePath("empty.map")};
        editor.yesNoAnswers = {true};
        QVERIFY(editor.SaveAsClick());
        QCOMPARE(readFile(folder.filePath("empty.map")), QByteArray(mapFileBytes, '\0'));

        drawLevel(editor.Model(), false);
        QVERIFY(editor.SaveClick());
        QCOMPARE(editor.questions.size(), 2);
        QCOMPARE(editor.FilePath(), folder.filePath("empty.map"));
        QVERIFY(editor.messages.isEmpty());
    }

    // A shipped level opened and saved under another name is the same file, and so is one with bytes past
    // its layers saved in place; a file too short for a level is refused with its size, the level before it
    // kept.
    void filesOpenedAndSaved() {
        QTemporaryDir folder;
        TestEditor editor;
        editor.paths = {DATA_DIR "/maps/castle.map", folder.filePath("copy.map")};
        editor.OpenClick();
        QVERIFY(editor.SaveAsClick());
        QCOMPARE(readFile(folder.filePath("copy.map")), readFile(DATA_DIR "/maps/castle.map"));
        const QByteArray tailed = readFile(DATA_DIR "/maps/castle.map") + "bytes of another program";
        writeFile(folder.filePath("tailed.map"), tailed);
        QVERIFY(editor.OpenFile(folder.filePath("tailed.map")));
        editor.Model().paint(0, 0, wholeCell({2, 0, 0}), 1);
        editor.Model().history().undo();
        QVERIFY(editor.SaveClick());
        QCOMPARE(readFile(folder.filePath("tailed.map")), tailed);
        QVERIFY2(editor.questions.isEmpty(), qPrintable(editor.questions.join("; ")));

        writeFile(folder.filePath("short.map"), QByteArray(100, 'x'));
        QVERIFY(!editor.OpenFile(folder.filePath("short.map")));
        QCOMPARE(editor.messages.size(), 1);
        QVERIFY(editor.messages[0].contains("100"));
        QCOMPARE(editor.FilePath(), folder.filePath("tailed.map"));
    }

    // After a change the check comes by itself: the gun in the air is a finding on its cell, which a click on
    // the finding chooses; moved to the floor it is none.
    void theLiveCheckFollowsTheChanges() {
        TestEditor editor;
        drawLevel(editor.Model(), true);
        QVERIFY(waitFor([&] { return editor.CheckIsCurrent(); }));
        QVERIFY(findingOn(editor, 16, 5));
        QCOMPARE(editor.Canvas->cursorCell(), QPoint(0, 0));
        for (int line = 0; line < editor.Findings->count(); ++line)
            if (editor.Findings->item(line)->data(Qt::UserRole).toPoint() == QPoint(16, 5))
                emit editor.Findings->itemClicked(editor.Findings->item(line));
        QCOMPARE(editor.Canvas->cursorCell(), QPoint(16, 5));
        editor.Model().paint(16, 5, wholeCell({}), 4);
        editor.Model().paint(16, 21, wholeCell({0, 28, 12}), 5);
        QVERIFY(!editor.CheckIsCurrent());
        QVERIFY(waitFor([&] { return editor.CheckIsCurrent(); }));
        QCOMPARE(editor.Findings->count(), 0);
        QCOMPARE(editor.CheckSummary->text(), QString(englishEditorTexts.noProblems));
    }

    // Try hands the launcher a copy named as the level, holding the level as it stands, unsaved changes
    // and all; the level's own file is not written.
    void tryPlaysACopy() {
        QTemporaryDir folder;
        TestEditor editor;
        editor.paths = {DATA_DIR "/maps/arena.map"};
        editor.OpenClick();
        editor.Model().paint(5, 5, wholeCell({7, 0, 0}), 1);
        QString played;
        editor.PlayLevel = [&](const QString& path) {
            played = path;
            return true;
        };
        editor.TryClick();
        QCOMPARE(QFileInfo(played).fileName(), QString("arena.map"));
        QVERIFY(QFileInfo(played).absolutePath() != QFileInfo(DATA_DIR "/maps/arena.map").absolutePath());
        QCOMPARE(readFile(played), QByteArray::fromStdString(editor.Model().fileBytes()));
        QVERIFY(!editor.Model().history().isClean());
    }

    // The launcher closes only once the editor's unsaved level has been asked about, and stays when the
    // player cancels there.
    void theLauncherAsksAboutTheEditorsLevelOnClose() {
        ScratchGame game;
        TestForm form(game.path());
        form.show();
        form.EditorButtonClick(form.EditorButton);
        QVERIFY(form.Editor && form.Editor->isVisible());
        form.Editor->Model().paint(1, 1, wholeCell({1, 0, 0}), 1);
        const auto answer = [](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [button] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(button)->click();
            });
        };
        answer(QMessageBox::Cancel);
        form.close();
        QVERIFY(form.isVisible());
        QVERIFY(form.Editor->isVisible());
        answer(QMessageBox::Discard);
        form.close();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Editor->isVisible());
    }
};

QTEST_MAIN(LauncherEditorTest)
#include "launcher_editor_test.moc"
