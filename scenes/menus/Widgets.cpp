/*
 * Assembles the menus' shared interface pieces out of engine components. Child creates an object,
 * Pin or Fill places it, and Paint or Write gives it a graphic; labels, buttons, switches, the
 * scrim and the pause bars are combinations of these. The look functions only fill in a
 * ButtonLook, which BuildButton turns into objects, returning plain pointers to parts that live in
 * the parent's hierarchy. The motion helpers attach animators, told apart by id, or tweens to an
 * object that already exists.
 */
#include "scenes/menus/Widgets.h"

#include <utility>

#include "framework/animation/AnimationCurves.h"
#include "framework/animation/KestrowAnimator.h"
#include "game/ui/FitToWidth.h"
#include "game/ui/MenuStyle.h"
#include "game/ui/SwitchLook.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/localization/Localize.h"
#include "platform/tween/TweenAnimation.h"
#include "scenes/menus/Anchors.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Framework::Animation::AnimationCurves;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

// A text's shadow falls this share of its size below it.
constexpr float kShadowDrop = 1.0f / 18.0f;
constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.25f};
// The switch: a pill track with a round knob, inside a row of one touch height.
constexpr glm::vec2 kTrackSize{192.0f, 96.0f};
// Size and inset go together: 72 + 2 * 12 is the track's height of 96, so the gap is the same
// above, below and at either end of the knob's travel.
constexpr float kKnobSize = 72.0f;
constexpr float kKnobInset = 12.0f;
// The box of an icon beside a label, times the icon's size.
constexpr float kIconBoxShare = 1.25f;
// A pulse is played for as long as the object is shown.
constexpr int kForever = -1;

// Alpha is left alone, so a darkened lip is exactly as opaque as its face.
glm::vec4 Shade(const glm::vec4& colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

// Adds a new animator on each call instead of reusing one, so an object can carry an entrance, an
// exit and a pulse together; the id is what tells them apart.
KestrowAnimator& Animate(engine::GameObject& object, KestrowAnimationWrapper wrapper,
                         std::string_view id) {
    auto& animator = object.AddComponent<KestrowAnimator>(std::move(wrapper));
    animator.animationId = std::string(id);
    return animator;
}

}  // namespace

engine::GameObject& Child(engine::GameObject& parent, std::string name) {
    return engine::CreateGameObject(std::move(name), &parent);
}

// Both anchors coincide, so the size delta is the real size; the pivot equals the anchor, so
// `position` is the offset between the same point of child and parent. Pinned to kRight at x =
// -20, a child has its right edge 20 inside the parent's right edge.
RectTransform& Pin(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size) {
    // An existing RectTransform is reused, so an object can be pinned again after it was built, as
    // the settings screen does with the language button's glyph.
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &object.AddComponent<RectTransform>();
    }
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}

RectTransform& Fill(engine::GameObject& object, float inset) {
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &object.AddComponent<RectTransform>();
    }
    rect->SetAnchors(kBottomLeft, kTopRight);
    rect->SetPivot(kCentre);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // With the anchors at opposite corners the size delta is relative to the parent: an inset of
    // 10 gives -20, which the centred pivot splits into 10 on each side.
    rect->SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return *rect;
}

Image& Paint(engine::GameObject& object, const glm::vec4& colour, float corner) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(colour);
    image.SetCornerRadius(corner);
    return image;
}

// Wrapping starts off, so a long string stays on one line unless the caller turns to FitWidth or
// SetWrap afterwards.
Text& Write(engine::GameObject& object, float size, const glm::vec4& colour, TextAnchor alignment,
            bool bold) {
    auto& text = object.AddComponent<Text>();
    text.SetFontStyle(bold ? Text::FontStyle::Bold : Text::FontStyle::Regular);
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(colour);
    text.SetWrap(false);
    return text;
}

localization::Localize& Translate(engine::GameObject& object, std::string term) {
    auto& localize = object.AddComponent<localization::Localize>();
    localize.SetTerm(std::move(term));
    return localize;
}

// The string itself is left to Localize; text that code sets directly belongs in Glyph.
Text& Label(engine::GameObject& parent, std::string name, std::string term, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size, float textSize, const glm::vec4& colour,
            TextAnchor alignment) {
    engine::GameObject& object = Child(parent, std::move(name));
    Pin(object, anchor, position, size);
    Text& text = Write(object, textSize, colour, alignment);
    Translate(object, std::move(term));
    return text;
}

