/*
 * Checks the static save front end: which values it returns for missing or mistyped keys, what
 * reaches the disk, how it hands calls to a controller, and how it behaves across threads. Most
 * tests use the file controller that is in place after a reset, while one installs mocks to see
 * the exact calls. Saving can be stopped for the rest of a run, a state that outlives a change of
 * controller, so the fixture resets the manager before and after each test. Where the disk
 * matters, a test opens the stores a second time.
 */
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/saving/FileSaveController.h"
#include "framework/saving/PrefsSaveController.h"
#include "framework/saving/SaveManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/PreferenceStore.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/SaveFileStore.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Framework::Saving {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using ::testing::_;
using ::testing::Return;

// SaveManager keeps its controller and its stopped state in static storage, so without the resets
// a test that stops saving would silently break the ones after it.
class SaveManagerTest : public ::testing::Test {
  protected:
    SaveManagerTest() { SaveManager::ResetForTests(); }
    ~SaveManagerTest() override { SaveManager::ResetForTests(); }

    // The save file as a later run would find it.
    std::unique_ptr<savefile::SaveFileStore> ReopenedSave() const {
        // Opens a separate store on the same folder, so it sees what was written to disk and not
        // what the running store holds in memory.
        return savefile::SaveFileStore::Open(data.Path() / "save");
    }
    std::unique_ptr<engine::PreferenceStore> ReopenedPrefs() const {
        return engine::PreferenceStore::Open(data.Path() / "prefs.db");
    }

    // Declared as a member so that it exists before the first reset and is removed after the last
    // one.
    testsupport::ScopedDataFolder data;
};

TEST_F(SaveManagerTest, AFreshInstallHasNothingAndAnswersDefaults) {
    EXPECT_FALSE(SaveManager::Exists("SavedCurrency"));
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 0);
    EXPECT_EQ(SaveManager::Load<bool>("CharacterTutorialShown"), false);
    EXPECT_EQ(SaveManager::Load<float>("ChallengePrevious_X"), 0.0f);
    EXPECT_EQ(SaveManager::Load<double>("d"), 0.0);
    // Numbers and bools have a default of zero or false, but text, dates, arrays and objects
    // answer nullopt. Text differs here from the preference controller, which answers an empty
    // string for a missing key.
    EXPECT_EQ(SaveManager::Load<std::string>("s"), std::nullopt);
    EXPECT_EQ(SaveManager::Load<DateTime>("TopScoreDate"), std::nullopt);
    EXPECT_EQ(SaveManager::LoadArray<int>("TopScoreValues"), std::nullopt);
    EXPECT_EQ(SaveManager::LoadObject("x"), std::nullopt);
    EXPECT_TRUE(data.Names().empty()) << "loads create no file";
}

TEST_F(SaveManagerTest, ASaveIsReadBackAndASecondOneReplacesIt) {
    SaveManager::Save(5, "SavedCurrency");
    EXPECT_TRUE(SaveManager::Exists("SavedCurrency"));
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 5);
    SaveManager::Save(9, "SavedCurrency");
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 9);
    // Read from disk while the manager is still running, so the save cannot be waiting for a later
    // flush or for shutdown.
    EXPECT_EQ(ReopenedSave()->Load<std::int32_t>("SavedCurrency"), 9) << "saved at once";
}

