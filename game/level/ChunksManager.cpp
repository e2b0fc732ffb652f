#include "game/level/ChunksManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/common.hpp>

#include "framework/stats/StatManager.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/BarGeometry.h"
#include "game/level/LevelingManager.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Level {

namespace {

using Gameplay::DailyTower;
using Gameplay::GameManager;
using Themes::ThemeBuilder;

constexpr float kSwingDistance = 180.0f;  // degrees from the start angle's side to rest
// Local z of a pickup on its platform: at rest the bar's +z points at the character.
constexpr float kCurrencyDistance = 8.7f;
// Score of one platform while no level progression grants its own base score.
constexpr int kBaseScore = 1;
// Platforms a run is expected to hold; reserved up front so a run's frames do not allocate.
constexpr std::size_t kReservedPlatforms = 256;
// Kept start clocks ready at creation: one for the bars built at the start, one for each
// extension bar still waiting (they start on clocks of their own), so play does not allocate.
constexpr std::size_t kReservedStartClocks = 64;
constexpr std::size_t kReservedBarsPerClock = 4;
// Clocks made up front at most: each is visited every physics step, used or not.
constexpr std::size_t kMaxReservedStartClocks = 512;
// The first bars are never placed again: the second is the reference of the tower's bounds.
constexpr std::size_t kKeptBottomBars = 2;
// Levels below the one the character landed on past which a bar at rest is out of view and
// out of reach of anything that moves during play, so it can become the newest bar.
constexpr float kReuseDepth = 40.0f;
// How far the bars swinging ahead of their turn are blended into the fog's colour: enough
// that the next bar is plainly the one to watch, not so far that a bar seems to come from
// nowhere when its turn comes.
constexpr float kFadedShare = 0.65f;
// Metres: a bar's world height is its level plus the container's, give or take a rounding;
// a search by level reaches this much further either way so that no bar is left out.
constexpr float kLevelSlack = 0.5f * BarGeometry::kLevelHeight;
// Range of the first pickup countdown when there is no GameManager; later draws use the manager's
// own range.
constexpr int kDefaultCurrencyRangeMin = 5;
constexpr int kDefaultCurrencyRangeMax = 8;

// No run played before, as the saved statistics tell; without them nobody can tell, and the
// run is played as any other.
bool NoRunPlayedBefore() {
    using Framework::Stats::StatManager;
    return StatManager::InstanceExists() &&
           StatManager::Instance().GetStatValue("TotalRuns").GetValue<int>() == 0;
}

// Also true without a manager, so a bare scene behaves as an endless run. Code that goes on to
// read the manager's numbers tests for it separately.
bool EndlessRun() {
    return !GameManager::instance || GameManager::instance->gameMode == GameMode::Standard;
}

float CurrentTimeScale() {
    return engine::Time::timeScale();
}

}  // namespace

void ChunksManager::LoadDesignerValues(std::string_view assetPath) {
    // The ranges the endless run can play; a value outside rejects the asset like a value of
    // the wrong kind.
    // Degrees per second of a bar's swing (it takes 180 / speed s): below 20 a bar dawdles
    // for 9 s, past 600 it is in before a tap can answer it.
    constexpr engine::Range<float> kSwingSpeed{20.0f, 600.0f};
    // Seconds between rests: a tap a quarter second is all a thumb repeats, and past 10 s
    // the run looks stopped (1e20 never brings the next bar).
    constexpr engine::Range<float> kInterval{0.25f, 10.0f};
    // Platforms sharing speed, interval and side: at least one; past 100 nothing changes.
    constexpr engine::Range<int> kClusterSize{1, 100};
    // Time scale added at each new highest rest: below 0 the game slows to a stop, past 0.05
    // it doubles within 20 platforms.
    constexpr engine::Range<float> kTimeScaleStep{0.0f, 0.05f};
    // Seconds of a bar's flash: 0 shows none.
    constexpr engine::Range<float> kFlashTime{0.0f, 5.0f};
    // Units above the character past which bars are not drawn: the camera sees no further.
    constexpr engine::Range<float> kDrawnAbove{0.0f, 100.0f};
    // The flash's strength, a blend of the bar's colours: a little past either end is
    // harmless, far past it paints colours no screen has.
    constexpr engine::Range<float> kFlashShare{-1.0f, 2.0f};
    // Platforms over which the speed-up grows to its full step: 0 is no ramp; past 1000 no
    // run ever reaches the full step.
    constexpr engine::Range<int> kRampPlatforms{0, 1000};
    // The fastest the clock may run: 0 is no cap; past 10 no thumb keeps up (a survival
    // window of a few frames).
    constexpr engine::Range<float> kTimeScaleCap{0.0f, 10.0f};
    const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
    // Everything is read and checked before anything is kept: a rejected asset leaves the
    // spawner as it was.
    const float speedLow = asset.GetInRange("lowSpeed", kSwingSpeed, lowSpeed);
    const float speedHigh = asset.GetInRange("highSpeed", kSwingSpeed, highSpeed);
    const int clusterLow = asset.GetInRange("lowClusterSize", kClusterSize, lowClusterSize);
    const int clusterHigh = asset.GetInRange("highClusterSize", kClusterSize, highClusterSize);
    const float intervalLow = asset.GetInRange("lowInterval", kInterval, lowInterval);
    const float intervalHigh = asset.GetInRange("highInterval", kInterval, highInterval);
    if (speedHigh < speedLow) {
        asset.Fail("lowSpeed", "must be at most highSpeed");
    }
    if (clusterHigh < clusterLow) {
        asset.Fail("lowClusterSize", "must be at most highClusterSize");
    }
    if (intervalHigh < intervalLow) {
        asset.Fail("lowInterval", "must be at most highInterval");
    }
    const float increase = asset.GetInRange("timescaleIncrease", kTimeScaleStep, timescaleIncrease);
    const float flashDuration =
        asset.GetInRange("blockFlashDuration", kFlashTime, blockFlashDuration);
    const float renderAbove =
        asset.GetInRange("disableRenderingAbovePlayerY", kDrawnAbove, disableRenderingAbovePlayerY);
    const int rampPlatforms =
        asset.GetInRange("timescaleRampPlatforms", kRampPlatforms, timescaleRampPlatforms);
    const float timeScaleCap = asset.GetInRange("maxTimeScale", kTimeScaleCap, maxTimeScale);
    // Seconds of swing left when the first bar of a first run holds: the jump that releases
    // it must clear it (see the notes in the asset); past 2 s the bar holds far off its turn.
    constexpr engine::Range<float> kHoldBeforeRest{0.0f, 2.0f};
    const float holdBeforeRest =
        asset.GetInRange("firstBarHoldBeforeRest", kHoldBeforeRest, firstBarHoldBeforeRest);
    engine::AnimationCurve flashCurve = blockFlashCurve;
    if (asset.Has("blockFlashCurve")) {
        engine::CurveLoadResult curve =
            engine::AnimationCurve::FromJson(asset.Get<nlohmann::json>("blockFlashCurve"));
        if (!curve.ok()) {
            asset.Fail("blockFlashCurve", curve.error);
        }
        if (const std::optional<std::string> outside =
                Gameplay::CurveOutside(curve.curve, kFlashShare)) {
            asset.Fail("blockFlashCurve", *outside);
        }
        flashCurve = std::move(curve.curve);
    }
    lowSpeed = speedLow;
    highSpeed = speedHigh;
    lowClusterSize = clusterLow;
    highClusterSize = clusterHigh;
    lowInterval = intervalLow;
    highInterval = intervalHigh;
    timescaleIncrease = increase;
    blockFlashDuration = flashDuration;
    disableRenderingAbovePlayerY = renderAbove;
    blockFlashCurve = std::move(flashCurve);
    timescaleRampPlatforms = rampPlatforms;
    maxTimeScale = timeScaleCap;
    firstBarHoldBeforeRest = holdBeforeRest;
}

