#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

// A test with its own engine, the reference screen as the viewport and no canvas left over
// from another test.
class UiFixture : public testsupport::EngineFixture {
  protected:
    UiFixture() {
        engine::render::Screen::Reset();
        engine::ui::UiSystem::Reset();
        engine::ui::FontCache::Clear();
    }
    ~UiFixture() override {
        engine::render::Screen::Reset();
        engine::ui::UiSystem::Reset();
        engine::ui::FontCache::Clear();
    }

    engine::GameObject& MakeCanvas(const std::string& name, int sortOrder = 0,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine().CreateGameObject(name, parent);
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Canvas>().SetSortOrder(sortOrder);
        return object;
    }

    // A child with a rectangle pinned at a point of its parent (anchors and pivot at
    // `anchor`), `size` reference pixels, moved by `position`.
    engine::ui::RectTransform& MakeRect(const std::string& name, engine::GameObject& parent,
                                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        engine::GameObject& object = engine().CreateGameObject(name, &parent);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    engine::ui::Image& MakeImage(const std::string& name, engine::GameObject& parent,
                                 glm::vec2 center, glm::vec2 size,
                                 const glm::vec4& color = glm::vec4(1.0f)) {
        engine::ui::RectTransform& rect =
            MakeRect(name, parent, glm::vec2(0.0f), center - size * 0.5f, size);
        rect.SetPivot(glm::vec2(0.0f));
        auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
        image.SetColor(color);
        return image;
    }

    const engine::ui::UiDrawList& Draw(
        const engine::render::Viewport& viewport = engine::render::Screen::viewport()) {
        engine::ui::UiSystem::Fill(viewport, list);
        return list;
    }

    engine::ui::UiDrawList list;
};

// Sum of the areas of the triangles of a list (window pixels squared).
inline float CoveredArea(const engine::ui::UiDrawList& drawn) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < drawn.indices.size(); i += 3) {
        const glm::vec2 a = drawn.vertices[drawn.indices[i]].position;
        const glm::vec2 b = drawn.vertices[drawn.indices[i + 1]].position;
        const glm::vec2 c = drawn.vertices[drawn.indices[i + 2]].position;
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

// Window-pixel bounds of every vertex.
struct Bounds2 {
    glm::vec2 min{1e30f};
    glm::vec2 max{-1e30f};
};
inline Bounds2 VertexBounds(const engine::ui::UiDrawList& drawn) {
    Bounds2 bounds;
    for (const engine::ui::UiVertex& v : drawn.vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
    return bounds;
}

}  // namespace uitest
