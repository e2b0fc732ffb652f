/*
 * Polls the stores' health and shows one line for the worst problem found. Refresh runs on
 * enabling and then whenever LateUpdate finds the next check due. TermFor reduces the four flags
 * to a single term or none, and that result decides both whether the content shows and what the
 * label says.
 */
#include "game/ui/SaveNotice.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Pelloran::UI {
namespace {

using engine::StoreHealth;
using engine::StoreProblem;

constexpr std::string_view kNotSaving = "Progress can't be saved right now";
constexpr std::string_view kLost = "Saved progress was damaged and is lost";
constexpr std::string_view kRecovered = "Saved progress was damaged; some of it is back";
constexpr std::string_view kRestored = "Saved progress was restored from a backup";

}  // namespace

// The first match wins: with both startedAfresh and restored set, the answer is kLost.
std::optional<std::string_view> SaveNotice::TermFor(bool notSaving, bool startedAfresh,
                                                    bool recovered, bool restored) {
    // What the player most needs to know first: that nothing is being kept now, then what
    // was lost, then what came back.
    if (notSaving) {
        return kNotSaving;
    }
    if (startedAfresh) {
        return kLost;
    }
    if (recovered) {
        return kRecovered;
    }
    if (restored) {
        return kRestored;
    }
    return std::nullopt;
}

void SaveNotice::OnEnable() {
    nextCheck_ = 0.0f;
    Refresh();
}

void SaveNotice::LateUpdate() {
    // Unscaled time keeps the checks coming while the game's clock is stopped.
    if (engine::Time::unscaledTime() >= nextCheck_) {
        Refresh();
    }
}

void SaveNotice::Refresh() {
    // Counted from now rather than from the missed due time, so a long frame is followed by one
    // check, not several.
    nextCheck_ = engine::Time::unscaledTime() + kCheckInterval;
    const std::optional<std::string_view> term = TermFor(
        StoreHealth::Has(StoreProblem::NotSaving), StoreHealth::Has(StoreProblem::StartedAfresh),
        StoreHealth::Has(StoreProblem::Recovered),
        StoreHealth::Has(StoreProblem::RestoredFromBackup));
    if (content) {
        content->SetActive(term.has_value());
    }
    // The label is given a term only when it changes, not at every check.
    if (term && *term != shown_ && label) {
        label->SetTerm(std::string(*term));
    }
    // The view points into the constants above, which last as long as the program.
    shown_ = term.value_or(std::string_view{});
}

}  // namespace Kestrow::Pelloran::UI
