// Little-endian fields in a string of bytes, as the replay files and the online messages hold them:
// FieldWriter appends them; FieldReader reads them back from untrusted bytes, never past its end, and
// names the first field that does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FieldWriter {
  public:
    void u8(uint32_t v) { bytes += static_cast<char>(v & 0xFF); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    // A string with its length before it, in `lengthBytes` bytes: 1, 2 or 4.
    void text(const std::string& s, int lengthBytes);
    // Overwrites the four bytes at `offset`, written earlier, with `v`.
    void patchU32(size_t offset, uint32_t v);

    std::string bytes;
};

class FieldReader {
  public:
    // Reads bytes[begin, end); `whole` names them in a fault ("the file", "the message").
    FieldReader(const std::string& bytes, size_t begin, size_t end, const char* whole)
        : bytes_(bytes), at_(begin), end_(end), whole_(whole) {}

    // Inline: a replay's command list is read a byte at a time, and the launcher checks every replay.
    bool u8(uint32_t& v, const char* field) {
        if (!need(1, field))
            return false;
        v = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool u16(uint32_t& v, const char* field);
    bool u32(uint32_t& v, const char* field);
    bool i32(int32_t& v, const char* field);
    bool u64(uint64_t& v, const char* field);
    bool i64(int64_t& v, const char* field);
    // A string of at most `limit` bytes after its length of `lengthBytes` bytes (1, 2 or 4); `plainText`
    // refuses a zero byte, which a name or a path copied into the game's fixed fields would end at. A
    // length over the limit is refused before the bytes are looked for.
    bool text(std::string& s, int lengthBytes, size_t limit, const char* field, bool plainText);
    bool inRange(int64_t v, int64_t low, int64_t high, const char* field) {
        return (v >= low && v <= high) || refuse(field, " is out of range");
    }
    // The next `size` bytes as a reader of their own, which this one then stands after.
    bool part(size_t size, FieldReader& inner, const char* field);
    bool atEnd() const { return at_ == end_; }
    // Keeps the first fault: "FIELD WHY". Always false, for returning at once.
    bool refuse(const char* field, const char* why);

    std::string fault;

  private:
    bool need(size_t size, const char* field) { return size <= end_ - at_ || pastEnd(field); }
    bool pastEnd(const char* field);

    const std::string& bytes_;
    size_t at_;
    size_t end_;
    const char* whole_;
};
