#pragma once

namespace Kestrow::Framework::Saving {

// The base of a module's nested table of save keys, which holds its SaveKeyPairs as
// static members (ChallengeManager::ChallengeSavingKeys, ...).
class SaveIdentifier {};

}  // namespace Kestrow::Framework::Saving
