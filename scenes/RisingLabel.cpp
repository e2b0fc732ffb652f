/*
 * Builds floating labels that rise and fade, and the shared curves for particles. Build puts two
 * tweens on a text object under a root: one moves the text in the root's frame, the other changes
 * its colour. Both are made to end together.
 */
#include "scenes/RisingLabel.h"

#include "game/gameplay/WorldLabel.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

// The label's pivot: the middle of its foot.
constexpr glm::vec2 kStandingOnItsPoint{0.5f, 0.0f};

}  // namespace

engine::GameObject& RisingLabel::Build(engine::GameObject* parent, const char* name) const {
    engine::GameObject& root = engine::CreateGameObject(name, parent);
    engine::GameObject& text = engine::CreateGameObject("Text", &root);
    auto& label = text.AddComponent<Gameplay::WorldLabel>();
    label.pivot = kStandingOnItsPoint;
    label.SetColor(colour);
    tween::TweenAnimation::Settings up;
    up.type = tween::TweenAnimationType::LocalMove;
    up.useFrom = true;
    up.from = glm::vec4(0.0f);
    up.to = glm::vec4(rise, 0.0f);
    up.duration = seconds;
    up.ease = tween::Ease::quadraticOut;
    text.AddComponent<tween::TweenAnimation>(up);
    tween::TweenAnimation::Settings fade;
    fade.type = tween::TweenAnimationType::Fade;
    fade.useFrom = true;
    fade.from = colour;
    fade.to = fadedColour;
    fade.delay = fadeDelay;
    // What is left after the delay, so the fade ends with the rise: 0.9 seconds with a delay of
    // 0.45 fades for 0.45. Keep fadeDelay below seconds.
    fade.duration = seconds - fadeDelay;
    fade.getColour = [&label] { return label.color(); };
    fade.setColour = [&label](const glm::vec4& c) { label.SetColor(c); };
    text.AddComponent<tween::TweenAnimation>(fade);
    return root;
}

engine::AnimationCurve Shrinking() {
    return engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
}

engine::render::ColorGradient FadingOut() {
    // Keys here are value first, then time, the reverse of the curve above: alpha stays 1 until
    // 0.4 of the life and reaches 0 at its end.
    return engine::render::ColorGradient({}, {{1.0f, 0.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}});
}

}  // namespace Kestrow::Pelloran::Scenes
