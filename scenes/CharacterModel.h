#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Scenes {

// The default character's looks: a round, toy-like body with two ears, big white eyes with dark
// pupils, rosy cheeks, a mouth for each mood of its face and two small feet, built from
// primitives under the character with its face, squash and animator, and hooked to the
// character's player for the fever spin. Returns the two eyes (left, right), which the player
// turns towards the coming bar.
std::vector<engine::Ref<engine::GameObject>> BuildCharacterModel(engine::GameObject& character);

}  // namespace Kestrow::Pelloran::Scenes