// The current font size becomes the design size, so set it before calling; a later SetFontSize
// does not update designSize. Each call adds another FitToWidth, so call it once per text.
Text& FitWidth(Text& text, bool wrapWhenTight) {
    auto& fit = text.gameObject().AddComponent<UI::FitToWidth>();
    fit.text = &text;
    fit.designSize = text.fontSize();
    fit.minimumSize = MenuStyle::kMinText;
    fit.wrapWhenTight = wrapWhenTight;
    return text;
}

Text& Glyph(engine::GameObject& parent, std::string name, std::string_view glyph, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size, float textSize, const glm::vec4& colour) {
    engine::GameObject& object = Child(parent, std::move(name));
    Pin(object, anchor, position, size);
    Text& text = Write(object, textSize, colour);
    text.SetText(glyph);
    return text;
}

// The look decides what goes on the face: icon and term give a centred row, one alone is centred
// by itself, and with neither the face stays blank. `label` and `icon` in the result are null when
// not built, so callers must know which look they passed.
ButtonParts BuildButton(engine::GameObject& parent, std::string name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const ButtonLook& look) {
    ButtonParts parts;
    engine::GameObject& root = Child(parent, std::move(name));
    Pin(root, anchor, position, size);
    parts.root = &root;
    if (look.depth > 0.0f) {
        engine::GameObject& lip = Child(root, "Lip");
        Fill(lip);
        // The lip takes taps too, so the whole button is its touch target.
        Paint(lip, Shade(look.face, MenuStyle::kLipShade), look.corner);
    }
    engine::GameObject& content = Child(root, "Face");
    RectTransform& faceRect = Fill(content);
    // Fill stretched the face over the root; this lifts it off the lip. At a height of 120 and a
    // depth of 12 the face is 108 high and its centre moves up 6, so the top edges meet and 12 of
    // the lip shows below.
    faceRect.SetSizeDelta({0.0f, -look.depth});
    faceRect.SetAnchoredPosition({0.0f, look.depth * 0.5f});
    parts.content = &content;
    parts.face = &Paint(content, look.face, look.corner);
    const glm::vec2 inner{size.x, size.y - look.depth};
    if (!look.icon.empty() && !look.term.empty()) {
        // The glyph and the label side by side, the pair centred whatever the language.
        engine::GameObject& row = Child(content, "Row");
        Fill(row);
        auto& layout = row.AddComponent<engine::ui::HorizontalLayoutGroup>();
        layout.spacing = MenuStyle::kUnit;
        layout.childAlignment = TextAnchor::MiddleCenter;
        layout.childForceExpandWidth = false;
        parts.icon =
            &Glyph(row, "Icon", look.icon, kCentre, {0.0f, 0.0f}, inner, look.iconSize, look.ink);
        // A glyph's ink may stand a little past its advance: its box is a little wider.
        const float iconWidth = look.iconSize * kIconBoxShare;
        // Asks for the glyph's own width in place of the full face width it was pinned with: an
        // icon size of 72 gives 90.
        parts.icon->gameObject().AddComponent<engine::ui::LayoutElement>().preferredWidth =
            iconWidth;
        parts.label =
            &Label(row, "Label", look.term, kCentre, {0.0f, 0.0f}, inner, look.textSize, look.ink);
        // The label's box is as wide as the whole face, so the fit is told the real room: the face
        // less the icon and three units, one for the row's spacing and one for each end. A face
        // 600 wide with a 90 wide icon leaves 510 less three units.
        FitWidth(*parts.label).gameObject().GetComponent<UI::FitToWidth>()->room =
            inner.x - iconWidth - 3.0f * MenuStyle::kUnit;
    } else if (!look.icon.empty()) {
        parts.icon = &Glyph(content, "Icon", look.icon, kCentre, {0.0f, 0.0f}, inner, look.iconSize,
                            look.ink);
    } else if (!look.term.empty()) {
        // Inside a button of two text lines' height, a long label may take two.
        const bool twoLines = inner.y >= 2.0f * MenuStyle::kTextBody + MenuStyle::kUnit;
        parts.label = &FitWidth(Label(content, "Label", look.term, kCentre, {0.0f, 0.0f}, inner,
                                      look.textSize, look.ink),
                                twoLines);
    }
    // A soft shadow lifts light ink off a strong face; dark ink on a light face stays crisp.
    if (MenuStyle::Luminance(look.ink) > MenuStyle::Luminance(look.face)) {
        // Either pointer may be null, depending on the branch taken above.
        for (Text* text : {parts.icon, parts.label}) {
            if (text != nullptr) {
                // Negative y is down, and the drop grows with the text: 4 pixels at size 72.
                text->SetShadow({0.0f, -text->fontSize() * kShadowDrop}, kTextShadow);
            }
        }
    }
    auto& button = root.AddComponent<engine::ui::Button>();
    // The face alone is the button's tint target; the lip keeps its shade.
    button.targetGraphic = parts.face;
    parts.button = &button;
    return parts;
}

