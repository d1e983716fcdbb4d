// The palette's entries: a wall code c and an item code c draw tile c - 1 of their sheets.
#include "palette_entries.h"

#include "map/tilemap.h"

#include <iterator>

namespace {

// Builds the one table of things the palette can paint and looks cells up in it. The three small
// makers below turn layer codes into entries whose brush says which layers change; allEntries
// strings their results together, and paletteEntries builds that list on first use and keeps it.
// Callers refer to an entry by its index or address in that list, so it must not change once
// built. entryForCell goes the other way, from a cell to the entry that would make it.
PaletteEntry wall(int code, const QString& czech, const QString& english) {
    // The brush names all three layers, so a wall replaces any item and attribute in the cell.
    // Code 7 gives the cell {7, 0, 0} and tile 6.
    return {PaletteGroup::walls, czech,   english, wholeCell({static_cast<uint16_t>(code), 0, 0}),
            PaletteSheet::walls, code - 1};
}

PaletteEntry item(PaletteGroup group, int code, int attribute, const QString& czech, const QString& english) {
    // Here too the whole cell is set, so an item takes the place of a wall. Lava, code 11 with
    // attribute 3, gives {0, 11, 3} and tile 10.
    return {group,
            czech,
            english,
            wholeCell({0, static_cast<uint16_t>(code), static_cast<uint16_t>(attribute)}),
            PaletteSheet::items,
            code - 1};
}

// A mark sets the attribute alone and clears any wall, whatever picture the cell has.
PaletteEntry mark(int attribute, PaletteSheet sheet, int tile, const QString& czech, const QString& english) {
    // A 0 clears a layer while nullopt keeps it: attribute 4 painted on {5, 11, 0} leaves {0, 11,
    // 4}.
    return {PaletteGroup::marks,
            czech,
            english,
            Brush{0, std::nullopt, static_cast<uint16_t>(attribute)},
            sheet,
            tile};
}

// The order here is the order of rows within each group, and the first of two entries making the
// same cell is the one entryForCell finds.
std::vector<PaletteEntry> allEntries() {
    std::vector<PaletteEntry> entries = {
        wall(1, "Červené cihly", "Red brick"),
        wall(2, "Šedý kámen", "Grey stone"),
        wall(3, "Mechový kámen", "Mossy stone"),
        wall(4, "Modrý plech", "Blue metal plate"),
        wall(5, "Výstražné pruhy", "Hazard stripes"),
        wall(6, "Dřevěná prkna", "Wooden planks"),
        wall(7, "Bedna", "Crate"),
        wall(8, "Tmavá skála", "Dark rock"),
        wall(9, "Tráva na hlíně", "Grass on earth"),
        wall(10, "Led", "Ice"),
        wall(11, "Pískovec", "Sandstone"),
        wall(12, "Fialová krystalová skála", "Purple crystal rock"),
        wall(13, "Kovová mříž", "Metal grate"),
        wall(14, "Trubka vodorovná", "Pipe, across"),
        wall(15, "Trubka svislá", "Pipe, upright"),
        wall(16, "Beton", "Concrete"),
        item(PaletteGroup::climbing, itemLadder, 0, "Žebřík", "Ladder"),
        item(PaletteGroup::climbing, itemJumpPadMarker, 0, "Trampolína (stojí na zdi)",
             "Jump pad (stands on a wall)"),
        item(PaletteGroup::climbing, itemCrusherMarker, 0, "Drtič (visí pod stropem)",
             "Crusher (hangs under a ceiling)"),
    };
    // The order is fixed by the item codes, which run on from itemBlow without a gap: name i
    // belongs to code itemBlow + i.
    const struct {
        const char* czech;
        const char* english;
    } pickups[] = {
        {"Obušek", "Club"},
        {"Bomby", "Bombs"},
        {"Granáty", "Grenades"},
        {"Pistole", "Gun"},
        {"Dynamit", "Explosive body"},
        {"Raketový batoh", "Jetpack"},
        {"Padák", "Parachute"},
        {"Zdraví +50", "Health +50"},
    };
    // Each pickup once, then each from a source that grows it back: source attribute a grows item a + 16.
    for (int grows = 0; grows < 2; ++grows)
        for (int i = 0; i < 8; ++i) {
            const int code = itemBlow + i;
            // The item code is the same in both passes, so the picture is too; only the attribute
            // differs. The gun, i = 3, gets 0 in the first pass and itemBlow - 13 in the second.
            entries.push_back(item(PaletteGroup::pickups, code, grows ? code - 16 : 0,
                                   pickups[i].czech + QString(grows ? ", doroste" : ", jednou"),
                                   pickups[i].english + QString(grows ? ", grows back" : ", once")));
        }
    const PaletteEntry rest[] = {
        item(PaletteGroup::harms, 11, 3, "Láva: zraňuje", "Lava: hurts"),
        item(PaletteGroup::harms, 14, 3, "Kyselina: zraňuje", "Acid: hurts"),
        item(PaletteGroup::harms, 38, 3, "Elektrická bariéra: zraňuje", "Electric barrier: hurts"),
        item(PaletteGroup::harms, 23, 4, "Bodce v podlaze: zabijí", "Floor spikes: kill"),
        item(PaletteGroup::harms, 24, 4, "Bodce ve stropě: zabijí", "Ceiling spikes: kill"),
        item(PaletteGroup::moving, 17, 8, "Pochodeň", "Torch"),
        item(PaletteGroup::moving, 20, 8, "Vodopád", "Waterfall"),
        item(PaletteGroup::moving, 35, 8, "Výstražné světlo", "Warning lamp"),
        item(PaletteGroup::scenery, 1, 0, "Řetěz", "Chain"),
        item(PaletteGroup::scenery, 2, 0, "Liána", "Vine"),
        item(PaletteGroup::scenery, 3, 0, "Kosti", "Bones"),
        item(PaletteGroup::scenery, 4, 0, "Prapor", "Banner"),
        item(PaletteGroup::scenery, 6, 0, "Zamřížované okno", "Barred window"),
        item(PaletteGroup::scenery, 7, 0, "Krystal", "Crystal"),
        item(PaletteGroup::scenery, 8, 0, "Pavučina", "Cobweb"),
        mark(attrSpawnPoint, PaletteSheet::fighters, 0, "Místo, kde se bojovník objeví", "Spawn point"),
        mark(attrDeadly, PaletteSheet::none, 0, "Smrtící místo (není vidět)", "Deadly cell (unseen)"),
        mark(attrHazard, PaletteSheet::none, 0, "Zraňující místo (obrázek se hýbe)",
             "Hurting cell (picture moves)"),
        mark(attrAnimated, PaletteSheet::none, 0, "Pohyblivý obrázek", "Moving picture"),
        mark(0, PaletteSheet::none, 0, "Bez značky", "No mark"),
    };
    entries.insert(entries.end(), std::begin(rest), std::end(rest));
    return entries;
}

} // namespace

const std::vector<PaletteEntry>& paletteEntries() {
    // A local static is built once, on the first call, so references, pointers and indexes into
    // the list stay good for the rest of the run.
    static const std::vector<PaletteEntry> entries = allEntries();
    return entries;
}

// Each brush is tried on an empty cell and all three codes must match. A wall with an attribute,
// such as {7, 0, 3}, gives null, since wall entries set attribute 0. An empty cell does find an
// entry, because "No mark" leaves it {0, 0, 0}.
const PaletteEntry* entryForCell(Cell cell) {
    for (const PaletteEntry& entry : paletteEntries())
        if (entry.brush.appliedTo(Cell{}) == cell)
            return &entry;
    return nullptr;
}
