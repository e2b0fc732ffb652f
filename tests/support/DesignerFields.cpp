/*
 * Builds the tables that tie the keys of designer assets to the component members they fill.
 * ExpectAssetReached walks a table, reads each member through the row's function and compares it
 * with the asset's entry of the same name. A row fills either `value` or `curve`, and the checker
 * takes the curve path whenever `curve` is set. The tables also work in the other direction: a key
 * in the file without a row here fails the check unless it is "notes" or the caller excuses it.
 */
#include "tests/support/DesignerFields.h"

#include <array>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelSettings.h"

namespace testsupport {
namespace {

using Kestrow::Pelloran::Gameplay::CameraFollow;
using Kestrow::Pelloran::Gameplay::GameManager;
using Kestrow::Pelloran::Gameplay::Player;
using Kestrow::Pelloran::Level::ChunksManager;
using Kestrow::Pelloran::Level::LevelSettings;

// The asset's field and the member share one name, written once.
#define DESIGNER_VALUE(Type, member)                                        \
    DesignerField<Type> {                                                   \
#member, [](const Type& c) { return nlohmann::json(c.member); }, {} \
    }
// The lambda spells out its reference return type because a deduced one would copy the curve,
// leaving `curve` to return a reference to a dead temporary. `value` stays empty here, and calling
// an empty std::function throws, so readers must test `curve` first.
#define DESIGNER_CURVE(Type, member)                                                         \
    DesignerField<Type> {                                                                    \
#member, {}, [](const Type& c) -> const engine::AnimationCurve& { return c.member; } \
    }

// Turns the stages into the shape the asset uses: stages of 3 jumps for 10 points and 5 for 20
// become [{"JumpCount":3,"Score":10},{"JumpCount":5,"Score":20}]. SameValue compares arrays with
// ==, so the order and number of stages must match and its numeric tolerance does not apply.
// Starting from json::array() makes an empty list read back as [] and not as null.
nlohmann::json PerfectStages(const Player& player) {
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& stage : player.PerfectJumpSequences) {
        stages.push_back({{"JumpCount", stage.JumpCount}, {"Score", stage.Score}});
    }
    return stages;
}

}  // namespace

std::span<const DesignerField<GameManager>> RunFields() {
    // The returned span does not own its rows, so the array must be static. It is built once, on
    // the first call, and its length is deduced from the rows.
    static const std::array fields{
        DESIGNER_VALUE(GameManager, stopOnCollision),
        DESIGNER_VALUE(GameManager, endlessLevelNumber),
        DESIGNER_VALUE(GameManager, PerfectJumpPrecision),
        DESIGNER_VALUE(GameManager, levelNumber),
        DESIGNER_VALUE(GameManager, resetTime),
        DESIGNER_VALUE(GameManager, reviveResetTime),
        DESIGNER_VALUE(GameManager, levelCompleteReviveTime),
        DESIGNER_VALUE(GameManager, currencyRangeMin),
        DESIGNER_VALUE(GameManager, currencyRangeMax),
        DESIGNER_VALUE(GameManager, currencyVerticalOffset),
        DESIGNER_VALUE(GameManager, StartCurrency),
        DESIGNER_VALUE(GameManager, levelCompleteTime),
        DESIGNER_VALUE(GameManager, levelCompleteReward),
        DESIGNER_VALUE(GameManager, interstitialMinTime),
        DESIGNER_VALUE(GameManager, minRunsForInterstitial),
        DESIGNER_VALUE(GameManager, slowTimeScale),
        DESIGNER_VALUE(GameManager, fastTimeScale),
    };
    return fields;
}

