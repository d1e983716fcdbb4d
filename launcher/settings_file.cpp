// Writing settings.ini: the ten lines, and putting them in place through links, keeping the file's mode.
#include "settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode of a settings.ini made anew: the game and the players read it.
constexpr mode_t newFileMode = 0644;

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

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, so that writing changes what the link points to. A link
// relative to its own folder is read from there; a loop or a broken link ends at the last name reached.
std::string linkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
            break;
        const std::string link(buffer, static_cast<size_t>(length));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return path;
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

// Closes `fd` after `written` (the outcome of the writes so far) and a flush; 0, or the first errno.
int finish(int fd, bool written) {
    int error = written && fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Makes the rename itself survive a power cut; a folder that cannot be synced changes nothing else.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A temporary file beside the target, written whole and renamed over it: the old file stays whole
// until the new one is complete.
int replaceByRename(const std::string& target, const std::string& bytes, mode_t mode) {
    std::string temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // mkstemp makes the file private to its owner; it takes the mode of the file it replaces.
    int error = finish(fd, fchmod(fd, mode) == 0 && writeAll(fd, bytes));
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) == 0) {
        syncFolder(folderOf(target));
        return 0;
    }
    if (error == 0)
        error = errno;
    unlink(temporary.c_str());
    return error;
}

// The file's own inode is written, so its owner and mode stay. The new bytes go over the old ones before
// the file is cut to their length, so the old contents are lost only if this write fails midway.
// Opened without blocking, and written only when it is still a regular file: a FIFO put in its place
// meanwhile would hold the launcher until something read it.
int overwriteInPlace(const std::string& target, const std::string& bytes) {
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISREG(status.st_mode) ? errno : notRegularFile;
        close(fd);
        return error;
    }
    return finish(fd, writeAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0);
}

} // namespace

std::string formatSettings(const SettingsValues& values) {
    return line("Name1", values.name1) + line("Image1", values.image1) + line("Name2", values.name2) +
           line("Image2", values.image2) + line("Level", values.levelPath) + line("Zarbo", values.killLimit) +
           line("FPS", values.fps) + line("Sounds", values.soundsOn ? 1 : 0) +
           line("Windowed", values.windowed ? 1 : 0) + line("Language", values.language);
}

int replaceSettingsFile(const std::string& folder, const std::string& bytes) {
    return replaceFile(folder + "/settings.ini", bytes);
}

int replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = linkTarget(path);
    struct stat old {};
    if (stat(target.c_str(), &old) != 0)
        return errno == ENOENT ? replaceByRename(target, bytes, newFileMode) : errno;
    // A rename would replace even a file this user may not write, such as one pinned read-only.
    if (access(target.c_str(), W_OK) != 0)
        return errno;
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    // A device, a FIFO or a socket is never replaced by a file nor written to.
    if (!S_ISREG(old.st_mode))
        return notRegularFile;
    const mode_t mode = old.st_mode & 07777;
    if (access(folderOf(target).c_str(), W_OK | X_OK) == 0)
        return replaceByRename(target, bytes, mode);
    return overwriteInPlace(target, bytes);
}
