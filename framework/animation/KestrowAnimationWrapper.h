#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/animation/AnimationTypes.h"
#include "framework/animation/SequenceList.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"

namespace engine {
class Rigidbody;
}
namespace engine::render {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine::render
namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Animation {

class KestrowAnimator;

// One animation as a designer describes it: what to animate (rotation, position, colour or
// scale), towards or from which value, along which curve, for how long, after which delay,
// how many times. An animator (KestrowAnimator) owns one and plays it; the handler's
// sequences step it. Fields marked "computed" are filled by KestrowAnimator::SetAnimationData
// from the object's state when the animation is prepared.
//
// Scene code fills the public fields, or starts from one of the factories below and
// adjusts:
//
//     auto& slide = panel.AddComponent<KestrowAnimator>(
//         KestrowAnimationWrapper::UiSlideFrom({0.0f, -300.0f}, 0.4f));
//     auto& fade = title.AddComponent<KestrowAnimator>(KestrowAnimationWrapper::FadeIn(0.3f));
//
// Copies take every designer value and none of the running sequences: sequences belong to
// the description they were started for, and stop when it goes. Materials are shared
// (`shared_ptr`), as a renderer shares them. Main thread only.
class KestrowAnimationWrapper {
  public:
    using MaterialPtr = std::shared_ptr<engine::render::Material>;

    // One second: a description left at its defaults still shows that it plays.
    static constexpr float kDefaultDuration = 1.0f;

    // A linear curve from 0 to 1.
    KestrowAnimationWrapper();

    // --- Factories for the common designer animations ---

    // Slides a UI element in from `offset` (reference pixels) away from where it stands:
    // UI_Point, FROM, relative. Played backwards it slides out to the offset.
    static KestrowAnimationWrapper UiSlideFrom(glm::vec2 offset, float duration,
                                               float startDelay = 0.0f);
    static KestrowAnimationWrapper UiSlideFrom(glm::vec2 offset, float duration, float startDelay,
                                               engine::AnimationCurve curve);
    // Fades in from transparent to the targets' own alpha: Fade, FROM alpha 0, on the
    // object's image and, with `applyToChildren`, on every image, raw image, text and material
    // below it. Played backwards it fades out.
    static KestrowAnimationWrapper FadeIn(float duration, float startDelay = 0.0f,
                                          bool applyToChildren = true);
    // Pops in from `fromScale` to the object's own scale along an overshooting curve: Scale,
    // FROM, not relative.
    static KestrowAnimationWrapper ScalePopFrom(glm::vec3 fromScale, float duration,
                                                float startDelay = 0.0f);
    // Grows to `toScale` and back: Scale, TO, yoyo, `loops` passes (2 is out and back once,
    // -1 pulses until stopped), ease-out.
    static KestrowAnimationWrapper ScalePulse(glm::vec3 toScale, float duration, int loops = 2);

    // --- Target collection (KestrowAnimator calls these) ---

    // Collects the colour targets and the renderers the description needs; idempotent.
    void Init();
    // Fills the target lists from the object for a colour animation (only where empty).
    void CheckImageChilds();
    // With `applyToChildren`: the target lists become the object's own image, raw image,
    // text and material followed by those of every descendant.
    void InitApplyToChildren();
    // --- Targets of colour work ---
    std::vector<MaterialPtr> lerpChildMaterials;
    std::vector<engine::Ref<engine::ui::Image>> lerpChildImages;
    std::vector<engine::Ref<engine::ui::RawImage>> lerpChildRawImages;
    std::vector<engine::Ref<engine::ui::Text>> lerpChildTexts;
    // Parallel to the materials where it can be: the object whose renderer shows each one.
    std::vector<engine::Ref<engine::GameObject>> lerpChilds;

    // --- Timing ---
    float duration = kDefaultDuration;  // seconds of scaled game time
    engine::AnimationCurve curve;       // time 0..1 → factor (0 start value, 1 end value)
    float curveOffset = 0.0f;           // added to the curve time by the set-up and by Scale
    bool startOnAwake = false;          // kept for descriptions that set it; not read
    bool startOnEnable = false;         // plays forwards with its delay whenever enabled
    bool isRelative = false;            // the designer value is added to the current value
    float startDelay = 0.0f;            // seconds, counted in physics steps (see animator)

    // --- Kind ---
    AnimationType animationType = AnimationType::Rotation;
    AnimationPositionType animationPositionType = AnimationPositionType::None;
    AnimationColorType animationColorType = AnimationColorType::None;
    AnimationColorShiftType animationColorShiftType = AnimationColorShiftType::None;
    AnimationMaterialType animationMaterialType = AnimationMaterialType::None;
    ToOrFrom animationToOrFrom = ToOrFrom::TO;
    LoopType loopType = LoopType::Restart;

    // --- Objects ---
    // The animated object; an animator with none animates its own object.
    engine::Ref<engine::GameObject> objectToLerp;
    engine::Ref<engine::GameObject> target;  // for ObjectWithOffset
    glm::vec3 targetOffset{0.0f};

    // --- Position (world space) ---
    glm::vec3 position{0.0f};  // designer value
    glm::vec3 startPos{0.0f};  // computed (given, for PointToPoint)
    glm::vec3 endPos{0.0f};    // computed (given, for PointToPoint)

    // --- Rotation (local Euler angles, degrees) ---
    glm::vec3 rotation{0.0f};
    glm::vec3 startRotation{0.0f};
    glm::vec3 endRotation{0.0f};

    // --- Scale (local) ---
    glm::vec3 scale{1.0f};
    glm::vec3 startScale{1.0f};
    glm::vec3 endScale{1.0f};

    // --- UI position (anchored position, reference pixels) ---
    // The animated rectangle; found on the object when empty.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    glm::vec2 UI_Position{0.0f};
    glm::vec2 UI_StartPosition{0.0f};  // computed (given, for UI_PointToPoint)
    glm::vec2 UI_EndPosition{0.0f};    // computed (given, for UI_PointToPoint)

    // --- Material ---
    MaterialPtr tempMaterial;    // the latest temporary copy made for this description
    MaterialPtr normalMaterial;  // the material to animate
    std::string materialId = "_Color";
    MaterialColorName materialPropertyName = MaterialColorName::_Color;
    bool resetOnFinish = false;  // kept for descriptions that set it; not read

    // --- Colour (straight RGBA 0..1) ---
    glm::vec4 color{1.0f};               // designer value
    glm::vec4 startColor{1.0f};          // computed
    glm::vec4 endColor{1.0f};            // computed
    glm::vec4 startHueColor{1.0f};       // computed
    engine::Ref<engine::ui::Text> text;  // the text of a text colour shift
    float alpha = 1.0f;                  // designer value
    float startAlpha = 1.0f;             // computed
    float endAlpha = 1.0f;               // computed

    // --- Composition ---
    bool applyToChildren = false;  // colour work also on every descendant
    engine::CallbackList<> OnFinished;
    engine::CallbackList<> OnStarted;
    std::vector<engine::Ref<KestrowAnimator>> StartAnimations;   // played when this starts
    std::vector<engine::Ref<KestrowAnimator>> FinishAnimations;  // played when this finishes

    // --- Loops ---
    int amountOfLoops = 1;  // passes in all; -1 loops until stopped
    int currentLoops = 0;
    bool loopWithDelay = false;  // each further pass waits the start delay first

    // --- Run state ---
    SequenceList currentLerps;  // this description's running sequences (never copied)
    bool nextLerp = false;      // kept for descriptions that set it; not read
    bool isDone = false;
    bool didSetUp = false;  // start and end values computed at least once

    // --- Physics and renderers ---
    engine::Ref<engine::Rigidbody> rigid;                // for Force and ForceWithCurve
    engine::Ref<engine::render::MeshRenderer> renderer;  // takes temporary materials
    // Our particle effects draw without a material, so nothing is ever installed on one;
    // the field is kept so that descriptions naming a particle renderer still read.
    engine::Ref<engine::render::ParticleSystem> particleSystem;
    MaterialColorName lastChosenName = MaterialColorName::_Color;  // designer-tool state
};

}  // namespace Kestrow::Framework::Animation
