#pragma once

#include "tools/sfxgen/Clip.h"

namespace sfxgen {

// The levels every clip is mastered to. The game's sounds mix together without clipping as
// long as effects peak at or below -3 dBFS (0.7) and the music at or below -6 dBFS (0.5); the
// targets sit a little under those, so that 16-bit rounding never lands above them.
inline constexpr double kEffectPeak = 0.68;
// Interface sounds are heard right under the player's finger: softer than the action.
inline constexpr double kInterfacePeak = 0.45;
// A sound that always plays together with another (the hop over the jump's whoosh) peaks
// lower, so that the two layered stay inside the effects' headroom.
inline constexpr double kLayerPeak = 0.3;
inline constexpr double kMusicPeak = 0.49;

// The music's intro runs to here; the game loops the rest, from here to the end.
inline constexpr double kMusicLoopStart = 1.084;

// The perfect-landing chime's fundamental (E5). The game raises it along a streak, so it
// starts in the middle of the range where a chime is bright without being shrill.
inline constexpr double kPerfectChimeNote = 76.0;

// One function per clip. Each builds its sound from the instruments in a Mixer and masters it.
namespace recipe {

Clip CharacterJump();
// Played with every jump on top of CharacterJump: the character's voice to the air's whoosh.
Clip CharacterHop();
// `variant` 1 or 2: two takes of the same thud, so repeated landings do not sound stamped.
Clip CharacterLand(int variant);
Clip CharacterDeath();
// A close call: a bar rushing past just under the feet.
Clip NearMiss();
Clip CharacterUnlocking();

Clip PerfectJump();
Clip PerfectJumpFever();
Clip CurrencyGet();
Clip CurrencyReward();
Clip CurrencyRemove();
Clip ScoreIndicatorHighscore();
Clip ScoreIndicatorAveragePrevious();
Clip ScoreIndicatorTodaysBest();
Clip LevelCompleted();
Clip SecondChance();
Clip ChallengeBarIncrease();
Clip ChallengeBarDecrease();
Clip ChallengeCompletedTop();

// `theme` 1..6; each theme has its own key and timbre.
Clip ThemeCheer(int theme);
Clip ThemeDeath(int theme);

Clip MenuSwoosh();
Clip UiClick();
Clip ToggleOn();
Clip ToggleOff();

Clip Music();

}  // namespace recipe
}  // namespace sfxgen
