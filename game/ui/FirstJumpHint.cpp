#include "game/ui/FirstJumpHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::UI {
namespace {

// One tap of the hand, in real seconds: slow enough to read as a finger, quick enough to
// say "now" while the bar waits. Well under three beats a second, as nothing may flash more.
constexpr float kTapPeriod = 0.9f;
constexpr float kHandPress = 0.18f;  // share of its size the hand shrinks on a tap
constexpr float kIdleShare = 0.35f;  // how much of the motion shows while nothing waits
constexpr float kGhostLow = 0.15f;   // the ghosts' opacity between their turns
constexpr float kGhostHigh = 0.85f;  // and at their turn

float Wave(float clock, float offset) {
    const float phase = std::fmod(clock / kTapPeriod + offset, 1.0f);
    return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
}

}  // namespace

bool FirstJumpHint::Wanted() {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    const Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    // It comes when the first bar stops to wait, so the tap it asks for is always the one that
    // lets the bar go: a tap on the bar's way in would only hop in place.
    return chunks != nullptr && run != nullptr && run->gameStarted && chunks->IsFirstRunGuide() &&
           chunks->HasHeldFirstBar() && chunks->landHeight < static_cast<float>(kLandingsToFade);
}

void FirstJumpHint::Awake() {
    instance = this;
}

void FirstJumpHint::OnDestroy() {
    instance.ResetIf(this);
}

void FirstJumpHint::Start() {
    if (group) {
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    if (content) {
        content->SetActive(false);
    }
}

void FirstJumpHint::LateUpdate() {
    const float step = engine::Time::unscaledDeltaTime();
    if (Wanted()) {
        alpha_ = std::min(1.0f, alpha_ + step / kFadeInSeconds);
    } else {
        alpha_ = std::max(0.0f, alpha_ - step / kFadeOutSeconds);
    }
    const bool shown = alpha_ > 0.0f;
    if (content && content->activeSelf() != shown) {
        content->SetActive(shown);
    }
    if (!shown) {
        clock_ = 0.0f;
        return;
    }
    clock_ += step;
    if (group) {
        group->SetAlpha(alpha_);
    }
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    Animate(chunks != nullptr && chunks->IsHoldingFirstBar());
    FollowCharacter();
}

void FirstJumpHint::Animate(bool holding) {
    const float strength = holding ? 1.0f : kIdleShare;
    if (engine::ui::RectTransform* finger = hand.get()) {
        const float press = 1.0f - kHandPress * strength * Wave(clock_, 0.0f);
        finger->transform().SetLocalScale({press, press, 1.0f});
    }
    // The ghosts light one after another from the character upwards: the jump the tap makes.
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        engine::ui::Image* ghost = ghosts[i].get();
        if (ghost == nullptr) {
            continue;
        }
        const float turn = Wave(clock_, -static_cast<float>(i) / static_cast<float>(kGhosts));
        glm::vec4 colour = ghost->color();
        colour.a = kGhostLow + (kGhostHigh - kGhostLow) * turn * strength;
        ghost->SetColor(colour);
    }
}

void FirstJumpHint::FollowCharacter() {
    engine::ui::RectTransform* spot = place.get();
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    engine::render::RenderWorld* world = engine::render::RenderWorld::Current();
    const engine::render::Camera* camera = world != nullptr ? world->mainCamera() : nullptr;
    if (spot == nullptr || player == nullptr || camera == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(player->transform().position());
    if (screen.z <= 0.0f) {
        return;
    }
    // Window pixels (top left, y down) into the canvas's reference pixels (bottom left, y up).
    const engine::render::Viewport& viewport = engine::render::Screen::viewport();
    const glm::vec2 inGame = (glm::vec2(screen) - viewport.gameMin) / viewport.gameSize;
    spot->SetAnchoredPosition({inGame.x * engine::render::Screen::kReferenceSize.x,
                               (1.0f - inGame.y) * engine::render::Screen::kReferenceSize.y});
}

}  // namespace Kestrow::Pelloran::UI