void ChunksManager::Awake() {
    instance = this;
    if (!chunksContainer) {
        chunksContainer = &engine::CreateGameObject("ChunksContainer", &gameObject()).transform();
        // The ground is the stack's first top: the first bar swings in one level above it,
        // where the character's body is, as every later bar does above the bar before.
        chunksContainer->SetLocalPosition({0.0f, BarGeometry::kLevelHeight, 0.0f});
    }
    currentPlatforms.reserve(kReservedPlatforms);
    entryLevels.reserve(kReservedPlatforms);
    leftPlaces.reserve(kReservedPlatforms);
    pValuesList.reserve(kReservedPlatforms);
    startClocks.Reserve(kReservedStartClocks, kReservedBarsPerClock);
}

void ChunksManager::Start() {
    DrawNextCoin();
}

void ChunksManager::DrawNextCoin() {
    const GameManager* run = GameManager::instance.get();
    nextCoin =
        engine::Random::RangeInclusive(run ? run->currencyRangeMin : kDefaultCurrencyRangeMin,
                                       run ? run->currencyRangeMax : kDefaultCurrencyRangeMax);
}

void ChunksManager::OnDestroy() {
    instance.ResetIf(this);
}

int ChunksManager::Score() const {
    return Gameplay::RunScore::instance ? Gameplay::RunScore::instance->Score() : 0;
}

void ChunksManager::SetScore(int value) {
    if (Gameplay::RunScore* runScore = Gameplay::RunScore::instance.get()) {
        runScore->SetScore(value);
    }
}

void ChunksManager::HideBarsAbovePlayer() {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player == nullptr || engine::render::RenderWorld::Current() == nullptr) {
        return;
    }
    const Platform* next = NextBar();
    // Measured from where the character stands on the tower, or from its body while that is
    // higher (in a jump): a body knocked off and falling past the pedestal must not take the
    // whole tower out of the picture the pull-out shows.
    const float standing = landHeight + BarGeometry::kLevelHeight;
    const float ceiling =
        std::max(player->transform().position().y, standing) + disableRenderingAbovePlayerY;
    const engine::Transform* container = chunksContainer.get();
    if (container == nullptr || entryLevels.size() != currentPlatforms.size() ||
        ChildCount() + reusedBars != currentPlatforms.size()) {
        // Bars the spawner did not build: it knows nothing of their order.
        ForEachPlatform([this, ceiling, next](Platform& platform) {
            ShowAsItsTurnSays(platform, ceiling, next);
        });
        return;
    }
    const std::size_t count = currentPlatforms.size();
    if (hideSeen > count) {
        ForgetHiddenBars();
    }
    // Only the bars whose look can change since the last pass: those from the lowest that is
    // not settled up to the ceiling (or to last pass's ceiling, if that was higher), and the
    // new ones. A bar whose level is over the ceiling stays hidden whatever it does.
    const float level = ceiling - container->position().y;
    const auto levels = entryLevels.begin();
    const auto top = static_cast<std::size_t>(
        std::upper_bound(levels, entryLevels.end(), level + kLevelSlack) - levels);
    const auto underCeiling = static_cast<std::size_t>(
        std::lower_bound(levels, entryLevels.end(), level - kLevelSlack) - levels);
    // The ceiling falls back after a jump: settled bars it has come down to are looked at again.
    hideSettled = std::min(hideSettled, underCeiling);
    const auto show = [this, ceiling, next](std::size_t entry) {
        const engine::GameObject* object = currentPlatforms[entry].get();
        if (Platform* platform = object != nullptr ? object->GetComponent<Platform>() : nullptr) {
            ShowAsItsTurnSays(*platform, ceiling, next);
        }
    };
    const std::size_t end = std::max(top, hideTop);
    for (std::size_t entry = hideSettled; entry < end; ++entry) {
        show(entry);
    }
    for (std::size_t entry = std::max(end, hideSeen); entry < count; ++entry) {
        show(entry);
    }
    hideTop = top;
    hideSeen = count;
    // A bar at rest (or a fireball, or a place a bar left) well under the ceiling keeps the
    // look it was just given until the ceiling comes down to it.
    while (hideSettled < underCeiling) {
        const engine::GameObject* object = currentPlatforms[hideSettled].get();
        const Platform* platform = object != nullptr ? object->GetComponent<Platform>() : nullptr;
        if (platform != nullptr && (platform->IsDropWaiting() ||
                                    !(platform->isFireball || platform->IsDestinationReached()))) {
            break;
        }
        ++hideSettled;
    }
}

