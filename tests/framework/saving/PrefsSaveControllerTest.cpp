/*
 * Checks the save controller that writes to the preference store, by saving through SaveManager
 * and reading the store directly, or the other way round. Whole numbers, floats and text pass
 * through; other single values log an error and array calls throw. SaveManager and Prefs are
 * static and outlast a test, so the fixture resets SaveManager on both sides and installs the
 * controller anew.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/saving/NotImplementedError.h"
#include "framework/saving/PrefsSaveController.h"
#include "framework/saving/SaveManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Framework::Saving {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

class PrefsSaveControllerTest : public ::testing::Test {
  protected:
    // The reset comes first because it would otherwise undo the choice of controller made on the
    // next line.
    PrefsSaveControllerTest() {
        SaveManager::ResetForTests();
        SaveManager::SetSaveController(PrefsSaveController{});
    }
    ~PrefsSaveControllerTest() override { SaveManager::ResetForTests(); }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the folder is there during both resets.
    testsupport::ScopedDataFolder data;
};

TEST_F(PrefsSaveControllerTest, IntFloatAndTextUseTheKeyUnchanged) {
    SaveManager::Save(5, "PPScore");
    SaveManager::Save(2.5f, "PPAverageScore");
    SaveManager::Save(std::string("B"), "AB Test Loading");
    // Reading the store itself under the same key shows that the controller adds nothing to the
    // name. A save and load through SaveManager alone would not reveal a prefix.
    EXPECT_EQ(Prefs::GetInt("PPScore"), 5);
    EXPECT_EQ(Prefs::GetFloat("PPAverageScore"), 2.5f);
    EXPECT_EQ(Prefs::GetString("AB Test Loading"), "B");
    EXPECT_EQ(SaveManager::Load<int>("PPScore"), 5);
    EXPECT_EQ(SaveManager::Load<float>("PPAverageScore"), 2.5f);
    EXPECT_EQ(SaveManager::Load<std::string>("AB Test Loading"), "B");
    EXPECT_TRUE(SaveManager::Exists("PPScore"));

    EXPECT_EQ(SaveManager::Load<int>("missing"), 0);
    EXPECT_EQ(SaveManager::Load<float>("missing"), 0.0f);
    EXPECT_EQ(SaveManager::Load<std::string>("missing"), "") << "the store's text read: empty";

    SaveManager::Delete("PPScore");
    EXPECT_FALSE(Prefs::HasKey("PPScore"));
    SaveManager::DeleteAll();
    EXPECT_TRUE(Prefs::Entries().empty());
}

TEST_F(PrefsSaveControllerTest, OtherTypesLogThatTheStoreDoesNotSupportThemAndStoreNothing) {
    // The DateTime case holds this by reference, so it has to outlive the loop that runs the
    // cases.
    const DateTime moment{};
    const struct {
        const char* name;
        std::function<void()> save;
        std::function<bool()> loadsDefault;
    } cases[] = {
        {"bool", [] { SaveManager::Save(true, "k"); },
         [] { return !SaveManager::Load<bool>("k"); }},
        {"double", [] { SaveManager::Save(1.5, "k"); },
         [] { return SaveManager::Load<double>("k") == 0.0; }},
        {"DateTime", [&] { SaveManager::Save(moment, "k"); },
         [] { return SaveManager::Load<DateTime>("k") == std::nullopt; }},
        {"object", [] { SaveManager::Save(SaveValue{3}, "k"); },
         [] { return SaveManager::LoadObject("k") == SaveValue{std::string()}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        c.save();
        EXPECT_FALSE(Prefs::HasKey("k"));
        // The name in the table is part of the expected message: the first case looks for "type
        // bool is not supported by the preference store".
        const std::string line =
            std::string("type ") + c.name + " is not supported by the preference store";
        EXPECT_EQ(capture.Count(line, LogLevel::Error), 1u);
        // Runs after the count, since a load logs the same line as a save and would raise the
        // count to 2.
        EXPECT_TRUE(c.loadsDefault());
    }
    LogCapture capture;
    EXPECT_EQ(SaveManager::Load<bool>("k"), false);
    EXPECT_EQ(capture.Count("type bool is not supported by the preference store", LogLevel::Error),
              1u)
        << "a load of an unsupported type logs the same error";
    EXPECT_TRUE(Prefs::Entries().empty());
}

TEST_F(PrefsSaveControllerTest, ArrayOperationsRaiseNotImplementedAndTouchNothing) {
    // An existing value makes a stray write or delete visible, which an empty store would not do
    // for a delete.
    Prefs::SetInt("k", 1);
    // Covers saving and loading in one, two and three dimensions. The casts to void drop results
    // that are not wanted, as the calls are expected to throw before returning.
    const std::function<void()> calls[] = {
        [] {
            SaveManager::SaveArray(std::vector<int>{1, 2}, "k");
        },
        [] { SaveManager::Save2DArray(Array2D<std::string>{{"a"}}, "k"); },
        [] { SaveManager::Save3DArray(Array3D<std::string>{{{"a"}}}, "k"); },
        [] { static_cast<void>(SaveManager::LoadArray<int>("k")); },
        [] { static_cast<void>(SaveManager::Load2DArray<std::string>("k")); },
        [] { static_cast<void>(SaveManager::Load3DArray<SaveValue>("k")); },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), NotImplementedError);
    }
    EXPECT_EQ(Prefs::Entries().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    SaveManager::Save(2, "k");
    EXPECT_EQ(SaveManager::Load<int>("k"), 2) << "the lock is released after a throw";
}

// The key is tried as an int first, and a result of 0 counts as no int, so the text is read
// instead. 5 comes back as the int 5, but a stored 0 has no text and comes back as empty text,
// just like a missing key. Callers cannot tell those two apart.
TEST_F(PrefsSaveControllerTest, LoadObjectAnswersANonZeroIntOrElseTheKeysText) {
    Prefs::SetInt("zero", 0);
    Prefs::SetInt("five", 5);
    Prefs::SetFloat("float", 1.5f);
    Prefs::SetString("text", "words");
    EXPECT_EQ(SaveManager::LoadObject("zero"), SaveValue{std::string()}) << "not the int 0";
    EXPECT_EQ(SaveManager::LoadObject("five"), SaveValue{5});
    EXPECT_EQ(SaveManager::LoadObject("float"), SaveValue{std::string()});
    EXPECT_EQ(SaveManager::LoadObject("text"), SaveValue{std::string("words")});
    EXPECT_EQ(SaveManager::LoadObject("missing"), SaveValue{std::string()});
}

TEST_F(PrefsSaveControllerTest, DeleteAndStopSavingWipesThePreferenceStoreAndStopsIt) {
    Prefs::SetInt("PPHighScore", 10);
    SaveManager::DeleteAndStopSaving();
    EXPECT_TRUE(Prefs::Entries().empty());
    // Written after the stop, so it must not reach the file. The reset then drops what the store
    // holds in memory, and the check that follows sees what was really kept.
    Prefs::SetInt("PPHighScore", 11);
    Prefs::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("PPHighScore")) << "nothing written back to the file";
}

}  // namespace
}  // namespace Kestrow::Framework::Saving
