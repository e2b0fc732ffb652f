/*
 * Exercises the save store by saving values, often reopening it on the same folder, and reading
 * the entries back by type. The typed tests run the same checks for each storable type with data
 * from Sample; the others cover edge values, boxed values, bad rows, batches, deletes and listing.
 * Rows holding bad values are put in with raw SQL over a second connection. Logging is part of
 * what is checked: a read that finds nothing stays silent, while one that finds the wrong thing
 * logs a warning and answers none or the fallback.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "platform/savefile/SaveFileStore.h"
#include "platform/savefile/Writer.h"
#include "tests/support/SaveRecords.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using testsupport::Course;
using testsupport::Timing;

// Microseconds since the epoch: what the store keeps of a time.
constexpr std::int64_t kSomeMoment = 1'700'000'000'123'456;

DateTime At(std::int64_t microseconds) {
    return DateTime{std::chrono::microseconds{microseconds}};
}

// The bytes FF and FE cannot occur anywhere in UTF-8. The space also ends the second escape;
// without it the letters of "bad" would be read as further hex digits.
const std::string kNotUtf8 = "\xff\xfe bad";

// Gives each test its own data folder and a store on the "save" folder inside it. Opening the
// store does not create that folder; the first write does.
class SaveFileStoreTest : public ::testing::Test {
  protected:
    fs::path Folder() const { return data.Path() / "save"; }
    // In "store = Reopen()" the new store is opened before the old one is closed, so for a moment
    // two stores share the folder.
    std::unique_ptr<SaveFileStore> Reopen() { return SaveFileStore::Open(Folder()); }
    // Runs SQL on the store's file over a separate connection, which closes on return. Needed for
    // rows whose value does not fit their type.
    void RawSql(const std::string& sql) {
        // The file does not exist before the first write, so one save creates it. That leaves an
        // extra entry in the store.
        ASSERT_TRUE(store->Save("make the file", true));
        SqliteResultHolder db = engine::SqliteDatabase::Open(Folder() / "save.db");
        ASSERT_TRUE(db.Ok());
        ASSERT_TRUE(db.Value()->Execute(sql).Ok()) << sql;
    }
    using SqliteResultHolder = engine::SqliteResult<std::unique_ptr<engine::SqliteDatabase>>;

    // Declared before the store because members are built in order and destroyed in reverse: the
    // store opens after the folder object is made and closes before it is destroyed.
    testsupport::ScopedDataFolder data;
    std::unique_ptr<SaveFileStore> store = SaveFileStore::Open(Folder());
};

// Two different values of every storable type, and a type each is not.
template <typename T>
struct Sample;
template <>
struct Sample<bool> {
    static bool First() { return true; }
    static bool Second() { return false; }
};
template <>
struct Sample<std::int32_t> {
    static std::int32_t First() { return 42; }
    static std::int32_t Second() { return -7; }
};
template <>
struct Sample<float> {
    // 0.1f has no exact binary form, so storing it with too few digits would show.
    static float First() { return 0.1f; }
    static float Second() { return -3.5e30f; }
};
template <>
struct Sample<double> {
    // The double 0.1 differs from 0.1f, and 1e300 is beyond the range of float, so a detour
    // through float would show in both samples.
    static double First() { return 0.1; }
    static double Second() { return 1e300; }
};
template <>
struct Sample<DateTime> {
    static DateTime First() { return At(kSomeMoment); }
    // One microsecond before the epoch, so the stored number has to keep its sign.
    static DateTime Second() { return At(-1); }
};
template <>
struct Sample<std::string> {
    static std::string First() { return "hello"; }
    // An empty text is a value and must not come back as a missing entry.
    static std::string Second() { return ""; }
};
template <typename E>
struct Sample<std::vector<E>> {
    // Uses both samples of the element type, so an array of text arrays becomes {{"hello", ""},
    // {}} and covers an empty inner array too.
    static std::vector<E> First() { return {Sample<E>::First(), Sample<E>::Second()}; }
    static std::vector<E> Second() { return {}; }
};
template <>
struct Sample<Timing> {
    static Timing First() { return {1.0f, 2.0f, 3.0f, -1.0f, 0.25f, 0.5f}; }
    static Timing Second() { return {}; }
};
template <>
struct Sample<Course> {
    static Course First() { return {{"bar", "fireball"}, {Sample<Timing>::First(), {}}}; }
    static Course Second() { return {{"only"}, {}}; }
};

// The stored type and the type asked for must differ for every case: int32 stands in for all types
// but itself, and int32 is read as text.
template <typename T>
using OtherType = std::conditional_t<std::is_same_v<T, std::int32_t>, std::string, std::int32_t>;

// Each type runs with a fixture of its own, so the tests can share the name "key" without meeting
// each other's entries.
template <typename T>
class StorableRoundTrip : public SaveFileStoreTest {};

using StorableTypes =
    ::testing::Types<bool, std::int32_t, float, double, DateTime, std::string, std::vector<bool>,
                     std::vector<std::int32_t>, std::vector<float>, std::vector<double>,
                     std::vector<DateTime>, std::vector<std::string>,
                     std::vector<std::vector<std::string>>, Timing, std::vector<Timing>, Course,
                     std::vector<Course>>;
// Test names after the stored type ("array_array_text", "record_Course") rather than the
// compiler's spelling of the C++ type.
struct StorableTypeName {
    template <typename T>
    static std::string GetName(int /*index*/) {
        std::string name = Codec<T>::TypeName();
        for (char& c : name) {
            // Colons are not allowed in a gtest name, which takes letters, digits and underscores.
            c = c == ':' ? '_' : c;
        }
        return name;
    }
};
TYPED_TEST_SUITE(StorableRoundTrip, StorableTypes, StorableTypeName);

