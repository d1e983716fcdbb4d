// The asset list seznam.dat: after a first line that begins with "#", the image lines, then after the
// next such line the sound lines, each naming the file of one slot in order.
#pragma once

#include <string>
#include <vector>

// One slot's line: the file to load and, for an image, its colour-key mode. An empty path keeps the
// slot empty (an empty line, one that begins with a space, or one with no word).
struct AssetLine {
    std::string path;
    int mode = 0;
};

struct AssetList {
    std::vector<AssetLine> images; // one for each of the first imageSlots image lines
    std::vector<AssetLine> sounds; // one for each of the first soundSlots sound lines
};

// The slots `text` fills; lines past the tables are read and left out, so a long list never fills a
// slot that is not there. A CR LF pair ends a line as LF does.
AssetList readAssetList(const std::string& text, size_t imageSlots, size_t soundSlots);
