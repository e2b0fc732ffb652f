/*
 * Ties the file stem of each clip to the function that renders it, in one constant table. Nothing
 * is rendered here: callers walk the span from Catalog() and call `make` on the entries they want,
 * which returns a finished Clip. The recipes themselves are declared in Recipes.h.
 */
#include "tools/sfxgen/Catalog.h"

#include <array>

#include "tools/sfxgen/Recipes.h"

namespace sfxgen {

namespace {
using namespace recipe;

// `make` is a plain function pointer without arguments, so recipes that take a number are wrapped
// in lambdas. These must capture nothing, or they would not convert to the pointer. The names must
// be unique and equal to the set in ClipContractTest.cpp, so a new clip needs an entry in both
// places.
constexpr std::array kEntries = {
    CatalogEntry{"characterJump", CharacterJump},
    CatalogEntry{"characterHop", CharacterHop},
    CatalogEntry{"characterLand1", [] { return CharacterLand(1); }},
    CatalogEntry{"characterLand2", [] { return CharacterLand(2); }},
    CatalogEntry{"characterDeath", CharacterDeath},
    CatalogEntry{"nearMiss", NearMiss},
    CatalogEntry{"perfectJump", PerfectJump},
    CatalogEntry{"perfectJumpFever", PerfectJumpFever},
    CatalogEntry{"currencyGet", CurrencyGet},
    CatalogEntry{"scoreIndicatorHighscore", ScoreIndicatorHighscore},
    CatalogEntry{"scoreIndicatorAveragePrevious", ScoreIndicatorAveragePrevious},
    CatalogEntry{"scoreIndicatorTodaysBest", ScoreIndicatorTodaysBest},
    CatalogEntry{"theme1Cheer", [] { return ThemeCheer(1); }},
    CatalogEntry{"theme2Cheer", [] { return ThemeCheer(2); }},
    CatalogEntry{"theme3Cheer", [] { return ThemeCheer(3); }},
    CatalogEntry{"theme4Cheer", [] { return ThemeCheer(4); }},
    CatalogEntry{"theme5Cheer", [] { return ThemeCheer(5); }},
    CatalogEntry{"theme6Cheer", [] { return ThemeCheer(6); }},
    CatalogEntry{"theme1Death", [] { return ThemeDeath(1); }},
    CatalogEntry{"theme2Death", [] { return ThemeDeath(2); }},
    CatalogEntry{"theme3Death", [] { return ThemeDeath(3); }},
    CatalogEntry{"theme4Death", [] { return ThemeDeath(4); }},
    CatalogEntry{"theme5Death", [] { return ThemeDeath(5); }},
    CatalogEntry{"theme6Death", [] { return ThemeDeath(6); }},
    CatalogEntry{"menuSwoosh", MenuSwoosh},
    CatalogEntry{"uiClick", UiClick},
    CatalogEntry{"toggleOn", ToggleOn},
    CatalogEntry{"toggleOff", ToggleOff},
    CatalogEntry{"levelCompleted", LevelCompleted},
    CatalogEntry{"characterUnlocking", CharacterUnlocking},
    CatalogEntry{"secondChance", SecondChance},
    CatalogEntry{"challengeBarIncrease", ChallengeBarIncrease},
    CatalogEntry{"challengeBarDecrease", ChallengeBarDecrease},
    CatalogEntry{"challengeCompletedTop", ChallengeCompletedTop},
    CatalogEntry{"currencyReward", CurrencyReward},
    CatalogEntry{"currencyRemove", CurrencyRemove},
    CatalogEntry{"music", Music},
};
}  // namespace

// The span points at a constant that lives as long as the program, so callers may keep it.
std::span<const CatalogEntry> Catalog() {
    return kEntries;
}

}  // namespace sfxgen
