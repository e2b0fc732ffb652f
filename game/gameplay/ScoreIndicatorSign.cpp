/*
 * Paints a marker's flag in a theme colour and writes the marker's number into its translated
 * words. Start hooks a listener that swaps the placeholder for the number; LateUpdate compares
 * number and theme with those last used and redoes only what changed. The listener merely raises
 * refit_, leaving LateUpdate to measure the words and size them to the flag.
 */
#include "game/gameplay/ScoreIndicatorSign.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/WorldLabel.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// WCAG's relative luminance of an sRGB colour, 0..1.
float Luminance(glm::vec4 colour) {
    const auto channel = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(colour.r) + 0.7152f * channel(colour.g) + 0.0722f * channel(colour.b);
}

constexpr float kWhiteLuminance = 1.0f;
constexpr float kContrastFlare = 0.05f;  // WCAG's allowance for the screen's own glare
// Each step keeps this share of the colour, so the flag stays recognisably the theme's.
constexpr float kDarkenStep = 0.95f;
constexpr int kMostSteps = 60;
constexpr int kNoNumber = -1;

int ShownNumberOf(const ScoreIndicator& marker) {
    const int target = static_cast<int>(std::lround(marker.RawScore));
    // A fixed goal with a RawScore of 50 reads 51, while a best of 50 reads 50.
    return marker.indicatorStat == ScoreIndicator::IndicatorStat::FixedGoal ? target + 1 : target;
}

}  // namespace

void ScoreIndicatorSign::Start() {
    WorldLabel* words = label.get();
    if (words == nullptr || words->label() == nullptr) {
        return;
    }
    // The label makes its text when it wakes, which is after the scene has set the sign up.
    if (fontSize > 0.0f) {
        words->label()->SetFontSize(fontSize);
        words->label()->SetOutline(outlineWidth, outlineColour);
    }
    auto& translated = gameObject().AddComponent<localization::Localize>();
    translated.target = words->label();
    translated.onModifyLocalization.AddListener([this] {
        refit_ = true;
        std::string& shown = localization::Localize::MainTranslation();
        const std::size_t at = shown.find(ScoreIndicator::kValuePlaceholder);
        if (at == std::string::npos) {
            return;
        }
        // Sixteen characters hold any 32-bit int, sign included, so the conversion can't run out
        // of room.
        std::array<char, 16> digits{};
        const auto end =
            std::to_chars(digits.data(), digits.data() + digits.size(), ShownNumber()).ptr;
        shown.replace(
            at, std::string_view(ScoreIndicator::kValuePlaceholder).size(),
            std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    });
    words_ = &translated;
    // Recorded here so that the first LateUpdate doesn't localize again for an unchanged number.
    shownNumber_ = ShownNumber();
    translated.SetTerm(term);
    Recolour();
}

void ScoreIndicatorSign::LateUpdate() {
    if (const int number = ShownNumber(); number != shownNumber_) {
        shownNumber_ = number;
        if (localization::Localize* words = words_.get()) {
            words->OnLocalize();
        }
    }
    const Themes::ThemeBuilder* themes = Themes::ThemeBuilder::instance.get();
    if (themes != nullptr && themes->getTheme() != themeIdx_) {
        Recolour();
    }
    // Comes after the number check, so words rewritten there can be fitted in the same pass.
    if (refit_) {
        FitWords();
    }
}

void ScoreIndicatorSign::FitWords() {
    refit_ = false;
    WorldLabel* words = label.get();
    engine::ui::Text* text = words != nullptr ? words->label() : nullptr;
    if (text == nullptr || wordsWidth <= 0.0f || fontSize <= 0.0f) {
        return;
    }
    // Back to full size before measuring; otherwise words shrunk earlier would be measured small
    // and never grow again.
    text->SetFontSize(fontSize);
    const float width = text->preferredWidth();
    if (width > wordsWidth) {
        // At fontSize 60 and wordsWidth 300, words 400 wide get 45; words 600 wide would get 30
        // and are held at 36.
        text->SetFontSize(std::max(kSmallestFont, fontSize * wordsWidth / width));
    }
}

int ScoreIndicatorSign::ShownNumber() const {
    const ScoreIndicator* owner = marker.get();
    return owner != nullptr ? ShownNumberOf(*owner) : kNoNumber;
}

void ScoreIndicatorSign::Recolour() {
    const Themes::ThemeBuilder* themes = Themes::ThemeBuilder::instance.get();
    engine::render::SpriteRenderer* picture = flag.get();
    if (themes == nullptr || picture == nullptr || themes->themes.empty()) {
        return;
    }
    // Stored only once the flag and themes are there, so until then LateUpdate keeps trying.
    themeIdx_ = themes->getTheme();
    picture->color = ReadableGround(themes->getActiveTheme().*paletteColour);
}

glm::vec4 ScoreIndicatorSign::ReadableGround(glm::vec4 colour) {
    colour.a = 1.0f;
    // Pure white needs 18 steps, ending near 0.40 per channel, so the cap only bounds the loop for
    // colours within 0..1.
    for (int step = 0; step < kMostSteps; ++step) {
        const float ratio =
            (kWhiteLuminance + kContrastFlare) / (Luminance(colour) + kContrastFlare);
        if (ratio >= kLetterContrast) {
            break;
        }
        colour = glm::vec4(glm::vec3(colour) * kDarkenStep, 1.0f);
    }
    return colour;
}

}  // namespace Kestrow::Pelloran::Gameplay
