/*
 * Checks the sound bank in two ways: the game's own bank from SoundBank::Load, and small banks
 * written as JSON in the tests. The game's bank is compared with two hand-kept lists, the sound
 * names that are played and the clip names that are generated, and then with the clip files
 * themselves when their folder exists. The JSON banks go through DesignerAsset::FromJson and
 * SoundBank::FromAsset, and show which defaults are filled in and which definitions are refused
 * with an AssetError.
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

namespace audio {
namespace {

// The names the game's code plays and the clips the sound tool writes.
const std::vector<std::string>& NamesThePlayPlays() {
    // Built once, on the first call, and then shared, so callers may keep the reference. A name
    // missing from this list is not checked by the test below, so a newly played sound has to be
    // added here by hand.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"Jump",
                                      "CharacterJump",
                                      "CharacterLand",
                                      "Perfect",
                                      "CharacterDeath",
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
        // Adds a cheer and a death sound for themes 1 to 6, from theme1Cheer to theme6Death.
        for (int theme = 1; theme <= 6; ++theme) {
            list.push_back("theme" + std::to_string(theme) + "Cheer");
            list.push_back("theme" + std::to_string(theme) + "Death");
        }
        return list;
    }();
    return names;
}

const std::set<std::string>& GeneratedClips() {
    // These are clip names, not sound names, and the two differ: the sound CharacterLand plays the
    // clips characterLand1 and characterLand2. A set is used because the test only asks whether a
    // clip is in it.
    static const std::set<std::string> clips = [] {
        std::set<std::string> set{"characterJump",
                                  "characterLand1",
                                  "characterLand2",
                                  "characterDeath",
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
        // The theme clips have the same names as the theme sounds, so this range must match the
        // one in NamesThePlayPlays.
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
    // The check runs one way: a played name must be in the bank, but the bank may define further
    // sounds without failing.
    for (const std::string& name : NamesThePlayPlays()) {
        EXPECT_TRUE(bank.Find(name)) << name;
    }
    // This runs from the bank to the list, so a bank clip that nobody generates fails, while a
    // generated clip that no sound uses passes.
    for (const SoundDefinition& sound : bank.sounds()) {
        for (const std::string& clip : sound.clips) {
            EXPECT_TRUE(GeneratedClips().contains(clip)) << sound.name << " -> " << clip;
        }
    }
    for (const char* category : {"Music", "SFX", "UI"}) {
        EXPECT_TRUE(bank.FindCategory(category)) << category;
    }
    // Find looks a name up and its result, dereferenced, is what Sound takes to reach the
    // definition.
    const SoundDefinition& music = bank.Sound(*bank.Find("Music"));
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.loopStart, 1.084F);
    // A sound holds its category as an index into categories(), not as a name, so the name is read
    // back through that list.
    EXPECT_EQ(bank.categories()[music.category].name, "Music");
    const SoundDefinition& land = bank.Sound(*bank.Find("CharacterLand"));
    // The vectors are compared whole, so the order of the clips counts as well as their names.
    EXPECT_EQ(land.clips, (std::vector<std::string>{"characterLand1", "characterLand2"}));
}

TEST(SoundBankTest, EveryClipOfTheBankIsGeneratedInTheContractsFormat) {
    Audio::Reset();
    // The clip files are made by a separate step and may be absent; the test is then reported as
    // skipped, not failed. GTEST_SKIP returns from the test at once.
    if (!std::filesystem::exists(Audio::SoundDirectory())) {
        GTEST_SKIP() << "the sounds are not generated in " << Audio::SoundDirectory();
    }
    const SoundBank bank = SoundBank::Load();
    for (const SoundDefinition& sound : bank.sounds()) {
        for (const std::string& name : sound.clips) {
            const auto clip = Audio::LoadClip(name);
            // Ends the test on a missing clip, because the lines below dereference the pointer.
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->sampleRate(), 48000) << name;
            // Only the clip named music is stereo; the other clips must be mono.
            EXPECT_EQ(clip->channels(), name == "music" ? 2 : 1) << name;
            // A loop start at or past the end of the clip would leave nothing to repeat. A start
            // of 0 is passed over, since it simply repeats the whole clip.
            if (sound.loop && sound.loopStart > 0.0F) {
                EXPECT_GT(clip->length(), sound.loopStart) << name;
            }
        }
    }
    Audio::Reset();
}

TEST(SoundBankTest, DefaultsFillWhatASoundLeavesOut) {
    // The sound gives only its name, clips and category, and the category only its name and mixer
    // group, so the other values read below are defaults.
    const SoundBank bank = SoundBank::FromAsset(engine::DesignerAsset::FromJson(
        nlohmann::json::parse(R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}],
                                  "sounds": [{"name": "Jump", "clips": ["a"], "category": "SFX"}]})"),
        "bank.json"));
    const SoundDefinition& jump = bank.Sound(*bank.Find("Jump"));
    EXPECT_FLOAT_EQ(jump.volume, 1.0F);
    EXPECT_FLOAT_EQ(jump.pitch, 1.0F);
    // A random range whose ends are both 1 leaves volume and pitch unchanged; one end of either
    // range is checked here.
    EXPECT_FLOAT_EQ(jump.randomVolume.min, 1.0F);
    EXPECT_FLOAT_EQ(jump.randomPitch.max, 1.0F);
    EXPECT_FALSE(jump.loop);
    EXPECT_EQ(jump.maxSimultaneous, 1);
    EXPECT_FLOAT_EQ(bank.categories()[0].volume, 1.0F);
    EXPECT_FALSE(bank.Find("jump")) << "names are exact";
}

// One refused sound definition. The object in sound is placed into an otherwise valid bank, so the
// error can only come from that sound.
struct BadBank {
    const char* label;
    const char* sound;  // the one sound's JSON object
    const char* where;  // what the error must name
};

TEST(SoundBankTest, BadDefinitionsNameTheFileAndTheField) {
    // The objects are well-formed JSON, so it is the bank's own checks that must refuse them. They
    // cover missing and wrongly typed fields, values out of range such as a volume of 1.5 or a
    // pitch of 0, and a random range that is reversed or has one number instead of two. The number
    // 1 does not pass as a bool for loop.
    const BadBank cases[] = {
        {"no clips", R"({"name": "A", "clips": [], "category": "SFX"})", "field 'clips'"},
        {"clips not a list", R"({"name": "A", "clips": "a", "category": "SFX"})", "field 'clips'"},
        {"unknown category", R"({"name": "A", "clips": ["a"], "category": "Voice"})",
         "field 'category'"},
        {"no name", R"({"clips": ["a"], "category": "SFX"})", "field 'name'"},
        {"loud", R"({"name": "A", "clips": ["a"], "category": "SFX", "volume": 1.5})",
         "field 'volume'"},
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
        {"loop not a bool", R"({"name": "A", "clips": ["a"], "category": "SFX", "loop": 1})",
         "field 'loop'"},
        {"negative loop start",
         R"({"name": "A", "clips": ["a"], "category": "SFX", "loopStart": -1})",
         "field 'loopStart'"},
    };
    for (const BadBank& c : cases) {
        // SFX is the only category defined here, which is what makes Voice unknown in the third
        // case.
        const std::string text =
            std::string(R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}],
                                                "sounds": [)") +
            c.sound + "]}";
        try {
            SoundBank::FromAsset(
                engine::DesignerAsset::FromJson(nlohmann::json::parse(text), "audio/sounds.json"));
            // Reached only if FromAsset did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const engine::AssetError& error) {
            const std::string message = error.what();
            // The file name comes from the second argument of FromJson, so this shows that it is
            // carried through to the bank's errors.
            EXPECT_NE(message.find("audio/sounds.json"), std::string::npos) << c.label;
            EXPECT_NE(message.find(c.where), std::string::npos) << c.label << ": " << message;
        }
    }
}

TEST(SoundBankTest, BadCategoriesAndTwinsAreRefused) {
    // In order: a category on a mixer group that does not exist, two categories with one name, two
    // sounds with one name, and no categories at all. The twin sounds have different clips, so the
    // shared name alone is enough to be refused.
    const char* cases[] = {
        R"({"categories": [{"name": "SFX", "mixerGroup": "Voice"}], "sounds": []})",
        R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}, {"name": "SFX", "mixerGroup": "SFX"}], "sounds": []})",
        R"({"categories": [{"name": "SFX", "mixerGroup": "SFX"}], "sounds": [
             {"name": "A", "clips": ["a"], "category": "SFX"},
             {"name": "A", "clips": ["b"], "category": "SFX"}]})",
        R"({"sounds": []})",
    };
    for (const char* text : cases) {
        // Only the exception type is checked here, not the message.
        EXPECT_THROW(SoundBank::FromAsset(engine::DesignerAsset::FromJson(
                         nlohmann::json::parse(text), "audio/sounds.json")),
                     engine::AssetError)
            << text;
    }
}

}  // namespace
}  // namespace audio
