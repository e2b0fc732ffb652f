#include "game/gameplay/NearMissCue.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/Player.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/time/Time.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Level::BarGeometry;

constexpr const char* kTerm = "Close!";
// Beside the head, clear of the "+N" over it, so the two never cover each other.
constexpr glm::vec3 kBesideHead{1.3f, 0.9f, -0.65f};
constexpr float kRise = 0.6f;  // metres over its show
// Cool white: a close call is a thrill, not a reward, so it stays out of the streak colours.
constexpr glm::vec4 kInk{0.80f, 0.95f, 1.0f, 1.0f};
// The character's own half width, metres: a bar reaches under it from this far off its line.
constexpr float kBodyHalfWidth = 0.5f;
// A landing stands on a bar whose top is this close to the feet.
constexpr float kStandTolerance = 0.15f;
// Metres beyond the body, up and down, within which a swinging bar can come in under it
// during a jump: a jump clears one level, and the bar after the one passing beneath rests a
// whole interval later, far round its swing. Bars farther off are not looked at.
constexpr float kReach = 2.0f * BarGeometry::kLevelHeight;

}  // namespace

bool NearMissCue::IsEdgeLanding(glm::vec3 local) {
    return std::abs(local.x) >= kEdgeShare * BarGeometry::kWidth * 0.5f;
}

bool NearMissCue::Under(glm::vec3 local, float reach) {
    return std::abs(local.x) <= BarGeometry::kWidth * 0.5f + reach && local.z >= 0.0f &&
           local.z <= BarGeometry::kLength;
}

void NearMissCue::Awake() {
    engine::GameObject& word = engine::CreateGameObject("NearMiss", &gameObject());
    auto& label = word.AddComponent<WorldLabel>();
    label.SetColor(kInk);
    if (engine::ui::Text* text = label.label()) {
        // On the character, which stays on while the word comes and goes: the word is looked
        // up when the language changes, not again with every close call.
        auto& translated = gameObject().AddComponent<localization::Localize>();
        translated.target = text;
        translated.SetTerm(kTerm);
    }
    word.SetActive(false);
    word_ = &word;
    label_ = &label;
}

void NearMissCue::OnDisable() {
    if (word_) {
        word_->SetActive(false);
    }
    shownFor_ = kShowSeconds;
    airborne_ = false;
    closest_ = std::numeric_limits<float>::infinity();
}

void NearMissCue::LateUpdate() {
    Watch();
    Animate();
}

void NearMissCue::Watch() {
    const Player* player = gameObject().GetComponent<Player>();
    if (player == nullptr || !player->canUpdate || player->IsWaitingBeforeRevive()) {
        airborne_ = false;
        closest_ = std::numeric_limits<float>::infinity();
        return;
    }
    const bool airborne = player->jumpTimer > 0.0f;
    if (airborne) {
        MeasureClear();
    } else if (airborne_) {
        Judge();
    }
    airborne_ = airborne;
}

// The body's lowest point over the bar's edge, against the bar's top, for every frame the
// edge is on its way in under the body: a round body clears a bar coming in from the side by
// more than its feet would say until the edge is beneath its middle. Once the middle is over
// the bar the jump has cleared it; what follows is only the fall onto it.
void NearMissCue::MeasureClear() {
    const Player* player = gameObject().GetComponent<Player>();
    const engine::Collider* body = player != nullptr ? player->c.get() : nullptr;
    const Level::ChunksManager* spawner = Level::ChunksManager::instance.get();
    if (body == nullptr || spawner == nullptr) {
        return;
    }
    const engine::Bounds bounds = body->bounds();
    const float radius = bounds.extents.x;
    const glm::vec3 lowSphere{bounds.center.x, bounds.min().y + radius, bounds.center.z};
    const float halfBar = BarGeometry::kThickness * 0.5f;
    for (const engine::Ref<engine::GameObject>& bar :
         spawner->BarsBetween(bounds.min().y - kReach - halfBar, bounds.max().y + kReach)) {
        const engine::GameObject* object = bar.get();
        const Level::Platform* platform =
            object != nullptr ? object->GetComponent<Level::Platform>() : nullptr;
        if (platform == nullptr || !platform->IsSwinging()) {
            continue;
        }
        const engine::Transform& t = object->transform();
        const glm::vec3 local = t.InverseTransformPoint(lowSphere);
        if (!Under(local, radius)) {
            continue;
        }
        const float top = t.position().y + BarGeometry::kThickness * 0.5f;
        closest_ = std::min(closest_, Clear(std::abs(local.x), lowSphere.y, radius, top));
    }
}

float NearMissCue::Clear(float across, float lowSphereY, float radius, float top) {
    const float beyondEdge = across - BarGeometry::kWidth * 0.5f;
    if (beyondEdge <= 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    const float depth = std::sqrt(std::max(0.0f, radius * radius - beyondEdge * beyondEdge));
    return lowSphereY - depth - top;
}

// Just landed, alive: the closest clear of the jump, then where on the bar it came down.
void NearMissCue::Judge() {
    const float closest = closest_;
    lastClear_ = closest;
    closest_ = std::numeric_limits<float>::infinity();
    if (IsHair(closest)) {
        Cue();
        return;
    }
    const Level::ChunksManager* spawner = Level::ChunksManager::instance.get();
    if (spawner == nullptr) {
        return;
    }
    const Player* player = gameObject().GetComponent<Player>();
    const engine::Collider* body = player != nullptr ? player->c.get() : nullptr;
    const glm::vec3 centre = transform().position();
    const float feet = body != nullptr ? body->bounds().min().y : centre.y;
    const float halfBar = BarGeometry::kThickness * 0.5f;
    for (const engine::Ref<engine::GameObject>& bar :
         spawner->BarsBetween(feet - kStandTolerance - halfBar, feet + kStandTolerance - halfBar)) {
        const engine::GameObject* object = bar.get();
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        const engine::Transform& t = object->transform();
        const float top = t.position().y + BarGeometry::kThickness * 0.5f;
        if (std::abs(feet - top) > kStandTolerance) {
            continue;
        }
        const glm::vec3 local = t.InverseTransformPoint(centre);
        if (Under(local, kBodyHalfWidth) && IsEdgeLanding(local)) {
            Cue();
        }
        return;
    }
}

void NearMissCue::Cue() {
    ++cues_;
    audio::Audio::Play(kSound);
    shownFor_ = 0.0f;
    if (engine::GameObject* word = word_.get()) {
        word->SetActive(true);
    }
    Animate();
}

void NearMissCue::Animate() {
    engine::GameObject* word = word_.get();
    if (word == nullptr || !word->activeSelf()) {
        return;
    }
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (shownFor_ >= kShowSeconds) {
        word->SetActive(false);
        return;
    }
    const float share = shownFor_ / kShowSeconds;
    // The word stays upright beside the character whatever the fever spin does to it.
    word->transform().SetPosition(transform().position() + kBesideHead +
                                  glm::vec3(0.0f, kRise * share, 0.0f));
    if (WorldLabel* label = label_.get()) {
        const float alpha = 1.0f - share * share;
        label->SetColor({kInk.r, kInk.g, kInk.b, alpha});
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
