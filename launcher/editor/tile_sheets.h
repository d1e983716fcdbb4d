// The game's own pictures for drawing a level: the sheets its asset list names in a game folder, keyed
// as the game keys them.
#pragma once

#include "palette_entries.h"

#include <QImage>
#include <QRect>
#include <QString>

class TileSheets {
  public:
    // Reads seznam.dat of the folder and the wall, item and fighter sheets it names; a sheet that cannot be
    // read draws nothing.
    explicit TileSheets(const QString& gameFolder);

    // The sheet's image, transparent where the game's colour key is.
    const QImage& sheet(PaletteSheet which) const;
    // Where tile `index` lies on the sheet (20 x 20, or a fighter's frame); empty where the sheet does not
    // hold it whole.
    QRect tileRect(PaletteSheet which, int index) const;
    // Whether wall tile `index` covers its cell, so the game draws no item behind it.
    bool wallCovers(int index) const;

  private:
    QImage walls_;
    QImage items_;
    QImage fighters_;
    bool wallsKeyed_ = false;
};
