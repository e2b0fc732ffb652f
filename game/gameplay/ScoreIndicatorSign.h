#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "game/themes/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::render {
class SpriteRenderer;
}

namespace localization {
class Localize;
}

namespace Kestrow::Pelloran::Gameplay {

class ScoreIndicator;
class WorldLabel;

// What a score marker shows of itself: a flag in one of the theme's colours with the marker's
// word and number on it ("Best 40"). It follows the theme and the number, and does nothing in
// a frame where neither changed.
class ScoreIndicatorSign : public engine::Component {
  public:
    // White letters on the flag keep at least this contrast (WCAG's 4.5:1 and a margin for
    // the fog and the blending at the letters' edges).
    static constexpr float kLetterContrast = 5.5f;
    // The interface's smallest text, reference pixels.
    static constexpr float kSmallestFont = 36.0f;

    engine::Ref<ScoreIndicator> marker;
    engine::Ref<engine::render::SpriteRenderer> flag;
    engine::Ref<WorldLabel> label;
    // The sign's term; "[value]" in its translation stands for the marker's number.
    std::string term;
    // Which of the theme's colours the flag takes.
    glm::vec4 Themes::Theme::*paletteColour = &Themes::Theme::levelIncompleteColor;
    // The words' size and rim in reference pixels; a size of 0 keeps the label's own.
    float fontSize = 0.0f;
    // Reference pixels of words the flag holds as the run camera sees it; longer words (a
    // long translation, a big number) are set smaller to fit, never below kSmallestFont.
    // 0: no fitting.
    float wordsWidth = 0.0f;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};

    void Start() override;
    void LateUpdate() override;

    // The number the sign shows for the marker's target: a goal reads as the score that
    // passes it.
    int ShownNumber() const;
    // `colour` darkened just enough that white letters on it keep kLetterContrast.
    static glm::vec4 ReadableGround(glm::vec4 colour);

  private:
    void Recolour();
    void FitWords();

    engine::Ref<localization::Localize> words_;
    int shownNumber_ = -1;
    int themeIdx_ = -1;
    // The words changed (a number, a language) and are fitted to the flag once shown.
    bool refit_ = true;
};

}  // namespace Kestrow::Pelloran::Gameplay
