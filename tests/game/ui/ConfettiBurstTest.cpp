/*
 * Covers the confetti shower in two ways: the flight path is asked for directly through
 * PositionAt, which needs no running burst, and playback is watched through the slips that Play, a
 * delayed Play and Stop switch on and off. Waits are given as fractions of the lifetime or the
 * delay and turned into frames, so the tests follow when the lifetime is retuned.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/ConfettiBurst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

constexpr int kPieces = 12;
// Away from (0, 0), so a slip that was never placed cannot pass for one that stands at the origin.
constexpr glm::vec2 kOrigin{0.0f, 600.0f};

class ConfettiBurstTest : public testsupport::EngineFixture {
  protected:
    ConfettiBurstTest() {
        engine::GameObject& layer = engine::CreateGameObject("Confetti");
        layer.AddComponent<engine::ui::RectTransform>();
        burst = &layer.AddComponent<ConfettiBurst>();
        burst->origin = kOrigin;
        for (int index = 0; index < kPieces; ++index) {
            engine::GameObject& slip = engine::CreateGameObject("Slip", &layer);
            auto& rect = slip.AddComponent<engine::ui::RectTransform>();
            auto& image = slip.AddComponent<engine::ui::Image>();
            burst->pieces.push_back({&rect, &image, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)});
        }
        // Called after the pieces are in the list, so the slips, which are created active, are
        // hidden before a test begins.
        burst->Stop();
    }

    // Counts active objects, not visible ones: a slip that has faded to almost nothing still
    // counts as shown.
    int Shown() const {
        int shown = 0;
        for (const ConfettiBurst::Piece& piece : burst->pieces) {
            shown += piece.rect->gameObject().activeSelf() ? 1 : 0;
        }
        return shown;
    }

    ConfettiBurst* burst = nullptr;
};

// A shower reads as one: the slips go up first, spread to both sides, come down under
// gravity, and no two share a path.
TEST_F(ConfettiBurstTest, SlipsFlyUpAndOutThenFall) {
    int left = 0;
    int right = 0;
    std::vector<glm::vec2> early;
    for (int index = 0; index < kPieces; ++index) {
        const glm::vec2 soon = burst->PositionAt(index, kPieces, 0.1f);
        const glm::vec2 late = burst->PositionAt(index, kPieces, burst->lifetime);
        EXPECT_GT(soon.y, kOrigin.y) << index << " rises first";
        EXPECT_LT(late.y, soon.y) << index << " falls back";
        (soon.x < kOrigin.x ? left : right) += 1;
        // Each slip is compared with all earlier ones, which makes 66 pairs for twelve slips.
        for (const glm::vec2 other : early) {
            EXPECT_GT(glm::length(other - soon), 1.0f) << index << " flies with another";
        }
        early.push_back(soon);
    }
    // Twelve slips give a threshold of 3, so at least four must fly to either side.
    EXPECT_GT(left, kPieces / 4);
    EXPECT_GT(right, kPieces / 4);
}

TEST_F(ConfettiBurstTest, APlayShowsEverySlipUntilItsLifeEndsAndFadesThem) {
    EXPECT_EQ(Shown(), 0) << "nothing shows before a burst";
    burst->Play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(Shown(), kPieces);
    // No frame has run since Play, so Play itself must place the slips.
    EXPECT_EQ(burst->pieces.front().rect->anchoredPosition(), kOrigin);
    Frames(static_cast<int>(static_cast<double>(burst->lifetime) * 0.9 / kFrame));
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_LT(burst->pieces.front().image->color().a, 0.5f) << "late in its life a slip fades";
    // With the 0.9 before, this reaches 1.1 lifetimes. Each cast drops less than a frame, and the
    // extra tenth makes up for that.
    Frames(static_cast<int>(static_cast<double>(burst->lifetime) * 0.2 / kFrame));
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(Shown(), 0);

    burst->Play();
    // Three frames carry the slips off the origin, so finding one there afterwards proves the
    // restart.
    Frames(3);
    burst->Play();
    EXPECT_EQ(burst->pieces.front().rect->anchoredPosition(), kOrigin)
        << "a second burst starts over";
    burst->Stop();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(ConfettiBurstTest, ADelayedBurstWaitsHiddenThenStartsFromTheOrigin) {
    constexpr float kDelay = 0.5f;
    burst->Play(kDelay);
    // Waiting already counts as playing, though no slip shows yet.
    EXPECT_TRUE(burst->isPlaying());
    Frames(static_cast<int>(static_cast<double>(kDelay) * 0.8 / kFrame));
    EXPECT_EQ(Shown(), 0);
    // 0.8 and 0.3 of the half second make 0.55 s, so the slips are about 0.05 s into their flight.
    // Counted from the call to Play it would be 0.55 s, beyond the 0.5 s position that serves as
    // the limit below.
    Frames(static_cast<int>(static_cast<double>(kDelay) * 0.3 / kFrame));
    EXPECT_EQ(Shown(), kPieces);
    const glm::vec2 first = burst->pieces.front().rect->anchoredPosition();
    EXPECT_LT(glm::length(first - kOrigin),
              glm::length(burst->PositionAt(0, kPieces, 0.5f) - kOrigin))
        << "the flight counts from the end of the wait";
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
