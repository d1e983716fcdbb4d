// Writing a whole file so that no reader ever sees half of it: through a flushed temporary file put in
// place by a rename or a link, or, where the folder allows no new file, over the old one in place.
#pragma once

#include "files/file_faults.h"

#include <string>

// What becomes of a file that already has the name.
enum class WriteRule {
    // The file, or the file its links end at, is replaced and keeps its mode. One this user may not
    // write is refused and left untouched, as is anything but a regular file. Where the file may be
    // written but its folder may not, it is overwritten in place: the only write the folder allows.
    replace,
    // Nothing that has the name is touched, not even a link: the bytes go under name-2, name-3 ...
    // name-99 (the number before the extension), the first that nobody has at that moment.
    neverReplace,
};

// The most names a file written under WriteRule::neverReplace tries: its own and copies -2 to -99.
constexpr int mostNumberedNames = 99;


struct FileWrite {
    int fault = 0;    // 0 when written; else an errno, notRegularFile or everyNameTaken
    std::string path; // the file written: the end of the links, or the numbered name taken
};

// Writes `bytes` as the file at `path` under `rule`; a new file gets mode 0644. A failure leaves any
// earlier file whole and no temporary file behind, and says why in `fault`.
FileWrite writeWholeFile(const std::string& path, const std::string& bytes, WriteRule rule);

// A fault of writeWholeFile in English words, for messages on standard error.
std::string writeFaultWords(int fault);
