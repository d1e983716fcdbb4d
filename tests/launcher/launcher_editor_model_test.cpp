// The level editor's model: each tool on a small drawn level, its undo and redo, the mirror, the fill's
// bounds, and every shipped level opened and saved byte for byte.
#include "finding_texts.h"
#include "level_model.h"
#include "palette_entries.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <map>

namespace {

// The symbols the fixtures are drawn in.
const std::map<QChar, Cell> symbols = {
    {'.', {}},
    {'#', {1, 0, 0}},
    {'=', {2, 0, 0}},
    {'H', {0, 5, 0}},
    {'s', {0, 0, 2}},
    {'g', {0, 28, 12}},
    {'S', {0, 5, 2}}, // a spawn point on a ladder
};

QChar symbolOf(Cell cell) {
    for (const auto& [symbol, codes] : symbols)
        if (codes == cell)
            return symbol;
    return '?';
}

// A level with these rows drawn from its top-left corner; the rest is empty.
void draw(LevelModel& model, const QStringList& rows) {
    MapLayers layers{};
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column) {
            const Cell cell = symbols.at(rows[row][column]);
            const int at = row * mapColumns + column;
            layers.wall[at] = cell.wall;
            layers.item[at] = cell.item;
            layers.attribute[at] = cell.attribute;
        }
    QVERIFY(model.open(mapFileOf(layers)));
}

// The level's top-left corner, as many rows and columns as `like` has.
QStringList corner(const LevelModel& model, int columns, int rows) {
    QStringList drawn;
    for (int row = 0; row < rows; ++row) {
        QString line;
        for (int column = 0; column < columns; ++column)
            line += symbolOf(model.cellAt(column, row));
        drawn << line;
    }
    return drawn;
}

// Every cell that is not empty, outside the corner the fixtures draw in.
int cellsBeyond(const LevelModel& model, int columns, int rows) {
    int found = 0;
    for (int row = 0; row < mapRows; ++row)
        for (int column = 0; column < mapColumns; ++column)
            found += (column >= columns || row >= rows) && model.cellAt(column, row) != Cell{};
    return found;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An irregular little level: walls that meet only at corners, a ladder, a spawn point and a gun source.
const QStringList fixture = {
    "..#....",
    ".#.#.H.",
    "#...#H.",
    ".#.#gH#",
    "..#s.==",
};

} // namespace

class LauncherEditorModelTest : public QObject {
    Q_OBJECT

