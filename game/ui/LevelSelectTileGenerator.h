#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::UI {

// Fills its object with one tile per level of level category `categoryID` (a page of the
// level select), made from `tilePrefab`, whose object or a child carries a LevelSelectTile.
// Whatever children the object had are removed first.
class LevelSelectTileGenerator : public engine::Component {
  public:
    std::shared_ptr<const engine::SceneTemplate> tilePrefab;
    int categoryID = 0;

    void Start() override;
};

}  // namespace Kestrow::Pelloran::UI