void ChunksManager::ShowAsItsTurnSays(Platform& platform, float ceiling,
                                      const Platform* next) const {
    engine::render::MeshRenderer* renderer = platform.meshRenderer.get();
    if (renderer == nullptr) {
        return;
    }
    // A fireball is a threat whenever it comes: always drawn as it is. A bar below the
    // next one that is not at rest yet is passing beneath the character: in its turn.
    const bool waitsItsTurn = !platform.isFireball && next != nullptr &&
                              !platform.IsDestinationReached() && platform.idx > next->idx;
    const bool early = waitsItsTurn && platform.animating;
    renderer->SetVisible(platform.transform().position().y <= ceiling && (!waitsItsTurn || early));
    const std::shared_ptr<engine::render::Material>& look = early ? fadedMaterial : barMaterial;
    if (look && !renderer->hasOwnMaterial() && renderer->sharedMaterial() != look) {
        renderer->SetSharedMaterial(look);
    }
}

std::span<const engine::Ref<engine::GameObject>> ChunksManager::BarsBetween(float lowest,
                                                                            float highest) const {
    const std::span<const engine::Ref<engine::GameObject>> tower(currentPlatforms);
    const engine::Transform* container = chunksContainer.get();
    if (container == nullptr || entryLevels.size() != currentPlatforms.size()) {
        return tower;
    }
    const float base = container->position().y;
    const auto first =
        std::lower_bound(entryLevels.begin(), entryLevels.end(), lowest - base - kLevelSlack);
    const auto last = std::upper_bound(first, entryLevels.end(), highest - base + kLevelSlack);
    return tower.subspan(static_cast<std::size_t>(first - entryLevels.begin()),
                         static_cast<std::size_t>(last - first));
}

void ChunksManager::AdvanceNextBar() {
    while (nextBarCursor < currentPlatforms.size()) {
        const engine::Ref<engine::GameObject>& object = currentPlatforms[nextBarCursor];
        const Platform* bar = object ? object->GetComponent<Platform>() : nullptr;
        if (bar != nullptr && !bar->isFireball && !bar->IsDestinationReached()) {
            return;
        }
        ++nextBarCursor;
    }
}

Platform* ChunksManager::NextBar() const {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    // The character's body stands at the level of the bar it faces; once it has risen past
    // half a level above a bar, that bar is passing beneath it and the one above is next.
    const float lowestFaced =
        player != nullptr ? player->transform().position().y - BarGeometry::kLevelHeight / 2.0f
                          : -std::numeric_limits<float>::infinity();
    for (std::size_t i = nextBarCursor; i < currentPlatforms.size(); ++i) {
        const engine::Ref<engine::GameObject>& object = currentPlatforms[i];
        Platform* bar = object ? object->GetComponent<Platform>() : nullptr;
        if (bar != nullptr && !bar->isFireball && !bar->IsDestinationReached() &&
            bar->transform().position().y >= lowestFaced) {
            return bar;
        }
    }
    return nullptr;
}

void ChunksManager::MakeFadedMaterial() {
    fadedMaterial.reset();
    barMaterial.reset();
    if (engine::render::RenderWorld::Current() == nullptr) {
        return;
    }
    const Platform* first = PlatformAt(0);
    if (ThemeBuilder::instance) {
        barMaterial = ThemeBuilder::instance->getActiveTheme().platformMaterial;
    }
    if (!barMaterial && first != nullptr && first->meshRenderer) {
        barMaterial = first->meshRenderer->sharedMaterial();
    }
    if (!barMaterial) {
        return;
    }
    const glm::vec4 fog = ThemeBuilder::instance ? ThemeBuilder::instance->getActiveTheme().fogColor
                                                 : glm::vec4(1.0f);
    fadedMaterial = std::make_shared<engine::render::Material>(*barMaterial);
    for (const char* colour : {"_Color1", "_Color2"}) {
        const glm::vec4 own = barMaterial->GetColor(colour);
        fadedMaterial->SetColor(
            colour, glm::vec4(glm::mix(glm::vec3(own), glm::vec3(fog), kFadedShare), own.a));
    }
}

float ChunksManager::HoldTimeFor(const Platform& platform) const {
    if (!firstRunGuide || holdDone || platform.isFireball || platform.idx != 1) {
        return -1.0f;
    }
    return std::max(0.0f, platform._platformValues.TimeToTravel - firstBarHoldBeforeRest);
}

void ChunksManager::BeginHold(const Platform& platform) {
    if (holdingFirstBar || HoldTimeFor(platform) < 0.0f) {
        return;
    }
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    holdingFirstBar = true;
    jumpsAtHold = player != nullptr ? player->jumpCount : 0;
    SetFrozen(true);
}

