// Reading the asset list: image lines, then sound lines, between lines that begin with "#".
#include "files/asset_list.h"

#include <istream>
#include <sstream>

namespace {

bool isSectionMark(const std::string& line) {
    return !line.empty() && line[0] == '#';
}

// An empty line or one that begins with a space keeps its slot empty.
bool reservesSlot(const std::string& line) {
    return line.empty() || line[0] == ' ';
}

// The section's lines up to the next mark or the end, the first `slots` of them as slots.
// A CR before a line end needs no care: a slot's words are read past white space, and neither a mark
// nor a kept slot is told by a line's last character.
std::vector<AssetLine> readSection(std::istream& list, size_t slots) {
    std::vector<AssetLine> section;
    std::string line;
    for (size_t slot = 0; std::getline(list, line) && !isSectionMark(line); ++slot) {
        if (slot >= slots)
            continue;
        AssetLine asset;
        if (!reservesSlot(line)) {
            std::istringstream words(line);
            if (words >> asset.path)
                words >> asset.mode;
        }
        section.push_back(asset);
    }
    return section;
}

} // namespace

AssetList readAssetList(const std::string& text, size_t imageSlots, size_t soundSlots) {
    std::istringstream list(text);
    std::string line;
    while (std::getline(list, line) && !isSectionMark(line)) {
    }
    AssetList assets;
    assets.images = readSection(list, imageSlots);
    assets.sounds = readSection(list, soundSlots);
    return assets;
}
