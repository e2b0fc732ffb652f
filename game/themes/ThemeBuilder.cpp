#include "game/themes/ThemeBuilder.h"

#include <algorithm>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Pelloran::Themes {

namespace {

// getActiveTheme returns a reference, so the fallback has to outlive the call. Its template lists
// are empty, which makes the block getters return null.
const Theme& EmptyTheme() {
    static const Theme empty;
    return empty;
}

// Colours of the default theme: a dusk sky over warm bars (sRGB, 0..1).
constexpr glm::vec4 kDuskTop{0.36f, 0.42f, 0.78f, 1.0f};
constexpr glm::vec4 kDuskMiddle{0.86f, 0.55f, 0.66f, 1.0f};
constexpr glm::vec4 kDuskBottom{0.99f, 0.80f, 0.58f, 1.0f};
constexpr glm::vec4 kBarLight{0.98f, 0.93f, 0.84f, 1.0f};
constexpr glm::vec4 kBarShade{0.93f, 0.45f, 0.36f, 1.0f};
constexpr glm::vec4 kScoreShadow{0.36f, 0.20f, 0.42f, 0.55f};
// Tiles and accents carry white text: a deep teal and a muted plum, both over 4.5:1.
constexpr glm::vec4 kDuskAccent{0.24f, 0.50f, 0.45f, 1.0f};
constexpr glm::vec4 kDuskIncomplete{0.42f, 0.36f, 0.58f, 1.0f};
// A soft plum pedestal: darker than any bar, so the tower stands out from its base.
constexpr glm::vec4 kDuskPedestal{0.45f, 0.33f, 0.50f, 1.0f};
// Reference pixels of the rim every score text gets in the theme's shadow colour. The score
// stands on open sky, whose gradient runs behind it from the theme's top colour to its bottom
// one as the camera climbs and tilts, and the bars pass behind it: a drop shadow alone leaves
// the letters' tops and sides on whatever the sky is there. Wide enough to read at half the
// reference size, thin beside the digits' strokes.
constexpr float kScoreOutlineWidth = 6.0f;

}  // namespace

void ThemeBuilder::Awake() {
    instance = this;
}

void ThemeBuilder::Start() {
    ApplyLook();
}

void ThemeBuilder::ApplyLook() const {
    const Theme& theme = getActiveTheme();
    if (scoreCounter) {
        scoreCounter->SetColor(theme.scoreCounterColor);
        if (scoreCounter->hasShadow()) {
            scoreCounter->SetShadow(scoreCounter->shadowOffset(), theme.scoreCounterShadowColor);
        }
        const float rim =
            scoreCounter->outlineWidth() > 0.0f ? scoreCounter->outlineWidth() : kScoreOutlineWidth;
        scoreCounter->SetOutline(rim, theme.scoreCounterShadowColor);
    }
    for (const engine::Ref<engine::ui::Graphic>& graphic : uiColor) {
        if (graphic) {
            graphic->SetColor(glm::vec4(glm::vec3(theme.levelCompleteColor), graphic->color().a));
        }
    }
    if (theme.platformMaterial) {
        theme.platformMaterial->SetColor("_Color1", theme.PlatformColor1);
        theme.platformMaterial->SetColor("_Color2", theme.PlatformColor2);
    }
    if (pedestalMaterial) {
        pedestalMaterial->SetColor("_Color", theme.pedestalColor);
    }
    if (theme.skybox) {
        theme.skybox->SetColor("_TopColor", theme.Color1);
        theme.skybox->SetColor("_BottomColor", theme.Color3);
    }
    engine::render::RenderWorld* world = engine::render::RenderWorld::Current();
    if (world == nullptr) {
        return;
    }
    engine::render::RenderSettings& look = world->settings();
    look.fogColor = theme.fogColor;
    if (theme.skybox) {
        engine::Log::Info("currentThemeIdx {} skybox {} theme name {}", currentThemeIdx,
                          theme.skybox->shader(), theme.name);
        look.skyMaterial = theme.skybox;
    } else {
        look.skyTopColor = theme.Color1;
        look.skyBottomColor = theme.Color3;
    }
}

