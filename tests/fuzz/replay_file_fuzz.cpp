// Fuzz target: any bytes as a replay file are read or refused with a reason, never a crash, and its
// outline alike; a replay that reads writes back to bytes that read as the same replay.
#include "replay/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void putU32(std::string& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> 8 * i & 0xFF);
}

void check(const std::string& bytes) {
    const ReplayRead read = decodeReplay(bytes);
    if (read.replay.has_value() == !read.fault.empty())
        std::abort();
    // The outline that lists the file refuses it for the same reason and counts the same frames.
    const ReplayRead outline = decodeReplay(bytes, ReplayPart::outline);
    if (outline.replay.has_value() != read.replay.has_value() || outline.fault != read.fault ||
        outline.kind != read.kind || outline.frames != read.frames)
        std::abort();
    if (!read.replay)
        return;
    const Replay& r = *read.replay;
    if (r.settings.name1.size() > replayNameLimit || r.settings.name2.size() > replayNameLimit ||
        r.settings.levelPath.size() > replayPathLimit || r.commands[0].size() != r.commands[1].size() ||
        r.commands[0].size() != read.frames || r.commands[0].size() > replayFramesLimit)
        std::abort();
    const std::string written = encodeReplay(r);
    const ReplayRead again = decodeReplay(written);
    if (!again.replay || encodeReplay(*again.replay) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    // The checksum stops nearly every changed input before the fields; with the length and the checksum
    // made right, the same bytes reach the checks of the fields and the commands.
    if (size >= 16) {
        putU32(bytes, 8, static_cast<uint32_t>(size));
        putU32(bytes, size - 4, replayChecksum(bytes.data(), size - 4));
        check(bytes);
    }
    return 0;
}
