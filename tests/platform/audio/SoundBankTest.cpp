/*
 * Checks how a sound bank is read from JSON and what becomes of its faults. The first tests hold
 * the game's own bank and its generated clips against fixed lists of names; the rest build small
 * banks, from text or from a file in a folder of their own. Faults come in three sizes: a bad
 * sound is left out alone, a bad category takes its sounds with it, and a bank that can't be read
 * as a whole comes out empty. Each leaves one entry in faults(), and no exception reaches the
 * caller.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "tests/support/ScopedDataFolder.h"

namespace audio {
namespace {

// The names the game's code plays and the clips the sound tool writes.
const std::vector<std::string>& NamesThePlayPlays() {
    // Built on the first call and shared by later ones, so the returned reference stays valid. A
    // sound newly played by the game has to be added here, or its absence from the bank goes
    // unnoticed.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"Jump",
                                      "CharacterJump",
                                      "CharacterLand",
                                      "Perfect",
                                      "CharacterDeath",
                                      "NearMiss",
                                      "ScoreIndicatorHighscore",
                                      "CurrencyPickup",
                                      "menuSwoosh",
                                      "levelCompleted",
                                      "characterUnlocking",
                                      "secondChance",
                                      "ChallengeBarIncrease",
                                      "ChallengeBarDecrease",
                                      "ChallengeCompletedTop",
                                      "ToggleOn",
                                      "ToggleOff",
                                      "CurrencyReward",
                                      "CurrencyRemove",
                                      "UIClick",
                                      "Music"};
        // Adds a Cheer and a Death for each theme, theme1Cheer to theme6Death, twelve names in
        // all.
        for (int theme = 1; theme <= 6; ++theme) {
            list.push_back("theme" + std::to_string(theme) + "Cheer");
            list.push_back("theme" + std::to_string(theme) + "Death");
        }
        return list;
    }();
    return names;
}

// These are clip names, which are not the same as sound names: the sound UIClick is checked
// against the clip uiClick. Case counts in the lookup.
const std::set<std::string>& GeneratedClips() {
    static const std::set<std::string> clips = [] {
        std::set<std::string> set{"characterJump",
                                  "characterHop",
                                  "characterLand1",
                                  "characterLand2",
                                  "characterDeath",
                                  "nearMiss",
                                  "perfectJump",
                                  "perfectJumpFever",
                                  "currencyGet",
                                  "scoreIndicatorHighscore",
                                  "scoreIndicatorAveragePrevious",
                                  "scoreIndicatorTodaysBest",
                                  "menuSwoosh",
                                  "uiClick",
                                  "toggleOn",
                                  "toggleOff",
                                  "levelCompleted",
                                  "characterUnlocking",
                                  "secondChance",
                                  "challengeBarIncrease",
                                  "challengeBarDecrease",
                                  "challengeCompletedTop",
                                  "currencyReward",
                                  "currencyRemove",
                                  "music"};
        for (int theme = 1; theme <= 6; ++theme) {
            set.insert("theme" + std::to_string(theme) + "Cheer");
            set.insert("theme" + std::to_string(theme) + "Death");
        }
        return set;
    }();
    return clips;
}

TEST(SoundBankTest, TheGamesBankDefinesEveryNamePlayedFromGeneratedClips) {
    const SoundBank bank = SoundBank::Load();
    // A streamed message is only evaluated when the expectation fails, so front() is not called on
    // an empty list of faults.
    EXPECT_TRUE(bank.faults().empty()) << bank.faults().front();
    for (const std::string& name : NamesThePlayPlays()) {
        EXPECT_TRUE(bank.Find(name)) << name;
    }
    // Goes from the bank to the clips, the other way round from the loop above: a bank may define
    // sounds beyond the list, but each clip it names must be one that is generated.
    for (const SoundDefinition& sound : bank.sounds()) {
        for (const std::string& clip : sound.clips) {
            EXPECT_TRUE(GeneratedClips().contains(clip)) << sound.name << " -> " << clip;
        }
    }
    for (const char* category : {"Music", "SFX", "UI"}) {
        EXPECT_TRUE(bank.FindCategory(category)) << category;
    }
    const SoundDefinition& music = bank.Sound(*bank.Find("Music"));
    EXPECT_TRUE(music.loop);
    // Later passes of the music start at this point, so the number has to change together with the
    // bank whenever the music's intro changes length.
    EXPECT_FLOAT_EQ(music.loopStart, 1.084F);
    // A sound holds its category as an index into categories(), not as a name.
    EXPECT_EQ(bank.categories()[music.category].name, "Music");
    const SoundDefinition& land = bank.Sound(*bank.Find("CharacterLand"));
    // Vectors compare in order, so swapping the two clips in the bank would fail here too.
    EXPECT_EQ(land.clips, (std::vector<std::string>{"characterLand1", "characterLand2"}));
}

// Reads the real clip files, so it can only run where they have been generated and is skipped
// elsewhere. The test above checks names alone and needs no clip files.
TEST(SoundBankTest, EveryClipOfTheBankIsGeneratedInTheContractsFormat) {
    Audio::Reset();
    if (!std::filesystem::exists(Audio::SoundDirectory())) {
        GTEST_SKIP() << "the sounds are not generated in " << Audio::SoundDirectory();
    }
    const SoundBank bank = SoundBank::Load();
    for (const SoundDefinition& sound : bank.sounds()) {
        for (const std::string& name : sound.clips) {
            const auto clip = Audio::LoadClip(name);
            // ASSERT and not EXPECT, because the lines below use the clip.
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->sampleRate(), 48000) << name;
            EXPECT_EQ(clip->channels(), name == "music" ? 2 : 1) << name;
            // A loop start at or past the clip's end would leave nothing to repeat. A start of 0
            // loops the whole clip and needs no check.
            if (sound.loop && sound.loopStart > 0.0F) {
                EXPECT_GT(clip->length(), sound.loopStart) << name;
            }
        }
    }
    Audio::Reset();
}

TEST(SoundBankTest, DefaultsFillWhatASoundLeavesOut) {
    const SoundBank bank = SoundBank::FromAsset(engine::DesignerAsset::FromJson(
        nlohmann::json::parse(R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}],
                                  "sounds": [{"name": "Jump", "clips": ["a"], "category": "SFX"}]})"),
        "bank.json"));
    const SoundDefinition& jump = bank.Sound(*bank.Find("Jump"));
    EXPECT_FLOAT_EQ(jump.volume, 1.0F);
    EXPECT_FLOAT_EQ(jump.pitch, 1.0F);
    // Both random ranges default to 1, so a sound that leaves them out plays at its own volume and
    // pitch without variation.
    EXPECT_FLOAT_EQ(jump.randomVolume.min, 1.0F);
    EXPECT_FLOAT_EQ(jump.randomPitch.max, 1.0F);
    EXPECT_FALSE(jump.loop);
    EXPECT_EQ(jump.maxSimultaneous, 1);
    EXPECT_FLOAT_EQ(bank.categories()[0].volume, 1.0F);
    EXPECT_FALSE(bank.Find("jump")) << "names are exact";
}

// A bank of one category and two sounds, the first of them `sound`: a fault in it must leave
// the other standing.
std::string BankWith(const std::string& sound) {
    // The text is pasted in as it stands, so it may be any JSON value, even a bare string in place
    // of an object. It must still be valid JSON, or the parser throws before the bank sees it.
    return R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}], "sounds": [)" + sound +
           R"(, {"name": "Keep", "clips": ["k"], "category": "SFX"}]})";
}

// No file is read here. The path is only the label under which faults are reported, and the tests
// look for it in the messages.
SoundBank BankFrom(const std::string& text) {
    return SoundBank::FromAsset(
        engine::DesignerAsset::FromJson(nlohmann::json::parse(text), "audio/sounds.json"));
}

struct BadSound {
    const char* label;
    const char* sound;  // the faulty sound's JSON object
    const char* where;  // what the fault must name
};

TEST(SoundBankTest, ABadSoundIsLeftOutWithOneLineNamingTheFileAndTheField) {
    // Each row has a single fault, so `where` can name one field. Without a usable object the
    // fault gives the position instead, sounds[0], since BankWith puts the faulty sound first. The
    // volume 1e300 is a valid double but far beyond a float's largest value of about 3.4e38.
    const BadSound cases[] = {
        {"no clips", R"({"name": "A", "clips": [], "category": "SFX"})", "field 'clips'"},
        {"clips not a list", R"({"name": "A", "clips": "a", "category": "SFX"})", "field 'clips'"},
        {"unknown category", R"({"name": "A", "clips": ["a"], "category": "Voice"})",
         "field 'category'"},
        {"no name", R"({"clips": ["a"], "category": "SFX"})", "field 'name'"},
        {"empty name", R"({"name": "", "clips": ["a"], "category": "SFX"})", "field 'name'"},
        {"loud", R"({"name": "A", "clips": ["a"], "category": "SFX", "volume": 1.5})",
         "field 'volume'"},
        {"volume a text", R"({"name": "A", "clips": ["a"], "category": "SFX", "volume": "abc"})",
         "field 'volume'"},
        {"volume past a float",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "volume": 1e300})", "field 'volume'"},
        {"no pitch", R"({"name": "A", "clips": ["a"], "category": "SFX", "pitch": 0})",
         "field 'pitch'"},
        {"range upside down",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "randomPitch": [1.2, 0.8]})",
         "field 'randomPitch'"},
        {"range of one",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "randomVolume": [0.5]})",
         "field 'randomVolume'"},
        {"no voices", R"({"name": "A", "clips": ["a"], "category": "SFX", "maxSimultaneous": 0})",
         "field 'maxSimultaneous'"},
        {"negative voices",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "maxSimultaneous": -5})",
         "field 'maxSimultaneous'"},
        // 2^32 + 1 would read as 1 through an int.
        {"voices past an int",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "maxSimultaneous": 4294967297})",
         "field 'maxSimultaneous'"},
        {"loop not a bool", R"({"name": "A", "clips": ["a"], "category": "SFX", "loop": 1})",
         "field 'loop'"},
        {"negative loop start",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "loopStart": -1})",
         "field 'loopStart'"},
        {"loop start of days",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "loopStart": 1e9})",
         "field 'loopStart'"},
        {"not an object", R"("Jump")", "sounds[0]"},
    };
    for (const BadSound& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each row, made before the bank is built, keeps the count below to the
        // warnings of this row.
        engine::LogCapture log;
        const SoundBank bank = BankFrom(BankWith(c.sound));
        // Must stop the test on failure, since the next line takes the first fault.
        ASSERT_EQ(bank.faults().size(), 1U);
        const std::string& fault = bank.faults().front();
        EXPECT_NE(fault.find("audio/sounds.json"), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.where), std::string::npos) << fault;
        EXPECT_NE(fault.find("left out"), std::string::npos) << fault;
        EXPECT_EQ(log.Count("audio/sounds.json", engine::LogLevel::Warning), 1U);
        EXPECT_FALSE(bank.Find("A"));
        // Also guards the next line, which dereferences the result of Find.
        ASSERT_TRUE(bank.Find("Keep")) << "a fault takes only its own entry";
        EXPECT_EQ(bank.Sound(*bank.Find("Keep")).clips, std::vector<std::string>{"k"});
    }
}

TEST(SoundBankTest, AClipNameMustNotLeaveTheSoundFolder) {
    // Refused are separators of both kinds, a leading dot, spaces and the empty name. Plain "."
    // and ".." fall under the leading dot.
    for (const char* clip : {"../music", "../../etc/passwd", "sub/clip", "/etc/passwd", "..", ".",
                             ".hidden", "", "a\\b", "clip name"}) {
        SCOPED_TRACE(clip);
        // Going through nlohmann::json and dump() escapes the name properly: the single backslash
        // in a\b would break a JSON text pasted together by hand.
        const SoundBank bank = BankFrom(BankWith(nlohmann::json{
            {"name", "A"},
            {"clips", nlohmann::json::array({"ok", clip})},
            {"category", "SFX"}}.dump()));
        ASSERT_EQ(bank.faults().size(), 1U);
        EXPECT_NE(bank.faults().front().find("field 'clips'"), std::string::npos)
            << bank.faults().front();
        // One bad clip name takes the whole sound, even though "ok" beside it is fine; the bank
        // doesn't carry on with a shortened list.
        EXPECT_FALSE(bank.Find("A"));
        EXPECT_TRUE(bank.Find("Keep"));
    }
    // The other side of the rule: letters, digits, '-', '_' and a dot inside the name are allowed.
    for (const char* clip : {"characterLand1", "theme3-Cheer", "music_v2.final"}) {
        const SoundBank bank = BankFrom(BankWith(nlohmann::json{
            {"name", "A"},
            {"clips", nlohmann::json::array({clip})},
            {"category", "SFX"}}.dump()));
        EXPECT_TRUE(bank.faults().empty()) << clip << ": " << bank.faults().front();
        EXPECT_TRUE(bank.Find("A")) << clip;
    }
}

TEST(SoundBankTest, ABadCategoryGoesWithItsSoundsInOneLine) {
    struct Case {
        const char* label;
        const char* category;
        const char* where;
    };
    // Each row spoils the category Voice in one way, while the sounds that use it are faultless
    // themselves.
    const Case cases[] = {
        {"unknown mixer group", R"({"name": "Voice", "mixerGroup": "Voice"})",
         "field 'mixerGroup'"},
        {"loud", R"({"name": "Voice", "mixerGroup": "SFX", "volume": 2})", "field 'volume'"},
        {"volume a text", R"({"name": "Voice", "mixerGroup": "SFX", "volume": "abc"})",
         "field 'volume'"},
        {"no group", R"({"name": "Voice"})", "field 'mixerGroup'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SFX stays good in each row, so Keep shows that only the sounds of the bad category are
        // lost.
        const std::string text =
            std::string(R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}, )") + c.category +
            R"(], "sounds": [
            {"name": "Shout", "clips": ["a"], "category": "Voice"},
            {"name": "Whisper", "clips": ["b"], "category": "Voice"},
            {"name": "Keep", "clips": ["k"], "category": "SFX"}]})";
        const SoundBank bank = BankFrom(text);
        // Three entries are dropped, Voice, Shout and Whisper, yet one line is logged; it names
        // the category and speaks for its sounds.
        ASSERT_EQ(bank.faults().size(), 1U) << "the sounds of the category add no lines";
        EXPECT_NE(bank.faults().front().find(c.where), std::string::npos) << bank.faults().front();
        EXPECT_NE(bank.faults().front().find("'Voice' and its sounds"), std::string::npos)
            << bank.faults().front();
        EXPECT_FALSE(bank.FindCategory("Voice"));
        EXPECT_FALSE(bank.Find("Shout"));
        EXPECT_FALSE(bank.Find("Whisper"));
        EXPECT_TRUE(bank.Find("Keep"));
    }
}

TEST(SoundBankTest, TwinsAreRefusedAndTheFirstStands) {
    // The twins differ on purpose, in mixerGroup for the category and in clips for the sound, so
    // the checks can tell which of the two was kept.
    const SoundBank bank = BankFrom(R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"},
                                                        {"name": "SFX", "mixerGroup": "Music"}],
                                        "sounds": [{"name": "A", "clips": ["a"], "category": "SFX"},
                                                   {"name": "A", "clips": ["b"], "category": "SFX"}]})");
    // One fault for the second SFX and one for the second A. The A entries themselves still find
    // their category, because the first SFX stands.
    ASSERT_EQ(bank.faults().size(), 2U);
    for (const std::string& fault : bank.faults()) {
        EXPECT_NE(fault.find("twice"), std::string::npos) << fault;
    }
    ASSERT_EQ(bank.categories().size(), 1U);
    EXPECT_EQ(bank.categories()[0].mixerGroup, "SFX");
    ASSERT_TRUE(bank.Find("A"));
    EXPECT_EQ(bank.Sound(*bank.Find("A")).clips, std::vector<std::string>{"a"});
    // A name counts as refused only if no sound stands under it, so the refused twin doesn't mark
    // the A that was kept.
    EXPECT_FALSE(bank.WasRefused("A")) << "the first A plays";
}

TEST(SoundBankTest, ARefusedNameIsKnownAsRefusedAndANeverDefinedOneIsNot) {
    const SoundBank bank = BankFrom(BankWith(R"({"name": "A", "clips": [], "category": "SFX"})"));
    // This is how a refused sound, already reported when the bank was read, can be told from a
    // misspelt name, which still deserves a warning of its own when played.
    EXPECT_TRUE(bank.WasRefused("A"));
    EXPECT_FALSE(bank.WasRefused("Keep"));
    EXPECT_FALSE(bank.WasRefused("NoSuchSound"))
        << "a name the bank never had is the caller's fault";
    // The categories are missing altogether, so the bank fails as a whole. WasRefused then answers
    // true even for a name that stood nowhere in the text.
    const SoundBank unreadable = BankFrom(R"({"sounds": []})");
    EXPECT_TRUE(unreadable.WasRefused("Jump"))
        << "a bank that could not be read refuses every name";
}

// A bank file in a folder of its own, read the way the game reads it.
class SoundBankFileTest : public ::testing::Test {
  protected:
    // The old folder is noted before SetFolder replaces it, since the setting is shared by the
    // whole process and must be given back.
    SoundBankFileTest() : previous_(engine::DesignerAsset::Folder()) {
        // The audio subfolder has to exist before Write can put the bank file into it.
        std::filesystem::create_directories(folder_.Path() / "audio");
        engine::DesignerAsset::SetFolder(folder_.Path());
    }
    // Runs before the members are destroyed, so DesignerAsset no longer points at the temporary
    // folder when folder_ goes.
    ~SoundBankFileTest() override { engine::DesignerAsset::SetFolder(previous_); }

    // Puts the text where SoundBank::Load looks for it, in place of what the row before wrote.
    void Write(const std::string& text) const {
        testsupport::WriteBytes(folder_.Path() / SoundBank::kAssetPath, text);
    }

  private:
    testsupport::ScopedDataFolder folder_;
    std::filesystem::path previous_;
};

TEST_F(SoundBankFileTest, ABankThatCannotBeReadIsSilenceAndOneLine) {
    struct Case {
        const char* label;
        const char* text;  // null: no file at all
        const char* says;
    };
    // The rows follow the order in which reading can fail: opening the file, parsing it, the type
    // of the root, then its two lists. An empty categories list is accepted as a list, which is
    // why the sixth row complains about sounds.
    const Case cases[] = {
        {"missing", nullptr, "cannot open"},
        {"empty", "", "not valid JSON"},
        {"not JSON", "{\"categories\": [", "not valid JSON"},
        {"a list", "[]", "expected an object"},
        {"no categories", R"({"sounds": []})", "field 'categories'"},
        {"no sounds", R"({"categories": []})", "field 'sounds'"},
        {"sounds not a list", R"({"categories": [], "sounds": {"Jump": 1}})", "field 'sounds'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.text == nullptr) {
            // The first row finds no file to remove, which is no error: std::filesystem::remove
            // just returns false then.
            std::filesystem::remove(engine::DesignerAsset::Folder() / SoundBank::kAssetPath);
        } else {
            Write(c.text);
        }
        engine::LogCapture log;
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the bank is needed afterwards.
        SoundBank bank;
        ASSERT_NO_THROW(bank = SoundBank::Load());
        EXPECT_TRUE(bank.sounds().empty());
        EXPECT_TRUE(bank.categories().empty());
        ASSERT_EQ(bank.faults().size(), 1U);
        EXPECT_NE(bank.faults().front().find("audio/sounds.json"), std::string::npos);
        EXPECT_NE(bank.faults().front().find(c.says), std::string::npos) << bank.faults().front();
        // The wording sets a lost bank apart from a lost entry, whose fault says "left out"
        // instead.
        EXPECT_NE(bank.faults().front().find("without sound"), std::string::npos);
        EXPECT_EQ(log.Count("audio/sounds.json", engine::LogLevel::Warning), 1U);
    }
}

}  // namespace
}  // namespace audio
