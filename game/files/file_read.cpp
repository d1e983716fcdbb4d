// Bounded reads of regular files through a descriptor that was opened without blocking.
#include "files/file_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Opens a regular file for reading, or gives -1. Without O_NONBLOCK, opening a FIFO waits for a writer
// that may never come, and a signal that interrupts the wait does not end the game; so every file is
// opened without blocking and only a regular file is kept.
int openRegularFile(const char* path, struct stat& status, const char*& fault) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = "it cannot be opened";
        return -1;
    }
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fault = "it is not a regular file";
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads until `limit` bytes or the end of the file; nothing on a read error.
std::optional<std::string> readUpTo(int fd, size_t limit) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

} // namespace

std::optional<std::string> readFileStart(const char* path, size_t limit) {
    struct stat status;
    const char* fault = nullptr;
    const int fd = openRegularFile(path, status, fault);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes = readUpTo(fd, limit);
    close(fd);
    return bytes;
}

int readFault(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return notRegularFile;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // It opens now: reading it failed midway.
    close(fd);
    return EIO;
}

WholeFile readWholeFile(const char* path, size_t limit) {
    struct stat status;
    const char* fault = nullptr;
    const int fd = openRegularFile(path, status, fault);
    if (fd < 0)
        return {std::nullopt, fault};
    if (static_cast<unsigned long long>(status.st_size) > limit) {
        close(fd);
        return {std::nullopt, "the file is too big"};
    }
    // A file that grows while it is read is cut at the bound rather than read on.
    std::optional<std::string> bytes = readUpTo(fd, limit);
    close(fd);
    if (!bytes)
        return {std::nullopt, "it cannot be read"};
    return {std::move(bytes), nullptr};
}
