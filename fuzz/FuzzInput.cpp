/*
 * Hands out the input front to back through one cursor, at_, which never passes the size; the
 * numbers are built from Byte and so inherit its zeros past the end.
 */
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>

namespace fuzz {

std::uint8_t FuzzInput::Byte() {
    return at_ < size_ ? data_[at_++] : std::uint8_t{0};
}

std::size_t FuzzInput::Choice(std::size_t count) {
    return count == 0 ? 0 : Byte() % count;
}

std::int64_t FuzzInput::Int64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // The first byte ends up highest: a lone 0x01 gives 1 shifted left by 56.
        bits = (bits << 8U) | Byte();
    }
    return static_cast<std::int64_t>(bits);
}

double FuzzInput::Double() {
    // Raw bits reach every double there is, NaNs, infinities and subnormals included.
    const auto bits = static_cast<std::uint64_t>(Int64());
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string FuzzInput::Text(std::size_t maxLength) {
    // The length byte is spent even when the result is empty; 200 wanted, a limit of 16 and 5
    // bytes left give 5.
    const std::size_t wanted = std::min<std::size_t>(Byte(), maxLength);
    const std::size_t length = std::min(wanted, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), length);
    at_ += length;
    return text;
}

std::string_view FuzzInput::Rest() {
    if (at_ >= size_) {
        return {};
    }
    const std::string_view rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return rest;
}

}  // namespace fuzz
