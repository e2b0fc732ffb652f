/*
 * Moves, turns, scales, pushes, recolours, fades and fills scene objects over time with stepping
 * coroutines. For a sequence driven by a wrapper, the handler method picks a small Kind object,
 * gives it a target where it needs one, and hands it to the shared Step loop, which calls Begin
 * once, Apply at each step and End once, then reports to the animator if the kind says so. The
 * Kind lives in the coroutine frame and holds what must last between steps, such as a material
 * copy or an earlier colour. SetupLerp stays outside that loop and writes the opening frame
 * straight to the targets. FillCircle has a loop of its own, which needs no wrapper and reports to
 * no animator.
 */
#include "framework/animation/KestrowAnimationHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "framework/animation/HSBColor.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/animation/MaterialColorHelper.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Animation {
namespace {

using MaterialPtr = KestrowAnimationWrapper::MaterialPtr;
using GraphicRef = engine::Ref<engine::ui::Graphic>;

// A hue shift runs round the wheel at full saturation and brightness.
constexpr float kFullSaturation = 1.0f;
constexpr float kFullBrightness = 1.0f;
constexpr float kPercent = 100.0f;

// Playing backwards mirrors the time, not the values: t = 0.25 becomes 0.75. Since t ends a little
// past 1, the mirrored time ends a little below 0, so curves are also read just outside 0..1.
float Directed(float t, bool isBackwards) {
    return isBackwards ? 1.0f - t : t;
}

// The curve offset is not added here; ScaleKind, which wants it, evaluates the curve itself.
float Factor(const KestrowAnimationWrapper& wrapper, float t, bool isBackwards) {
    return wrapper.curve.Evaluate(Directed(t, isBackwards));
}

// The factor is not clamped: from 10 to 20, k = 1.2 gives 22. Both ends must have the same type V,
// which may be a float or a glm vector.
template <typename V>
V Lerp(const V& start, const V& end, float k) {
    return start + k * (end - start);
}

// Clamps the factor, not the channels, so k = 1.2 gives exactly the colour for k = 1. Alpha is
// blended along with the other three channels.
glm::vec4 ClampedLerp(const glm::vec4& start, const glm::vec4& end, float k) {
    return Lerp(start, end, std::clamp(k, 0.0f, 1.0f));
}

// Only the hue travels; the caller supplies the alpha, which keeps a transparent target as
// transparent as it was.
glm::vec4 HueColor(float hue, float alpha) {
    return HSBColor::ToColor(HSBColor(hue, kFullSaturation, kFullBrightness, alpha));
}

// Takes the colour by value, so the caller's own colour is left unchanged.
glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    color.a = alpha;
    return color;
}

void SetGraphicColor(engine::ui::Graphic* graphic, const glm::vec4& color) {
    if (graphic != nullptr) {
        graphic->SetColor(color);
    }
}

// Looks on the object itself and not below it, unlike FirstInChildren. The result is null when the
// object is gone or carries no Image, which SetGraphicColor accepts.
engine::ui::Image* OwnImage(const KestrowAnimationWrapper& wrapper) {
    engine::GameObject* object = wrapper.objectToLerp.get();
    return object != nullptr ? object->GetComponent<engine::ui::Image>() : nullptr;
}

// Gives null both for a missing object and for one without a mesh renderer, so a caller that needs
// a material must bring its own fallback.
MaterialPtr FirstMeshMaterial(const engine::GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    const auto* meshRenderer = object->GetComponentInChildren<engine::render::MeshRenderer>(true);
    return meshRenderer != nullptr ? meshRenderer->sharedMaterial() : nullptr;
}

// A zero, negative or undefined duration jumps to the end at the first step.
float SafeDuration(float duration) {
    // The test is written as >= so that NaN fails it and becomes 0. If NaN got through, the loop
    // condition in Step would be false at once and no value would be applied.
    return duration >= 0.0f ? duration : 0.0f;
}

