// The palette's rows: a heading per group, then its entries with their pictures and their codes as tips.
#include "palette_view.h"

#include <QPainter>

namespace {

// Fills a list widget with headings and entries and passes on what the user picks. The constructor
// makes the rows with pictures but no words, so ApplyTexts has to run before anything can be read,
// and again for another language. Each row carries its entry's index under this role, which is how
// clicks, texts and ItemOf get from row to entry. ShowChosen moves the selection from outside
// without reporting it as a choice.
constexpr int entryRole = Qt::UserRole; // the entry's index in paletteEntries(), -1 on a heading
constexpr int iconSide = 40;

// The entry's tile twice its size; a mark with no picture of the game's gets one drawn like the canvas
// draws the mark.
QIcon entryIcon(const PaletteEntry& entry, const TileSheets& sheets) {
    QImage picture(iconSide, iconSide, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and black also shows through where a sheet is
    // transparent or has no tile to draw.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const QRect source = sheets.tileRect(entry.sheet, entry.tile);
    if (!source.isEmpty())
        painter.drawImage(picture.rect(), sheets.sheet(entry.sheet), source);
    const std::optional<uint16_t> attribute = entry.brush.attribute;
    // The group is tested as well, because harms carry attributes 3 and 4 too but have a picture
    // of their own.
    if (entry.group == PaletteGroup::marks && attribute && (*attribute == 3 || *attribute == 4)) {
        painter.setPen(QPen(*attribute == 4 ? QColor(255, 40, 40) : QColor(255, 160, 0), 2));
        // Eight parallel strokes, from step -40 to 30, each rising 40 pixels to the right; those
        // starting or ending outside the picture are cut off, so the hatching reaches its corners.
        for (int step = -iconSide; step < iconSide; step += 10)
            painter.drawLine(step, iconSide, step + iconSide, 0);
    } else if (entry.group == PaletteGroup::marks && attribute == uint16_t{8}) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawText(picture.rect(), Qt::AlignCenter, "~");
    }
    // A pickup that grows back has the same tile as the one found once, so a green corner tells
    // them apart.
    if (entry.group == PaletteGroup::pickups && attribute && *attribute != 0) {
        painter.setBrush(QColor(60, 220, 60));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(
            QPolygon({{iconSide, iconSide - 12}, {iconSide, iconSide}, {iconSide - 12, iconSide}}));
    }
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

QString codeText(std::optional<uint16_t> code, const EditorTexts& texts) {
    // Code 0 is a real value that clears the layer and is shown as 0; only a layer the brush
    // leaves alone gets the word for kept.
    return code ? QString::number(*code) : QString(texts.kept);
}

} // namespace

PaletteView::PaletteView(const TileSheets& sheets, QWidget* parent) : QListWidget(parent) {
    setIconSize({iconSide, iconSide});
    setSelectionMode(QAbstractItemView::SingleSelection);
    const std::vector<PaletteEntry>& entries = paletteEntries();
    // Headings follow the numeric order of PaletteGroup, and texts.groups must list its names in
    // that same order.
    for (int group = 0; group < paletteGroups; ++group) {
        auto* heading = new QListWidgetItem(this);
        heading->setData(entryRole, -1);
        // A heading is read, never chosen.
        heading->setFlags(Qt::ItemIsEnabled);
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        for (size_t i = 0; i < entries.size(); ++i)
            if (int(entries[i].group) == group) {
                // Giving the list as parent appends the row and makes the list its owner.
                auto* row = new QListWidgetItem(entryIcon(entries[i], sheets), QString(), this);
                row->setData(entryRole, int(i));
            }
    }
    connect(this, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem* before) {
                const int index = item ? item->data(entryRole).toInt() : -1;
                if (index >= 0 && chosen)
                    chosen(paletteEntries()[index]);
                // A click on a heading leaves the chosen entry chosen.
                if (item && index < 0 && before) {
                    // Without the blocker, going back to the earlier row would run this handler
                    // again and report that entry as newly chosen.
                    const QSignalBlocker quiet(this);
                    setCurrentItem(before);
                }
            });
}

void PaletteView::ApplyTexts(const EditorTexts& texts, bool czech) {
    int group = 0;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* line = item(row);
        const int index = line->data(entryRole).toInt();
        if (index < 0) {
            // The counter moves on at each heading, from top to bottom, matching the order in
            // which the constructor added them.
            line->setText(texts.groups[group++]);
            continue;
        }
        const PaletteEntry& entry = paletteEntries()[index];
        line->setText(czech ? entry.czech : entry.english);
        // The three codes go in with one call, so a percent sign in the kept text is not taken for
        // a place to fill.
        line->setToolTip(QString(texts.codes)
                             .arg(codeText(entry.brush.wall, texts), codeText(entry.brush.item, texts),
                                  codeText(entry.brush.attribute, texts)));
    }
}

void PaletteView::ShowChosen(const PaletteEntry* entry) {
    const QSignalBlocker quiet(this);
    QListWidgetItem* line = entry ? ItemOf(*entry) : nullptr;
    setCurrentItem(line);
    if (!line)
        clearSelection();
    else
        scrollToItem(line);
}

QListWidgetItem* PaletteView::ItemOf(const PaletteEntry& entry) const {
    // The index comes from the address, so the entry must be an element of paletteEntries()
    // itself; a copy would give a meaningless number. Headings hold -1 and never match.
    const int index = int(&entry - paletteEntries().data());
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(entryRole).toInt() == index)
            return item(row);
    return nullptr;
}