void ChunksManager::ReleaseHold() {
    holdingFirstBar = false;
    // The bar holds once: the jump that released it is the one it passes beneath.
    holdDone = true;
    SetFrozen(false);
}

bool ChunksManager::MayFlash(Platform& platform) {
    const float now = engine::Time::unscaledTime();
    if (lastFlashStart >= 0.0f && now - lastFlashStart < kMinFlashSpacing) {
        return false;
    }
    if (Platform* previous = flashingBar.get(); previous != nullptr && previous != &platform) {
        previous->EndFlash();
    }
    lastFlashStart = now;
    flashingBar = &platform;
    return true;
}

void ChunksManager::FixedUpdate() {
    // Before any bar's own step in this pass (the spawner runs before the bars it makes): a
    // bar woken now has missed this step's tick, which its kept clock already holds.
    startClocks.Advance(engine::Time::deltaTime(), Platform::kWakeLead);
    if (runClockGoing && !towerFrozen) {
        runClock += engine::Time::deltaTime() * startClockFactor;
    }
    if (holdingFirstBar) {
        const Gameplay::Player* player = Gameplay::Player::Instance.get();
        if (player == nullptr || player->jumpCount > jumpsAtHold || !Running()) {
            ReleaseHold();
        }
    }
}

float ChunksManager::StartClockFactor() const {
    if (runClockGoing) {
        return startClockFactor;
    }
    const float scale = CurrentTimeScale();
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

// False means the bar was left alone because it is frozen, cannot move or is animating; true means
// a clock now keeps it.
bool ChunksManager::SleepUntilStart(Platform& platform, float start) {
    if (platform.frozen || !platform.canMove || platform.animating) {
        return false;
    }
    startClocks.Keep(platform, start);
    return true;
}

void ChunksManager::WakeFromStartClock(Platform& platform) {
    startClocks.Wake(platform);
}

void ChunksManager::WakeAllStartClocks() {
    startClocks.WakeAll();
}

bool ChunksManager::Running() const {
    return GameManager::instance && GameManager::instance->gameStarted;
}

void ChunksManager::Update() {
    if (!Running()) {
        return;
    }
    if (const Gameplay::Player* player = Gameplay::Player::Instance.get();
        player != nullptr && (player->waitingBeforeRevive || player->waitingAfterRevive)) {
        return;
    }
    const float scale = CurrentTimeScale();
    if (scale > 0.0f) {
        gameTime += engine::Time::deltaTime() / scale;
    }
}

void ChunksManager::LateUpdate() {
    if (!Running()) {
        return;
    }
    // After every bar's own Update: a bar that ends its swing there hands the next one its
    // turn in this very frame, and the frame is drawn with that.
    AdvanceNextBar();
    HideBarsAbovePlayer();
}

void ChunksManager::InitValues() {
    landHeight = 0.0f;
    currentPlatformsCount = 0;
    gameStartedTime = 0.0f;
    gameTime = 0.0f;
    currentPlatformY = 0.0f;
    currentPlatformsBounds = engine::Bounds{};
    lastPlaced = -1.0f;
    currentPlatforms.clear();
    entryLevels.clear();
    ForgetHiddenBars();
    if (GameManager::instance) {
        levelNumber = GameManager::instance->levelNumber;
    }
    theme = ThemeBuilder::instance ? ThemeBuilder::instance->getTheme() : 0;
}

void ChunksManager::StartGame() {
    removeOldRun();
    // The bars start on the clock the run controller sets for the mode just after this.
    const float modeScale =
        GameManager::instance ? GameManager::instance->GetTimeScaleMode() : CurrentTimeScale();
    startClockFactor = modeScale > 0.0f ? 1.0f / modeScale : 1.0f;
    runClock = 0.0f;
    runClockGoing = true;
    towerFrozen = false;
    risesInRun = 0;
    holdingFirstBar = false;
    holdDone = false;
    nextBarCursor = 0;
    ForgetHiddenBars();
    // The daily tower is the same for everyone, newcomers included: it is never guided.
    firstRunGuide = guideFirstRun && !levelData && EndlessRun() && firstBarHoldBeforeRest > 0.0f &&
                    NoRunPlayedBefore() && !DailyTower::IsDailyRun();
    if (!levelData) {
        calculateJumpIntervals();
    } else {
        calculateJumpIntervalsPreset(
            GameManager::instance ? GameManager::instance->GetTimeScaleMode() : 1.0f);
        levelData.reset();
    }
    lastPlaced = -1.0f;
    // A level reached alive goes on with the run's score.
    const LevelingManager* leveling = LevelingManager::Instance.get();
    if (leveling == nullptr || !leveling->IsStillAlive()) {
        SetScore(0);
    }
    MakeFadedMaterial();
}

void ChunksManager::GameOver() {
    runClockGoing = false;
    holdingFirstBar = false;
    firstRunGuide = false;
    DrawLeftPlaces();
    WakeAllStartClocks();
    ForEachPlatform([](Platform& platform) { platform.GameOver(); });
}

void ChunksManager::SetFrozen(bool frozen) {
    towerFrozen = frozen;
    WakeAllStartClocks();
    ForEachPlatform([frozen](Platform& platform) { platform.SetFrozen(frozen); });
}

void ChunksManager::removeOldRun() {
    engine::Transform* container = chunksContainer.get();
    if (container == nullptr) {
        return;
    }
    engine::Log::Info("chunksContainer.childCount: {}", container->childCount());
    startClocks.Clear();
    flashingBar.Reset();
    nextBarCursor = 0;
    ForgetHiddenBars();
    reusedBars = 0;
    reuseCursor = 0;
    leftPlaces.clear();
    for (const engine::Ref<engine::GameObject>& picture : leftPlacePictures) {
        if (picture) {
            engine::Destroy(*picture);
        }
    }
    leftPlacePictures.clear();
    // Detached at once as well as destroyed, so a run built in the same frame finds an empty
    // container and its child indices start at 0.
    while (container->childCount() > 0) {
        engine::Transform* child = container->GetChild(container->childCount() - 1);
        child->SetParent(nullptr, false);
        engine::Destroy(child->gameObject());
    }
}

// Looks up by child order, which equals tower order only until a bar is reused. Gives null for a
// missing container, an index past the end or a child without a Platform.
Platform* ChunksManager::PlatformAt(std::size_t childIndex) const {
    const engine::Transform* container = chunksContainer.get();
    if (container == nullptr || childIndex >= container->childCount()) {
        return nullptr;
    }
    return container->GetChild(childIndex)->gameObject().GetComponent<Platform>();
}

// Until the first reuse, child order is tower order. Afterwards currentPlatforms is read instead;
// reuse empties a bar's old entry, so a place given up answers null and not the bar's new
// position.
Platform* ChunksManager::PlatformInTower(std::size_t place) const {
    if (reusedBars == 0) {
        return PlatformAt(place);
    }
    if (place >= currentPlatforms.size() || !currentPlatforms[place]) {
        return nullptr;
    }
    return currentPlatforms[place]->GetComponent<Platform>();
}

std::size_t ChunksManager::ChildCount() const {
    const engine::Transform* container = chunksContainer.get();
    return container != nullptr ? container->childCount() : 0;
}

std::vector<Platform*> ChunksManager::Platforms() const {
    std::vector<Platform*> platforms;
    platforms.reserve(ChildCount());
    ForEachPlatform([&platforms](Platform& platform) { platforms.push_back(&platform); });
    return platforms;
}

// Fills the cluster with copies of one drawn value, so that a few bars in a row share it: a size
// of 3 and a speed of 70 give three bars at 70.
void ChunksManager::DrawParameterCluster(std::vector<float>& cluster, float min, float max) const {
    const int n = engine::Random::RangeInclusive(lowClusterSize, highClusterSize);
    const float value = engine::Random::Range(min, max);
    // A negative count would become a huge size_t, so it is held at 0.
    cluster.assign(static_cast<std::size_t>(std::max(n, 0)), value);
}

// The whole cluster takes the current direction, which then flips, so clusters alternate sides. An
// empty draw flips too: after 1 with size 0, the next cluster gets -1.
void ChunksManager::DrawDirectionCluster() {
    const int n = engine::Random::RangeInclusive(lowClusterSize, highClusterSize);
    directionValues.assign(static_cast<std::size_t>(std::max(n, 0)), lastDirection);
    lastDirection = lastDirection == -1.0f ? 1.0f : -1.0f;
}

// Leaves at least one value in each of the three lists, which TakeClusterValues needs before it
// calls front(). The lists refill independently, so speed, interval and direction can change at
// different bars.
void ChunksManager::RefillClusters() {
    // A cluster drawn empty (size 0) is replaced by the next draw at once; the bound keeps a
    // designer range of only zeros from spinning forever.
    constexpr int kMaxDraws = 64;
    for (int draw = 0; speedValues.empty() && draw < kMaxDraws; ++draw) {
        DrawParameterCluster(speedValues, lowSpeed, highSpeed);
    }
    for (int draw = 0; intervalValues.empty() && draw < kMaxDraws; ++draw) {
        DrawParameterCluster(intervalValues, lowInterval, highInterval);
    }
    for (int draw = 0; directionValues.empty() && draw < kMaxDraws; ++draw) {
        DrawDirectionCluster();
    }
    if (speedValues.empty() || intervalValues.empty() || directionValues.empty()) {
        engine::Log::Error("Cluster sizes {}..{} never give a platform; using one", lowClusterSize,
                           highClusterSize);
        if (speedValues.empty()) {
            speedValues.assign(1, lowSpeed);
        }
        if (intervalValues.empty()) {
            intervalValues.assign(1, lowInterval);
        }
        if (directionValues.empty()) {
            directionValues.assign(1, lastDirection);
        }
    }
}

// Uses up one value from each list. The factors apply to this bar alone; the values still queued
// stay unscaled.
PlatformValues ChunksManager::TakeClusterValues(float speedFactor, float intervalFactor) {
    RefillClusters();
    PlatformValues values;
    values.Speed = speedValues.front() * speedFactor;
    values.Delay = intervalValues.front() * intervalFactor;
    values.Direction = directionValues.front();
    values.Distance = kSwingDistance;
    speedValues.erase(speedValues.begin());
    intervalValues.erase(intervalValues.begin());
    directionValues.erase(directionValues.begin());
    // Uses the speed after scaling, so the travel time matches the swing: 120 degrees per second
    // takes 1.5 s.
    values.TimeToTravel = kSwingDistance / values.Speed;
    return values;
}

Platform* ChunksManager::CreatePlatform(const engine::SceneTemplate* tmpl, int platformIdx) {
    if (tmpl == nullptr || !chunksContainer) {
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*tmpl, &chunksContainer->gameObject());
    object.transform().SetLocalPosition(glm::vec3(0.0f));
    Platform* platform = object.GetComponent<Platform>();
    if (platform == nullptr) {
        platform = &object.AddComponent<Platform>();
    }
    platform->idx = platformIdx;
    currentPlatforms.emplace_back(&object);
    entryLevels.push_back(currentPlatformY);
    ++towerSize;
    return platform;
}

// Offers the lowest bar not yet reused, or null when a new one has to be made. One candidate is
// examined per call: if it is still needed, no bar above it is tried.
Platform* ChunksManager::TakeReusableBar() {
    if (!EndlessRun()) {
        return nullptr;
    }
    reuseCursor = std::max(reuseCursor, kKeptBottomBars);
    while (reuseCursor < currentPlatforms.size() && !currentPlatforms[reuseCursor]) {
        ++reuseCursor;
    }
    if (reuseCursor >= currentPlatforms.size()) {
        return nullptr;
    }
    Platform* bar = currentPlatforms[reuseCursor]->GetComponent<Platform>();
    // The character stands on the level it landed on last.
    const float floor = landHeight - kReuseDepth;
    // With landHeight at 60 the limit is 20, so a bar at 19 may go and one at 20 stays. It must
    // also have arrived and be neither swinging nor a fireball.
    if (bar == nullptr || !bar->IsDestinationReached() || bar->IsSwinging() || bar->isFireball ||
        bar->transform().localPosition().y >= floor) {
        return nullptr;
    }
    // The character's perfect streak flashes every bar it holds; this one, far out of view,
    // leaves the streak rather than flash as the new bar at the top.
    if (Gameplay::Player* player = Gameplay::Player::Instance.get()) {
        for (engine::Ref<Platform>& member : player->Platforms) {
            if (member == bar) {
                member.Reset();
            }
        }
    }
    // ReusePlatform appends the bar again, so its old entry is emptied and the cursor moves on;
    // otherwise one bar would hold two places.
    currentPlatforms[reuseCursor].Reset();
    ++reuseCursor;
    return bar;
}

Platform* ChunksManager::ReusePlatform(Platform& bar, int platformIdx) {
    if (bar.meshRenderer) {
        const engine::Transform& mesh = bar.meshRenderer->transform();
        leftPlaces.push_back({mesh.position(), mesh.rotation()});
    }
    engine::Transform& t = bar.transform();
    // A pickup left on the bar goes with its old place.
    if (engine::GameObject* left = bar.pickup.get()) {
        left->transform().SetParent(nullptr, false);
        engine::Destroy(*left);
        bar.pickup.Reset();
    }
    t.SetAsLastSibling();
    bar.Recycle();
    // A bar that flashed drew with a copy of its own: as a new bar it takes the tower's looks
    // again (drawn faded while it swings ahead of its turn).
    if (bar.meshRenderer && barMaterial) {
        bar.meshRenderer->SetSharedMaterial(barMaterial);
    }
    bar.idx = platformIdx;
    currentPlatforms.emplace_back(&bar.gameObject());
    entryLevels.push_back(currentPlatformY);
    ++reusedBars;
    ++towerSize;
    return &bar;
}

// Draws only the places that have no picture yet, so a repeated call adds just the difference:
// with 3 pictures for 5 places it makes 2.
void ChunksManager::DrawLeftPlaces() {
    if (engine::render::RenderWorld::Current() == nullptr ||
        leftPlacePictures.size() >= leftPlaces.size()) {
        return;
    }
    // The bottom bar lends its mesh. It is never reused, so it stays the first child.
    const Platform* reference = PlatformAt(0);
    if (reference == nullptr || !reference->meshRenderer) {
        return;
    }
    const std::shared_ptr<engine::render::Material> material =
        ThemeBuilder::instance ? ThemeBuilder::instance->getActiveTheme().platformMaterial
                               : reference->meshRenderer->sharedMaterial();
    leftPlacePictures.reserve(leftPlaces.size());
    for (std::size_t i = leftPlacePictures.size(); i < leftPlaces.size(); ++i) {
        // Parented to the manager and not to the container, so pictures do not count as bars in
        // child lookups.
        engine::GameObject& picture = engine::CreateGameObject("Mesh", &gameObject());
        picture.transform().SetPosition(leftPlaces[i].position);
        picture.transform().SetRotation(leftPlaces[i].rotation);
        auto& renderer = picture.AddComponent<engine::render::MeshRenderer>();
        renderer.SetMesh(reference->meshRenderer->mesh());
        renderer.SetSharedMaterial(material);
        leftPlacePictures.emplace_back(&picture);
    }
}

void ChunksManager::MaybeAddCurrency(Platform& platform) {
    const GameManager* run = GameManager::instance.get();
    if (run == nullptr || !run->CurrencyEnabled()) {
        return;
    }
    --nextCoin;
    if (nextCoin > 0) {
        return;
    }
    engine::GameObject& pickup = engine::Instantiate(*run->currencyObject, &platform.gameObject());
    pickup.transform().SetLocalPosition({0.0f, run->currencyVerticalOffset, kCurrencyDistance});
    platform.pickup = &pickup;
    nextCoin = engine::Random::RangeInclusive(run->currencyRangeMin, run->currencyRangeMax);
}

void ChunksManager::calculateJumpIntervals() {
    const int count = std::max(levelNumber, 0);
    const Themes::Theme* activeTheme =
        ThemeBuilder::instance ? &ThemeBuilder::instance->getActiveTheme() : nullptr;
    const int templates = activeTheme ? static_cast<int>(activeTheme->stackObjects.size()) : 0;
    order.assign(static_cast<std::size_t>(count), 0);
    for (int& entry : order) {
        entry = templates > 0 ? engine::Random::Range(0, templates) : 0;
    }
    for (int k = count - 1; k >= 1; --k) {
        std::swap(order[static_cast<std::size_t>(k)],
                  order[static_cast<std::size_t>(engine::Random::Range(0, k))]);
    }
    if (EndlessRun() && GameManager::instance) {
        // Each extension bar still waiting may sleep on a start clock of its own.
        const auto ahead =
            static_cast<std::size_t>(std::max(GameManager::instance->endlessLevelNumber, 0));
        startClocks.Reserve(std::clamp(ahead + 1, kReservedStartClocks, kMaxReservedStartClocks),
                            kReservedBarsPerClock);
        currentPlatforms.reserve(static_cast<std::size_t>(count) + ahead + kReservedPlatforms);
        entryLevels.reserve(currentPlatforms.capacity());
    }
    DrawParameterCluster(speedValues, lowSpeed, highSpeed);
    DrawParameterCluster(intervalValues, lowInterval, highInterval);
    DrawDirectionCluster();
    globalNextInterval = 0.0f;
    pValuesList.clear();

    float previousRest = 0.0f;
    float previousDelay = 0.0f;
    for (int i = 0; i < count; ++i) {
        RefillClusters();
        const int templateIndex = order[static_cast<std::size_t>(i)];
        const engine::SceneTemplate* tmpl =
            templateIndex < templates
                ? activeTheme->stackObjects[static_cast<std::size_t>(templateIndex)].get()
                : nullptr;
        if (tmpl == nullptr) {
            engine::Log::Error(
                "Failed to get platform - check your current theme's settings! (Theme: {})",
                activeTheme ? activeTheme->name : std::string("none"));
            continue;
        }
        Platform* platform = CreatePlatform(tmpl, i + 1);
        if (EndlessRun()) {
            MaybeAddCurrency(*platform);
        }
        PlatformValues values = TakeClusterValues(1.0f, 1.0f);
        const float rest = i == 0 ? values.TimeToTravel : previousRest + previousDelay;
        values.DelayAfterLevelStart = i == 0 ? 0.0f : rest - values.TimeToTravel;
        previousRest = rest;
        previousDelay = values.Delay;
        globalNextInterval = values.Delay;
        globalCurrentHitTime = rest;
        globalLastDelay = values.DelayAfterLevelStart;
        pValuesList.push_back(values);
        platform->initialize(values, gameStartedTime);
        currentPlatformY += 1.0f;
    }
    std::stable_sort(pValuesList.begin(), pValuesList.end(),
                     [](const PlatformValues& a, const PlatformValues& b) {
                         return a.DelayAfterLevelStart < b.DelayAfterLevelStart;
                     });
}

// Tries the fireball first, then a block made for the entry's direction if the theme has such
// blocks, then a random block. Gives null without a theme builder, and the caller logs and skips
// the entry.
const engine::SceneTemplate* ChunksManager::PresetTemplate(const LevelData::PlatformData& entry,
                                                           bool fireballLevel) {
    if (fireballLevel && entry.property == LevelData::PlatformProperty::Fireball) {
        return fireball.get();
    }
    ThemeBuilder* builder = ThemeBuilder::instance.get();
    if (builder == nullptr) {
        return nullptr;
    }
    if (builder->HasDirectionBlocks()) {
        return builder->getDirectionBlock(entry.direction == LevelData::Direction::Right ? 1 : -1)
            .get();
    }
    return builder->getRandomThemeBlock().get();
}

// Follows the same chain of rest times as the random build, but takes speeds, intervals and
// directions from levelData, which must be set.
void ChunksManager::calculateJumpIntervalsPreset(float timeScale) {
    const std::vector<LevelData::PlatformData>& entries = levelData->platforms;
    const std::size_t count = entries.size();
    const GameMode mode =
        GameManager::instance ? GameManager::instance->gameMode : GameMode::Standard;
    const bool fireballLevel = mode == GameMode::Fireball;
    const float scale = timeScale > 0.0f ? timeScale : 1.0f;
    order.assign(count, 0);
    float previousRest = 0.0f;
    float previousDelay = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const LevelData::PlatformData& entry = entries[i];
        const engine::SceneTemplate* tmpl = PresetTemplate(entry, fireballLevel);
        if (tmpl == nullptr) {
            engine::Log::Error(
                "Failed to get platform - check your current theme's settings! (Theme: {})",
                ThemeBuilder::instance ? ThemeBuilder::instance->getActiveTheme().name
                                       : std::string("none"));
            continue;
        }
        Platform* platform = CreatePlatform(tmpl, static_cast<int>(i) + 1);
        const bool isFireballEntry =
            fireballLevel && entry.property == LevelData::PlatformProperty::Fireball;
        if (isFireballEntry) {
            platform->isFireball = true;
            // The template is mirrored on x for Right and used as it is for the other direction.
            if (entry.direction == LevelData::Direction::Right) {
                engine::Transform& t = platform->transform();
                const glm::vec3 s = t.localScale();
                t.SetLocalScale({-s.x, s.y, s.z});
            }
        }
        if (mode == GameMode::Standard) {
            MaybeAddCurrency(*platform);
        }
        PlatformValues values;
        // At a scale of 1.5 an entry speed of 90 becomes 60, so the swing lasts 3 s and not 2.
        // Intervals are not scaled.
        values.Speed = entry.speed / scale;
        // An entry's interval is the wait before it, while Delay is the wait after a bar, so it
        // comes from the next entry. The last bar gets 0.
        values.Delay = i + 1 < count ? entries[i + 1].interval : 0.0f;
        values.Direction = entry.direction == LevelData::Direction::Right ? 1.0f : -1.0f;
        values.Distance = kSwingDistance;
        values.TimeToTravel = kSwingDistance / values.Speed;
        const float rest = i == 0 ? values.TimeToTravel : previousRest + previousDelay;
        values.DelayAfterLevelStart = i == 0 ? 0.0f : rest - values.TimeToTravel;
        previousRest = rest;
        previousDelay = values.Delay;
        globalLastDelay = values.DelayAfterLevelStart;
        platform->initialize(values, gameStartedTime);
        // A fireball takes up no level, so the height counter stays where it is for the next bar.
        if (!isFireballEntry) {
            currentPlatformY += 1.0f;
        }
    }
}

