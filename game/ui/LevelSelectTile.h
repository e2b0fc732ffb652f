#pragma once

#include "game/level/LevelCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

// One level's tile on the level select screen: its number, a background in the category
// theme's completed or open colour, and a checkmark that pops in the first time the tile is
// shown after its level was completed (and stands at once after that). A tap starts the
// level once the screen has played out.
//
// Wiring: made by LevelSelectTileGenerator from a template, which calls Init. `textID` shows
// the number, `bg` is the background, `checkmarkAnimation` the checkmark's entrance
// (autoplay off; at its start the checkmark is not seen). The tile's button is wired to
// StartLevel.
class LevelSelectTile : public engine::Component {
  public:
    static constexpr const char* kStartLevelCall = "InvokeStartLevel";

    bool isComplete = false;
    bool init = false;
    Level::LevelCategory category;
    int categoryID = 0;
    // Zero-based position of the level in its category.
    int levelID = 0;
    engine::Ref<engine::ui::Text> textID;
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<tween::TweenAnimation> checkmarkAnimation;

    void OnEnable() override;

    void Init(int categoryId, int level);
    void StartLevel();
    void PlayCheckmarkAnimation();
    void EndCheckmarkAnimation();

  private:
    void Activate();
    void InvokeStartLevel();
};

}  // namespace Kestrow::Pelloran::UI