// --- What each kind of sequence does at its first step, each step and its end ---
//
// Begin runs in the first step; Apply gets the time fraction t (timer / duration, a little
// past 1 at the last step) and the direction.

struct RotationKind {
    // Read by Finishes: a kind with this constant set reports its end to the animator. The fade
    // kinds carry an isMain member instead, which decides it for each instance.
    static constexpr bool kFinishes = true;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        // The object is looked up again at each step because it may disappear during a wait. The
        // steps then write nothing, but the sequence still runs its full time and reports its end.
        if (engine::GameObject* object = w.objectToLerp.get()) {
            // Angles are blended axis by axis as plain numbers, not along the shortest turn: from
            // 350 to 10 degrees, a factor of 0.5 gives 180, not 0.
            object->transform().SetLocalEulerAngles(
                Lerp(w.startRotation, w.endRotation, Factor(w, t, back)));
        }
    }
    // Nothing is snapped at the end: the object keeps what the last Apply wrote, which is the
    // curve's value slightly past t = 1.
    void End(KestrowAnimationWrapper&, bool) {}
};

// Serves all three world-position sequences, which differ by nothing in this code; startPos and
// endPos must be filled in before the first step.
struct PositionKind {
    static constexpr bool kFinishes = true;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        if (engine::GameObject* object = w.objectToLerp.get()) {
            object->transform().SetPosition(Lerp(w.startPos, w.endPos, Factor(w, t, back)));
        }
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

// Moves the wrapper's own rectTransform and ignores objectToLerp, so a wrapper without a rectangle
// plays through with no visible effect.
struct UiPositionKind {
    static constexpr bool kFinishes = true;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        if (engine::ui::RectTransform* rect = w.rectTransform.get()) {
            rect->SetAnchoredPosition(
                Lerp(w.UI_StartPosition, w.UI_EndPosition, Factor(w, t, back)));
        }
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

// Here endPos is a distance to cover, not a point to reach, and neither startPos nor the curve is
// read. The speed is therefore constant for the whole play.
struct ForceKind {
    static constexpr bool kFinishes = true;
    engine::Ref<engine::Rigidbody> body;
    void Begin(KestrowAnimationWrapper& w) {
        // The body is looked up once and kept for the later steps. If there is none, Apply returns
        // early and the sequence just runs out its time.
        if (engine::GameObject* object = w.objectToLerp.get()) {
            body = object->GetComponent<engine::Rigidbody>();
        }
    }
    void Apply(KestrowAnimationWrapper& w, float, bool back) {
        engine::Rigidbody* rigidbody = body.get();
        if (rigidbody == nullptr) {
            return;
        }
        const float duration = SafeDuration(w.duration);
        // With endPos (6, 0, -3) and a duration of 2 s this becomes (3, 0, -1.5). With a duration
        // of 0 the divisor is 0.01, so 6 units give a velocity of 600.
        glm::vec3 velocity{0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            const float distance = w.endPos[axis];
            // A zero duration covers its distance in one step of 0.01 s.
            velocity[axis] =
                distance == 0.0f
                    ? 0.0f
                    : distance / std::max(duration, KestrowAnimationHandler::kStepSeconds);
        }
        // The velocity is written anew at each step, so whatever else changes the body's velocity
        // during the play is overwritten at the next one.
        rigidbody->SetVelocity(back ? -velocity : velocity);
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

// Here endPos is the velocity at a curve factor of 1, and the duration only sets how fast the
// curve is walked. With endPos (4, 0, 0), a factor of 0.5 gives a velocity of 2 along x. Backwards
// reads the curve from its end but does not negate the result, unlike ForceKind.
struct ForceCurveKind {
    static constexpr bool kFinishes = true;
    engine::Ref<engine::Rigidbody> body;
    void Begin(KestrowAnimationWrapper& w) {
        if (engine::GameObject* object = w.objectToLerp.get()) {
            body = object->GetComponent<engine::Rigidbody>();
        }
    }
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        if (engine::Rigidbody* rigidbody = body.get()) {
            rigidbody->SetVelocity(Factor(w, t, back) * w.endPos);
        }
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

struct ScaleKind {
    static constexpr bool kFinishes = true;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        if (engine::GameObject* object = w.objectToLerp.get()) {
            // The offset is added after the direction is applied, so it shifts the reading the
            // same way both ways: with t = 0.25 and an offset of 0.1 the curve is read at 0.35
            // forwards and at 0.85 backwards.
            const float k = w.curve.Evaluate(Directed(t, back) + w.curveOffset);
            object->transform().SetLocalScale(Lerp(w.startScale, w.endScale, k));
        }
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

// Begin fetches the material copy once and later steps write to that same copy, so the steps
// themselves need no further GetTempMaterial call.
struct HueShiftMaterialKind {
    static constexpr bool kFinishes = true;
    MaterialPtr copy;
    void Begin(KestrowAnimationWrapper& w) {
        copy = MaterialColorHelper::GetTempMaterial(w, w.normalMaterial);
    }
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        MaterialColorHelper::SetColor(copy.get(), HueColor(Factor(w, t, back), w.startHueColor.a),
                                      w.materialId);
    }
    // What comes back is the wrapper's startHueColor, not a colour read from the material, so that
    // field must hold the wanted resting colour when the play ends.
    void End(KestrowAnimationWrapper& w, bool) {
        MaterialColorHelper::SetColor(copy.get(), w.startHueColor, w.materialId);
    }
};

struct HueShiftGraphicKind {
    static constexpr bool kFinishes = true;
    GraphicRef graphic;
    // Read in Begin, because the first Apply already overwrites the graphic's colour. Its alpha is
    // used in each step and the whole colour is put back at the end; the white default remains
    // only when there is no graphic.
    glm::vec4 before{1.0f};
    void Begin(KestrowAnimationWrapper&) {
        if (const engine::ui::Graphic* target = graphic.get()) {
            before = target->color();
        }
    }
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        SetGraphicColor(graphic.get(), HueColor(Factor(w, t, back), before.a));
    }
    void End(KestrowAnimationWrapper&, bool) { SetGraphicColor(graphic.get(), before); }
};

// Both end colours are copied in Begin, so changing them in the wrapper during a play has no
// effect until the next one. ColorShiftGraphicKind reads them from the wrapper at each step, so
// there a change shows at once.
struct ColorShiftMaterialKind {
    static constexpr bool kFinishes = true;
    MaterialPtr copy;
    glm::vec4 start{1.0f};
    glm::vec4 end{1.0f};
    void Begin(KestrowAnimationWrapper& w) {
        copy = MaterialColorHelper::GetTempMaterial(w, w.normalMaterial);
        // Step calls Apply straight after Begin with no wait between them, so this colour is
        // replaced by the first blended one within the same step.
        MaterialColorHelper::SetColor(copy.get(), w.startColor, w.materialId);
        start = w.startColor;
        end = w.endColor;
    }
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        MaterialColorHelper::SetColor(copy.get(), ClampedLerp(start, end, Factor(w, t, back)),
                                      w.materialId);
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

struct ColorShiftGraphicKind {
    static constexpr bool kFinishes = true;
    GraphicRef graphic;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        SetGraphicColor(graphic.get(), ClampedLerp(w.startColor, w.endColor, Factor(w, t, back)));
    }
    void End(KestrowAnimationWrapper&, bool) {}
};

// Not clamped: with alphas from 0 to 1, a curve that rises to 1.1 asks for an alpha of 1.1.
float FadeAlpha(const KestrowAnimationWrapper& w, float t, bool back) {
    return Lerp(w.startAlpha, w.endAlpha, Factor(w, t, back));
}

// Takes the target's current colour at each step and replaces only the alpha, so a colour change
// made elsewhere during the fade survives.
struct FadeGraphicKind {
    bool isMain = false;
    GraphicRef graphic;
    void Begin(KestrowAnimationWrapper&) {}
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        if (engine::ui::Graphic* target = graphic.get()) {
            target->SetColor(WithAlpha(target->color(), FadeAlpha(w, t, back)));
        }
    }
    void End(KestrowAnimationWrapper& w, bool back) {
        // The last Apply follows the curve, which need not end at 1: a curve ending at 0.9 would
        // leave a fade from 0 to 1 at 0.9. This write sets the exact end alpha, whatever the
        // curve.
        if (engine::ui::Graphic* target = graphic.get()) {
            target->SetColor(WithAlpha(target->color(), back ? w.startAlpha : w.endAlpha));
        }
    }
};

// Unlike FadeGraphicKind, this one freezes the base colour for the whole play: Begin reads it once
// and each step combines it with a new alpha. The constructor takes what the caller knows; the
// remaining members are filled in by Begin.
struct FadeMaterialKind {
    FadeMaterialKind(bool main, MaterialPtr from, engine::Ref<engine::GameObject> shownBy)
        : isMain(main), source(std::move(from)), object(shownBy) {}

