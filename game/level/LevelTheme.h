#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Level {

// A tower look for building levels by hand in the editor: the chunks (templates carrying a
// Chunk) it is built from and the fillers between them. No run uses it.
class LevelTheme {
  public:
    std::string name;
    int identifier = 0;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> fillers;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> chunks;

    const std::string& Name() const { return name; }
    int Identifier() const { return identifier; }
    const std::vector<std::shared_ptr<const engine::SceneTemplate>>& Fillers() const {
        return fillers;
    }
    const std::vector<std::shared_ptr<const engine::SceneTemplate>>& Chunks() const {
        return chunks;
    }
};

}  // namespace Kestrow::Pelloran::Level
