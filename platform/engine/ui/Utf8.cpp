/*
 * Turns UTF-8 bytes into code points, one per call: the lead byte fixes the length, the
 * continuation bytes fill in the value, and the result is checked before the offset moves past the
 * whole sequence. A failed check moves the offset by one byte instead, so a loop over the text
 * keeps advancing.
 */
#include "platform/engine/ui/Utf8.h"

#include <cstdint>

namespace engine::ui {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0u) == 0x80u;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) noexcept {
    const auto lead = static_cast<std::uint8_t>(text[offset]);
    if (lead < 0x80u) {
        ++offset;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this the sequence is overlong
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        ++offset;
        return kReplacementCharacter;
    }
    // With the offset below the size the subtraction cannot wrap, and passing this test keeps the
    // loop below inside the text.
    if (text.size() - offset < length) {
        ++offset;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[offset + i]);
        if (!IsContinuation(byte)) {
            ++offset;
            return kReplacementCharacter;
        }
        // Appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
    }
    // C0 80 ends here: it decodes to 0, below 0x80.
    if (value < smallest || value > kMaxCodePoint ||
        (value >= kSurrogateFirst && value <= kSurrogateLast)) {
        ++offset;
        return kReplacementCharacter;
    }
    offset += length;
    return value;
}

}  // namespace engine::ui
