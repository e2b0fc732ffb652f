/*
 * Checks when the vibration manager sends feedback, by counting the requests that reach the
 * recording haptics backend. CreateManager builds a manager with its button and check mark, with
 * or without platform haptics, and the tests then vibrate and toggle it. The backend is static, so
 * the fixture resets it before and after each test.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "game/haptics/AndroidHapticFeedbackManager.h"
#include "game/haptics/VibrationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Haptics {
namespace {

using Type = VibrationManager::VibrationType;

class VibrationManagerTest : public testsupport::EngineFixture {
  protected:
    VibrationManagerTest() { haptics::Haptics::Reset(); }
    ~VibrationManagerTest() override { haptics::Haptics::Reset(); }

    VibrationManager& CreateManager(bool platformHaptics) {
        engine::GameObject& object = engine::CreateGameObject("VibrationManager");
        // Kept inactive while its fields are filled in, so that the manager finds the haptics
        // choice, button and check mark in place when it is activated below.
        object.SetActive(false);
        VibrationManager& manager = object.AddComponent<VibrationManager>();
        manager.useAndroidVibrationForTesting = platformHaptics;
        button = &engine::CreateGameObject("VibrationButton");
        checkMark = &engine::CreateGameObject("Checkmark", button);
        manager.vibrationButton = button;
        manager.vibrationToggle = checkMark;
        object.SetActive(true);
        Frame();
        return manager;
    }

    // Counts everything since the last reset or clear, including the feedback that ToggleActive
    // sends by itself.
    static std::uint64_t Feedbacks() { return haptics::Haptics::Recording()->TotalRequests(); }

    engine::GameObject* button = nullptr;
    engine::GameObject* checkMark = nullptr;
};

TEST_F(VibrationManagerTest, WithoutPlatformHapticsNothingVibratesAndTheToggleIsHidden) {
    VibrationManager& manager = CreateManager(false);
    EXPECT_FALSE(manager.vibrationsActive);
    EXPECT_FALSE(button->activeSelf());
    for (const Type type : {Type::Light, Type::Heavy, Type::Success}) {
        manager.Vibrate(type);
    }
    // The flag can still be switched on without platform haptics, but that is not enough: neither
    // the switch nor the heavy vibration after it sends a request.
    manager.ToggleActive();
    EXPECT_TRUE(manager.vibrationsActive);
    manager.Vibrate(Type::Heavy);
    EXPECT_EQ(Feedbacks(), 0u);
}

TEST_F(VibrationManagerTest, EveryRealKindGivesTheKeyPressAndNullNone) {
    VibrationManager& manager = CreateManager(true);
    EXPECT_TRUE(manager.vibrationsActive);
    EXPECT_TRUE(button->activeSelf());
    struct Case {
        std::int32_t type;
        bool felt;
    };
    // Kinds 1 to 7 give one feedback each. 0 is the null kind, and 8 and -1 lie just outside the
    // range on either side.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true},  {4, true},
                          {5, true},  {6, true}, {7, true}, {8, false}, {-1, false}};
    for (const Case& c : cases) {
        // Emptied for each kind, so the count is 0 or 1 and the first request is the one this kind
        // made.
        haptics::Haptics::Recording()->Clear();
        manager.Vibrate(static_cast<Type>(c.type));
        // Stops the test on a wrong count, because the check below reads the first request and
        // needs it to exist.
        ASSERT_EQ(Feedbacks(), c.felt ? 1u : 0u) << c.type;
        if (c.felt) {
            EXPECT_EQ(haptics::Haptics::Recording()->Requests()[0].request.feedbackConstant,
                      static_cast<int>(haptics::FeedbackConstant::KeyPress));
        }
    }
    ASSERT_NE(AndroidHapticFeedbackManager::mHapticFeedbackManager, nullptr)
        << "made on the first feedback";
}

TEST_F(VibrationManagerTest, SwitchingOnConfirmsWithOneFeedbackAndOffWithNone) {
    VibrationManager& manager = CreateManager(true);
    // The manager starts switched on, so the first toggle turns it off.
    manager.ToggleActive();
    EXPECT_FALSE(manager.vibrationsActive);
    EXPECT_FALSE(checkMark->activeSelf());
    EXPECT_EQ(Feedbacks(), 0u) << "switching off is silent";
    manager.Vibrate(Type::Heavy);
    EXPECT_EQ(Feedbacks(), 0u) << "off means off";

    manager.ToggleActive();
    EXPECT_TRUE(manager.vibrationsActive);
    EXPECT_TRUE(checkMark->activeSelf());
    // The count is not cleared in this test: 1 is the confirmation of switching on, and the light
    // vibration below makes it 2.
    EXPECT_EQ(Feedbacks(), 1u);
    manager.Vibrate(Type::Light);
    EXPECT_EQ(Feedbacks(), 2u);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Haptics
