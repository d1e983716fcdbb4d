// Loading the sheets through the game's own asset list reader.
#include "tile_sheets.h"

#include "files/asset_list.h"
#include "files/file_read.h"

#include <QFile>

namespace {

constexpr size_t imageSlots = 256;
constexpr size_t soundSlots = 18;
constexpr int wallSlot = 0;
constexpr int itemSlot = 1;
constexpr int fighterSlot = 3;
constexpr int tileSide = 20;

// A sheet in a mode of the asset list: 0 opaque; 1 and 2 keyed on the colour of the top-left pixel
// (palette index or colour), the pixel the game takes its key from.
QImage loadSheet(const QString& folder, const AssetLine& line) {
    QImage image(folder + "/" + QFile::decodeName(QByteArray::fromStdString(line.path)));
    if (image.isNull() || line.mode == 0)
        return image.convertToFormat(QImage::Format_ARGB32);
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const int keyIndex = indexed ? image.pixelIndex(0, 0) : -1;
    const QRgb key = image.pixel(0, 0);
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (indexed ? image.pixelIndex(x, y) == keyIndex : image.pixel(x, y) == key)
                keyed.setPixel(x, y, qRgba(0, 0, 0, 0));
    return keyed;
}

} // namespace

TileSheets::TileSheets(const QString& gameFolder) {
    const std::optional<std::string> text =
        readFileStart(QFile::encodeName(gameFolder + "/seznam.dat").constData());
    if (!text)
        return;
    const AssetList list = readAssetList(*text, imageSlots, soundSlots);
    const auto slot = [&](int number) {
        return list.images.size() > size_t(number) ? list.images[number] : AssetLine{};
    };
    if (!slot(wallSlot).path.empty()) {
        walls_ = loadSheet(gameFolder, slot(wallSlot));
        wallsKeyed_ = slot(wallSlot).mode != 0;
    }
    if (!slot(itemSlot).path.empty())
        items_ = loadSheet(gameFolder, slot(itemSlot));
    if (!slot(fighterSlot).path.empty())
        fighters_ = loadSheet(gameFolder, slot(fighterSlot));
}

const QImage& TileSheets::sheet(PaletteSheet which) const {
    static const QImage none;
    switch (which) {
    case PaletteSheet::walls:
        return walls_;
    case PaletteSheet::items:
        return items_;
    case PaletteSheet::fighters:
        return fighters_;
    case PaletteSheet::none:
        break;
    }
    return none;
}

QRect TileSheets::tileRect(PaletteSheet which, int index) const {
    const QImage& image = sheet(which);
    // Fighter frames are square, eight a row, as wide as an eighth of the sheet.
    const int side = which == PaletteSheet::fighters ? image.width() / 8 : tileSide;
    if (image.isNull() || index < 0 || side <= 0)
        return QRect();
    const QRect tile(side * (index % 8), side * (index / 8), side, side);
    return image.rect().contains(tile) ? tile : QRect();
}

bool TileSheets::wallCovers(int index) const {
    return !wallsKeyed_ && !tileRect(PaletteSheet::walls, index).isEmpty();
}
