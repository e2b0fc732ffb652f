/*
 * Runs the date-seeded variant of the endless run and keeps one best score for it. Play raises the
 * daily flag and starts the run, whose GameStart calls back into BeginRun to fix the date and seed
 * the random stream. At game over the manager reads RunBest before RecordScore overwrites it, so
 * the run is compared with the earlier best.
 */
#include "game/gameplay/DailyTower.h"

#include "framework/saving/SaveManager.h"
#include "framework/utility/TimeUtility.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/Random.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Framework::Saving::SaveManager;
using Framework::Utility::TimeUtility;

// FNV-1a, 64 bits: small, fixed by its constants, and every character moves the whole hash.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// A function-local static, so a date can be set before a DailyTower exists.
std::optional<std::chrono::year_month_day>& DateOverride() {
    static std::optional<std::chrono::year_month_day> date;
    return date;
}

// Only one date is stored, so the saved score counts only if its date matches; any other date
// gives 0.
int BestOn(std::chrono::year_month_day date) {
    const std::optional<std::string> stored =
        SaveManager::Load<std::string>(DailyTower::kBestDateKey);
    if (!stored || *stored != TimeUtility::DateText(date)) {
        return 0;
    }
    return SaveManager::Load<int>(DailyTower::kBestScoreKey);
}

}  // namespace

void DailyTower::Awake() {
    instance = this;
}

void DailyTower::OnDestroy() {
    instance.ResetIf(this);
}

bool DailyTower::IsDailyRun() {
    const DailyTower* tower = instance.get();
    return tower != nullptr && tower->daily_;
}

int DailyTower::TodayBest() {
    return BestOn(TowerDate());
}

int DailyTower::RunBest() {
    const DailyTower* tower = instance.get();
    // A default runDate_ has month 0 and day 0, so ok() is false until a first daily run begins.
    return tower != nullptr && tower->runDate_.ok() ? BestOn(tower->runDate_) : TodayBest();
}

std::chrono::year_month_day DailyTower::TowerDate() {
    const std::optional<std::chrono::year_month_day>& date = DateOverride();
    return date ? *date : TimeUtility::DateOf(TimeUtility::Now());
}

void DailyTower::SetDate(std::optional<std::chrono::year_month_day> date) {
    DateOverride() = date;
}

std::uint64_t DailyTower::SeedFor(std::chrono::year_month_day date) {
    std::uint64_t hash = kFnvOffset;
    for (const char c : TimeUtility::DateText(date)) {
        hash ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        hash *= kFnvPrime;
    }
    return hash;
}

void DailyTower::Play() {
    GameManager* run = GameManager::instance.get();
    if (run == nullptr || run->isGameStarted()) {
        return;
    }
    // Must be set before GameStart, because BeginRun returns without seeding when the flag is
    // down.
    daily_ = true;
    run->GameStart();
}

void DailyTower::LeaveDaily() {
    if (DailyTower* tower = instance.get()) {
        tower->daily_ = false;
    }
}

void DailyTower::BeginRun() {
    DailyTower* tower = instance.get();
    if (tower == nullptr || !tower->daily_) {
        return;
    }
    tower->runDate_ = TowerDate();
    const std::uint64_t seed = SeedFor(tower->runDate_);
    engine::Log::Info("Daily tower of {}, seed {}", TimeUtility::DateText(tower->runDate_), seed);
    engine::Random::InitState(seed);
}

void DailyTower::RecordScore(int score) {
    const DailyTower* tower = instance.get();
    if (tower == nullptr || !tower->daily_) {
        return;
    }
    const std::string date = TimeUtility::DateText(tower->runDate_);
    const std::optional<std::string> stored = SaveManager::Load<std::string>(kBestDateKey);
    // A tie is not rewritten, but another date replaces the record even with a lower score: after
    // 40 on 2027-01-10, a 3 on 2027-01-11 is saved.
    if (stored && *stored == date && SaveManager::Load<int>(kBestScoreKey) >= score) {
        return;
    }
    SaveManager::Save(date, kBestDateKey);
    SaveManager::Save(score, kBestScoreKey);
}

}  // namespace Kestrow::Pelloran::Gameplay