    bool isMain = false;
    MaterialPtr source;
    engine::Ref<engine::GameObject> object;
    MaterialPtr copy;
    glm::vec4 fixedColor{0.0f};
    float alphaRange = 0.0f;
    void Begin(KestrowAnimationWrapper& w) {
        copy = MaterialColorHelper::GetTempMaterial(w, source, object.get());
        // The colour comes from the source and the writes go to the copy, so the base colour is
        // taken before any alpha of this play is applied.
        fixedColor = MaterialColorHelper::GetColor(source.get(), w.materialId);
        alphaRange = w.endAlpha - w.startAlpha;
    }
    void Apply(KestrowAnimationWrapper& w, float t, bool back) {
        // With startAlpha 0.2 and endAlpha 1 the range is 0.8, so a factor of 0.5 gives an alpha
        // of 0.6.
        const float alpha = w.startAlpha + Factor(w, t, back) * alphaRange;
        MaterialColorHelper::SetColor(copy.get(), WithAlpha(fixedColor, alpha), w.materialId);
    }
    void End(KestrowAnimationWrapper& w, bool back) {
        MaterialColorHelper::SetColor(
            copy.get(), WithAlpha(fixedColor, back ? w.startAlpha : w.endAlpha), w.materialId);
    }
};

// The choice is made at compile time and the other branch is dropped, so a kind needs only one of
// isMain and kFinishes. If it has both, isMain wins.
template <typename Kind>
bool Finishes(const Kind& kind) {
    if constexpr (requires { kind.isMain; }) {
        return kind.isMain;
    } else {
        return Kind::kFinishes;
    }
}

// The common stepping rule. The wait is copied into the frame so that a sequence never
// reads its handler again once started.
template <typename Kind>
engine::Sequence Step(engine::WaitForSeconds wait, KestrowAnimator& lerper,
                      KestrowAnimationWrapper& wrapper, bool isBackwards, Kind kind) {
    // The kind is held by value in the frame, but lerper and wrapper are references used after
    // every wait, so both must outlive the sequence or it must be stopped first.
    kind.Begin(wrapper);
    // Read once, so a new duration takes effect only with the next play; the curve, in contrast,
    // is read from the wrapper at each step.
    const float duration = SafeDuration(wrapper.duration);
    float timer = 0.0f;
    // The test is <= so that a duration of 0 still gets one Apply. It runs before the time is
    // added, so the last step overshoots: with frames of 0.02 s and a duration of 0.05 s, t is
    // 0.4, 0.8 and 1.2.
    while (timer <= duration) {
        timer += engine::Time::deltaTime();
        const float t = duration > 0.0f ? timer / duration : 1.0f;
        kind.Apply(wrapper, t, isBackwards);
        // This wait also follows the last Apply, so End and FinishAnimation come one wait after
        // the final value. A sequence stopped here reaches neither of them.
        co_await wait;
    }
    // End comes first so that the final values are in place when the animator hears of the finish.
    // The FinishAnimation call is the last use of wrapper and lerper.
    kind.End(wrapper, isBackwards);
    if (Finishes(kind)) {
        lerper.FinishAnimation(wrapper, isBackwards);
    }
}

// The type of the reference decides what is searched for, so one template serves Image, RawImage
// and Text. It runs while the sequence is being made, not at its first step. An empty result gives
// a fade that changes nothing but still takes its time.
template <typename T>
GraphicRef FirstInChildren(const engine::Ref<T>& given, const KestrowAnimationWrapper& wrapper) {
    if (given) {
        return GraphicRef(given.get());
    }
    engine::GameObject* object = wrapper.objectToLerp.get();
    return object != nullptr ? GraphicRef(object->GetComponentInChildren<T>(true)) : GraphicRef();
}

// All parameters are taken by value, so the frame owns its curve and references and depends on no
// wrapper. The loop follows the same timing rule as Step, including the one pass for a zero
// duration.
engine::Sequence FillSteps(engine::WaitForSeconds wait, float targetFillAmount,
                           engine::AnimationCurve curve, float duration,
                           engine::Ref<engine::ui::Image> image,
                           engine::Ref<engine::ui::Text> text) {
    const float length = SafeDuration(duration);
    float timer = 0.0f;
    // "100%" and a sign at most: well inside a short string, so writing it allocates nothing.
    char digits[16];
    while (timer <= length) {
        timer += engine::Time::deltaTime();
        const float k = curve.Evaluate(length > 0.0f ? timer / length : 1.0f);
        // The curve scales the target amount: a target of 0.75 at a curve value of 0.5 fills 0.375
        // of the image.
        const float filled = k * targetFillAmount;
        if (engine::ui::Image* fill = image.get()) {
            fill->SetFillAmount(filled);
        }
        if (engine::ui::Text* label = text.get()) {
            // lround takes halves away from zero, so 0.375 is shown as 38%. The image gets the
            // unrounded share, and either of the two targets may be missing without affecting the
            // other.
            const long percent = std::lround(filled * kPercent);
            const auto written = fmt::format_to_n(digits, sizeof digits, "{}%", percent);
            label->SetText(std::string_view(digits, written.size));
        }
        co_await wait;
    }
}

}  // namespace

// --- The first frame ---

void KestrowAnimationHandler::SetupLerp(KestrowAnimationWrapper& wrapper, bool isBackwards) {
    // Reads the curve at the end the play starts from. Rotation, scale, fade and colour shift use
    // this value; position and hue shift ignore it.
    const float k0 = wrapper.curve.Evaluate((isBackwards ? 1.0f : 0.0f) + wrapper.curveOffset);
    switch (wrapper.animationType) {
        case AnimationType::Rotation:
            SetupLerpStartRotation(wrapper, k0);
            break;
        case AnimationType::Position:
            SetupLerpStartPosition(wrapper, isBackwards);
            break;
        case AnimationType::Scale:
            if (engine::GameObject* object = wrapper.objectToLerp.get()) {
                object->transform().SetLocalScale(Lerp(wrapper.startScale, wrapper.endScale, k0));
            }
            break;
        case AnimationType::Color:
            break;
    }
    if (wrapper.animationType != AnimationType::Color) {
        return;
    }

    // Picks the target from the shift type; any type other than Text and Image goes to the
    // temporary copy of normalMaterial.
    const auto applyColor = [&wrapper](const glm::vec4& color, bool fromStartColor) {
        switch (wrapper.animationColorShiftType) {
            case AnimationColorShiftType::Text:
                SetGraphicColor(wrapper.text.get(), color);
                break;
            case AnimationColorShiftType::Image:
                SetGraphicColor(OwnImage(wrapper), color);
                break;
            default: {
                MaterialPtr copy =
                    MaterialColorHelper::GetTempMaterial(wrapper, wrapper.normalMaterial);
                // Matches ColorShiftMaterialKind, whose Begin also writes startColor before the
                // blended colour; a hue shift passes false and skips it.
                if (fromStartColor) {
                    MaterialColorHelper::SetColor(copy.get(), wrapper.startColor,
                                                  wrapper.materialId);
                }
                MaterialColorHelper::SetColor(copy.get(), color, wrapper.materialId);
                break;
            }
        }
    };
    switch (wrapper.animationColorType) {
        case AnimationColorType::Fade:
            // A fade does not use applyColor: it finds its targets through animationMaterialType
            // and the wrapper's child lists, and may touch many of them.
            SetupLerpStartfade(wrapper, k0);
            break;
        case AnimationColorType::HueShift:
            // The hue starts at the curve's end without the offset: the offset shifts time,
            // not colour.
            applyColor(HueColor(wrapper.curve.Evaluate(isBackwards ? 1.0f : 0.0f),
                                wrapper.startHueColor.a),
                       false);
            break;
        case AnimationColorType::ColorShift:
            applyColor(ClampedLerp(wrapper.startColor, wrapper.endColor, k0), true);
            break;
        case AnimationColorType::None:
            break;
    }
}

void KestrowAnimationHandler::SetupLerpStartPosition(KestrowAnimationWrapper& wrapper,
                                                     bool isBackwards) {
    // Positions start exactly on an end point without consulting the curve, so a curve that begins
    // at 0.2 still opens at startPos.
    switch (wrapper.animationPositionType) {
        case AnimationPositionType::ObjectWithOffset:
        case AnimationPositionType::Point:
        case AnimationPositionType::PointToPoint:
            if (engine::GameObject* object = wrapper.objectToLerp.get()) {
                object->transform().SetPosition(isBackwards ? wrapper.endPos : wrapper.startPos);
            }
            break;
        case AnimationPositionType::UI_Point:
        case AnimationPositionType::UI_PointToPoint:
            if (engine::ui::RectTransform* rect = wrapper.rectTransform.get()) {
                rect->SetAnchoredPosition(isBackwards ? wrapper.UI_EndPosition
                                                      : wrapper.UI_StartPosition);
            }
            break;
        // The force types have no opening position, because their endPos is a distance or a
        // velocity and not a place to put the object.
        case AnimationPositionType::Force:
        case AnimationPositionType::ForceWithCurve:
        case AnimationPositionType::None:
            break;
    }
}

void KestrowAnimationHandler::SetupLerpStartRotation(KestrowAnimationWrapper& wrapper,
                                                     float curveValue) {
    // The curve value is used as given, so the caller must already have included the direction and
    // the offset, as SetupLerp does.
    if (engine::GameObject* object = wrapper.objectToLerp.get()) {
        object->transform().SetLocalEulerAngles(
            Lerp(wrapper.startRotation, wrapper.endRotation, curveValue));
    }
}

void KestrowAnimationHandler::SetupLerpStartfade(KestrowAnimationWrapper& wrapper,
                                                 float curveValue) {
    const float alpha = Lerp(wrapper.startAlpha, wrapper.endAlpha, curveValue);
    const AnimationMaterialType type = wrapper.animationMaterialType;
    const bool children = wrapper.applyToChildren;
    // Generic because the text, image and raw image lists hold different reference types. Each
    // target keeps its own colour and takes the shared alpha; empty references are skipped.
    const auto fadeAll = [alpha](const auto& targets) {
        for (const auto& target : targets) {
            if (auto* graphic = target.get()) {
                graphic->SetColor(WithAlpha(graphic->color(), alpha));
            }
        }
    };
    // applyToChildren widens the fade to every list whatever the type says. Without it, type Text
    // reaches only the texts here, and the material list below is walked in either case.
    if (type == AnimationMaterialType::Text || children) {
        fadeAll(wrapper.lerpChildTexts);
    }
    if (type == AnimationMaterialType::Image || children) {
        fadeAll(wrapper.lerpChildImages);
        fadeAll(wrapper.lerpChildRawImages);
    }
    // Indexed: GetTempMaterial may install copies on renderers, never on this list.
    for (std::size_t i = 0; i < wrapper.lerpChildMaterials.size(); ++i) {
        MaterialPtr source = wrapper.lerpChildMaterials[i];
        // An empty entry still counts: the source becomes the first mesh material for the Mesh
        // type or with applyToChildren, and normalMaterial if that gives nothing. The list itself
        // is not changed, since source is a separate pointer.
        if (!source) {
            const bool fromMesh = type == AnimationMaterialType::Mesh || children;
            source = fromMesh ? FirstMeshMaterial(wrapper.objectToLerp.get()) : nullptr;
            if (!source) {
                source = wrapper.normalMaterial;
            }
        }
        // lerpChilds is matched to the materials by index and may be shorter; an entry without a
        // partner passes a null owner.
        engine::GameObject* owner =
            i < wrapper.lerpChilds.size() ? wrapper.lerpChilds[i].get() : nullptr;
        MaterialPtr copy = MaterialColorHelper::GetTempMaterial(wrapper, source, owner);
        const glm::vec4 sourceColor =
            MaterialColorHelper::GetColor(source.get(), wrapper.materialId);
        MaterialColorHelper::SetColor(copy.get(), WithAlpha(sourceColor, alpha),
                                      wrapper.materialId);
    }
}

// --- The sequences ---

engine::Sequence KestrowAnimationHandler::LerpRotationVectorTo(KestrowAnimator& lerper,
                                                               KestrowAnimationWrapper& wrapper,
                                                               bool isBackwards) {
    // This method and the ones below are plain functions, not coroutines: they copy the wait and
    // build the kind at the call, so the returned sequence does not refer back to the handler.
    return Step(waitForSeconds, lerper, wrapper, isBackwards, RotationKind{});
}

engine::Sequence KestrowAnimationHandler::LerpPositionFromObjectTo(KestrowAnimator& lerper,
                                                                   KestrowAnimationWrapper& wrapper,
                                                                   bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, PositionKind{});
}

engine::Sequence KestrowAnimationHandler::LerpPositionPointToPoint(KestrowAnimator& lerper,
                                                                   KestrowAnimationWrapper& wrapper,
                                                                   bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, PositionKind{});
}

