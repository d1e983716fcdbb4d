// Reading the files the game loads: regular files only, opened without ever blocking, never past a bound.
#pragma once

#include "files/file_faults.h"

#include <cstddef>
#include <optional>
#include <string>

// Far above any settings file or asset list the game ships or the launcher writes.
constexpr size_t textFileLimit = size_t{1} << 20;

// The file's first `limit` bytes, or all of it when shorter. Nothing when it is missing, cannot be read,
// or is not a regular file: a folder, a FIFO or a device counts as missing, and opening one never waits.
std::optional<std::string> readFileStart(const char* path, size_t limit = textFileLimit);

// Why readFileStart gives nothing for `path`: 0 when nothing is there by that name (a link to nothing
// included), else an errno (ELOOP for a loop of links, EISDIR for a folder, EACCES where reading is not
// allowed) or notRegularFile (files/file_faults.h).
int readFault(const char* path);

// A whole file of at most `limit` bytes; a longer one is refused before anything is read.
struct WholeFile {
    std::optional<std::string> bytes;
    const char* fault; // why there are no bytes, for a message; null when they were read
};
WholeFile readWholeFile(const char* path, size_t limit);