void ThemeBuilder::OnDestroy() {
    instance.ResetIf(this);
}

// Copies the text between markers and puts the number in place of each marker. At index 2, "Theme
// {X}" becomes "Theme 3". Text without a marker comes back unchanged.
std::string ThemeBuilder::ThemeString(std::string_view str) {
    const int number = (instance ? instance->currentThemeIdx : 0) + 1;
    const std::string replacement = std::to_string(number);
    std::string out;
    out.reserve(str.size());
    std::size_t from = 0;
    for (std::size_t at = str.find(kThemeNumberMarker); at != std::string_view::npos;
         at = str.find(kThemeNumberMarker, from)) {
        out.append(str.substr(from, at - from));
        out.append(replacement);
        // The search goes on behind the marker just handled, so each one is replaced once and the
        // loop always moves forward.
        from = at + kThemeNumberMarker.size();
    }
    out.append(str.substr(from));
    return out;
}

Theme ThemeBuilder::DefaultTheme(engine::Engine& engine) {
    Theme theme;
    theme.name = "Dusk";
    theme.ID = 0;
    theme.fogColor = kDuskBottom;
    theme.Color1 = kDuskTop;
    theme.Color2 = kDuskMiddle;
    theme.Color3 = kDuskBottom;
    theme.PlatformColor1 = kBarLight;
    theme.PlatformColor2 = kBarShade;
    theme.pedestalColor = kDuskPedestal;
    theme.scoreCounterColor = glm::vec4(1.0f);
    theme.scoreCounterShadowColor = kScoreShadow;
    theme.levelCompleteColor = kDuskAccent;
    theme.levelIncompleteColor = kDuskIncomplete;
    theme.platformMaterial =
        std::make_shared<engine::render::Material>(std::string(engine::render::Material::kBar));
    theme.platformMaterial->SetColor("_Color1", kBarLight);
    theme.platformMaterial->SetColor("_Color2", kBarShade);
    const auto bar =
        [material = theme.platformMaterial](engine::GameObject* parent) -> engine::GameObject& {
        return Level::BarModel::Build(parent, material);
    };
    theme.stackObjects.push_back(engine.RegisterTemplate("DefaultBar1", bar));
    theme.stackObjects.push_back(engine.RegisterTemplate("DefaultBar2", bar));
    return theme;
}

// An index out of range, which is any index while `themes` is empty, leaves both the current theme
// and the look alone. With testTheme set the index still changes, but ApplyLook goes on showing
// testTheme.
void ThemeBuilder::setTheme(int themeIdx) {
    if (themeIdx < 0 || themeIdx >= static_cast<int>(themes.size())) {
        engine::Log::Warning("No theme {} among {}; keeping theme {}", themeIdx, themes.size(),
                             currentThemeIdx);
        return;
    }
    currentThemeIdx = themeIdx;
    engine::Log::Info("Set theme to {}", themes[static_cast<std::size_t>(themeIdx)].name);
    ApplyLook();
}

void ThemeBuilder::handleTheme(bool doChar, bool doTheme, const void* specific) {
    constexpr int kDefaultCategory = 0;  // the category of every character until the catalogue
    // std::clamp needs its lower bound not to exceed the upper. With no themes the size less one
    // is -1, so it is raised to 0.
    const int last = std::max(0, static_cast<int>(themes.size()) - 1);
    currentThemeIdx = std::clamp(kDefaultCategory, 0, last);
    // The index is already changed at this point, whatever doTheme says; the flags only decide
    // what the sequence applies.
    changeTheme(doChar, doTheme, specific);
}

void ThemeBuilder::changeTheme(bool doChar, bool doTheme, const void* /*specificChar*/) {
    StartSequence(setThemeAndCharacter(doChar, doTheme));
}

