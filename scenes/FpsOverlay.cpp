#include "scenes/FpsOverlay.h"

#include "framework/utility/FPS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Framework::Utility::FPS;

// The overlay's rectangle and type are in points of a phone 360 points wide; the canvas is
// 1080 reference pixels wide, three to a point.
constexpr float kReferencePerPoint = 3.0f;
// Over every menu and pop-up: the figure is worth most while they animate.
constexpr int kSortOrder = 100;
// Under the pause button, which holds the corner, and wide enough for "60.0 FPS" in type
// that reads at half the reference size.
constexpr FPS::Rect kUnderThePauseButton{10.0f, 70.0f, 90.0f, 30.0f};
constexpr int kFontSize = 14;
// A dark pane under the coloured figure keeps all three colours readable on any sky.
constexpr glm::vec4 kPane{0.0f, 0.0f, 0.0f, 0.75f};
constexpr float kPaneCorner = 12.0f;

}  // namespace

engine::Ref<FPS> FpsOverlay::Build(bool shown) {
    engine::GameObject& root = engine::CreateGameObject("FPS");
    engine::DontDestroyOnLoad(root);
    root.AddComponent<engine::ui::Canvas>().SetSortOrder(kSortOrder);

    engine::GameObject& pane = Menus::Child(root, "Window");
    auto& overlay = pane.AddComponent<FPS>();
    overlay.startRect = kUnderThePauseButton;
    overlay.fontSize = kFontSize;
    const FPS::Rect& rect = overlay.startRect;
    overlay.window = &Menus::Pin(
        pane, Menus::kTopLeft, {rect.x * kReferencePerPoint, -rect.y * kReferencePerPoint},
        {rect.width * kReferencePerPoint, rect.height * kReferencePerPoint});
    // The pane takes the press, so dragging it never makes the character jump.
    Menus::Paint(pane, kPane, kPaneCorner);

    engine::GameObject& figure = Menus::Child(pane, "Figure");
    Menus::Fill(figure);
    overlay.label = &Menus::Write(figure, static_cast<float>(overlay.fontSize) * kReferencePerPoint,
                                  FPS::kWhite);
    root.SetActive(shown);
    return &overlay;
}

void FpsOverlay::Toggle(FPS& overlay) {
    engine::GameObject* root = overlay.gameObject().parent();
    if (root != nullptr) {
        root->SetActive(!root->activeSelf());
    }
}

}  // namespace Kestrow::Pelloran::Scenes