// Icon size, corner and depth stay at ButtonLook's defaults, so the button gets the 12 pixel lip.
// The icon is only a view, so its characters must outlive the look.
ButtonLook PrimaryLook(const MenuStyle& style, std::string term, std::string_view icon) {
    ButtonLook look;
    look.face = style.accent;
    look.ink = style.accentInk;
    look.term = std::move(term);
    look.icon = icon;
    look.textSize = MenuStyle::kTextButton;
    return look;
}

// The settings screen's WellLook starts from this, so a change to the ink or icon size here shows
// there as well.
ButtonLook SecondaryLook(const MenuStyle& style, std::string term, std::string_view icon) {
    ButtonLook look;
    look.face = style.panel;
    look.ink = style.panelInk;
    look.term = std::move(term);
    look.icon = icon;
    look.textSize = MenuStyle::kTextBody;
    look.iconSize = MenuStyle::kTextButton;
    return look;
}

// No term is set, which sends BuildButton to its icon-only branch.
ButtonLook IconLook(const MenuStyle& style, std::string_view icon) {
    ButtonLook look;
    look.face = style.accent;
    look.ink = style.accentInk;
    look.icon = icon;
    look.iconSize = MenuStyle::kTextHeading;
    return look;
}

// `top` is the y of the row's upper edge, zero or negative to stay inside the parent. The height
// is fixed at kTouch, so a caller stacking rows steps down by that much.
SwitchParts BuildSwitchRow(engine::GameObject& parent, std::string name, std::string term,
                           float top, float width, const MenuStyle& style) {
    SwitchParts parts;
    engine::GameObject& row = Child(parent, std::move(name));
    Pin(row, kTop, {0.0f, top}, {width, MenuStyle::kTouch});
    parts.row = &row;
    const float labelWidth = width - kTrackSize.x - MenuStyle::kUnit;
    parts.label =
        &Label(row, "Label", std::move(term), kLeft, {0.0f, 0.0f}, {labelWidth, MenuStyle::kTouch},
               MenuStyle::kTextBody, style.panelInk, TextAnchor::MiddleLeft);
    // A long translation breaks into lines within labelWidth instead of running under the track;
    // unlike button labels, it is not shrunk.
    parts.label->SetWrap(true);
    // The label and the track take the row's taps. (A clear image would not stay clear: a
    // fade gives everything under it one alpha.)
    parts.label->SetRaycastTarget(true);
    engine::GameObject& track = Child(row, "Track");
    Pin(track, kRight, {0.0f, 0.0f}, kTrackSize);
    // A radius of half the height, 48, rounds the ends into a pill.
    parts.track = &Paint(track, style.well, kTrackSize.y * 0.5f);
    engine::GameObject& on = Child(track, "On");
    Fill(on);
    Image& fill = Paint(on, style.accent, kTrackSize.y * 0.5f);
    // The fill covers the whole track, so it must let taps through to the track beneath; the same
    // goes for the knob.
    fill.SetRaycastTarget(false);
    engine::GameObject& knob = Child(track, "Knob");
    // Distance from the track's centre to the knob's centre at either end: 96 - 12 - 36 = 48. At
    // -48 the knob's left edge is at -84, 12 inside the track's edge at -96.
    const float travel = kTrackSize.x * 0.5f - kKnobInset - kKnobSize * 0.5f;
    parts.knob = &Pin(knob, kCentre, {-travel, 0.0f}, {kKnobSize, kKnobSize});
    Paint(knob, style.knob, kKnobSize * 0.5f).SetRaycastTarget(false);

    // The Toggle sits on the row, the parent of both label and track, so a tap on either one
    // reaches it.
    auto& toggle = row.AddComponent<engine::ui::Toggle>();
    toggle.targetGraphic = parts.track;
    toggle.graphic = &fill;
    parts.toggle = &toggle;
    // SwitchLook is given the toggle and the knob's two resting places, -48 for off and 48 for on.
    auto& look = track.AddComponent<UI::SwitchLook>();
    look.toggle = &toggle;
    look.knob = parts.knob;
    look.offX = -travel;
    look.onX = travel;
    return parts;
}

// The image stays a raycast target, unlike the pause bars; turning that off would let taps through
// to what lies behind the screen.
Image& Scrim(engine::GameObject& parent, const MenuStyle& style) {
    engine::GameObject& scrim = Child(parent, "Scrim");
    Fill(scrim);
    return Paint(scrim, style.scrim);
}

