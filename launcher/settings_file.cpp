// Writing settings.ini: the ten lines, and the atomic replacement of the file.
#include "settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut; a folder that cannot be synced changes nothing else.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::string formatSettings(const SettingsValues& values) {
    return line("Name1", values.name1) + line("Image1", values.image1) + line("Name2", values.name2) +
           line("Image2", values.image2) + line("Level", values.levelPath) + line("Zarbo", values.killLimit) +
           line("FPS", values.fps) + line("Sounds", values.soundsOn ? 1 : 0) +
           line("Windowed", values.windowed ? 1 : 0) + line("Language", values.language);
}

std::string replaceSettingsFile(const std::string& folder, const std::string& bytes) {
    const std::string target = folder + "/settings.ini";
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return std::strerror(errno);
    // The game and the players read the file; mkstemp alone would leave it private to its owner.
    bool ok = writeAll(fd, bytes) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) {
        syncFolder(folder);
        return "";
    }
    if (ok)
        error = errno;
    unlink(temporary.c_str());
    return std::strerror(error);
}