// The last row is written without a macro because its reader is PerfectStages and not a direct
// conversion of the member. Its name is therefore typed by hand and must match the asset's key
// exactly.
std::span<const DesignerField<Player>> PlayerFields() {
    static const std::array fields{
        DESIGNER_VALUE(Player, jumpTransitionTime),
        DESIGNER_VALUE(Player, jumpDelta),
        DESIGNER_VALUE(Player, jumpQueueTimeout),
        DESIGNER_VALUE(Player, collisionForce),
        DESIGNER_VALUE(Player, eyeTransitionTime),
        DESIGNER_VALUE(Player, perfectJumpStreakToVibrate),
        DESIGNER_VALUE(Player, hitStopTime),
        DESIGNER_VALUE(Player, deathKnockSpeed),
        DESIGNER_VALUE(Player, deathLift),
        DESIGNER_VALUE(Player, deathSpin),
        DESIGNER_CURVE(Player, jumpAnimationCurve),
        DesignerField<Player>{"PerfectJumpSequences", PerfectStages, {}},
    };
    return fields;
}

// The two curve rows are compared key by key, on time, value and both tangents, and the number of
// keys must agree as well.
std::span<const DesignerField<CameraFollow>> CameraFields() {
    static const std::array fields{
        DESIGNER_VALUE(CameraFollow, maxXRotation),
        DESIGNER_VALUE(CameraFollow, maxPlatformsForRotation),
        DESIGNER_VALUE(CameraFollow, minimumPlatformsForRotation),
        DESIGNER_VALUE(CameraFollow, cameraMoveUpTime),
        DESIGNER_VALUE(CameraFollow, finalMoveOutTime),
        DESIGNER_VALUE(CameraFollow, rotationDamping),
        DESIGNER_VALUE(CameraFollow, fieldOfView),
        DESIGNER_VALUE(CameraFollow, fogStart),
        DESIGNER_VALUE(CameraFollow, fogEnd),
        DESIGNER_VALUE(CameraFollow, deathWatchTime),
        DESIGNER_VALUE(CameraFollow, deathWatchRate),
        DESIGNER_VALUE(CameraFollow, deathWatchBackOff),
        DESIGNER_VALUE(CameraFollow, pullOutStraightUpTo),
        DESIGNER_VALUE(CameraFollow, pullOutLookDownFrom),
        DESIGNER_VALUE(CameraFollow, pullOutElevation),
        DESIGNER_VALUE(CameraFollow, pullOutMinDistance),
        DESIGNER_VALUE(CameraFollow, pullOutMargin),
        DESIGNER_VALUE(CameraFollow, pullOutFogBeyondBase),
        DESIGNER_CURVE(CameraFollow, cameraMoveUpCurve),
        DESIGNER_CURVE(CameraFollow, finalMoveOutCurve),
    };
    return fields;
}

// Row order decides the order of the checks. A row whose key is absent from the file ends the
// whole check at that point, so the rows after it are not compared.
std::span<const DesignerField<ChunksManager>> SpawnerFields() {
    static const std::array fields{
        DESIGNER_VALUE(ChunksManager, lowSpeed),
        DESIGNER_VALUE(ChunksManager, highSpeed),
        DESIGNER_VALUE(ChunksManager, lowInterval),
        DESIGNER_VALUE(ChunksManager, highInterval),
        DESIGNER_VALUE(ChunksManager, lowClusterSize),
        DESIGNER_VALUE(ChunksManager, highClusterSize),
        DESIGNER_VALUE(ChunksManager, timescaleIncrease),
        DESIGNER_VALUE(ChunksManager, timescaleRampPlatforms),
        DESIGNER_VALUE(ChunksManager, maxTimeScale),
        DESIGNER_VALUE(ChunksManager, blockFlashDuration),
        DESIGNER_VALUE(ChunksManager, disableRenderingAbovePlayerY),
        DESIGNER_CURVE(ChunksManager, blockFlashCurve),
    };
    return fields;
}

// Other keys of the same asset have to be passed as `elsewhere`, or ExpectAssetReached reports
// them as unchecked. GameManager has members with these two names too, and they are covered
// separately by RunFields.
std::span<const DesignerField<LevelSettings>> LevelClockFields() {
    static const std::array fields{
        DESIGNER_VALUE(LevelSettings, slowTimeScale),
        DESIGNER_VALUE(LevelSettings, fastTimeScale),
    };
    return fields;
}

#undef DESIGNER_VALUE
#undef DESIGNER_CURVE

}  // namespace testsupport
