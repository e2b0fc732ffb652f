/*
 * Appends strings and numbers to a buffer as JSON text. AppendJsonString walks its input by bytes:
 * ASCII goes through the escaping helper, while a higher byte must begin a valid UTF-8 sequence,
 * which is copied whole, or else is replaced. The output is therefore valid UTF-8 whatever bytes
 * come in.
 */
#include "platform/analytics/JsonText.h"

#include <cstddef>
#include <iterator>

namespace analytics {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr unsigned char kFirstPrintable = 0x20;

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the top bits 10, which is the range 0x80 to 0xBF.
    return (byte & 0xC0U) == 0x80U;
}

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the bytes there are not
// one (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t ValidSequenceLength(std::string_view text, std::size_t at) {
    // The caller guarantees that `at` is inside the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte carries the limits the lead cannot: after E0 anything below A0 would be
        // an overlong form, and after ED anything above 9F would be a surrogate.
        secondMin = lead == 0xE0 ? 0xA0 : 0x80;
        secondMax = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondMin = lead == 0xF0 ? 0x90 : 0x80;
        // F4 8F BF BF is U+10FFFF, the last code point, so a second byte above 8F is out of range.
        secondMax = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
    // bounds.
    if (at + length > text.size()) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondMin || second > secondMax) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

void AppendEscapedAscii(fmt::memory_buffer& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out.append(std::string_view("\\\""));
            return;
        case '\\':
            out.append(std::string_view("\\\\"));
            return;
        case '\n':
            out.append(std::string_view("\\n"));
            return;
        case '\r':
            out.append(std::string_view("\\r"));
            return;
        case '\t':
            out.append(std::string_view("\\t"));
            return;
        default:
            break;
    }
    // Control bytes without a short form become four hex digits: 0x1F ends in 001f.
    if (byte < kFirstPrintable || byte == 0x7F) {
        fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(byte));
        return;
    }
    out.push_back(static_cast<char>(byte));
}

}  // namespace

void AppendJsonString(fmt::memory_buffer& out, std::string_view text) {
    out.push_back('"');
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            AppendEscapedAscii(out, byte);
            ++at;
            continue;
        }
        const std::size_t length = ValidSequenceLength(text, at);
        if (length == 0) {
            out.append(kReplacementCharacter);
            // Only one byte is skipped, so valid text right after a bad byte survives. The bytes
            // 41 E2 82 give "A" and two replacement characters.
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    out.push_back('"');
}

void AppendJsonNumber(fmt::memory_buffer& out, float value) {
    // Writes the shortest digits that read back as the same float. The value must be finite, as
    // NaN would come out as a bare word.
    fmt::format_to(std::back_inserter(out), "{}", value);
}

}  // namespace analytics
