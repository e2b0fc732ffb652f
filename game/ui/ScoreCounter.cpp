/*
 * Copies the run's shown score into a text on enabling and in every LateUpdate, touching the text
 * only when the number differs from the one last painted.
 */
#include "game/ui/ScoreCounter.h"

#include <charconv>
#include <string_view>

#include "game/gameplay/RunScore.h"

namespace Kestrow::Pelloran::UI {

void ScoreCounter::OnEnable() {
    Paint();
}

void ScoreCounter::LateUpdate() {
    Paint();
}

void ScoreCounter::Paint() {
    const Gameplay::RunScore* score = Gameplay::RunScore::instance.get();
    engine::ui::Text* shown = text.get();
    if (score == nullptr || shown == nullptr || score->ShownScore() == painted_) {
        return;
    }
    painted_ = score->ShownScore();
    char digits[16];
    // to_chars writes no terminating null, so the length is taken from where it stopped.
    const auto written = std::to_chars(digits, digits + sizeof digits, painted_);
    shown->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace Kestrow::Pelloran::UI