TYPED_TEST(StorableRoundTrip, ReadsBackWhatWasWrittenAfterReopening) {
    // The base class depends on the type parameter, so members need "this->" and the explicit Load
    // needs the "template" keyword.
    ASSERT_TRUE(this->store->Save("key", Sample<TypeParam>::First()));
    // The value now has to come from the folder and not from anything the first store object kept.
    this->store = this->Reopen();
    EXPECT_EQ(this->store->template Load<TypeParam>("key"), Sample<TypeParam>::First());
    EXPECT_EQ(this->store->TypeOf("key"), Codec<TypeParam>::TypeName());
}

TYPED_TEST(StorableRoundTrip, ASecondSaveReplacesTheFirst) {
    ASSERT_TRUE(this->store->Save("key", Sample<TypeParam>::First()));
    ASSERT_TRUE(this->store->Save("key", Sample<TypeParam>::Second()));
    EXPECT_EQ(this->store->template Load<TypeParam>("key"), Sample<TypeParam>::Second());
    // One entry means the second save took the place of the first row instead of adding another
    // under the same key.
    EXPECT_EQ(this->store->Entries().size(), 1u);
}

TYPED_TEST(StorableRoundTrip, AMissingKeyAnswersNoneOrTheFallbackSilently) {
    // A missing key is an ordinary answer, so neither form of Load, nor Exists, may log.
    LogCapture capture;
    EXPECT_EQ(this->store->template Load<TypeParam>("missing"), std::nullopt);
    EXPECT_EQ(this->store->Load("missing", Sample<TypeParam>::Second()),
              Sample<TypeParam>::Second());
    EXPECT_FALSE(this->store->Exists("missing"));
    EXPECT_TRUE(capture.Lines().empty());
}

TYPED_TEST(StorableRoundTrip, ReadAsAnotherTypeLogsOneLineAndAnswersTheDefault) {
    using Other = OtherType<TypeParam>;
    ASSERT_TRUE(this->store->Save("key", Sample<TypeParam>::First()));
    LogCapture capture;
    EXPECT_EQ(this->store->template Load<Other>("key"), std::nullopt);
    EXPECT_EQ(this->store->Load("key", Sample<Other>::Second()), Sample<Other>::Second());
    // Two reads of the wrong type, two warnings. Each names the type that is stored.
    EXPECT_EQ(capture.Count("'key' holds a " + Codec<TypeParam>::TypeName(), LogLevel::Warning),
              2u);
    EXPECT_EQ(this->store->template Load<TypeParam>("key"), Sample<TypeParam>::First())
        << "a mismatched read changes nothing";
}

