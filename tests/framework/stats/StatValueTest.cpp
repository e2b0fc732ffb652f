/*
 * Pins the rules of StatValue, a value paired with a kind tag, first in memory and then through
 * the store. The in-memory tests cover how the kind is chosen, which reads convert, and how
 * formatting, comparison and arithmetic treat mixed or Undefined operands. The store tests save
 * under a key plus a second key ending in "Type", and check what loads when either is missing or
 * odd. Most tests are tables, so a new rule is usually one more row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/saving/SaveManager.h"
#include "framework/stats/StatValue.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using namespace Kestrow::Framework::Stats;
using Kestrow::Framework::Saving::SaveManager;

// ResetValue makes the kind Undefined but leaves the held value in place. Such a value still
// prints its content, "5" for a held 5, whereas a default StatValue prints "Null". Typed reads and
// sums must ignore the leftover.
StatValue UndefinedHolding(StatValue held) {
    held.ResetValue();
    return held;
}

TEST(StatValueTest, NativeValuesGiveTheirKind) {
    EXPECT_EQ(StatValue(3).type(), StatValueType::Int);
    EXPECT_EQ(StatValue(1.5F).type(), StatValueType::Float);
    EXPECT_EQ(StatValue(2.5).type(), StatValueType::Double);
    EXPECT_EQ(StatValue(true).type(), StatValueType::Bool);
    EXPECT_EQ(StatValue("abc").type(), StatValueType::String);
    // A text that is absent, as opposed to empty, gives no String value at all.
    const StatValue missingText{std::optional<std::string>{}};
    EXPECT_EQ(missingText.type(), StatValueType::Undefined);
    EXPECT_FALSE(missingText.HasValue());
}

TEST(StatValueTest, SetValueInfersTheKindOnlyWhenUndefinedIsGiven) {
    StatValue v;
    v.SetValue(StatValue::Held{7}, StatValueType::Undefined);
    EXPECT_EQ(v.type(), StatValueType::Int);
    v.SetValue(StatValue::Held{std::monostate{}}, StatValueType::Undefined);
    EXPECT_EQ(v.type(), StatValueType::Undefined);
    // An explicit kind wins over the held type: a float given as Double is tagged Double.
    v.SetValue(StatValue::Held{2.0F}, StatValueType::Double);
    EXPECT_EQ(v.type(), StatValueType::Double);
}

// Each case starts from the Int 42, so the Int row shows that setting the kind a value already has
// still clears it.
TEST(StatValueTest, SetTypeResetsToTheZeroOfTheKind) {
    const struct {
        StatValueType kind;
        std::string text;
    } cases[] = {
        {StatValueType::Int, "0"},      {StatValueType::Float, "0"}, {StatValueType::Double, "0"},
        {StatValueType::Bool, "False"}, {StatValueType::String, ""},
    };
    for (const auto& c : cases) {
        StatValue v(42);
        v.SetType(c.kind);
        EXPECT_EQ(v.type(), c.kind);
        EXPECT_EQ(v.ToString(), c.text) << StatValueTypeName(c.kind);
    }
    // A cleared String prints as "" but its text is absent, so GetText tells it apart from an
    // empty string.
    StatValue text("abc");
    text.SetType(StatValueType::String);
    EXPECT_EQ(text.GetText(), std::nullopt);
}

// Float to int drops the fraction toward zero, so -2.9 reads as -2 and not -3. Undefined reads as
// 0 or as no text, whatever it still holds. Other mismatches throw, and that includes Double to
// float.
TEST(StatValueTest, ReadsConvertOnlyBetweenIntAndFloat) {
    EXPECT_EQ(StatValue(2.9F).GetValue<std::int32_t>(), 2);
    EXPECT_EQ(StatValue(-2.9F).GetValue<std::int32_t>(), -2);
    EXPECT_FLOAT_EQ(StatValue(7).GetValue<float>(), 7.0F);
    EXPECT_EQ(UndefinedHolding(StatValue(9)).GetValue<std::int32_t>(), 0);
    EXPECT_EQ(UndefinedHolding(StatValue("x")).GetText(), std::nullopt);
    EXPECT_THROW(static_cast<void>(StatValue("abc").GetValue<std::int32_t>()), StatTypeMismatch);
    EXPECT_THROW(static_cast<void>(StatValue(2.5).GetValue<float>()), StatTypeMismatch);
    EXPECT_THROW(static_cast<void>(StatValue(1).GetText()), StatTypeMismatch);
}

// N groups thousands, and its digit sets the decimals, so -1234 with N2 gives -1,234.00. An
// unknown format such as X falls back to the plain text, and a Bool ignores the format.
TEST(StatValueTest, ToStringFormats) {
    const struct {
        StatValue value;
        std::string format;
        std::string expected;
    } cases[] = {
        {StatValue(1234567), "N0", "1,234,567"},
        {StatValue(-1234), "N2", "-1,234.00"},
        {StatValue(1234.5F), "N1", "1,234.5"},
        {StatValue(999), "N0", "999"},
        {StatValue(12), "", "12"},
        {StatValue(0.5F), "", "0.5"},
        {StatValue(0.25), "X", "0.25"},
        {StatValue(true), "N2", "True"},
        {StatValue("text"), "", "text"},
        {StatValue(), "", "Null"},
        {UndefinedHolding(StatValue(5)), "", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.expected;
    }
}

// Values of different kinds are neither greater, less nor equal, so a caller can't take "not
// greater" to mean "less or equal". 3 against 2.0F fails all three tests, and != is then true.
TEST(StatValueTest, ComparisonRules) {
    const struct {
        StatValue x;
        StatValue y;
        bool greater;
        bool less;
        bool equal;
    } cases[] = {
        {StatValue(3), StatValue(2), true, false, false},
        {StatValue(2.0F), StatValue(2.5F), false, true, false},
        {StatValue(2.0), StatValue(2.0), false, false, true},
        {StatValue(3), StatValue(2.0F), false, false, false},  // different kinds
        {StatValue(), StatValue(-1), true, false, false},      // Undefined is the int 0
        {StatValue(), StatValue(0), false, false, true},
        {StatValue(), StatValue(1.0F), false, false, false},    // int 0 against a float
        {StatValue("b"), StatValue("a"), false, false, false},  // texts do not order
        {StatValue("a"), StatValue("a"), false, false, true},
        {StatValue(true), StatValue(false), false, false, false},
        {StatValue(), StatValue(), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x.ToString() + " vs " + c.y.ToString());
        EXPECT_EQ(c.x > c.y, c.greater);
        EXPECT_EQ(c.x < c.y, c.less);
        EXPECT_EQ(c.x == c.y, c.equal);
        EXPECT_EQ(c.x != c.y, !c.equal);
    }
}

// For +, an Undefined operand yields the other one, so a total can start from nothing: the
// leftover 40 plus 2 is 2, not 42. For -, an Undefined left side gives Undefined, as do mixed
// kinds, added texts and division by zero. Int division truncates toward zero, so -7 / 2 is -3,
// and an Int sum past 2147483647 stays at that limit instead of wrapping.
TEST(StatValueTest, ArithmeticRules) {
    const struct {
        StatValue result;
        StatValueType kind;
        std::string text;
    } cases[] = {
        {StatValue(5) + StatValue(3), StatValueType::Int, "8"},
        {StatValue() + StatValue(3), StatValueType::Int, "3"},
        {UndefinedHolding(StatValue(40)) + StatValue(2), StatValueType::Int, "2"},
        {StatValue(4) + StatValue(), StatValueType::Int, "4"},
        {StatValue(4) + StatValue(1.0F), StatValueType::Undefined, "Null"},
        {StatValue("a") + StatValue("b"), StatValueType::Undefined, "Null"},
        {StatValue(1.5F) + StatValue(1.0F), StatValueType::Float, "2.5"},
        {StatValue(7) - StatValue(10), StatValueType::Int, "-3"},
        {StatValue(7) / StatValue(2), StatValueType::Int, "3"},
        {StatValue(-7) / StatValue(2), StatValueType::Int, "-3"},
        {StatValue(7) / StatValue(0), StatValueType::Undefined, "Null"},
        {StatValue(1.5) * StatValue(2.0), StatValueType::Double, "3"},
        {StatValue() - StatValue(1), StatValueType::Undefined, "Null"},
        {StatValue(2147483647) + StatValue(1), StatValueType::Int, "2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.type(), c.kind) << c.text;
        EXPECT_EQ(c.result.ToString(), c.text);
    }
}

// The data folder member is built before the constructor body and destroyed after the destructor
// body, so both resets of the shared SaveManager run while the folder exists.
class StatValueStoreTest : public ::testing::Test {
  protected:
    StatValueStoreTest() { SaveManager::ResetForTests(); }
    ~StatValueStoreTest() override { SaveManager::ResetForTests(); }
    testsupport::ScopedDataFolder data;
};

// 1e100 doesn't fit a float, so it would expose a Double stored in narrower form. The default
// StatValue must write its kind as well, so that it loads as Undefined by record and not by
// absence.
TEST_F(StatValueStoreTest, SaveAndLoadKeepKindAndValue) {
    const StatValue cases[] = {StatValue(-12),  StatValue(0.75F),  StatValue(1e100),
                               StatValue(true), StatValue("name"), StatValue()};
    int index = 0;
    for (const StatValue& original : cases) {
        // A key of its own keeps each case from loading what an earlier one stored.
        const std::string key = "K" + std::to_string(index++);
        StatValue::Save(original, key);
        EXPECT_TRUE(SaveManager::Exists(key + "Type"));
        const StatValue loaded = StatValue::Load(key);
        EXPECT_EQ(loaded.type(), original.type()) << key;
        EXPECT_TRUE(loaded.Equals(original)) << key;
    }
}

TEST_F(StatValueStoreTest, MissingOrUnknownKeysLoadAsUndefined) {
    EXPECT_EQ(StatValue::Load("Nothing").type(), StatValueType::Undefined);
    // A value without its Type key counts as missing, even though the 5 is there.
    SaveManager::Save(5, "OnlyValue");
    EXPECT_EQ(StatValue::Load("OnlyValue").type(), StatValueType::Undefined);
    SaveManager::Save(5, "Odd");
    // 9 is not a known kind, so the stored 5 is not exposed under a guessed one.
    SaveManager::Save(9, "OddType");
    EXPECT_FALSE(StatValue::Load("Odd").HasValue());
    EXPECT_EQ(StatValue::LoadArray("Nothing"), std::nullopt);
}

// One kind is stored for the whole list. The first element is Float, so the Int 2 in the middle
// comes back as 2.0F.
TEST_F(StatValueStoreTest, ArraysTakeTheFirstElementsKind) {
    StatValue::SaveArray({StatValue(1.5F), StatValue(2), StatValue(3.5F)}, "List");
    const std::optional<std::vector<StatValue>> loaded = StatValue::LoadArray("List");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 3U);
    for (const StatValue& element : *loaded) {
        EXPECT_EQ(element.type(), StatValueType::Float);
    }
    EXPECT_FLOAT_EQ((*loaded)[1].GetValue<float>(), 2.0F);

    // Saving an empty list writes nothing, so the three elements from before are still found.
    StatValue::SaveArray({}, "List");
    EXPECT_EQ(StatValue::LoadArray("List")->size(), 3U);
    // SaveArray of StatValue skips empty lists, so the empty one is stored through SaveManager.
    // Its kind is valid, which leaves emptiness as the reason for the missing result.
    SaveManager::SaveArray(std::vector<int>{}, "Empty");
    SaveManager::Save(1, "EmptyType");
    EXPECT_EQ(StatValue::LoadArray("Empty"), std::nullopt);
}

}  // namespace
