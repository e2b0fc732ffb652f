#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/time/TimeMode.h"
#include "platform/engine/ui/TextAnchor.h"
#include "platform/tween/Easing.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine::ui

namespace localization {
class Localize;
}  // namespace localization

namespace tween {
class TweenAnimation;
}  // namespace tween

namespace Kestrow::Framework::Animation {
class KestrowAnimator;
}  // namespace Kestrow::Framework::Animation

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

// The pieces every menu screen is built from. Positions and sizes are reference pixels of
// the 1080x1920 portrait screen (y up); an anchor is one of the points of the parent
// rectangle in Anchors.h, and is also the element's pivot.

engine::GameObject& Child(engine::GameObject& parent, std::string name);

engine::ui::RectTransform& Pin(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size);
// Stretched over the parent, `inset` in from each side.
engine::ui::RectTransform& Fill(engine::GameObject& object, float inset = 0.0f);

engine::ui::Image& Paint(engine::GameObject& object, const glm::vec4& colour, float corner = 0.0f);

// A bold (or regular) text in DejaVu Sans; not a raycast target.
engine::ui::Text& Write(engine::GameObject& object, float size, const glm::vec4& colour,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                        bool bold = true);
// The text on `object` shows the translation of `term`.
localization::Localize& Translate(engine::GameObject& object, std::string term);

// A localised label: a child `name` pinned as given, showing `term`.
engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string term,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float textSize,
                        const glm::vec4& colour,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// Lets `text` shrink (not below MenuStyle::kMinText) when its string is wider than its box,
// and then break into lines when `wrapWhenTight`.
engine::ui::Text& FitWidth(engine::ui::Text& text, bool wrapWhenTight = false);
// A text that is not a word (a number, an icon glyph): shown as given, never translated.
engine::ui::Text& Glyph(engine::GameObject& parent, std::string name, std::string_view text,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float textSize,
                        const glm::vec4& colour);

// How a button looks. A button with an icon and a label puts the icon at its left end.
struct ButtonLook {
    glm::vec4 face{1.0f};
    glm::vec4 ink{0.0f, 0.0f, 0.0f, 1.0f};
    // A DejaVu glyph ("▶", "⚙"…), or empty.
    std::string_view icon;
    // The localised label, or empty.
    std::string term;
    float textSize = 60.0f;
    float iconSize = 72.0f;
    float corner = 48.0f;
    // Reference pixels of the darker lip under the face; 0 for a flat button.
    float depth = 12.0f;
};

// The parts of a built button: `root` carries the Button (and takes the press squash),
// `face` is the rounded graphic the button tints, `content` holds what is drawn on it (a
// pulse scales it without fighting the squash).
struct ButtonParts {
    engine::GameObject* root = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* face = nullptr;
    engine::GameObject* content = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Text* icon = nullptr;
};

ButtonParts BuildButton(engine::GameObject& parent, std::string name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const ButtonLook& look);

// The main call to action, in the accent; the other two ranks of button.
ButtonLook PrimaryLook(const MenuStyle& style, std::string term, std::string_view icon = {});
ButtonLook SecondaryLook(const MenuStyle& style, std::string term, std::string_view icon = {});
// A square (or round) button showing one glyph, in the accent.
ButtonLook IconLook(const MenuStyle& style, std::string_view icon);

// A whole-row switch: the label on the left, the switch on the right; a tap on either flips
// it. The toggle's graphic is the accent fill of the track.
struct SwitchParts {
    engine::GameObject* row = nullptr;
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Image* track = nullptr;
    engine::ui::RectTransform* knob = nullptr;
};

SwitchParts BuildSwitchRow(engine::GameObject& parent, std::string name, std::string term,
                           float top, float width, const MenuStyle& style);

// A full-screen dim that catches every tap that misses the screen above it.
engine::ui::Image& Scrim(engine::GameObject& parent, const MenuStyle& style);

// The pause picture: two rounded bars (DejaVu has no pause glyph).
void PauseBars(engine::GameObject& parent, glm::vec2 size, const glm::vec4& colour);

// --- Motion (KestrowAnimator descriptions) ---
// The id every screen's entrance animators carry, so screens can find them by name.
inline constexpr std::string_view kInAnimationId = "In";
inline constexpr std::string_view kOutAnimationId = "Out";
inline constexpr std::string_view kPulseAnimationId = "Pulse";

// Slides in from `offset` with an ease-out over MenuStyle::kInSeconds.
Framework::Animation::KestrowAnimator& SlideIn(engine::GameObject& object, glm::vec2 offset,
                                               float delay = 0.0f);
// Fades the object and everything below it in over MenuStyle::kInSeconds.
Framework::Animation::KestrowAnimator& FadeIn(engine::GameObject& object, float delay = 0.0f);
// The faster leave: slides out by `offset` with an ease-in over MenuStyle::kOutSeconds.
Framework::Animation::KestrowAnimator& SlideOut(engine::GameObject& object, glm::vec2 offset);
// Fades the object and everything below it out over MenuStyle::kOutSeconds.
Framework::Animation::KestrowAnimator& FadeOut(engine::GameObject& object);
// The breath of a screen's one call to action (Play, Retry): its scale at the top and seconds
// a breath.
inline constexpr float kCallToActionPulse = 1.05f;
inline constexpr float kCallToActionPulseSeconds = 0.7f;
// A gentle breathing pulse, for as long as the object is shown.
Framework::Animation::KestrowAnimator& Pulse(engine::GameObject& object, float scale,
                                             float seconds);

// --- Motion (tweens: screens whose components time themselves by their tweens) ---
// The group's alpha from 0 to 1; played backwards it fades out.
tween::TweenAnimation& TweenFade(engine::GameObject& object, engine::ui::CanvasGroup& group,
                                 float seconds, bool autoplay, engine::TimeMode timeMode);
// A scale pop from `from` to the object's own scale.
tween::TweenAnimation& TweenPop(engine::GameObject& object, float from, float seconds,
                                tween::Ease ease, bool autoplay, engine::TimeMode timeMode);

}  // namespace Kestrow::Pelloran::Scenes::Menus
