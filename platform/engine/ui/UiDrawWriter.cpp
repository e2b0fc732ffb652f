/*
 * Turns convex polygons and prebuilt triangles into the vertices, indices and commands of one draw
 * list. An append picks the command to extend from the texture and clip set beforehand, shifts its
 * indices by the vertices already in the list, and grows that command's index count to match.
 * Commands therefore cover back-to-back index ranges in the order of the calls.
 */
#include "platform/engine/ui/UiDrawWriter.h"

#include <cstdint>

namespace engine::ui {

// Must run before the new indices are pushed, as a new command starts at the current index count.
// Textures A, B, A give three commands, not two: joining the outer ones would change the draw
// order.
UiDrawCommand& UiDrawWriter::CurrentCommand() {
    const bool continues = !list_.commands.empty() && list_.commands.back().texture == texture_ &&
                           list_.commands.back().clip == clip_ &&
                           (!clip_ || (list_.commands.back().clipMin == clipMin_ &&
                                       list_.commands.back().clipMax == clipMax_));
    if (!continues) {
        UiDrawCommand command;
        command.texture = texture_;
        command.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        command.clip = clip_;
        command.clipMin = clipMin_;
        command.clipMax = clipMax_;
        list_.commands.push_back(command);
    }
    return list_.commands.back();
}

void UiDrawWriter::Polygon(std::span<const UiVertex> vertices) {
    if (vertices.size() < 3) {
        return;
    }
    UiDrawCommand& command = CurrentCommand();
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // Five vertices give (0,1,2), (0,2,3), (0,3,4): three triangles, the (5 - 2) * 3 = 9 indices
    // counted below.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
    }
    command.indexCount += (count - 2) * 3;
}

void UiDrawWriter::Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                        const UiVertex& d) {
    const UiVertex corners[] = {a, b, c, d};
    Polygon(corners);
}

void UiDrawWriter::Append(const UiGeometry& geometry) {
    if (geometry.empty()) {
        return;
    }
    UiDrawCommand& command = CurrentCommand();
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), geometry.vertices().begin(),
                          geometry.vertices().end());
    for (const std::uint32_t index : geometry.indices()) {
        list_.indices.push_back(base + index);
    }
    command.indexCount += static_cast<std::uint32_t>(geometry.indices().size());
}

}  // namespace engine::ui