void PauseBars(engine::GameObject& parent, glm::vec2 size, const glm::vec4& colour) {
    // Two bars of a third of the width each, a third apart.
    const glm::vec2 bar{size.x / 3.0f, size.y};
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject& object = Child(parent, side < 0.0f ? "BarLeft" : "BarRight");
        // For a width of 90 each bar is 30 wide with its centre at -30 or 30, so they cover -45 to
        // -15 and 15 to 45 and leave a gap of 30.
        Pin(object, kCentre, {side * bar.x, 0.0f}, bar);
        Paint(object, colour, bar.x * 0.5f).SetRaycastTarget(false);
    }
}

// Carries the same id as FadeIn, so a screen that looks up "In" finds both.
KestrowAnimator& SlideIn(engine::GameObject& object, glm::vec2 offset, float delay) {
    return Animate(object,
                   KestrowAnimationWrapper::UiSlideFrom(offset, MenuStyle::kInSeconds, delay),
                   kInAnimationId);
}

KestrowAnimator& FadeIn(engine::GameObject& object, float delay) {
    return Animate(object, KestrowAnimationWrapper::FadeIn(MenuStyle::kInSeconds, delay),
                   kInAnimationId);
}

// An entrance slide turned round: TO makes `offset` the destination instead of the starting point.
KestrowAnimator& SlideOut(engine::GameObject& object, glm::vec2 offset) {
    KestrowAnimationWrapper wrapper = KestrowAnimationWrapper::UiSlideFrom(
        offset, MenuStyle::kOutSeconds, 0.0f, AnimationCurves::EaseIn());
    wrapper.animationToOrFrom = Framework::Animation::ToOrFrom::TO;
    return Animate(object, std::move(wrapper), kOutAnimationId);
}

// Turned round in the same way as SlideOut; the curve is set separately because the FadeIn wrapper
// is made without one.
KestrowAnimator& FadeOut(engine::GameObject& object) {
    KestrowAnimationWrapper wrapper = KestrowAnimationWrapper::FadeIn(MenuStyle::kOutSeconds);
    wrapper.animationToOrFrom = Framework::Animation::ToOrFrom::TO;
    wrapper.curve = AnimationCurves::EaseIn();
    return Animate(object, std::move(wrapper), kOutAnimationId);
}

// Only x and y are scaled. It starts whenever the object is enabled and repeats without end, so
// nobody has to play it by id.
KestrowAnimator& Pulse(engine::GameObject& object, float scale, float seconds) {
    KestrowAnimationWrapper wrapper =
        KestrowAnimationWrapper::ScalePulse(glm::vec3(scale, scale, 1.0f), seconds, kForever);
    wrapper.startOnEnable = true;
    return Animate(object, std::move(wrapper), kPulseAnimationId);
}

// useFrom starts the fade at 0 whatever alpha the group has at that moment.
tween::TweenAnimation& TweenFade(engine::GameObject& object, engine::ui::CanvasGroup& group,
                                 float seconds, bool autoplay, engine::TimeMode timeMode) {
    tween::TweenAnimation::Settings fade;
    fade.type = tween::TweenAnimationType::Fade;
    fade.useFrom = true;
    fade.from = glm::vec4(0.0f);
    fade.to = glm::vec4(1.0f);
    fade.duration = seconds;
    fade.ease = tween::Ease::quadraticOut;
    fade.autoplay = autoplay;
    fade.timeMode = timeMode;
    // The accessors hold a Ref, so a tween that outlives its group reads an alpha of 1 and writes
    // nothing. Only the alpha channel of the tweened colour reaches the group.
    engine::Ref<engine::ui::CanvasGroup> target = &group;
    fade.getColour = [target] {
        return glm::vec4(1.0f, 1.0f, 1.0f, target ? target->alpha() : 1.0f);
    };
    fade.setColour = [target](const glm::vec4& colour) {
        if (target) {
            target->SetAlpha(colour.a);
        }
    };
    return object.AddComponent<tween::TweenAnimation>(std::move(fade));
}

// x and y run from `from` to 1 while z stays at 1: a `from` of 0.8 starts the object at four
// fifths of full size.
tween::TweenAnimation& TweenPop(engine::GameObject& object, float from, float seconds,
                                tween::Ease ease, bool autoplay, engine::TimeMode timeMode) {
    tween::TweenAnimation::Settings pop;
    pop.type = tween::TweenAnimationType::Scale;
    pop.useFrom = true;
    pop.from = glm::vec4(from, from, 1.0f, 0.0f);
    pop.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    pop.duration = seconds;
    pop.ease = ease;
    pop.autoplay = autoplay;
    pop.timeMode = timeMode;
    return object.AddComponent<tween::TweenAnimation>(std::move(pop));
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
