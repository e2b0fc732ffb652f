#pragma once

#include <string_view>

#include <fmt/format.h>

namespace analytics {

// Appends `text` as a JSON string literal (quotes included). Quotes, backslashes and control
// characters are escaped; valid UTF-8 passes through unchanged and every byte that is not
// part of a valid UTF-8 sequence becomes U+FFFD, so a line is always valid JSON whatever the
// game passes in.
void AppendJsonString(fmt::memory_buffer& out, std::string_view text);

// Appends a finite number in its shortest round-trip form (12 for 12.0, 0.1 for 0.1f).
// The caller checks finiteness: JSON has no NaN or infinity.
void AppendJsonNumber(fmt::memory_buffer& out, float value);

}  // namespace analytics
