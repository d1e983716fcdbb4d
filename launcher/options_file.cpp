// Reading and writing options.ini for the launcher, through the game's parser and formatter.
#include "options_file.h"

#include "settings_file.h"
#include "startup/file_read.h"

#include <sys/stat.h>
#include <vector>

namespace {

std::string optionsPath(const std::string& folder) {
    return folder + "/options.ini";
}

// Anything under the name counts, a broken link too: it is where the file would be written.
bool somethingNamed(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

} // namespace

Options readOptionsFile(const std::string& folder) {
    const std::optional<std::string> text = readFileStart(optionsPath(folder).c_str());
    // The game names the lines it leaves out when it reads the file; here they simply count for nothing.
    std::vector<std::string> ignored;
    return text ? parseOptions(*text, ignored) : Options{};
}

int writeOptionsFile(const std::string& folder, const Options& chosen) {
    const std::string path = optionsPath(folder);
    const std::string bytes = formatOptions(chosen);
    if (bytes == formatOptions(Options{}) && !somethingNamed(path))
        return 0;
    return replaceFile(path, bytes);
}