void ChunksManager::AddPlatform() {
    RefillClusters();
    ThemeBuilder* builder = ThemeBuilder::instance.get();
    const std::shared_ptr<const engine::SceneTemplate> tmpl =
        builder ? builder->getRandomThemeBlock() : nullptr;
    if (!tmpl) {
        engine::Log::Error(
            "Failed to get platform - check your current theme's settings! (Theme: {})",
            builder ? builder->getActiveTheme().name : std::string("none"));
        return;
    }
    const int platformIdx = static_cast<int>(order.size()) + 1;
    Platform* reusable = TakeReusableBar();
    Platform* platform = reusable != nullptr ? ReusePlatform(*reusable, platformIdx)
                                             : CreatePlatform(tmpl.get(), platformIdx);
    order.push_back(0);
    if (EndlessRun()) {
        MaybeAddCurrency(*platform);
    }
    // Planned like the bars built at the start, on the run's start clock: the speed-up
    // hurries this bar as it hurries them, so its record takes no time scale of its own.
    PlatformValues values = TakeClusterValues(1.0f, 1.0f);
    values.DelayAfterLevelStart =
        globalCurrentHitTime + globalNextInterval - kSwingDistance / values.Speed;
    const float oldNextInterval = globalNextInterval;
    globalNextInterval = values.Delay;
    globalCurrentHitTime += oldNextInterval;
    globalLastDelay = values.DelayAfterLevelStart;
    pValuesList.push_back(values);
    platform->initialize(values, runClock - gameStartedTime);
    currentPlatformY += 1.0f;
}