engine::Sequence KestrowAnimationHandler::LerpPositionToTargetWithOffset(
    KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper, bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, PositionKind{});
}

engine::Sequence KestrowAnimationHandler::LerpUIPositionPointToPoint(
    KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper, bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, UiPositionKind{});
}

engine::Sequence KestrowAnimationHandler::LerpPositionWithForce(KestrowAnimator& lerper,
                                                                KestrowAnimationWrapper& wrapper,
                                                                bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, ForceKind{});
}

engine::Sequence KestrowAnimationHandler::LerpPositionWithForceCurve(
    KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper, bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, ForceCurveKind{});
}

engine::Sequence KestrowAnimationHandler::Scale(KestrowAnimator& lerper,
                                                KestrowAnimationWrapper& wrapper,
                                                bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, ScaleKind{});
}

engine::Sequence KestrowAnimationHandler::HueShift(KestrowAnimator& lerper,
                                                   KestrowAnimationWrapper& wrapper,
                                                   bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, HueShiftMaterialKind{});
}

engine::Sequence KestrowAnimationHandler::HueShiftText(KestrowAnimator& lerper,
                                                       KestrowAnimationWrapper& wrapper,
                                                       bool isBackwards) {
    // The text is bound when the sequence is made, so pointing wrapper.text at another object
    // later does not redirect a running shift.
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                HueShiftGraphicKind{GraphicRef(wrapper.text.get())});
}

