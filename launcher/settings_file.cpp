// Writing settings.ini: the ten lines, put in place by the careful writer.
#include "settings_file.h"

#include "files/file_write.h"

namespace {

// A value must stay on its own line: a line break inside it would start a line of its own.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = '?';
    return text;
}

std::string line(const char* key, const std::string& value) {
    return std::string(key) + " " + oneLine(value) + "\r\n";
}

std::string line(const char* key, int value) {
    return line(key, std::to_string(value));
}

} // namespace

std::string formatSettings(const SettingsValues& values) {
    return line("Name1", values.name1) + line("Image1", values.image1) + line("Name2", values.name2) +
           line("Image2", values.image2) + line("Level", values.levelPath) + line("Zarbo", values.killLimit) +
           line("FPS", values.fps) + line("Sounds", values.soundsOn ? 1 : 0) +
           line("Windowed", values.windowed ? 1 : 0) + line("Language", values.language);
}

int replaceSettingsFile(const std::string& folder, const std::string& bytes) {
    return writeWholeFile(folder + "/settings.ini", bytes, WriteRule::replace).fault;
}