void ChunksManager::platformOnPlace(Platform& platform, bool grantScore) {
    const float height = platform.transform().localPosition().y;
    if (height > lastPlaced) {
        if (grantScore) {
            const LevelingManager* leveling = LevelingManager::Instance.get();
            Gameplay::RunScore::AddBarAtRest(leveling != nullptr ? leveling->BaseScore()
                                                                 : kBaseScore);
        }
        lastPlaced = height;
        engine::Time::SetTimeScale(RaisedTimeScale());
        ++risesInRun;
    }
    ++currentPlatformsCount;
    if (const engine::Collider* collider = platform.GetComponent<engine::Collider>()) {
        currentPlatformsBounds.Encapsulate(collider->bounds());
    } else {
        currentPlatformsBounds.Encapsulate(platform.transform().position());
    }
}

float ChunksManager::RaisedTimeScale() const {
    const float now = engine::Time::timeScale();
    float step = timescaleIncrease;
    if (timescaleRampPlatforms > 0 && risesInRun < timescaleRampPlatforms) {
        step *= static_cast<float>(risesInRun + 1) / static_cast<float>(timescaleRampPlatforms);
    }
    if (maxTimeScale <= 0.0f) {
        return now + step;
    }
    return std::max(now, std::min(now + step, maxTimeScale));
}

