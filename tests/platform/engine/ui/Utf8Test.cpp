/*
 * Decodes whole byte strings one code point at a time and compares them with the expected text.
 * DecodeAll drives the decoder through its offset, and the table covers well-formed, malformed and
 * truncated input.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Utf8.h"

namespace uitest {
namespace {

using engine::ui::DecodeUtf8;
using engine::ui::kReplacementCharacter;

std::u32string DecodeAll(std::string_view text) {
    std::u32string out;
    // The decoder moves the offset itself, so the loop has no step of its own. It must advance by
    // at least one byte and stop at the end of the text.
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t before = offset;
        out.push_back(DecodeUtf8(text, offset));
        EXPECT_GT(offset, before);
        EXPECT_LE(offset, text.size());
    }
    return out;
}

TEST(Utf8Test, DecodesWellFormedAndReplacesMalformedSequences) {
    const char32_t r = kReplacementCharacter;
    struct Case {
        std::string name;
        std::string bytes;
        std::u32string expected;
    };
    // Malformed input gives one replacement per byte here: the two bytes left of a cut three-byte
    // sequence give two, an encoded surrogate three.
    const Case cases[] = {
        {"ascii", "Score 42", U"Score 42"},
        {"two, three and four bytes", "é★✓\xf0\x9f\x8e\xb5", U"é★✓\U0001F3B5"},
        {"stray continuation", "a\x80z", {U'a', r, U'z'}},
        {"truncated at the end", "ok\xe2\x98", {U'o', U'k', r, r}},
        {"lead without continuation", "\xc3z", {r, U'z'}},
        {"overlong slash", "\xc0\xaf", {r, r}},
        {"surrogate", "\xed\xa0\x80", {r, r, r}},
        {"beyond the last code point", "\xf4\x90\x80\x80", {r, r, r, r}},
        {"invalid lead", "\xff\xfe", {r, r}},
        {"nul byte kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace uitest
