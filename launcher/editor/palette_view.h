// The palette beside the canvas: every entry under its group's heading, with the game's picture of it.
#pragma once

#include "editor_texts.h"
#include "palette_entries.h"
#include "tile_sheets.h"

#include <QListWidget>

#include <functional>

class PaletteView : public QListWidget {
  public:
    PaletteView(const TileSheets& sheets, QWidget* parent = nullptr);

    // Called with the entry chosen by a click or the keys.
    std::function<void(const PaletteEntry&)> chosen;

    void ApplyTexts(const EditorTexts& texts, bool czech);
    // Shows this entry chosen (null: none, for a cell no entry makes) without calling `chosen`.
    void ShowChosen(const PaletteEntry* entry);
    // The row of an entry in the list, for tests and the window test's clicks.
    QListWidgetItem* ItemOf(const PaletteEntry& entry) const;
};
