#include "scenes/FirstJumpHintLayout.h"

#include <string>

#include "game/ui/FirstJumpHint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Menus::Child;
using Menus::Paint;
using Menus::Pin;

// Reference pixels of the 1080x1920 portrait screen, from the character's centre (y up);
// spacing in steps of 24. The ghosts rise from the top of the head to a jump's height, the
// hand sits beside the body where it hides nothing of the bar coming in, and the words stand
// between the ghosts and the score.
constexpr glm::vec2 kPlaceSize{96.0f, 96.0f};
constexpr float kFirstGhost = 120.0f;
constexpr float kGhostStep = 72.0f;
constexpr float kGhostSize = 24.0f;
constexpr float kGhostGrowth = 12.0f;  // each ghost a little bigger than the one below it
constexpr glm::vec2 kHandAt{168.0f, -48.0f};
constexpr glm::vec2 kHandBox{192.0f, 192.0f};
constexpr float kHandSize = 168.0f;
constexpr float kWordsAt = 528.0f;
constexpr glm::vec2 kWordsBox{888.0f, 144.0f};
constexpr float kWordsSize = 60.0f;
constexpr float kWordsPadding = 24.0f;
// White words on a dark veil: above 7:1 on every theme's sky; the hand and ghosts in white.
constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kVeil{0.16f, 0.10f, 0.24f, 0.72f};
constexpr glm::vec4 kShadow{0.16f, 0.10f, 0.24f, 0.6f};
// Above the score and counters, below the menus that may cover a run (pause).
constexpr int kSortOrder = 1;

}  // namespace

engine::Ref<UI::FirstJumpHint> FirstJumpHintLayout::Build() {
    engine::GameObject& root = engine::CreateGameObject("FirstJumpHint");
    root.AddComponent<engine::ui::Canvas>().SetSortOrder(kSortOrder);
    auto& hint = root.AddComponent<UI::FirstJumpHint>();

    engine::GameObject& content = Child(root, "Content");
    Menus::Fill(content);
    hint.content = &content;
    hint.group = &content.AddComponent<engine::ui::CanvasGroup>();

    engine::GameObject& place = Child(content, "OverCharacter");
    hint.place = &Pin(place, Menus::kBottomLeft, {0.0f, 0.0f}, kPlaceSize);
    hint.place->SetPivot({0.5f, 0.5f});

    for (std::size_t i = 0; i < hint.ghosts.size(); ++i) {
        engine::GameObject& ghost = Child(place, "Ghost" + std::to_string(i));
        const float size = kGhostSize + kGhostGrowth * static_cast<float>(i);
        Pin(ghost, Menus::kCentre, {0.0f, kFirstGhost + kGhostStep * static_cast<float>(i)},
            {size, size});
        engine::ui::Image& dot = Paint(ghost, kInk, size / 2.0f);
        dot.SetRaycastTarget(false);
        hint.ghosts[i] = &dot;
    }

    // The hand's glyph is an outline: a disc of the veil behind it keeps it readable on
    // the bars and the sky alike.
    engine::GameObject& disc = Child(place, "HandDisc");
    Pin(disc, Menus::kCentre, kHandAt, kHandBox);
    Paint(disc, kVeil, kHandBox.x / 2.0f).SetRaycastTarget(false);
    engine::ui::Text& finger =
        Menus::Glyph(place, "Hand", "\u261D", Menus::kCentre, kHandAt, kHandBox, kHandSize, kInk);
    finger.SetShadow({0.0f, -kHandSize / 24.0f}, kShadow);
    hint.hand = finger.gameObject().GetComponent<engine::ui::RectTransform>();

    engine::GameObject& words = Child(place, "Words");
    Pin(words, Menus::kCentre, {0.0f, kWordsAt}, kWordsBox);
    Paint(words, kVeil, kWordsBox.y / 2.0f).SetRaycastTarget(false);
    engine::ui::Text& label =
        Menus::Label(words, "Text", "Tap anywhere to jump", Menus::kCentre, {0.0f, 0.0f},
                     kWordsBox - glm::vec2(2.0f * kWordsPadding, kWordsPadding), kWordsSize, kInk);
    Menus::FitWidth(label, true);

    content.SetActive(false);
    return &hint;
}

}  // namespace Kestrow::Pelloran::Scenes
