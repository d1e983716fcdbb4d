// The world digest: FNV-1a over every value of the world's state, in the list's order.
#include "replay/world_digest.h"

#include "replay/world_state.h"

#include <cstring>

namespace {

class Digest : public WorldStateVisitor {
  public:
    void bytes(const void* data, size_t size) override {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 1099511628211u;
        }
    }
    void value(int32_t v) override { bytes(&v, sizeof v); }
    void value(uint32_t v) override { bytes(&v, sizeof v); }
    // Floating values by their bits, so that -0 and 0 differ as they would in later arithmetic.
    void value(float v) override {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        value(bits);
    }
    void value(double v) override {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
    uint64_t result() const { return value_; }

  private:
    uint64_t value_ = 14695981039346656037u;
};

} // namespace

uint64_t worldDigest() {
    Digest digest;
    visitWorldState(digest);
    return digest.result();
}
