#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui {

// The replacement character, shown for bytes that are not UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point starting at `offset` and moves `offset` past it. A malformed sequence
// (stray continuation byte, truncated, overlong, surrogate, beyond U+10FFFF) reads as one
// kReplacementCharacter and skips one byte, so every byte is visited once and nothing is read
// past the end. Call only with offset < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& offset) noexcept;

}  // namespace engine::ui