  private slots:
    // Each tool once on the fixture, as a picture of the corner after it; undo gives the fixture back and
    // redo the picture again, one step each.
    void eachToolIsOneStepUndoneAndRedone_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("after");
        // Fill inside the diamond: its four cells and the middle, never the cells beyond its corners.
        QTest::newRow("fill inside") << 0 << QStringList{"..#....", ".#=#.H.", "#===#H.", ".#=#gH#", "..#s.=="};
        // Fill in the corner the walls and the map's edges close: three cells.
        QTest::newRow("fill at the edge") << 1 << QStringList{"==#....", "=#.#.H.", "#...#H.", ".#.#gH#", "..#s.=="};
        // A rectangle given by its corners the wrong way round takes every cell between them.
        QTest::newRow("rectangle") << 2 << QStringList{"..#....", ".#.#.H.", "#.###H.", ".####H#", "..#s.=="};
        QTest::newRow("erase the spawn point") << 3 << QStringList{"..#....", ".#.#.H.", "#...#H.", ".#.#gH#", "..#..=="};
        // A mark keeps the cell's picture: the ladder takes a spawn point and stays a ladder.
        QTest::newRow("a spawn point on the ladder")
            << 4 << QStringList{"..#....", ".#.#.S.", "#...#H.", ".#.#gH#", "..#s.=="};
        // A mark clears a wall: no spawn point inside one.
        QTest::newRow("a spawn point on a wall") << 5 << QStringList{"..#....", ".#.#.H.", "#...#H.", ".#.#gHs", "..#s.=="};
    }
    void eachToolIsOneStepUndoneAndRedone() {
        QFETCH(int, tool);
        QFETCH(QStringList, after);
        LevelModel model;
        draw(model, fixture);
        int told = 0;
        model.changed = [&] { ++told; };
        const Brush stone = wholeCell({2, 0, 0});
        const Brush spawnPoint = entryForCell({0, 0, 2})->brush;
        switch (tool) {
        case 0:
            model.fill(2, 2, stone);
            break;
        case 1:
            model.fill(0, 0, stone);
            break;
        case 2:
            model.rectangle(4, 3, 2, 2, wholeCell({1, 0, 0}));
            break;
        case 3:
            model.paint(3, 4, wholeCell({}), 1);
            break;
        case 4:
            model.paint(5, 1, spawnPoint, 1);
            break;
        case 5:
            model.paint(6, 3, spawnPoint, 1);
            break;
        }
        QCOMPARE(corner(model, 7, 5), after);
        QCOMPARE(cellsBeyond(model, 7, 5), 0);
        QCOMPARE(model.history().count(), 1);
        QVERIFY(told > 0);
        model.history().undo();
        QCOMPARE(corner(model, 7, 5), fixture);
        QVERIFY(model.history().isClean());
        model.history().redo();
        QCOMPARE(corner(model, 7, 5), after);
    }

    // The cells of one drag are one step, whatever they covered before; the next drag is a step of its own;
    // a stroke back over a cell undoes to what the cell first held.
    void aStrokeIsOneStep() {
        LevelModel model;
        draw(model, fixture);
        const Brush ladder = wholeCell({0, 5, 0});
        model.paint(0, 0, ladder, 7);
        model.paint(1, 0, ladder, 7);
        model.paint(2, 0, ladder, 7); // over a wall
        model.paint(1, 0, wholeCell({}), 7);
        QCOMPARE(corner(model, 4, 1), QStringList{"H.H."});
        model.paint(3, 0, ladder, 8);
        QCOMPARE(model.history().count(), 2);
        model.history().undo();
        QCOMPARE(corner(model, 4, 1), QStringList{"H.H."});
        model.history().undo();
        QCOMPARE(corner(model, 7, 5), fixture);
    }

    // What changes nothing is no step: painting a cell with what it holds, a fill with the area's own cell,
    // a cell off the map.
    void aChangeOfNothingIsNoStep() {
        LevelModel model;
        draw(model, fixture);
        model.paint(0, 2, wholeCell({1, 0, 0}), 1);
        model.fill(5, 1, wholeCell({0, 5, 0}));
        model.paint(mapColumns, 0, wholeCell({1, 0, 0}), 2);
        model.paint(0, -1, wholeCell({1, 0, 0}), 3);
        model.fill(-1, 3, wholeCell({1, 0, 0}));
        QCOMPARE(model.history().count(), 0);
        QVERIFY(model.history().isClean());
    }

    // A rectangle reaching past the map's corner stops at its edges; a fill of the empty map takes all of it.
    void rectangleAndFillStopAtTheEdges() {
        LevelModel model;
        model.rectangle(mapColumns - 2, mapRows - 3, mapColumns + 5, mapRows + 5, wholeCell({1, 0, 0}));
        int walls = 0;
        for (int row = 0; row < mapRows; ++row)
            for (int column = 0; column < mapColumns; ++column)
                walls += model.cellAt(column, row).wall == 1;
        QCOMPARE(walls, 2 * 3);
        QCOMPARE(model.cellAt(mapColumns - 2, mapRows - 3).wall, uint16_t{1});
        QCOMPARE(model.cellAt(mapColumns - 3, mapRows - 3).wall, uint16_t{0});
        model.clear();
        model.fill(17, 9, wholeCell({0, 5, 0}));
        for (int cell = 0; cell < mapCells; ++cell)
            QCOMPARE(model.layers().item[cell], uint16_t{5});
    }

    // Column c and column 31 - c change places, every layer; twice is the level as it was; one step.
    void mirrorTurnsTheLevelRoundItsMiddle() {
        LevelModel model;
        draw(model, fixture);
        const std::string before = model.fileBytes();
        model.mirror();
        QCOMPARE(model.history().count(), 1);
        const struct {
            int column, row;
            Cell cell;
        } moved[] = {{31, 0, {}}, {29, 0, {1, 0, 0}}, {26, 1, {0, 5, 0}}, {27, 3, {0, 28, 12}},
                     {28, 4, {0, 0, 2}}, {25, 3, {1, 0, 0}}, {0, 4, {}}, {2, 0, {}}};
        for (const auto& m : moved)
            QVERIFY2(model.cellAt(m.column, m.row) == m.cell, qPrintable(QString("%1,%2").arg(m.column).arg(m.row)));
        for (int row = 0; row < mapRows; ++row)
            for (int column = 0; column < mapColumns; ++column) {
                const bool drawn = row < fixture.size() && mapColumns - 1 - column < fixture[row].size();
                QCOMPARE(symbolOf(model.cellAt(column, row)), drawn ? fixture[row][mapColumns - 1 - column] : '.');
            }
        model.mirror();
        QVERIFY(model.fileBytes() == before);
        model.history().undo();
        model.history().undo();
        QVERIFY(model.fileBytes() == before);
    }

    // A pick names the palette's entry for a cell it makes: a gun that grows back is not the gun once.
    void pickFindsThePaletteEntry() {
        const PaletteEntry* grows = entryForCell({0, 28, 12});
        const PaletteEntry* once = entryForCell({0, 28, 0});
        QVERIFY(grows && once && grows != once);
        QCOMPARE(grows->english, QString("Gun, grows back"));
        QCOMPARE(once->english, QString("Gun, once"));
        QCOMPARE(entryForCell({0, 5, 2}), nullptr); // a spawn point on a ladder is no one entry
        for (int code = 1; code <= 16; ++code)
            QVERIFY(entryForCell({uint16_t(code), 0, 0}));
    }

    // Every shipped level, and one with bytes past its layers, opened and saved is the same file; the bytes
    // saved read back through the game's reader as the level the model holds.
    void shippedLevelsSaveByteForByte() {
        const QStringList files = QDir(DATA_DIR "/maps").entryList(QDir::Files);
        QVERIFY(files.size() >= 7);
        for (const QString& name : files) {
            const QByteArray bytes = readBytes(DATA_DIR "/maps/" + name);
            for (const QByteArray& file : {bytes, bytes + "a tail of other bytes"}) {
                LevelModel model;
                QVERIFY2(model.open(file.toStdString()), qPrintable(name));
                QVERIFY2(QByteArray::fromStdString(model.fileBytes()) == file, qPrintable(name));
                model.paint(3, 3, wholeCell({7, 0, 0}), 1);
                MapLayers read{};
                QVERIFY(readMapLayers(model.fileBytes(), read));
                QCOMPARE(read.wall[3 * mapColumns + 3], uint16_t{7});
                QVERIFY(std::equal(read.item, read.item + mapCells, model.layers().item));
                QVERIFY(std::equal(read.attribute, read.attribute + mapCells, model.layers().attribute));
            }
        }
    }

    // The check's sentences in Czech keep their numbers, in their order; one this launcher does not know, or
    // a known one with more after it, stays as the game wrote it.
    void findingsInCzech() {
        QCOMPARE(czechFinding("the level needs at least 2 spawn points and has 1"),
                 QString("úroveň potřebuje aspoň 2 místa zrození a má jich 1"));
        QCOMPARE(czechFinding("item source 12 needs a cell without a wall holding nothing or item 28"),
                 QString("zdroj předmětu 12 potřebuje políčko bez zdi, prázdné nebo s předmětem 28"));
        QCOMPARE(czechFinding("no fighter can reach this item"),
                 QString("k tomuto předmětu žádný bojovník nedojde"));
        QCOMPARE(czechFinding("no fighter can reach this item today"),
                 QString("no fighter can reach this item today"));
        QCOMPARE(czechFinding("a newer finding"), QString("a newer finding"));
    }

    // A file too short for a level leaves the model as it was; a short one that loads fills what it has.
    void shortFiles() {
        LevelModel model;
        draw(model, fixture);
        const std::string before = model.fileBytes();
        QVERIFY(!model.open(std::string(mapFileLeastBytes - 1, '\1')));
        QVERIFY(model.fileBytes() == before);
        QVERIFY(model.open(std::string(mapFileLeastBytes, '\1')));
        QCOMPARE(model.cellAt(0, 0).attribute, uint16_t{0x101});
        QCOMPARE(model.cellAt(1, 0).attribute, uint16_t{0});
        QCOMPARE(model.fileBytes().size(), size_t{mapFileBytes});
    }
};

QTEST_GUILESS_MAIN(LauncherEditorModelTest)
#include "launcher_editor_model_test.moc"
