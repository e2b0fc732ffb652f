/*
 * Tests an ordered list of mixed event arguments: numbers, booleans, strings, object references,
 * scene objects and an explicit none. Values are read back by index and type, and a read for
 * another type or past the end gives nothing instead of converting. The tests also fix the list's
 * text form, its equality, copying and moving, and how objects are held: borrowed ones stay the
 * caller's, shared ones are kept alive by the list, and scene objects can be freed while a list
 * still refers to them.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "framework/events/GameEventArgs.h"
#include "platform/engine/World.h"
#include "tests/framework/events/ArgsPrinter.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Events {
namespace {

// Has a ToString of its own, which the argument text uses, so an amount of 25 shows up as "Prize
// 25".
struct Prize {
    int amount = 0;
    std::string ToString() const { return "Prize " + std::to_string(amount); }
};

// Has no ToString, so its argument text falls back to the type name.
struct Plain {
    int value = 0;
};

TEST(GameEventArgsTest, ArgsToStringNamesEachValueByPosition) {
    auto shared = std::make_shared<Prize>(Prize{25});
    Plain plain;
    struct Case {
        const char* name;
        GameEventArgs args;
        std::string_view text;
    };
    // Whole floats print without a decimal point, so 20.0f gives 20. A null pointer and an empty
    // object both give none but still take up a position.
    const Case cases[] = {
        {"empty", GameEventArgs{}, ""},
        {"two ints", GameEventArgs{1, 10}, "Arg 0: 1, Arg 1: 10"},
        {"one int", GameEventArgs{20}, "Arg 0: 20"},
        {"negative int", GameEventArgs{-3}, "Arg 0: -3"},
        {"floats", GameEventArgs{0.5f, 20.0f, -1.25f}, "Arg 0: 0.5, Arg 1: 20, Arg 2: -1.25"},
        {"bools", GameEventArgs{true, false}, "Arg 0: true, Arg 1: false"},
        {"strings", GameEventArgs{"text", std::string("longer than any short buffer ever")},
         "Arg 0: text, Arg 1: longer than any short buffer ever"},
        {"none", GameEventArgs{nullptr, 1}, "Arg 0: none, Arg 1: 1"},
        {"object with a text of its own", GameEventArgs{EventObject::Share(shared)},
         "Arg 0: Prize 25"},
        {"object without", GameEventArgs{EventObject::Borrow(plain)}, "Arg 0: Plain"},
        {"empty object", GameEventArgs{EventObject()}, "Arg 0: none"},
        {"past the inline values", GameEventArgs{0, 1, 2, 3, 4, "five"},
         "Arg 0: 0, Arg 1: 1, Arg 2: 2, Arg 3: 3, Arg 4: 4, Arg 5: five"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.args.ArgsToString(), c.text);
    }
}

// Each value reads only as its own type: an int is not a float, a bool is not an int.
TEST(GameEventArgsTest, TypedReadsAnswerOnlyForTheirOwnType) {
    // Borrowed by the list, so it is declared first and outlives it. The object read after the
    // loop must return this very address.
    Prize prize{3};
    const GameEventArgs args{7, 1.5f, true, "name", EventObject::Borrow(prize), nullptr};
    // One row per index, with a field for each type asked for. An empty optional means the read
    // must find nothing, and the index may lie past the six values.
    struct Expectation {
        std::size_t index;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
        std::optional<std::string_view> asString;
        bool isPrize;
    };
    const Expectation expectations[] = {
        {0, 7, std::nullopt, std::nullopt, std::nullopt, false},
        {1, std::nullopt, 1.5f, std::nullopt, std::nullopt, false},
        {2, std::nullopt, std::nullopt, true, std::nullopt, false},
        {3, std::nullopt, std::nullopt, std::nullopt, "name", false},
        {4, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {5, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        // Past the end every read is absent.
        {6, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {1000, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(args.GetInt(e.index), e.asInt);
        EXPECT_EQ(args.GetFloat(e.index), e.asFloat);
        EXPECT_EQ(args.GetBool(e.index), e.asBool);
        EXPECT_EQ(args.GetString(e.index), e.asString);
        EXPECT_EQ(args.GetObject<Prize>(e.index) != nullptr, e.isPrize);
        // No value in the list is a Plain, so this finds nothing even at index 4, where an object
        // of another type is present.
        EXPECT_EQ(args.GetObject<Plain>(e.index), nullptr);
    }
    EXPECT_EQ(args.GetObject<Prize>(4), &prize);
    // Typed reads give nothing for both a none value and a missing one. GetArg tells them apart:
    // an argument at index 5, null at index 6.
    ASSERT_NE(args.GetArg(5), nullptr);
    EXPECT_TRUE(args.GetArg(5)->IsNone());
    EXPECT_EQ(args.GetArg(6), nullptr);
}

TEST(GameEventArgsTest, ValuesKeepTheirOrderAcrossTheInlineLimit) {
    GameEventArgs built;
    // Adds 0 to 8 one at a time, so value i must sit at index i however the list stores its values
    // as it grows.
    for (int i = 0; i < 9; ++i) {
        built.Add(i);
    }
    ASSERT_EQ(built.Count(), 9u);
    for (std::size_t i = 0; i < built.Count(); ++i) {
        EXPECT_EQ(built.GetInt(i), static_cast<int>(i));
    }
    EXPECT_EQ(built, (GameEventArgs{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Sharing the first eight values is not enough; the count has to match too.
    EXPECT_NE(built, (GameEventArgs{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(GameEventArgsTest, CopiesAreEqualAndIndependentAndMovesLeaveAnEmptyList) {
    // An empty list, one with a longer string and one with six values, so that copying and moving
    // are tried on different contents.
    const GameEventArgs lists[] = {
        GameEventArgs{},
        GameEventArgs{1, "a string that does not fit a short buffer"},
        GameEventArgs{0, 1, 2, 3, 4, "overflow"},
    };
    for (const GameEventArgs& original : lists) {
        SCOPED_TRACE(original.ArgsToString());
        GameEventArgs copy = original;
        EXPECT_EQ(copy, original);
        // If the copy shared its storage with the original, both would grow and the count check
        // below would fail.
        copy.Add(99);
        EXPECT_EQ(copy.Count(), original.Count() + 1);

        GameEventArgs source = original;
        GameEventArgs moved = std::move(source);
        EXPECT_EQ(moved, original);
        EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move)

        // Starts with a value so that assignment has to replace it: a leftover 5 would break the
        // equality.
        GameEventArgs assigned{5};
        assigned = original;
        EXPECT_EQ(assigned, original);
        assigned = std::move(moved);
        EXPECT_EQ(assigned, original);
    }
}

TEST(GameEventArgsTest, ObjectsReadBackOnlyAsTheirTypeAndConstObjectsOnlyAsConst) {
    auto shared = std::make_shared<Prize>(Prize{5});
    auto readOnly = std::make_shared<const Prize>(Prize{6});
    const EventObject owned = EventObject::Share(shared);
    const EventObject constant = EventObject::Share(readOnly);

    EXPECT_EQ(owned.As<Prize>(), shared.get());
    EXPECT_EQ(owned.As<const Prize>(), shared.get());
    EXPECT_EQ(owned.As<Plain>(), nullptr);
    // A const object cannot be read back as mutable, while the mutable one above reads either way.
    EXPECT_EQ(constant.As<Prize>(), nullptr);
    EXPECT_EQ(constant.As<const Prize>(), readOnly.get());
    // The type name comes without its namespaces.
    EXPECT_EQ(owned.TypeName(), "Prize");
}

TEST(GameEventArgsTest, ASharedObjectLivesAsLongAsAListHoldsIt) {
    auto shared = std::make_shared<Prize>(Prize{5});
    const std::weak_ptr<Prize> watch = shared;
    // Hands over the test's own strong reference, leaving the list as sole owner. The weak pointer
    // watches without keeping the object alive.
    GameEventArgs args{EventObject::Share(std::move(shared))};
    GameEventArgs copy = args;
    // The copy is an owner too, so dropping the first list leaves the prize alive; dropping the
    // copy as well frees it.
    args = GameEventArgs{};
    EXPECT_FALSE(watch.expired());
    copy = GameEventArgs{};
    EXPECT_TRUE(watch.expired());
}

TEST(GameEventArgsTest, ObjectReferencesAreEqualWhenTheyNameTheSameObject) {
    Prize first;
    Prize second;
    EXPECT_EQ(GameEventArg(EventObject::Borrow(first)), GameEventArg(EventObject::Borrow(first)));
    // Both prizes hold amount 0 and differ only in address, so equality goes by identity and not
    // by content.
    EXPECT_NE(GameEventArg(EventObject::Borrow(first)), GameEventArg(EventObject::Borrow(second)));
    // The type counts as well as the value: int 1 equals neither float 1 nor true. A literal and a
    // std::string with the same characters are equal, as both are string values.
    EXPECT_NE(GameEventArg(1), GameEventArg(1.0f));
    EXPECT_NE(GameEventArg(1), GameEventArg(true));
    EXPECT_EQ(GameEventArg("a"), GameEventArg(std::string("a")));
}

TEST(GameEventArgsTest, EmptySharedObjectIsAnEmptyReference) {
    // Sharing a null pointer gives an empty reference, which reads as null and prints as none.
    const EventObject empty = EventObject::Share(std::shared_ptr<Prize>());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.As<Prize>(), nullptr);
    EXPECT_EQ(GameEventArg(empty).ToString(), "none");
}

class GameEventArgsSceneObjectTest : public testsupport::EngineFixture {};

// A scene object is held weakly: a list that outlives it (a queued one, say) reads it as
// gone rather than pointing at freed memory.
TEST_F(GameEventArgsSceneObjectTest, ASceneObjectReadsBackUntilItIsFreed) {
    engine::GameObject& button = engine().CreateGameObject("SkipButton");
    const GameEventArgs args{button, 1};

    EXPECT_EQ(args.GetGameObject(0), &button);
    EXPECT_TRUE(args.GetArg(0)->IsGameObject());
    EXPECT_EQ(args.GetGameObject(1), nullptr);
    // The typed object read does not match a scene object; GetGameObject is the read that finds
    // it.
    EXPECT_EQ(args.GetObject<Prize>(0), nullptr);
    EXPECT_EQ(args.ArgsToString(), "Arg 0: SkipButton, Arg 1: 1");
    // Passing the object itself or a Ref to it makes the same argument.
    EXPECT_EQ(args, (GameEventArgs{engine::Ref<engine::GameObject>(button), 1}));

    engine::Destroy(button);
    // The frame carries out the destruction, so the reads below see a freed object.
    Frame();

    EXPECT_EQ(args.GetGameObject(0), nullptr);
    // The slot remains after the object has gone, so the value 1 keeps its index.
    EXPECT_EQ(args.ArgsToString(), "Arg 0: none, Arg 1: 1");
}

}  // namespace
}  // namespace Kestrow::Framework::Events
