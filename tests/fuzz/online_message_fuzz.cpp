// Fuzz target: any bytes as an online message are read or refused with a reason, never a crash; a
// message that reads stays within its limits and writes back to the same bytes.
#include "online/messages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool withinLimits(const Message& message) {
    if (const auto* c = std::get_if<Commands>(&message))
        return c->count >= 0 && c->count <= commandRunLimit && c->firstFrame >= 0 && c->confirmed >= -1;
    if (const auto* h = std::get_if<Hello>(&message))
        return h->name.size() <= replayNameLimit && h->gameVersion.size() <= replayVersionLimit;
    if (const auto* m = std::get_if<MatchHeader>(&message))
        return m->levelBytes.size() <= mapFileBytes && m->optionsText.size() <= replayOptionsLimit &&
               m->settings.fps >= 1;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DecodedMessage decoded = decodeMessage(bytes);
    if (decoded.message.has_value() == !decoded.fault.empty())
        std::abort();
    if (!decoded.message)
        return 0;
    if (!withinLimits(*decoded.message) || encodeMessage(*decoded.message) != bytes)
        std::abort();
    return 0;
}
