#include "scenes/menus/HighScoreLayout.h"

#include "framework/animation/KestrowAnimator.h"
#include "framework/menu/MenuHighScore.h"
#include "framework/menu/MenuHighScoreText.h"
#include "game/ui/BackKeyClose.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Reference pixels.
constexpr glm::vec2 kCardSize{840.0f, 816.0f};
constexpr float kStarTop = -MenuStyle::kMargin;
constexpr glm::vec2 kStarBox{240.0f, 216.0f};
constexpr float kStarSize = 168.0f;
constexpr float kHeadingTop = -264.0f;
constexpr glm::vec2 kHeadingBox{744.0f, 96.0f};
constexpr float kValueTop = -360.0f;
constexpr glm::vec2 kValueBox{744.0f, 216.0f};
constexpr float kValueSize = 168.0f;
constexpr glm::vec2 kOkSize{456.0f, 168.0f};
constexpr float kStarFrom = 0.3f;
constexpr float kStarDelay = 0.15f;

}  // namespace

HighScoreRefs BuildHighScore(engine::GameObject& parent, const MenuStyle& style) {
    HighScoreRefs refs;
    engine::GameObject& root = Child(parent, "HighScoreScreen");
    Fill(root);
    root.AddComponent<engine::ui::CanvasGroup>();
    refs.root = &root;
    engine::GameObject& screen = Child(root, "Screen");
    Fill(screen);
    refs.screen = &screen;
    engine::GameObject& scrim = Scrim(screen, style).gameObject();
    engine::GameObject& card = Child(screen, "Card");
    Pin(card, kCentre, {0.0f, 0.0f}, kCardSize);
    Paint(card, style.panel, MenuStyle::kCorner);

    engine::ui::Text& star =
        Glyph(card, "Star", "★", kTop, {0.0f, kStarTop}, kStarBox, kStarSize, style.star);
    auto& starPop =
        star.gameObject().AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePopFrom(
            glm::vec3(kStarFrom, kStarFrom, 1.0f), MenuStyle::kInSeconds * 1.5f, kStarDelay));
    starPop.animationId = std::string(kInAnimationId);
    refs.heading =
        &FitWidth(Label(card, "HighScoreText", "new highscore", kTop, {0.0f, kHeadingTop},
                        kHeadingBox, MenuStyle::kTextHeading, style.panelInk));
    refs.value = &FitWidth(Glyph(card, "HighScoreValue", "0", kTop, {0.0f, kValueTop}, kValueBox,
                                 kValueSize, style.panelInk));
    ButtonLook ok = PrimaryLook(style, "OK");
    refs.close =
        BuildButton(card, "CloseHighScore", kBottom, {0.0f, MenuStyle::kMargin}, kOkSize, ok)
            .button;
    card.AddComponent<Framework::Menu::MenuHighScoreText>();

    auto& menu = root.AddComponent<Framework::Menu::MenuHighScore>();
    menu.menuScreen = &screen;
    menu.highScoreValueText = refs.value;
    menu.highScoreText = refs.heading->gameObject().GetComponent<localization::Localize>();
    menu.animationSequence.emplace_back(&starPop);
    menu.hasDifferentMoveOut = true;
    menu.inAnimations.emplace_back(&FadeIn(scrim));
    menu.inAnimations.emplace_back(&SlideIn(card, {0.0f, -MenuStyle::kSlideDistance}));
    menu.inAnimations.emplace_back(&FadeIn(card));
    menu.inAnimations.emplace_back(&starPop);
    menu.outAnimations.emplace_back(&FadeOut(scrim));
    menu.outAnimations.emplace_back(&SlideOut(card, {0.0f, -MenuStyle::kSlideDistance}));
    menu.outAnimations.emplace_back(&FadeOut(card));
    refs.menu = &menu;
    const engine::Ref<Framework::Menu::MenuHighScore> target = &menu;
    refs.close->onClick.AddListener([target] {
        if (target) {
            target->CloseMenu();
        }
    });
    root.AddComponent<UI::BackKeyClose>().button = refs.close;
    screen.SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
