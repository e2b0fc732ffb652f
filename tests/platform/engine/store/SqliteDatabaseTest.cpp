/*
 * Checks the thin layer over SQLite: opening, preparing, binding, stepping and one-value queries.
 * Failures come back as results carrying SQLite's code and text, so each test asks Ok before it
 * touches a value or an error. A prepared statement is reused by resetting it, binding its
 * parameters and then running or stepping it, and the round-trip test follows that order for
 * writing and for reading.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/engine/store/SqliteDatabase.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

// Extended result codes keep the primary code in their low byte.
constexpr int kPrimaryCodeMask = 0xff;

// Uses EXPECT because the ASSERT macros can return only from functions without a result.
std::unique_ptr<SqliteDatabase> MemoryDatabase() {
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened = SqliteDatabase::OpenInMemory();
    EXPECT_TRUE(opened.Ok());
    return std::move(opened.Value());
}

TEST(SqliteDatabase, OpenFailuresComeBackAsErrorsWithText) {
    testsupport::ScopedDataFolder data;
    // The first case has a folder but a mode that may not create the file. The second may create
    // the file, but SQLite does not make missing folders.
    const struct {
        const char* name;
        std::filesystem::path path;
        SqliteOpenMode mode;
    } cases[] = {
        {"missing file without create", data.Path() / "absent.db", SqliteOpenMode::ReadWrite},
        {"missing folder", data.Path() / "no" / "such" / "x.db", SqliteOpenMode::ReadWriteCreate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteResult<std::unique_ptr<SqliteDatabase>> opened = SqliteDatabase::Open(c.path, c.mode);
        ASSERT_FALSE(opened.Ok());
        // The mask makes the check hold whether or not an extended code comes back: any variant of
        // "cannot open" has SQLITE_CANTOPEN in its low byte.
        EXPECT_EQ(opened.Error().code & kPrimaryCodeMask, SQLITE_CANTOPEN);
        EXPECT_FALSE(opened.Error().message.empty());
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

TEST(SqliteDatabase, StatementErrorsCarryTheirCodeAndText) {
    std::unique_ptr<SqliteDatabase> db = MemoryDatabase();
    // A misspelt keyword fails when the statement is prepared, before anything runs.
    SqliteResult<SqliteStatement> bad = db->Prepare("SELEKT 1");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().message.find("syntax error"), std::string::npos);

    // NOT NULL has to be spelled out, since SQLite otherwise accepts NULL in a text primary key.
    ASSERT_TRUE(db->Execute("CREATE TABLE t(k TEXT PRIMARY KEY NOT NULL)").Ok());
    ASSERT_TRUE(db->Execute("INSERT INTO t VALUES('a')").Ok());
    const SqliteStatus duplicate = db->Execute("INSERT INTO t VALUES('a')");
    ASSERT_FALSE(duplicate.Ok());
    EXPECT_EQ(duplicate.Error().code & kPrimaryCodeMask, SQLITE_CONSTRAINT);

    SqliteResult<SqliteStatement> insert = db->Prepare("INSERT INTO t VALUES(?1)");
    ASSERT_TRUE(insert.Ok());
    // Binding NULL succeeds; the constraint is checked when the statement runs.
    ASSERT_TRUE(insert.Value().BindNull(1).Ok());
    const SqliteStatus nullKey = insert.Value().Run();
    ASSERT_FALSE(nullKey.Ok());
    EXPECT_NE(nullKey.Error().message.find("NOT NULL"), std::string::npos);
}

TEST(SqliteDatabase, BoundValuesReadBackExactly) {
    std::unique_ptr<SqliteDatabase> db = MemoryDatabase();
    // Column v has no declared type, so SQLite stores each value in the type it was bound with
    // instead of converting it.
    ASSERT_TRUE(db->Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, v)").Ok());
    SqliteResult<SqliteStatement> insert = db->Prepare("INSERT INTO t(id, v) VALUES(?1, ?2)");
    SqliteResult<SqliteStatement> select = db->Prepare("SELECT v FROM t WHERE id = ?1");
    ASSERT_TRUE(insert.Ok() && select.Ok());

    const std::string withNul("a\0b", 3);
    std::string temporary = "copied at bind time";
    int id = 0;
    // Stores one value under the next id. Ids count from 1, so the third put is what row(3) reads
    // below. The reset comes first because SQLite refuses to bind to a statement that has been
    // stepped and not reset.
    const auto put = [&](auto bind) {
        insert.Value().Reset();
        ASSERT_TRUE(insert.Value().BindInt64(1, ++id).Ok());
        ASSERT_TRUE(bind(insert.Value()).Ok());
        ASSERT_TRUE(insert.Value().Run().Ok());
    };
    put([](SqliteStatement& s) {
        return s.BindInt64(2, std::numeric_limits<std::int64_t>::min());
    });
    // -0.1 has no exact binary form, so equality here demands the identical double and not a
    // rounded text version.
    put([](SqliteStatement& s) { return s.BindDouble(2, -0.1); });
    put([&](SqliteStatement& s) { return s.BindText(2, withNul); });
    put([&](SqliteStatement& s) { return s.BindText(2, temporary); });
    temporary.assign(temporary.size(), '#');
    put([](SqliteStatement& s) { return s.BindNull(2); });

    // Runs the select again for one id and leaves the statement standing on that row, so the
    // caller can read its columns until the next reset.
    const auto row = [&](int which) {
        select.Value().Reset();
        EXPECT_TRUE(select.Value().BindInt64(1, which).Ok());
        SqliteResult<bool> step = select.Value().Step();
        EXPECT_TRUE(step.Ok() && step.Value());
        return &select.Value();
    };
    EXPECT_EQ(row(1)->ColumnType(0), SqliteType::Integer);
    EXPECT_EQ(row(1)->ColumnInt64(0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(row(2)->ColumnType(0), SqliteType::Real);
    EXPECT_EQ(row(2)->ColumnDouble(0), -0.1);
    EXPECT_EQ(row(3)->ColumnText(0), withNul);
    EXPECT_EQ(row(4)->ColumnText(0), "copied at bind time");
    EXPECT_EQ(row(5)->ColumnType(0), SqliteType::Null);

    select.Value().Reset();
    ASSERT_TRUE(select.Value().BindInt64(1, 99).Ok());
    // Running out of rows is not an error: Step succeeds and answers false.
    SqliteResult<bool> none = select.Value().Step();
    ASSERT_TRUE(none.Ok());
    EXPECT_FALSE(none.Value());
}

TEST(SqliteDatabase, QueriesAnswerTheFirstColumnOfTheFirstRow) {
    std::unique_ptr<SqliteDatabase> db = MemoryDatabase();
    SqliteResult<std::int64_t> number = db->QueryInt("SELECT 41 + 1");
    ASSERT_TRUE(number.Ok());
    EXPECT_EQ(number.Value(), 42);
    SqliteResult<std::string> text = db->QueryText("SELECT 'x' || 'y' WHERE 1");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(text.Value(), "xy");
    // A query without a row succeeds with empty text, unlike the missing table below, which is an
    // error.
    SqliteResult<std::string> noRow = db->QueryText("SELECT 'x' WHERE 0");
    ASSERT_TRUE(noRow.Ok());
    EXPECT_EQ(noRow.Value(), "");
    EXPECT_FALSE(db->QueryInt("SELECT nothing FROM nowhere").Ok());
}

}  // namespace
}  // namespace engine