bool ChunksManager::completionCheck(int idx) {
    landHeight = static_cast<float>(idx);
    if (LevelingManager* leveling = LevelingManager::Instance.get()) {
        leveling->LevelProgress(idx);
        // A level's tower is all there is of it: its top ends the level, however many bars
        // an endless run would otherwise keep ahead.
        if (leveling->IsLevelingActive() && EndlessRun()) {
            return idx >= leveling->GetAmountOfStacks();
        }
    }
    if (EndlessRun() && GameManager::instance) {
        const int ahead = GameManager::instance->endlessLevelNumber;
        while (static_cast<int>(order.size()) - idx < ahead) {
            const std::size_t before = order.size();
            AddPlatform();
            if (order.size() == before) {
                break;
            }
        }
    }
    return idx == static_cast<int>(order.size());
}

// Derives the bounds from the count of placed bars instead of measuring them. For 10 bars the
// centre lies 5 above the reference bar; x and z have no width.
engine::Bounds ChunksManager::calculateContainerBoundsEndless() const {
    const engine::Transform* container = chunksContainer.get();
    if (container == nullptr || container->childCount() == 0) {
        return engine::Bounds{};
    }
    // The second platform is the tower's reference; a tower of one has only the first.
    const std::size_t reference = container->childCount() > 1 ? 1 : 0;
    const glm::vec3 p = container->GetChild(reference)->position();
    const float n = static_cast<float>(currentPlatformsCount);
    return engine::Bounds{p + glm::vec3(0.0f, n / 2.0f, 0.0f), glm::vec3(0.0f, n / 2.0f, 0.0f)};
}