engine::Sequence KestrowAnimationHandler::HueShiftImage(KestrowAnimator& lerper,
                                                        KestrowAnimationWrapper& wrapper,
                                                        bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                HueShiftGraphicKind{GraphicRef(OwnImage(wrapper))});
}

engine::Sequence KestrowAnimationHandler::ColorShift(KestrowAnimator& lerper,
                                                     KestrowAnimationWrapper& wrapper,
                                                     bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards, ColorShiftMaterialKind{});
}

engine::Sequence KestrowAnimationHandler::ColorShiftText(KestrowAnimator& lerper,
                                                         KestrowAnimationWrapper& wrapper,
                                                         bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                ColorShiftGraphicKind{GraphicRef(wrapper.text.get())});
}

engine::Sequence KestrowAnimationHandler::ColorShiftImage(KestrowAnimator& lerper,
                                                          KestrowAnimationWrapper& wrapper,
                                                          bool isBackwards) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                ColorShiftGraphicKind{GraphicRef(OwnImage(wrapper))});
}

engine::Sequence KestrowAnimationHandler::FadeImage(KestrowAnimator& lerper,
                                                    KestrowAnimationWrapper& wrapper,
                                                    bool isBackwards, bool isMainLerp,
                                                    ImageRef forceUseImage) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                FadeGraphicKind{isMainLerp, FirstInChildren(forceUseImage, wrapper)});
}

