#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Reads a fuzzer's bytes as a sequence of small decisions and values. Past the end every read
// answers zero or empty, so any input, however short, is a complete case: the fuzzer only
// ever grows an input that already runs.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const noexcept { return at_ >= size_; }
    std::uint8_t Byte();
    bool Bool() { return (Byte() & 1U) != 0; }
    // A number in 0..count-1 (0 when count is 0).
    std::size_t Choice(std::size_t count);
    std::int64_t Int64();
    double Double();
    // At most `maxLength` bytes, length first.
    std::string Text(std::size_t maxLength);
    // Whatever is left.
    std::string_view Rest();

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
