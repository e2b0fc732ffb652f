#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"

namespace engine::render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::render

namespace localization {
class Localize;
}

namespace Kestrow::Pelloran::Gameplay {

class WorldLabel;

// A marker standing in the world beside the tower at the height where the run reaches a
// remembered score (the best, the average, the last, today's best, a level's goal, the stepped
// fixed goal, the progression's mark). It glides to that height while a run is on, celebrates
// once when the run passes it, and stays out of sight under the menus and when it would stand
// too close to a more important marker. One per kind; the scene builds them.
//
// Its first child is its visible part (the sign); the sprites and world labels under that
// child are what an achieved marker hides.
class ScoreIndicator : public engine::Component {
  public:
    enum class IndicatorStat : std::int32_t {
        HighScore = 0,
        AverageScore = 1,
        PreviousScore = 2,
        TodaysBest = 3,
        LevelGoal = 4,
        FixedGoal = 5,
        LevelProgression = 6,
    };

    // Every marker by its kind: the first of a kind registers, and a destroyed one counts as
    // absent.
    static inline std::map<IndicatorStat, engine::Ref<ScoreIndicator>> indicators;

    // Where every marker stands, metres: on the character's line, so that its height reads
    // against the bars the character lands on.
    static constexpr float kDepth = -8.7f;
    // A height of this or below means parked.
    static constexpr float kParked = -1.0f;
    // Targets closer than this to a more important marker's hide the lesser one.
    static constexpr float kCloseness = 10.0f;
    // A remembered score must be above this to be worth a marker (the goals always are).
    static constexpr float kMinimumScore = 10.0f;
    // Share of the remaining height covered each frame.
    static constexpr float kGlide = 0.1f;
    // A marker is passed only once it stands this close to its height, metres.
    static constexpr float kSettled = 0.5f;
    // Bars between the one placed last and the top of the tower the character lands on.
    static constexpr float kHeightLead = 2.0f;
    static constexpr float kLabelSeconds = 3.0f;
    static constexpr float kFixedGoalMoveSeconds = 5.0f;
    static constexpr const char* kValuePlaceholder = "[value]";
    static constexpr const char* kCheer = "theme{X}Cheer";
    static constexpr const char* kReuseCall = "InvokeReuse";

    IndicatorStat indicatorStat = IndicatorStat::HighScore;
    float Score = 0.0f;     // the marker's target height, metres
    float RawScore = 0.0f;  // the score it stands for
    bool ScoreAchieved = false;
    engine::Ref<engine::render::ParticleSystem> AchieveParticles;
    engine::Ref<localization::Localize> IndicatorText;
    std::string IndicatorTextString;
    std::shared_ptr<const engine::SceneTemplate> Fireworks;
    bool resetWhenActive = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::GameObject* Child() const { return _child.get(); }
    float YPos() const { return _ypos; }
    void SetYPos(float value);

    void Refresh();
    void ForceReset();
    void InvokeReuse();

    // The score the kind stands for now.
    float TargetScore() const;
    float GetScoreHeight() const;
    bool GetScoreComparedToPrevious() const;
    bool AppropriateGameMode() const;
    // The sound of the kind's celebration; empty for the level goal and the progression mark.
    static const char* SoundName(IndicatorStat kind);

    // How many times the marker has celebrated since it was made.
    int celebrations() const { return celebrations_; }

  private:
    bool MayShow(bool allowed) const;
    bool Achieved(bool allowed) const;
    void Achieve();
    void ShowLabel();
    void SetSpritesEnabled(bool enabled);
    void SetChildActive(bool active);
    static bool IsShown(IndicatorStat kind);
    void ReadDailyBest();

    std::vector<engine::Ref<engine::render::SpriteRenderer>> _spriteRenderers;
    std::vector<engine::Ref<WorldLabel>> labels_;
    engine::Ref<engine::GameObject> _child;
    float _ypos = kParked;
    bool spritesEnabled_ = true;
    int celebrations_ = 0;
    // The best on the daily tower being played, read when its run starts.
    int dailyBest_ = 0;
    bool wasRunOn_ = false;
};

}  // namespace Kestrow::Pelloran::Gameplay