TEST_F(SaveManagerTest, EveryValueTypeRoundTripsThroughTheFileController) {
    // The final 1 is a single microsecond, which would be lost if the date were stored in
    // milliseconds or seconds.
    const DateTime moment{std::chrono::microseconds{1'700'000'000'000'001}};
    SaveManager::Save(true, "bool");
    SaveManager::Save(-3, "int");
    SaveManager::Save(0.25f, "float");
    // Far below the smallest float, so a double narrowed to float on the way would come back as 0.
    SaveManager::Save(1e-300, "double");
    SaveManager::Save(moment, "date");
    // A bare literal is a pointer, which C++ converts to bool more readily than to a string.
    // Reading it back as text shows that it was not stored as true.
    SaveManager::Save("literal text", "text");
    SaveManager::Save(SaveValue{2.5f}, "boxed");
    SaveManager::SaveArray(std::vector<bool>{true, false}, "bools");
    SaveManager::SaveArray(std::vector<int>{1, 2, 3}, "ints");
    SaveManager::SaveArray(std::vector<float>{0.5f}, "floats");
    // An empty array has to come back as an empty vector. Answering nullopt would make it look
    // like a key that was never saved.
    SaveManager::SaveArray(std::vector<double>{}, "doubles");
    SaveManager::SaveArray(std::vector<std::string>{"a", ""}, "texts");
    SaveManager::SaveArray(std::vector<SaveValue>{SaveValue{1}, SaveValue{std::string("x")}},
                           "values");
    // The rows have lengths 1 and 2, so a format that assumes a rectangle would not bring them
    // back.
    SaveManager::Save2DArray(Array2D<std::string>{{"a"}, {"b", "c"}}, "grid");
    SaveManager::Save3DArray(Array3D<SaveValue>{{{SaveValue{true}}}}, "cube");

    EXPECT_EQ(SaveManager::Load<bool>("bool"), true);
    EXPECT_EQ(SaveManager::Load<int>("int"), -3);
    EXPECT_EQ(SaveManager::Load<float>("float"), 0.25f);
    EXPECT_EQ(SaveManager::Load<double>("double"), 1e-300);
    EXPECT_EQ(SaveManager::Load<DateTime>("date"), moment);
    EXPECT_EQ(SaveManager::Load<std::string>("text"), "literal text");
    // A boxed value is stored under the type it holds, so it can be read both as a plain float and
    // as an object.
    EXPECT_EQ(SaveManager::Load<float>("boxed"), 2.5f);
    EXPECT_EQ(SaveManager::LoadObject("boxed"), SaveValue{2.5f});
    EXPECT_EQ(SaveManager::LoadArray<bool>("bools"), (std::vector<bool>{true, false}));
    EXPECT_EQ(SaveManager::LoadArray<int>("ints"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SaveManager::LoadArray<float>("floats"), std::vector<float>{0.5f});
    EXPECT_EQ(SaveManager::LoadArray<double>("doubles"), std::vector<double>{});
    EXPECT_EQ(SaveManager::LoadArray<std::string>("texts"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SaveManager::LoadArray<SaveValue>("values"),
              (std::vector<SaveValue>{SaveValue{1}, SaveValue{std::string("x")}}));
    EXPECT_EQ(SaveManager::Load2DArray<std::string>("grid"),
              (Array2D<std::string>{{"a"}, {"b", "c"}}));
    EXPECT_EQ(SaveManager::Load3DArray<SaveValue>("cube"),
              (Array3D<SaveValue>{{{SaveValue{true}}}}));
}

TEST_F(SaveManagerTest, AKeyReadAsAnotherTypeAnswersTheDefault) {
    SaveManager::Save(7, "k");
    LogCapture capture;
    EXPECT_EQ(SaveManager::Load<bool>("k"), false);
    EXPECT_EQ(SaveManager::Load<std::string>("k"), std::nullopt);
    EXPECT_EQ(SaveManager::LoadArray<int>("k"), std::nullopt);
    // Each of the three mismatched reads logs its own warning naming the type really stored. The
    // caller just gets the default, so this line is the one sign that the key exists.
    EXPECT_EQ(capture.Count("'k' holds a int", engine::LogLevel::Warning), 3u);
}

TEST_F(SaveManagerTest, DeleteRemovesOneKey) {
    SaveManager::Save(1, "a");
    SaveManager::Save(2, "b");
    SaveManager::Delete("a");
    // Deleting an unknown key is allowed and leaves the others alone.
    SaveManager::Delete("never there");
    EXPECT_FALSE(SaveManager::Exists("a"));
    EXPECT_EQ(SaveManager::Load<int>("b"), 2);
}

TEST_F(SaveManagerTest, FileControllerDeleteAllAlsoRemovesEntriesWrittenToThePackageDirectly) {
    SaveManager::Save(1, "SavedCurrency");
    // These two go past SaveManager into the same save file, so a DeleteAll that removed just the
    // manager's own keys would leave them behind.
    savefile::SaveFile::Save("SelectedCharacter", 4);
    savefile::SaveFile::Save("MGTChallengeTry", 2);
    SaveManager::DeleteAll();
    EXPECT_FALSE(SaveManager::Exists("SavedCurrency"));
    EXPECT_FALSE(savefile::SaveFile::Exists("SelectedCharacter"));
    EXPECT_FALSE(fs::exists(data.Path() / "save"));
    // DeleteAll clears the data but leaves saving on, unlike DeleteAndStopSaving.
    SaveManager::Save(2, "SavedCurrency");
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 2) << "saving goes on after DeleteAll";
}

TEST_F(SaveManagerTest, AfterDeleteAndStopSavingNothingIsSavedForTheRestOfTheRun) {
    // One value in each store before the stop: the save file is wiped with it, while the
    // preference entry is expected to survive.
    SaveManager::Save(3, "k");
    engine::Prefs::SetInt("PPHighScore", 10);
    LogCapture capture;
    SaveManager::DeleteAndStopSaving();
    EXPECT_EQ(capture.Count("saving stopped", engine::LogLevel::Info), 2u)
        << "one line for each store";

    // Drops the two stop messages, so the later check for an empty log covers the ignored writes
    // alone.
    capture.Clear();
    EXPECT_FALSE(SaveManager::Exists("k"));
    SaveManager::Save(7, "k");
    SaveManager::SaveArray(std::vector<int>{1}, "array");
    EXPECT_FALSE(SaveManager::Exists("k"));
    EXPECT_EQ(SaveManager::Load<int>("k"), 0);
    // The stop belongs to the manager and not to the controller, so installing a fresh one must
    // not turn saving on again.
    SaveManager::SetSaveController(FileSaveController{});
    SaveManager::Save(8, "k");
    EXPECT_FALSE(SaveManager::Exists("k")) << "a new controller serves loads, saves stay off";

    // Callers that go to the stores directly write nothing back either.
    savefile::SaveFile::Save("SelectedCharacter", 4);
    // A batch is another way into the save file, so it needs its own check that the stop holds.
    savefile::SaveFile::WriteBatch([](savefile::Writer& w) { w.Save("Levels", 1); });
    engine::Prefs::SetInt("PPScore", 5);
    engine::Prefs::SetString("AB Test x", "A");
    EXPECT_TRUE(capture.Lines().empty()) << "ignored writes log nothing";

    // Both running stores are reset first, so that what follows is read from disk as a later run
    // would find it.
    savefile::SaveFile::ResetForTests();
    engine::Prefs::ResetForTests();
    EXPECT_TRUE(ReopenedSave()->Entries().empty());
    // Checked after the save was reopened, so it also shows that opening a missing save creates no
    // folder.
    EXPECT_FALSE(fs::exists(data.Path() / "save")) << "the wipe removed the save folder";
    // Copied into a local because the reopened store is a temporary that is gone at the end of
    // this statement.
    const std::vector<engine::PreferenceEntry> prefs = ReopenedPrefs()->Entries();
    // The one entry is PPHighScore, written before the stop. PPScore and the text key came after
    // it and must be absent.
    ASSERT_EQ(prefs.size(), 1u) << "the wipe of the preference store is the menu's own step";
    EXPECT_EQ(prefs[0].key, "PPHighScore");
}

// Stands in for a real controller so that a test can see the calls themselves. The typed templates
// of SaveManager all end in these few virtual methods, where the type travels as a SaveType beside
// the value.
class MockSaveController : public ISaveController {
  public:
    MOCK_METHOD(void, Save, (const SaveValue&, SaveType, std::string_view), (override));
    MOCK_METHOD(void, SaveArray, (const SaveArrayValue&, std::string_view), (override));
    MOCK_METHOD(void, Save2DArray, (const SaveArray2DValue&, std::string_view), (override));
    MOCK_METHOD(void, Save3DArray, (const SaveArray3DValue&, std::string_view), (override));
    MOCK_METHOD(std::optional<SaveValue>, Load, (SaveType, std::string_view), (override));
    MOCK_METHOD(std::optional<SaveArrayValue>, LoadArray, (SaveType, std::string_view), (override));
    MOCK_METHOD(std::optional<SaveArray2DValue>, Load2DArray, (SaveType, std::string_view),
                (override));
    MOCK_METHOD(std::optional<SaveArray3DValue>, Load3DArray, (SaveType, std::string_view),
                (override));
    MOCK_METHOD(std::optional<SaveValue>, LoadObject, (std::string_view), (override));
    MOCK_METHOD(void, DeleteAll, (), (override));
    MOCK_METHOD(void, Delete, (std::string_view), (override));
    MOCK_METHOD(bool, Exists, (std::string_view), (override));
};

TEST_F(SaveManagerTest, CallsReachTheControllerWithTheirValueType) {
    // Expectations have to be set before the mock is moved into the manager, as the pointer is
    // empty afterwards. GoogleMock checks that they were met when the mock is destroyed.
    auto mock = std::make_unique<MockSaveController>();
    EXPECT_CALL(*mock, Save(SaveValue{1.5}, SaveType::Double, std::string_view("d")));
    // Text wrapped in a SaveValue travels as Object and not as Text: the type follows what the
    // caller passed, not what is inside.
    EXPECT_CALL(*mock, Save(SaveValue{std::string("t")}, SaveType::Object, std::string_view("o")));
    // The controller answers text where an int was asked for. The manager must check the type it
    // gets back and fall to 0 rather than trust the controller.
    EXPECT_CALL(*mock, Load(SaveType::Int, std::string_view("i")))
        .WillOnce(Return(SaveValue{std::string("not an int")}));
    EXPECT_CALL(*mock, LoadArray(SaveType::Text, std::string_view("a")))
        .WillOnce(Return(SaveArrayValue{std::vector<std::string>{"x"}}));
    EXPECT_CALL(*mock, Exists(std::string_view("e"))).WillOnce(Return(true));
    // Met by DeleteAndStopSaving further down, which wipes through the controller's own DeleteAll.
    EXPECT_CALL(*mock, DeleteAll());
    SaveManager::SetSaveController(std::move(mock));

    SaveManager::Save(1.5, "d");
    SaveManager::Save(SaveValue{std::string("t")}, "o");
    EXPECT_EQ(SaveManager::Load<int>("i"), 0) << "an answer of another type reads as the default";
    EXPECT_EQ(SaveManager::LoadArray<std::string>("a"), std::vector<std::string>{"x"});
    EXPECT_TRUE(SaveManager::Exists("e"));
    SaveManager::DeleteAndStopSaving();

    // Installed once saving has stopped. Zero calls to Save and SaveArray show that the manager
    // drops writes before they reach a controller, while the load must still get through.
    auto after = std::make_unique<MockSaveController>();
    EXPECT_CALL(*after, Save(_, _, _)).Times(0);
    EXPECT_CALL(*after, SaveArray(_, _)).Times(0);
    EXPECT_CALL(*after, Load(SaveType::Bool, _)).WillOnce(Return(SaveValue{true}));
    SaveManager::SetSaveController(std::move(after));
    SaveManager::Save(false, "b");
    SaveManager::SaveArray(std::vector<int>{1}, "a");
    // The true comes from the mock; the false saved just before was dropped.
    EXPECT_TRUE(SaveManager::Load<bool>("b"));
}

// The delayed stat save writes from a worker while the main thread goes on.
TEST_F(SaveManagerTest, AWorkerThreadSavingAlongsideTheMainThreadLosesNothing) {
    // A constexpr value can be read inside the worker's lambda without being captured.
    constexpr int kSaves = 150;
    std::thread worker([] {
        for (int i = 0; i < kSaves; ++i) {
            SaveManager::Save(i, "TotalRunsValue" + std::to_string(i));
            // Each save overwrites the same key with four equal floats, so a reader may find any
            // of the 150 versions but must find four elements.
            SaveManager::SaveArray(std::vector<float>(4, static_cast<float>(i)), "TopScoreValues");
        }
    });
    for (int i = 0; i < kSaves; ++i) {
        // Each thread uses keys of its own here, so any value missing at the end was lost through
        // the overlap and not overwritten.
        SaveManager::Save(std::to_string(i), "main" + std::to_string(i));
        const std::optional<std::vector<float>> values =
            SaveManager::LoadArray<float>("TopScoreValues");
        // Before the worker's first array save the key does not exist, so nullopt is a valid
        // answer and is passed over.
        if (values) {
            ASSERT_EQ(values->size(), 4u);
        }
    }
    // The final checks need the worker finished; before the join some of its 150 keys might not be
    // written yet.
    worker.join();
    for (int i = 0; i < kSaves; ++i) {
        ASSERT_EQ(SaveManager::Load<int>("TotalRunsValue" + std::to_string(i)), i);
        ASSERT_EQ(SaveManager::Load<std::string>("main" + std::to_string(i)), std::to_string(i));
    }
}

}  // namespace
}  // namespace Kestrow::Framework::Saving
