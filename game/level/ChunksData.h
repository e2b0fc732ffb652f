#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Level {

class LevelTheme;

// A level theme's chunks sorted by how many platforms each holds, for building levels by
// hand (an editor aid; no run uses it).
class ChunksData {
  public:
    // Chunks hold 0 to 6 platforms; a larger one fits no list and is left out.
    static constexpr std::size_t kSizes = 7;

    using ChunkList = std::vector<std::shared_ptr<const engine::SceneTemplate>>;

    // Reads each chunk template's Chunk by making an inactive copy (removed at the end of
    // the frame) on the current engine; logs how many chunks the theme gave.
    explicit ChunksData(const LevelTheme& theme);

    const ChunkList& Chunks() const { return chunks; }
    const std::array<ChunkList, kSizes>& ChunksBySize() const { return chunksBySize; }
    int MaxSlices() const { return maxSlices; }

  private:
    ChunkList chunks;
    std::array<ChunkList, kSizes> chunksBySize;
    int maxSlices = 0;
};

}  // namespace Kestrow::Pelloran::Level
