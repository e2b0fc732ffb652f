#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Scenes {

// The default character's looks: a round, toy-like body with two ears and big white eyes with
// dark pupils, built from primitives under the character. Returns the two eyes (left, right),
// which the player turns towards the coming bar.
std::vector<engine::Ref<engine::GameObject>> BuildCharacterModel(engine::GameObject& character);

}  // namespace Kestrow::Pelloran::Scenes