// Indices count from 1, so the last one equals the count.
bool ChunksManager::isLastPlatform(int platformIdx) const {
    return platformIdx == static_cast<int>(BuiltCount());
}

// Searches upward from idx for the first bar with a direction and returns its sign. Empty places
// and bars with direction 0 are passed over; 0 means none was found, and a negative idx starts at
// the bottom.
int ChunksManager::recursiveGetPlatformDirection(int idx) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(idx, 0)); i < BuiltCount(); ++i) {
        if (const Platform* platform = PlatformInTower(i)) {
            const float direction = platform->GetDirection();
            if (direction != 0.0f) {
                return direction > 0.0f ? 1 : -1;
            }
        }
    }
    return 0;
}

// Places count from 0, so the number of bars placed names the next one: after 3, place 3 is the
// fourth bar. Gives 0 if it does not exist.
int ChunksManager::getCurrentPlatformDirection() const {
    const Platform* platform = PlatformInTower(static_cast<std::size_t>(currentPlatformsCount));
    return platform != nullptr ? static_cast<int>(platform->GetDirection()) : 0;
}

// Sends just the first bar that has not arrived to its final position and stops there; the others
// are left as they are.
void ChunksManager::Revive() {
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        Platform* platform = PlatformAt(i);
        if (platform != nullptr && !platform->IsDestinationReached()) {
            platform->MoveToFinalPosition();
            return;
        }
    }
}

}  // namespace Kestrow::Pelloran::Level
