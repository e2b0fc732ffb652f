/*
 * Checks the small components that turn a direct call, a toggle or a game event into a sound. The
 * silent backend records what it is asked to play, and the tests compare those records with the
 * expected sounds in order. Fields are set between Prepare and Wake; the event trigger also needs
 * one frame after waking before it reacts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "game/audio/AudioPlayTrigger.h"
#include "game/audio/AudioStatEventTrigger.h"
#include "game/audio/AudioToggleTrigger.h"
#include "game/audio/PlayAudioToggle.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::Audio {
namespace {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Names = std::vector<std::string>;

class AudioTriggersTest : public testing::AudioFixture {};

TEST_F(AudioTriggersTest, APlayTriggerPlaysItsSoundFromItsRecordedPitch) {
    AudioPlayTrigger& trigger = Prepare<AudioPlayTrigger>();
    trigger.audioID = "Perfect";
    Wake(trigger);
    // Acts as a pitch left over from earlier use; the sound must still go out at 1.0.
    audio::Audio::SetPitch("Perfect", 1.6F);
    trigger.PlaySound();
    const std::vector<audio::PlayedSound> played = audio::Audio::Recording()->Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "Perfect");
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0F);
}

TEST_F(AudioTriggersTest, ToggleTriggersPlayTheirSoundsTheRightWayRound) {
    AudioToggleTrigger& toggle = Prepare<AudioToggleTrigger>();
    PlayAudioToggle& reversed = Prepare<PlayAudioToggle>();
    reversed.soundNameOn = "SwitchOn";
    reversed.soundNameOff = "SwitchOff";
    Wake(toggle);
    Wake(reversed);
    toggle.PlaySound(true);
    toggle.PlaySound(false);
    // PlayAudioToggle works the other way round from AudioToggleTrigger: true plays soundNameOff
    // and false plays soundNameOn.
    reversed.PlayToggleSound(true);
    reversed.PlayToggleSound(false);
    EXPECT_EQ(Played(), (Names{"ToggleOn", "ToggleOff", "SwitchOff", "SwitchOn"}));
}

TEST_F(AudioTriggersTest, AStatEventPlaysAGainOrALoss) {
    AudioStatEventTrigger& trigger = Prepare<AudioStatEventTrigger>();
    Wake(trigger);
    GameEventManager::Instance().Notify("UpdateCurrency", GameEventArgs{5});
    EXPECT_TRUE(Played().empty()) << "it listens from its start";
    Frame();
    struct Case {
        const char* label;
        GameEventArgs args;
        const char* sound;
    };
    // Only a first argument that is an int above 0 counts as a gain. Zero, a missing argument and
    // a float all give CurrencyRemove, even though 2.5 is positive; a second argument makes no
    // difference to the sound.
    const Case cases[] = {
        {"a loss", GameEventArgs{-20}, "CurrencyRemove"},
        {"nothing gained", GameEventArgs{0}, "CurrencyRemove"},
        {"one", GameEventArgs{1}, "CurrencyReward"},
        {"a gain", GameEventArgs{5}, "CurrencyReward"},
        {"a reward grant", GameEventArgs{30, 492876847}, "CurrencyReward"},
        {"no argument", GameEventArgs{}, "CurrencyRemove"},
        {"not an int", GameEventArgs{2.5F}, "CurrencyRemove"},
    };
    for (const Case& c : cases) {
        // Cleared each round, so the comparison also shows that one event plays exactly one sound.
        audio::Audio::Recording()->Clear();
        GameEventManager::Instance().Notify("UpdateCurrency", c.args);
        EXPECT_EQ(Played(), Names{c.sound}) << c.label;
    }
    engine::Destroy(trigger.gameObject());
    // Destruction takes effect with this frame; only then is the event sent again, to show that
    // nobody answers it.
    Frame();
    audio::Audio::Recording()->Clear();
    GameEventManager::Instance().Notify("UpdateCurrency", GameEventArgs{5});
    EXPECT_TRUE(Played().empty()) << "the subscription went with the trigger";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Audio
