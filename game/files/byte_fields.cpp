// Little-endian fields, written and read within bounds.
#include "files/byte_fields.h"

// The caller keeps the string within what its length field can hold, 255 bytes for one byte and
// 65535 for two, because u8 and u16 write only the low bits.
void FieldWriter::text(const std::string& s, int lengthBytes) {
    const auto size = static_cast<uint32_t>(s.size());
    if (lengthBytes == 1)
        u8(size);
    else if (lengthBytes == 2)
        u16(size);
    else
        u32(size);
    bytes += s;
}

void FieldWriter::patchU32(size_t offset, uint32_t v) {
    // The shift is by 8 * i, lowest byte first: 0x12345678 is stored as 78 56 34 12. All four
    // bytes must already have been written, as nothing here lengthens the string.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> 8 * i & 0xFF);
}

bool FieldReader::pastEnd(const char* field) {
    const std::string why = std::string(" runs past the end of ") + whole_;
    return refuse(field, why.c_str());
}

bool FieldReader::refuse(const char* field, const char* why) {
    if (fault.empty())
        fault = std::string(field) + why;
    return false;
}

bool FieldReader::u16(uint32_t& v, const char* field) {
    uint32_t low = 0, high = 0;
    // Asking for both bytes first means a field cut short is refused with the reader still
    // standing at its start and v unchanged.
    if (!need(2, field) || !u8(low, field) || !u8(high, field))
        return false;
    v = low | high << 8;
    return true;
}

bool FieldReader::u32(uint32_t& v, const char* field) {
    uint32_t low = 0, high = 0;
    if (!need(4, field) || !u16(low, field) || !u16(high, field))
        return false;
    v = low | high << 16;
    return true;
}

bool FieldReader::i32(int32_t& v, const char* field) {
    uint32_t u = 0;
    if (!u32(u, field))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool FieldReader::u64(uint64_t& v, const char* field) {
    uint32_t low = 0, high = 0;
    if (!need(8, field) || !u32(low, field) || !u32(high, field))
        return false;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    v = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool FieldReader::i64(int64_t& v, const char* field) {
    uint64_t u = 0;
    if (!u64(u, field))
        return false;
    v = static_cast<int64_t>(u);
    return true;
}

bool FieldReader::text(std::string& s, int lengthBytes, size_t limit, const char* field, bool plainText) {
    uint32_t size = 0;
    const bool sized = lengthBytes == 1   ? u8(size, field)
                       : lengthBytes == 2 ? u16(size, field)
                                          : u32(size, field);
    if (!sized)
        return false;
    if (size > limit)
        return refuse(field, " is too long");
    if (!need(size, field))
        return false;
    // The string is replaced only once length, limit and bounds have all held. A zero byte is
    // looked for afterwards, so that refusal leaves s filled and the reader past the text.
    s.assign(bytes_, at_, size);
    at_ += size;
    return !plainText || s.find('\0') == std::string::npos || refuse(field, " holds a zero byte");
}

bool FieldReader::part(size_t size, FieldReader& inner, const char* field) {
    if (!need(size, field))
        return false;
    // Only the position and the end are handed over, so `inner` must have been built on the same
    // string as this reader. Its faults stay in its own `fault`, for the caller to look at there.
    inner.at_ = at_;
    inner.end_ = at_ + size;
    at_ += size;
    return true;
}
