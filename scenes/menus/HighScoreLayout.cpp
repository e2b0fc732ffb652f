/*
 * Builds the high-score card: a card screen gets a star, a heading, the score and an OK button,
 * and a MenuHighScore component on the root runs them. The widgets come first because the menu is
 * then wired to their components and animators. OK does no more than ask that menu to close
 * itself. The card's screen is hidden as the last step, while the root stays active.
 */
#include "scenes/menus/HighScoreLayout.h"

#include "framework/animation/KestrowAnimator.h"
#include "framework/menu/MenuHighScore.h"
#include "framework/menu/MenuHighScoreText.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/CardScreen.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

// Reference pixels.
constexpr glm::vec2 kCardSize{840.0f, 816.0f};
constexpr float kStarTop = -MenuStyle::kMargin;
constexpr glm::vec2 kStarBox{240.0f, 216.0f};
constexpr float kStarSize = 168.0f;
constexpr float kHeadingTop = -264.0f;
constexpr glm::vec2 kHeadingBox{744.0f, 96.0f};
// The heading's box ends at 264 + 96 = 360, where this one starts. This one ends at 576, which
// leaves 240 of the card's 816 for OK and its margin.
constexpr float kValueTop = -360.0f;
constexpr glm::vec2 kValueBox{744.0f, 216.0f};
constexpr float kValueSize = 168.0f;
constexpr glm::vec2 kOkSize{456.0f, 168.0f};
constexpr float kStarFrom = 0.3f;
constexpr float kStarDelay = 0.15f;

}  // namespace

HighScoreRefs BuildHighScore(engine::GameObject& parent, const MenuStyle& style) {
    HighScoreRefs refs;
    const CardScreen shell =
        CardScreen::Build(parent, {.rootName = "HighScoreScreen", .cardSize = kCardSize}, style);
    refs.root = shell.root;
    refs.screen = shell.screen;
    engine::GameObject& card = *shell.card;

    engine::ui::Text& star =
        Glyph(card, "Star", "★", kTop, {0.0f, kStarTop}, kStarBox, kStarSize, style.star);
    // The pop lasts half as long again as the usual entrance and waits 0.15 before it starts.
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

    auto& menu = shell.root->AddComponent<Framework::Menu::MenuHighScore>();
    menu.highScoreValueText = refs.value;
    // The menu holds the heading's Localize rather than its Text, so a change of wording goes
    // through a term and stays translated.
    menu.highScoreText = refs.heading->gameObject().GetComponent<localization::Localize>();
    menu.animationSequence.emplace_back(&starPop);
    shell.RunBy(menu, *refs.close);
    // Added after RunBy, so whatever that puts into inAnimations stands ahead of the star.
    menu.inAnimations.emplace_back(&starPop);
    refs.menu = &menu;
    const engine::Ref<Framework::Menu::MenuHighScore> target = &menu;
    refs.close->onClick.AddListener([target] {
        if (target) {
            target->CloseMenu();
        }
    });
    shell.screen->SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