// The flags are taken by value because a coroutine can outlive the caller's variables. The work
// stands before the only co_await, so theme and character change in the same step.
engine::Sequence ThemeBuilder::setThemeAndCharacter(bool doChar, bool doTheme) {
    if (doTheme) {
        // testTheme has no index, so it skips setTheme and its range check and is applied
        // directly.
        if (testTheme) {
            engine::Log::Info("Set theme to {}", testTheme->name);
            ApplyLook();
        } else {
            setTheme(currentThemeIdx);
        }
    }
    if (doChar) {
        setCharacter();
    }
    co_await engine::NextFrame();
}

void ThemeBuilder::setCharacter() {
    // There is no catalogue to choose from yet: the character on stage stays, and, like a
    // character newly placed, comes back to where a run starts and is held still there (after
    // a run it has tumbled off the tower). Before the run controller has started there is no
    // start to go back to, and the character stands there anyway.
    Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    Gameplay::Player* player = Gameplay::Player::Instance.get();
    // A missing run controller leaves `body` null, so the test below returns before it reads
    // run->gameStarted. A run in progress also returns, or the character would be pulled off the
    // tower in mid-play.
    engine::Rigidbody* body = run != nullptr ? run->rb.get() : nullptr;
    if (body == nullptr || player == nullptr || run->gameStarted) {
        return;
    }
    body->SetIsKinematic(true);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    player->transform().SetPosition(run->playerStartingPosition);
    player->transform().SetRotation(run->playerStartingRotation);
}

// The reference points into testTheme or `themes`, so it must not be held across a change to
// either. The index is a public field and is therefore checked again here, not only in setTheme.
const Theme& ThemeBuilder::getActiveTheme() const {
    if (testTheme) {
        return *testTheme;
    }
    if (currentThemeIdx < 0 || currentThemeIdx >= static_cast<int>(themes.size())) {
        return EmptyTheme();
    }
    return themes[static_cast<std::size_t>(currentThemeIdx)];
}

// Draws again while the result equals the last block, so neighbouring bars tend to differ. Null
// means the theme has no blocks. A single block is returned without a draw and without touching
// lastBlock.
std::shared_ptr<const engine::SceneTemplate> ThemeBuilder::getRandomThemeBlock() {
    const auto& blocks = getActiveTheme().stackObjects;
    if (blocks.empty()) {
        return nullptr;
    }
    if (blocks.size() < 2) {
        return blocks.front();
    }
    const int count = static_cast<int>(blocks.size());
    // The limit ends the loop even if the list holds nothing but copies of one template. Two
    // blocks get up to 5 draws; if all of them hit the last block, it is used again.
    const int maxDraws = 2 * count + 1;
    std::shared_ptr<const engine::SceneTemplate> block;
    for (int draw = 0; draw < maxDraws; ++draw) {
        block = blocks[static_cast<std::size_t>(engine::Random::Range(0, count))];
        if (block != lastBlock) {
            break;
        }
    }
    lastBlock = block;
    return block;
}

// A negative direction takes the left list; zero and positive take the right. Unlike
// getRandomThemeBlock, it may return the same block twice running and leaves lastBlock alone.
std::shared_ptr<const engine::SceneTemplate> ThemeBuilder::getDirectionBlock(int dir) const {
    const Theme& theme = getActiveTheme();
    const auto& blocks = dir < 0 ? theme.leftStackObjects : theme.rightStackObjects;
    if (blocks.empty()) {
        return nullptr;
    }
    return blocks[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(blocks.size())))];
}

// Both sides are required, because bars come from either direction and getDirectionBlock returns
// null for an empty side.
bool ThemeBuilder::HasDirectionBlocks() const {
    const Theme& theme = getActiveTheme();
    return !theme.leftStackObjects.empty() && !theme.rightStackObjects.empty();
}

}  // namespace Kestrow::Pelloran::Themes
