// Reading a small text file whole, with a bound, so that a link to an endless source or a huge file
// cannot exhaust memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Far above any settings file or asset list the game ships or the launcher writes.
constexpr size_t textFileLimit = size_t{1} << 20;

// The file's first `limit` bytes, or its whole text when shorter; nothing when it cannot be opened or
// read (a missing file, a folder).
std::optional<std::string> readTextFile(const char* path, size_t limit = textFileLimit);