TEST_F(SaveFileStoreTest, EdgeValuesReadBackExactly) {
    constexpr float kFloatInf = std::numeric_limits<float>::infinity();
    constexpr double kDoubleMax = std::numeric_limits<double>::max();
    // The length is passed because a plain literal would end at the NUL and give just "a".
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(store->Save("int min", std::numeric_limits<std::int32_t>::min()));
    ASSERT_TRUE(store->Save("int max", std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(store->Save("float nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(store->Save("float -inf", -kFloatInf));
    ASSERT_TRUE(store->Save("float -0", -0.0f));
    ASSERT_TRUE(store->Save("float denorm", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store->Save("double max", kDoubleMax));
    ASSERT_TRUE(store->Save("floats", std::vector<float>{std::nanf(""), kFloatInf, -kFloatInf}));
    ASSERT_TRUE(store->Save("doubles", std::vector<double>{kDoubleMax, 1.0 / 3.0, -0.0}));
    // This is -0.001 microseconds. Cutting toward zero would store 0, while flooring stores -1.
    ASSERT_TRUE(store->Save("nanoseconds", DateTime{std::chrono::nanoseconds{-1}}));
    ASSERT_TRUE(store->Save("far future", At(7'258'118'400'000'000)));
    ASSERT_TRUE(store->Save("nul", withNul));
    // A single text may hold any bytes; arrays of texts are stricter, as a later test shows.
    ASSERT_TRUE(store->Save("not utf-8", kNotUtf8));
    // The empty inner array must keep its place in front of {"x"}.
    ASSERT_TRUE(store->Save("nested empty", std::vector<std::vector<std::string>>{{}, {"x"}}));
    store = Reopen();

    EXPECT_EQ(store->Load<std::int32_t>("int min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->Load<std::int32_t>("int max"), std::numeric_limits<std::int32_t>::max());
    // NaN does not equal itself, so it is tested with isnan. The fallback 0.0f makes a missing
    // entry fail.
    EXPECT_TRUE(std::isnan(store->Load<float>("float nan").value_or(0.0f)));
    EXPECT_EQ(store->Load<float>("float -inf"), -kFloatInf);
    // -0.0 equals 0.0 in a comparison, so the sign bit is checked. The fallback 1.0f has that bit
    // clear and makes a missing entry fail.
    EXPECT_TRUE(std::signbit(store->Load<float>("float -0").value_or(1.0f)));
    EXPECT_EQ(store->Load<float>("float denorm"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->Load<double>("double max"), kDoubleMax);
    // value() throws when the entry is missing or unreadable, which fails the test at this point.
    const std::vector<float> floats = store->Load<std::vector<float>>("floats").value();
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_TRUE(std::isnan(floats[0]));
    EXPECT_EQ(floats[1], kFloatInf);
    EXPECT_EQ(floats[2], -kFloatInf);
    const std::vector<double> doubles = store->Load<std::vector<double>>("doubles").value();
    EXPECT_EQ(doubles[0], kDoubleMax);
    EXPECT_EQ(doubles[1], 1.0 / 3.0);
    EXPECT_TRUE(std::signbit(doubles[2]));
    EXPECT_EQ(store->Load<DateTime>("nanoseconds"), At(-1)) << "floored to the microsecond";
    EXPECT_EQ(store->Load<DateTime>("far future"), At(7'258'118'400'000'000));
    EXPECT_EQ(store->Load<std::string>("nul"), withNul);
    EXPECT_EQ(store->Load<std::string>("not utf-8"), kNotUtf8);
    EXPECT_EQ((store->Load<std::vector<std::vector<std::string>>>("nested empty")),
              (std::vector<std::vector<std::string>>{{}, {"x"}}));
}

TEST_F(SaveFileStoreTest, BoxedValuesAreStoredAsTheirOwnType) {
    // The type recorded is that of the content, so an unboxed read finds it as well.
    ASSERT_TRUE(store->Save("boxed int", Value{std::int32_t{5}}));
    EXPECT_EQ(store->TypeOf("boxed int"), "int");
    EXPECT_EQ(store->Load<std::int32_t>("boxed int"), 5);
    EXPECT_EQ(store->LoadValue("boxed int"), Value{std::int32_t{5}});

    const std::vector<Value> uniform{Value{1.5f}, Value{2.5f}};
    ASSERT_TRUE(store->Save("uniform", uniform));
    // Boxed elements of one type are stored as a plain typed array, which reads back both as
    // floats and as boxed values.
    EXPECT_EQ(store->TypeOf("uniform"), "array:float");
    EXPECT_EQ(store->Load<std::vector<float>>("uniform"), (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(store->Load<std::vector<Value>>("uniform"), uniform);

    // Six types in one array, among them a double 0.5 and a float 0.25f, whose numbers alone would
    // not tell which type was stored.
    const std::vector<Value> mixed{Value{true},
                                   Value{std::int32_t{-3}},
                                   Value{0.5},
                                   Value{At(kSomeMoment)},
                                   Value{std::string("t")},
                                   Value{0.25f}};
    ASSERT_TRUE(store->Save("mixed", mixed));
    EXPECT_EQ(store->TypeOf("mixed"), "array:value");
    store = Reopen();
    EXPECT_EQ(store->Load<std::vector<Value>>("mixed"), mixed);

    LogCapture capture;
    // A mixed array is neither a single value nor an array of ints, so both reads answer none and
    // log a warning each.
    EXPECT_EQ(store->LoadValue("mixed"), std::nullopt);
    EXPECT_EQ(store->Load<std::vector<std::int32_t>>("mixed"), std::nullopt);
    EXPECT_EQ(capture.Count("'mixed' holds a array:value", LogLevel::Warning), 2u);
}

TEST_F(SaveFileStoreTest, StoredValuesThatDoNotReadAsTheirTypeAnswerTheDefault) {
    // The columns are key, type and value. Each row names the type it is read as below, so the
    // type check passes and the value itself is what fails. For example, 1099511627776 is 2 to the
    // power 40 and does not fit 32 bits, and '[1, 2' lacks its closing bracket.
    RawSql(
        "INSERT INTO entries VALUES('int too big', 'int', 1099511627776);"
        "INSERT INTO entries VALUES('bool seven', 'bool', 7);"
        "INSERT INTO entries VALUES('float as text', 'float', 'fast');"
        "INSERT INTO entries VALUES('time too far', 'datetime', 9223372036854775807);"
        "INSERT INTO entries VALUES('cut array', 'array:int', '[1, 2');"
        "INSERT INTO entries VALUES('array of texts', 'array:int', '[\"1\"]');"
        "INSERT INTO entries VALUES('record missing field', 'record:Timing', '[1, 2]');"
        "INSERT INTO entries VALUES('record wrong field', 'record:Course', "
        "'{\"Order\": 3, \"PlatformValues\": []}');");
    LogCapture capture;
    EXPECT_EQ(store->Load("int too big", std::int32_t{-1}), -1);
    // A bool is not taken from just any number: 7 counts as unreadable instead of true.
    EXPECT_EQ(store->Load("bool seven", false), false);
    EXPECT_EQ(store->Load("float as text", 2.0f), 2.0f);
    EXPECT_EQ(store->Load<DateTime>("time too far"), std::nullopt);
    EXPECT_EQ(store->Load<std::vector<std::int32_t>>("cut array"), std::nullopt);
    EXPECT_EQ(store->Load<std::vector<std::int32_t>>("array of texts"), std::nullopt);
    EXPECT_EQ(store->Load<Timing>("record missing field"), std::nullopt);
    EXPECT_EQ(store->Load<Course>("record wrong field"), std::nullopt);
    // One warning for each of the eight reads above.
    EXPECT_EQ(capture.Count("does not read as", LogLevel::Warning), 8u);
    EXPECT_TRUE(store->Exists("int too big")) << "a bad value is reported, not removed";
}

// The record's name is part of the stored type, and a list of records is a different type from a
// single record.
TEST_F(SaveFileStoreTest, RecordTypesDoNotReadAsEachOther) {
    ASSERT_TRUE(store->Save("level", Sample<Timing>::First()));
    LogCapture capture;
    EXPECT_EQ(store->Load<Course>("level"), std::nullopt);
    EXPECT_EQ(store->Load<std::vector<Timing>>("level"), std::nullopt);
    EXPECT_EQ(capture.Count("holds a record:Timing", LogLevel::Warning), 2u);
}

TEST_F(SaveFileStoreTest, ArraysOfTextThatIsNotUtf8AreRefusedAndNothingIsWritten) {
    ASSERT_TRUE(store->Save("texts", std::vector<std::string>{"old"}));
    LogCapture capture;
    // Arrays are kept as JSON, whose text must be valid UTF-8. One bad element refuses the whole
    // array, so "fine" is not written either and the old array stays.
    EXPECT_FALSE(store->Save("texts", std::vector<std::string>{"fine", kNotUtf8}));
    EXPECT_EQ(capture.Count("cannot write 'texts'", LogLevel::Error), 1u);
    EXPECT_EQ(store->Load<std::vector<std::string>>("texts"), std::vector<std::string>{"old"});
}

TEST_F(SaveFileStoreTest, DeleteRemovesOneEntry) {
    ASSERT_TRUE(store->Save("a", 1));
    ASSERT_TRUE(store->Save("b", 2));
    store->Delete("a");
    // Deleting a key that is not there must leave the other entries alone.
    store->Delete("never there");
    store = Reopen();
    EXPECT_FALSE(store->Exists("a"));
    EXPECT_EQ(store->Load<std::int32_t>("b"), 2);
}

TEST_F(SaveFileStoreTest, DeleteAllRemovesTheFolderWithEverythingWrittenToIt) {
    ASSERT_TRUE(store->Save("through this store", 1));
    // A second store on the same folder: what it writes has to go as well, though the first store
    // did not write it.
    std::unique_ptr<SaveFileStore> direct = SaveFileStore::Open(Folder());
    ASSERT_TRUE(direct->Save("written directly", std::string("x")));
    // Closed first, so this second store is not open on the file when the folder is removed.
    direct.reset();
    testsupport::WriteBytes(Folder() / "unrelated.txt", "also goes");

    ASSERT_TRUE(store->DeleteAll());
    EXPECT_FALSE(fs::exists(Folder()));
    // The same store object goes on working after the delete and answers as an empty one.
    EXPECT_FALSE(store->Exists("through this store"));
    EXPECT_FALSE(store->Exists("written directly"));
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(fs::exists(Folder())) << "reads do not bring the folder back";

    // The next save creates the folder and file again, holding nothing but the new entry.
    ASSERT_TRUE(store->Save("after", true));
    store = Reopen();
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->Load<bool>("after"), true);
}

TEST_F(SaveFileStoreTest, ReadingAloneCreatesNoFile) {
    EXPECT_FALSE(store->Exists("x"));
    EXPECT_EQ(store->Load<std::int32_t>("x"), std::nullopt);
    EXPECT_EQ(store->LoadValue("x"), std::nullopt);
    EXPECT_TRUE(store->Entries().empty());
    // Deleting from a store without a file must not create one either.
    store->Delete("x");
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(data.Names().empty());
}

TEST_F(SaveFileStoreTest, ABatchIsWrittenWhole) {
    ASSERT_TRUE(store->Save("gone", 1));
    // A delete belongs to the batch just as the saves do and takes effect with them.
    const bool written = store->WriteBatch([](Writer& w) {
        w.Save("a", 1);
        w.Save("b", std::string("two"));
        w.Save("c", Sample<Course>::First());
        w.Delete("gone");
    });
    ASSERT_TRUE(written);
    store = Reopen();
    EXPECT_EQ(store->Load<std::int32_t>("a"), 1);
    EXPECT_EQ(store->Load<std::string>("b"), "two");
    EXPECT_EQ(store->Load<Course>("c"), Sample<Course>::First());
    EXPECT_FALSE(store->Exists("gone"));
}

TEST_F(SaveFileStoreTest, AFailedOrThrowingBatchWritesNothing) {
    ASSERT_TRUE(store->Save("a", 0));
    // Captures by reference because it replaces the store. Reopening makes the checks speak for
    // the file, and the lambdas further down then use the new store.
    const auto untouched = [&] {
        store = Reopen();
        EXPECT_EQ(store->Load<std::int32_t>("a"), 0);
        EXPECT_FALSE(store->Exists("b"));
        EXPECT_FALSE(store->Exists("c"));
    };
    LogCapture capture;
    // The save of "b" is refused, but the callback goes on to "c". The batch remembers the
    // failure, so "a" and "c" are undone as well and the result is false.
    EXPECT_FALSE(store->WriteBatch([](Writer& w) {
        w.Save("a", 1);
        w.Save("b", std::vector<std::string>{kNotUtf8});
        w.Save("c", 3);
    }));
    untouched();
    // An exception undoes the batch and then reaches the caller unchanged.
    EXPECT_THROW(store->WriteBatch([](Writer& w) {
        w.Save("a", 1);
        w.Save("c", 3);
        throw std::runtime_error("caller gave up");
    }),
                 std::runtime_error);
    untouched();
    // Deleting everything is refused while a batch is open, and the refusal also fails the batch,
    // so "c" is not kept.
    EXPECT_FALSE(store->WriteBatch([&](Writer& w) {
        w.Save("c", 3);
        store->DeleteAll();
    }));
    EXPECT_EQ(capture.Count("delete-all inside a batch", LogLevel::Error), 1u);
    untouched();
    // A batch inside another is allowed, and its entry is there once the outer one has ended.
    EXPECT_TRUE(store->WriteBatch([&](Writer& w) {
        w.Save("b", 2);
        EXPECT_TRUE(store->WriteBatch([](Writer& inner) { inner.Save("c", 3); }));
    }));
    EXPECT_EQ(store->Load<std::int32_t>("c"), 3) << "the store works after failed batches";
}

TEST_F(SaveFileStoreTest, EntriesListEveryKeySortedWithTypeAndValue) {
    // Saved as b, a, c, d so that the sorted order below cannot come from the order of writing.
    ASSERT_TRUE(store->Save("b", std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(store->Save("a", At(0)));
    ASSERT_TRUE(store->Save("c", Sample<Timing>::First()));
    ASSERT_TRUE(store->Save("d", std::numeric_limits<double>::infinity()));
    const std::vector<SaveEntry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, "datetime");
    // Times are listed as UTC text with six decimals, matching the microseconds stored.
    EXPECT_EQ(entries[0].value, "1970-01-01T00:00:00.000000Z");
    EXPECT_EQ(entries[1].type, "array:int");
    EXPECT_EQ(entries[1].value, nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(entries[2].type, "record:Timing");
    EXPECT_EQ(entries[2].value, nlohmann::json::parse("[1.0, 2.0, 3.0, -1.0, 0.25, 0.5]"));
    // JSON has no number for infinity, so the listing gives it as text.
    EXPECT_EQ(entries[3].value, "Infinity");
}

TEST(SaveFileStoreInMemory, WorksAndLeavesNothingBehind) {
    testsupport::ScopedDataFolder data;
    std::unique_ptr<SaveFileStore> store = SaveFileStore::OpenInMemory();
    ASSERT_TRUE(store->Save("k", 1.5));
    EXPECT_EQ(store->Load<double>("k"), 1.5);
    // There is no folder to remove here, yet the entries must go and the store must stay usable.
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->Exists("k"));
    ASSERT_TRUE(store->Save("k", 2.5));
    EXPECT_EQ(store->Load<double>("k"), 2.5);
    EXPECT_TRUE(data.Names().empty());
}

}  // namespace
}  // namespace savefile
