// The level editor's texts in Czech and in English (Qt's UTF-8).
#pragma once

struct EditorTexts {
    const char* open;     // the launcher's button that opens the editor
    const char* title;    // %1 the level's file name
    const char* untitled; // the name of a level never saved
    const char* fileMenu;
    const char* newLevel;
    const char* openLevel;
    const char* openGameLevel; // the level chosen on the Game page
    const char* save;
    const char* saveAs;
    const char* close;
    const char* editMenu;
    const char* undo;
    const char* redo;
    const char* mirror;
    const char* toolsMenu;
    const char* paint;
    const char* rectangle;
    const char* fill;
    const char* erase;
    const char* pick;
    const char* viewMenu;
    const char* grid;
    const char* reach;
    const char* tryLevel;
    const char* toolTips[5]; // what each tool does, paint to pick
    const char* mirrorTip;
    const char* reachTip;
    const char* tryTip;
    const char* groups[7];  // the palette's groups, as PaletteGroup orders them
    const char* codes;      // %1 wall, %2 item, %3 attribute codes of a palette entry
    const char* kept;       // a layer a mark leaves as it is
    const char* cellStatus; // %1 column, %2 row (from 0, as the check counts), %3 what is there
    const char* emptyCell;
    const char* otherCell; // a cell no palette entry makes
    const char* checking;
    const char* checked; // %1 errors, %2 warnings
    const char* noProblems;
    const char* checkFailed; // %1 why
    const char* wholeLevel;
    const char* findingCell; // %1 column, %2 row (from 0), %3 the sentence
    const char* errorWord;
    const char* warningWord;
    const char* askSave;       // %1 the level
    const char* askSaveErrors; // %1 how many errors
    const char* cannotOpen;    // %1 the file, %2 why
    const char* tooShort;      // %1 bytes the file has, %2 the least a level has
    const char* tooLong;       // %1 the most a level file may have
    const char* cannotSave;    // %1 the file, %2 why
    const char* noGameLevel;
    const char* mapFiles; // the file dialogs' filter
};

extern const EditorTexts czechEditorTexts;
extern const EditorTexts englishEditorTexts;
