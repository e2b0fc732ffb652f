#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

// Fails, naming `what`, where two draw lists differ in a vertex, an index or a command.
inline void ExpectSameDrawing(const engine::ui::UiDrawList& expected,
                              const engine::ui::UiDrawList& actual, const std::string& what) {
    ASSERT_EQ(actual.vertices.size(), expected.vertices.size()) << what;
    ASSERT_EQ(actual.indices, expected.indices) << what;
    ASSERT_EQ(actual.commands.size(), expected.commands.size()) << what;
    for (std::size_t i = 0; i < expected.commands.size(); ++i) {
        EXPECT_EQ(actual.commands[i].texture, expected.commands[i].texture) << what;
        EXPECT_EQ(actual.commands[i].indexCount, expected.commands[i].indexCount) << what;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.vertices.size(); ++i) {
        const engine::ui::UiVertex& a = actual.vertices[i];
        const engine::ui::UiVertex& e = expected.vertices[i];
        if (a.position != e.position || a.uv != e.uv || a.color != e.color) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0u) << what << ": vertices unlike a fresh draw's";
}

// A test with its own engine, the reference screen as the viewport and no canvas left over
// from another test.
class UiFixture : public testsupport::EngineFixture {
  protected:
    UiFixture() {
        engine::render::Screen::Reset();
        engine::ui::UiSystem::Reset();
        engine::ui::FontCache::Clear();
    }
    // This body runs before the base fixture is torn down, so the statics are cleared while the
    // base is still intact.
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

    // The centre is measured from the parent's bottom left corner. MakeRect pins that corner of
    // the image, hence the half size taken off: centre {300, 1700} with size {240, 120} puts it at
    // {180, 1640}.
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

    // The default viewport is read at each call, so a viewport set on the screen beforehand
    // applies. The reference is to the one member list, which the next Draw fills again.
    const engine::ui::UiDrawList& Draw(
        const engine::render::Viewport& viewport = engine::render::Screen::viewport()) {
        engine::ui::UiSystem::Fill(viewport, list);
        return list;
    }

    // A graphic on a holder (which carries its moves and the canvas group) on a canvas of
    // its own.
    template <typename G>
    struct GraphicRig {
        engine::GameObject* canvas = nullptr;
        engine::ui::RectTransform* holder = nullptr;
        engine::ui::RectTransform* rect = nullptr;
        engine::ui::CanvasGroup* group = nullptr;
        G* graphic = nullptr;
    };
    template <typename G>
    struct GraphicChange {
        std::string name;
        std::function<void(GraphicRig<G>&)> apply;
        bool rebuilds;  // whether the graphic must build its triangles again
    };

    template <typename G>
    GraphicRig<G> MakeRig(glm::vec2 size) {
        engine::GameObject& canvas = MakeCanvas("Canvas");
        engine::ui::RectTransform& holder =
            MakeRect("Holder", canvas, glm::vec2(0.5f), {0, 0}, {800, 800});
        engine::ui::RectTransform& rect =
            MakeRect("Graphic", holder.gameObject(), glm::vec2(0.5f), {0, 0}, size);
        engine::GameObject& object = rect.gameObject();
        GraphicRig<G> rig;
        rig.canvas = &canvas;
        rig.holder = &holder;
        rig.rect = &rect;
        rig.group = &holder.gameObject().AddComponent<engine::ui::CanvasGroup>();
        rig.graphic = &object.AddComponent<G>();
        return rig;
    }

    // Makes each change in turn to a graphic drawn after every one, and compares what it
    // draws with what a fresh graphic given every change so far draws: a kept triangle that
    // no longer shows what it should is the fault. `builds` reads the graphic's count of
    // builds, to see that a change that shows nothing new builds nothing.
    template <typename G, typename Builds>
    void ExpectKeptDrawsAsFresh(glm::vec2 size, const std::vector<GraphicChange<G>>& changes,
                                Builds builds) {
        GraphicRig<G> kept = MakeRig<G>(size);
        Draw();
        std::vector<const GraphicChange<G>*> made;
        for (const GraphicChange<G>& change : changes) {
            const auto before = builds(*kept.graphic);
            change.apply(kept);
            made.push_back(&change);
            const engine::ui::UiDrawList keptDrawing = Draw();
            EXPECT_EQ(builds(*kept.graphic) - before, change.rebuilds ? 1u : 0u) << change.name;
            ASSERT_FALSE(keptDrawing.vertices.empty()) << change.name;

            kept.canvas->SetActive(false);
            GraphicRig<G> fresh = MakeRig<G>(size);
            for (const GraphicChange<G>* earlier : made) {
                earlier->apply(fresh);
            }
            ExpectSameDrawing(Draw(), keptDrawing, change.name);
            fresh.canvas->SetActive(false);
            kept.canvas->SetActive(true);
        }
    }

    engine::ui::UiDrawList list;
};

// Sum of the areas of the triangles of a list (window pixels squared).
inline float CoveredArea(const engine::ui::UiDrawList& drawn) {
    float area = 0.0f;
    // Adding 2 to the index, rather than taking 2 from the unsigned size, keeps an empty list from
    // wrapping round; its area is 0.
    for (std::size_t i = 0; i + 2 < drawn.indices.size(); i += 3) {
        const glm::vec2 a = drawn.vertices[drawn.indices[i]].position;
        const glm::vec2 b = drawn.vertices[drawn.indices[i + 1]].position;
        const glm::vec2 c = drawn.vertices[drawn.indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes winding irrelevant, and
        // overlapping triangles count once each.
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

// Window-pixel bounds of every vertex.
struct Bounds2 {
    // Starts inside out so that the first vertex replaces both ends. Without vertices, min stays
    // above max.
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
