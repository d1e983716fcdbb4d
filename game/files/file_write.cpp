// Writing a whole file: a flushed temporary file renamed over the old one or linked to a free name, or
// the old file overwritten in place; links followed, modes kept, the cause of a failure kept.
#include "files/file_write.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode of a file made anew: the game and the players read it.
constexpr mode_t newFileMode = 0644;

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

// Makes a rename or a link itself survive a power cut; a folder that cannot be synced changes nothing
// else.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes the bytes whole into a new temporary file beside `target`, named in `temporary`; 0, or the
// errno of the failure, with no temporary file left.
int writeTemporary(const std::string& target, const std::string& bytes, mode_t mode, std::string& temporary) {
    temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // mkstemp makes the file private to its owner; it takes the mode it is meant to have.
    const int error = finish(fd, fchmod(fd, mode) == 0 && writeAll(fd, bytes));
    if (error != 0)
        unlink(temporary.c_str());
    return error;
}

// The old file stays whole until the new one is complete and renamed over it.
int replaceByRename(const std::string& target, const std::string& bytes, mode_t mode) {
    std::string temporary;
    const int error = writeTemporary(target, bytes, mode, temporary);
    if (error != 0)
        return error;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        unlink(temporary.c_str());
        return renameError;
    }
    syncFolder(folderOf(target));
    return 0;
}

// The file's own inode is written, so its owner and mode stay. The new bytes go over the old ones before
// the file is cut to their length, so the old contents are lost only if this write fails midway.
// Opened without blocking, and written only when it is still a regular file: a FIFO put in its place
// meanwhile would hold the writer until something read it.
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

FileWrite replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = linkTarget(path);
    struct stat old {};
    if (stat(target.c_str(), &old) != 0)
        return {errno == ENOENT ? replaceByRename(target, bytes, newFileMode) : errno, target};
    // A rename would replace even a file this user may not write, such as one pinned read-only.
    if (access(target.c_str(), W_OK) != 0)
        return {errno, target};
    if (S_ISDIR(old.st_mode))
        return {EISDIR, target};
    // A device, a FIFO or a socket is never replaced by a file nor written to.
    if (!S_ISREG(old.st_mode))
        return {notRegularFile, target};
    const mode_t mode = old.st_mode & 07777;
    if (access(folderOf(target).c_str(), W_OK | X_OK) == 0)
        return {replaceByRename(target, bytes, mode), target};
    return {overwriteInPlace(target, bytes), target};
}

// Gives the written temporary file the name `path` only while nothing has it: a hard link fails when
// the name is taken, where a rename would replace a file another writer put there in the same moment. On
// a file system without hard links it looks first (at the name itself, a link too) and renames, as near
// as it can come. 0, or an errno (EEXIST when the name is taken).
int claimName(const std::string& temporary, const std::string& path) {
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    struct stat taken {};
    if (lstat(path.c_str(), &taken) == 0)
        return EEXIST;
    return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// The name with copy's number before its extension: "a.zrp", "a-2.zrp", "a-3.zrp" ...
std::string numberedName(const std::string& path, int copy) {
    if (copy == 1)
        return path;
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const size_t stemEnd = hasExtension ? dot : path.size();
    return path.substr(0, stemEnd) + "-" + std::to_string(copy) + path.substr(stemEnd);
}

FileWrite writeUnderFreeName(const std::string& path, const std::string& bytes) {
    std::string temporary;
    const int error = writeTemporary(path, bytes, newFileMode, temporary);
    if (error != 0)
        return {error, ""};
    for (int copy = 1; copy <= mostNumberedNames; ++copy) {
        const std::string name = numberedName(path, copy);
        const int claimed = claimName(temporary, name);
        if (claimed == 0) {
            syncFolder(folderOf(name));
            return {0, name};
        }
        if (claimed != EEXIST) {
            unlink(temporary.c_str());
            return {claimed, ""};
        }
    }
    unlink(temporary.c_str());
    return {everyNameTaken, ""};
}

} // namespace

FileWrite writeWholeFile(const std::string& path, const std::string& bytes, WriteRule rule) {
    return rule == WriteRule::replace ? replaceFile(path, bytes) : writeUnderFreeName(path, bytes);
}

std::string writeFaultWords(int fault) {
    switch (fault) {
    case notRegularFile:
        return "it is not a regular file (a device, a FIFO or a socket)";
    case everyNameTaken:
        return "the name and all its numbered copies up to -" + std::to_string(mostNumberedNames) +
               " are taken";
    default:
        return std::strerror(fault);
    }
}
