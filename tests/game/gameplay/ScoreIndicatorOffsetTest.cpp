/*
 * Checks how floating score labels share the screen: each label shown takes the next place 160
 * reference pixels further down and frees it when hidden. The running total lives in the static
 * ScoreIndicatorOffset::staticOffset, so the labels affect one another and the order of showing
 * them matters. Activating and deactivating the label objects drives it all.
 */
#include <array>

#include <gtest/gtest.h>

#include "game/gameplay/ScoreIndicatorOffset.h"
#include "game/gameplay/ScoreIndicatorText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

constexpr float kStart = -1008.0f;  // reference pixels from the top

// Floating labels of markers passed together, on one canvas as the scene lays them out.
class ScoreIndicatorOffsetTest : public testsupport::EngineFixture {
  protected:
    ScoreIndicatorOffsetTest() {
        // Static, so a place still taken by an earlier test would shift every label here.
        ScoreIndicatorOffset::staticOffset = 0.0f;
        engine::GameObject& canvas = engine::CreateGameObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        for (engine::GameObject*& label : labels) {
            label = &engine::CreateGameObject("Label", &canvas);
            label->AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({12.0f, kStart});
            label->AddComponent<ScoreIndicatorOffset>();
            // Hidden at the start, so that a test's SetActive(true) is what claims a place.
            label->SetActive(false);
        }
    }

    static float Height(const engine::GameObject& label) {
        return label.GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
    }

    std::array<engine::GameObject*, 3> labels{};
};

TEST_F(ScoreIndicatorOffsetTest, LabelsShownTogetherStackDownwardAndGiveTheirSlotBack) {
    labels[0]->SetActive(true);
    labels[1]->SetActive(true);
    labels[2]->SetActive(true);
    // Places follow the order of showing: -1008, -1168 and -1328.
    EXPECT_FLOAT_EQ(Height(*labels[0]), kStart);
    EXPECT_FLOAT_EQ(Height(*labels[1]), kStart - 160.0f);
    EXPECT_FLOAT_EQ(Height(*labels[2]), kStart - 320.0f);
    EXPECT_FLOAT_EQ(labels[2]->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x,
                    12.0f)
        << "only the height moves";

    labels[2]->SetActive(false);
    labels[1]->SetActive(false);
    labels[0]->SetActive(false);
    EXPECT_FLOAT_EQ(ScoreIndicatorOffset::staticOffset, 0.0f);
    labels[1]->SetActive(true);
    EXPECT_FLOAT_EQ(Height(*labels[1]), kStart) << "alone again, it takes the first place";
}

TEST_F(ScoreIndicatorOffsetTest, AnOffsetPushesAShowingLabelFromItsStackedPlace) {
    labels[0]->SetActive(true);
    labels[1]->SetActive(true);
    labels[1]->GetComponent<ScoreIndicatorOffset>()->SetOffset(50.0f);
    // The offset adds to the stacked place: -1008 - 160 + 50 = -1118. Showing the label again must
    // give the same height, neither dropping the 50 nor adding it twice.
    EXPECT_FLOAT_EQ(Height(*labels[1]), kStart - 160.0f + 50.0f);
    labels[1]->SetActive(false);
    labels[1]->SetActive(true);
    EXPECT_FLOAT_EQ(Height(*labels[1]), kStart - 160.0f + 50.0f) << "the offset is kept";
}

TEST_F(ScoreIndicatorOffsetTest, AFloatingLabelComesUpEmptyAndClosesItself) {
    engine::GameObject& label = *labels[0];
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& closer = label.AddComponent<ScoreIndicatorText>();
    closer.t = &text;
    // Written while the label is hidden, so the empty text below can only come from showing it.
    text.SetText("New best!");
    label.SetActive(true);
    EXPECT_EQ(text.text(), "") << "the marker writes it once it is up";
    // Called directly, so the test waits for no delay.
    closer.DelayCloseIndicatorText();
    EXPECT_FALSE(label.activeSelf());
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
