/*
 * Checks that a batch of column writes and deletions survives being turned into journal text and
 * read back, and that text which is no valid journal is refused as a whole. The first test sends
 * difficult values through Encode and Decode and compares the two batches key by key. The others
 * cover the two ways to fail, both reported as nullopt: malformed text for Decode and bytes that
 * are not UTF-8 for Encode.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/savefile/BatchChanges.h"

namespace savefile {
namespace {

// A batch finished from its journal must write exactly what the batch wrote: any
// value that does not come back bit for bit would be a changed save.
TEST(BatchChanges, EveryColumnAndDeletionComesBackExactly) {
    BatchChanges changes;
    changes.Write("null", "record:Level", Column{});
    changes.Write("int", "int", Column{std::numeric_limits<std::int64_t>::min()});
    changes.Write("real", "double", Column{0.1});
    changes.Write("tiny", "double", Column{std::numeric_limits<double>::denorm_min()});
    changes.Write("negative zero", "float", Column{-0.0});
    changes.Write("infinity", "double", Column{-std::numeric_limits<double>::infinity()});
    changes.Write("nan", "double", Column{std::numeric_limits<double>::quiet_NaN()});
    // Quotes, brackets and a comma would break the journal's own syntax if they were not escaped,
    // and the \xC3\xA9 pairs are UTF-8 for an accented letter.
    changes.Write("text", "string", Column{std::string("\"quoted\" \xC3\xA9t\xC3\xA9 [1,2]")});
    changes.Write("replaced", "int", Column{std::int64_t{1}});
    // Each key keeps its last change, so this replaces both the type and the value of the line
    // above. In the same way the final Delete wins over the write before it.
    changes.Write("replaced", "string", Column{std::string("last")});
    changes.Delete("gone");
    changes.Write("deleted then written", "int", Column{std::int64_t{3}});
    changes.Delete("deleted then written");

    const std::optional<std::string> text = changes.Encode();
    ASSERT_TRUE(text.has_value());
    const std::optional<BatchChanges> back = BatchChanges::Decode(*text);
    ASSERT_TRUE(back.has_value()) << *text;
    // Equal sizes, together with every written key being found below, mean that the decoded batch
    // has no extra keys.
    ASSERT_EQ(back->Changes().size(), changes.Changes().size());
    for (const auto& [key, written] : changes.Changes()) {
        SCOPED_TRACE(key);
        const auto found = back->Changes().find(key);
        ASSERT_NE(found, back->Changes().end());
        ASSERT_EQ(found->second.has_value(), written.has_value());
        // No value marks a deletion, which has no type or column to compare.
        if (!written) {
            continue;
        }
        EXPECT_EQ(found->second->type, written->type);
        const double* real = std::get_if<double>(&written->column);
        const double* realBack = std::get_if<double>(&found->second->column);
        // NaN is not equal to itself, so it needs its own check. The sign is compared separately
        // below because -0.0 == 0.0 would hide a lost minus.
        if (real != nullptr && std::isnan(*real)) {
            ASSERT_NE(realBack, nullptr);
            EXPECT_TRUE(std::isnan(*realBack));
        } else if (real != nullptr) {
            ASSERT_NE(realBack, nullptr);
            EXPECT_EQ(std::signbit(*realBack), std::signbit(*real));
            EXPECT_EQ(*realBack, *real);
        } else {
            EXPECT_EQ(found->second->column, written->column);
        }
    }
    EXPECT_EQ(std::get<std::string>(back->Changes().at("replaced")->column), "last");
}

TEST(BatchChanges, TextThatIsNotAJournalReadsAsNone) {
    // Among the near misses are an integer given as text, a number followed by "junk", an entry
    // without its column and the unknown tag "q". One bad entry makes the whole text unreadable
    // rather than giving a partial batch.
    for (const char* text : {"", "{}", "[[1]]", "[[\"k\",\"int\",[\"i\",\"5\"]]]",
                             "[[\"k\",\"double\",[\"r\",\"0x1p+0junk\"]]]", "[[\"k\",\"int\"]]",
                             "[[\"k\",\"int\",[\"q\",1]]]", "not json"}) {
        EXPECT_EQ(BatchChanges::Decode(text), std::nullopt) << text;
    }
    // An empty list is a valid batch with no changes, unlike the empty text above.
    EXPECT_TRUE(BatchChanges::Decode("[]").has_value());
}

TEST(BatchChanges, TextThatIsNotUtf8CannotBeJournaled) {
    BatchChanges changes;
    // The bytes FF and FE never occur in UTF-8. Encode has to refuse them, as replacing them would
    // change the saved value.
    changes.Write("k", "string", Column{std::string("\xFF\xFE")});
    EXPECT_EQ(changes.Encode(), std::nullopt);
}

}  // namespace
}  // namespace savefile