engine::Sequence KestrowAnimationHandler::FadeImage(KestrowAnimator& lerper,
                                                    KestrowAnimationWrapper& wrapper,
                                                    bool isBackwards, bool isMainLerp,
                                                    RawImageRef forceUseImage) {
    // Differs from the overload above only in the reference type, which makes the fallback search
    // look for a RawImage instead of an Image.
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                FadeGraphicKind{isMainLerp, FirstInChildren(forceUseImage, wrapper)});
}

engine::Sequence KestrowAnimationHandler::FadeText(KestrowAnimator& lerper,
                                                   KestrowAnimationWrapper& wrapper,
                                                   bool isBackwards, bool isMainLerp,
                                                   TextRef forceUseText) {
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                FadeGraphicKind{isMainLerp, FirstInChildren(forceUseText, wrapper)});
}

engine::Sequence KestrowAnimationHandler::FadeOtherMaterial(KestrowAnimator& lerper,
                                                            KestrowAnimationWrapper& wrapper,
                                                            bool isBackwards, bool isMainLerp,
                                                            MaterialPtr forceMaterial,
                                                            ObjectRef targetObject) {
    // The forced material is moved from only when it is set; otherwise the wrapper's
    // normalMaterial is shared as the source.
    MaterialPtr source = forceMaterial ? std::move(forceMaterial) : wrapper.normalMaterial;
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                FadeMaterialKind(isMainLerp, std::move(source), targetObject));
}

engine::Sequence KestrowAnimationHandler::FadeMeshMaterial(KestrowAnimator& lerper,
                                                           KestrowAnimationWrapper& wrapper,
                                                           bool isBackwards, bool isMainLerp,
                                                           MaterialPtr forceMaterial,
                                                           ObjectRef targetObject) {
    // The search for a mesh runs only when no material was forced, and it runs now, so a renderer
    // added before the first step is not noticed.
    MaterialPtr source =
        forceMaterial ? std::move(forceMaterial) : FirstMeshMaterial(wrapper.objectToLerp.get());
    return Step(waitForSeconds, lerper, wrapper, isBackwards,
                FadeMaterialKind(isMainLerp, std::move(source), targetObject));
}

engine::Sequence KestrowAnimationHandler::FillCircle(float targetFillAmount,
                                                     engine::AnimationCurve curve, float duration,
                                                     ImageRef image, TextRef text) {
    // Takes neither an animator nor a wrapper, so the caller has to run the returned sequence and
    // find out for itself when the fill is done.
    return FillSteps(waitForSeconds, targetFillAmount, std::move(curve), duration, image, text);
}

}  // namespace Kestrow::Framework::Animation
