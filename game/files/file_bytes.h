// A file's bytes held in memory, with little- and big-endian reads that answer 0 past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// `has` tells whether a field is really there; the reads never look past `size`.
struct FileBytes {
    const uint8_t* data;
    size_t size;

    bool has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    bool startsWith(const char* text) const {
        const size_t length = std::strlen(text);
        return has(0, length) && std::memcmp(data, text, length) == 0;
    }
    bool holdsAt(size_t offset, const char* text) const {
        const size_t length = std::strlen(text);
        return has(offset, length) && std::memcmp(data + offset, text, length) == 0;
    }
    uint32_t le16(size_t at) const { return has(at, 2) ? data[at] | data[at + 1] << 8 : 0; }
    uint32_t le32(size_t at) const { return has(at, 4) ? le16(at) | le16(at + 2) << 16 : 0; }
    uint32_t be32(size_t at) const {
        return has(at, 4) ? uint32_t{data[at]} << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]
                          : 0;
    }
};
