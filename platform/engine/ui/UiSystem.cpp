#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <glm/matrix.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GlyphAtlas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScreenMapping.h"
#include "platform/engine/ui/UiDrawWriter.h"

namespace engine::ui {

namespace {

// A point on a rectangle scaled to nothing is not over it.
constexpr float kDegenerate = 1e-12f;

// Designer values that are not numbers must not reach the renderer as vertices.
bool IsFinite(const glm::mat3& m, const RectTransform::Rect& rect) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (!std::isfinite(m[column][row])) {
                return false;
            }
        }
    }
    return std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.size.x) &&
           std::isfinite(rect.size.y);
}

struct SortedCanvas {
    int sortOrder = 0;
    int depth = 0;
    std::uint64_t serial = 0;
    Canvas* canvas = nullptr;
};

struct Target {
    Graphic* graphic = nullptr;
    const RectTransform* rect = nullptr;
};

struct State {
    std::vector<Canvas*> canvases;
    std::vector<SortedCanvas> sorted;
    std::vector<Target> targets;
};

State& CurrentState() {
    static State state;
    return state;
}

// The live canvases in draw order, in a buffer reused from call to call.
const std::vector<SortedCanvas>& SortedCanvases() {
    State& state = CurrentState();
    state.sorted.clear();
    for (Canvas* canvas : state.canvases) {
        state.sorted.push_back(SortedCanvas{canvas->sortOrder(), canvas->nestingDepth(),
                                            canvas->enableSerial(), canvas});
    }
    std::sort(state.sorted.begin(), state.sorted.end(),
              [](const SortedCanvas& a, const SortedCanvas& b) {
                  return std::tie(a.sortOrder, a.depth, a.serial) <
                         std::tie(b.sortOrder, b.depth, b.serial);
              });
    return state.sorted;
}

template <typename Visit>
void VisitGraphics(const GameObject& object, const RectTransform& rect, Visit& visit) {
    for (const std::unique_ptr<Component>& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->destroyRequested()) {
            visit(*graphic, rect);
        }
    }
}

template <typename Visit>
void WalkChildren(const GameObject& object, const RectTransform* parent, Visit& visit) {
    for (const std::unique_ptr<GameObject>& child : object.children()) {
        // A nested canvas draws its own subtree in its own turn; an object on its way out is
        // already gone from the screen.
        if (!child->activeInHierarchy() || child->destroyRequested() ||
            child->GetComponent<Canvas>() != nullptr) {
            continue;
        }
        const RectTransform* rect = child->GetComponent<RectTransform>();
        if (rect != nullptr) {
            rect->Refresh(parent, false);
            VisitGraphics(*child, *rect, visit);
        }
        WalkChildren(*child, rect, visit);
    }
}

// Every graphic the canvas draws, in draw order, with its resolved rectangle.
template <typename Visit>
void WalkCanvas(const Canvas& canvas, Visit& visit) {
    const GameObject& object = canvas.gameObject();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        rect->rect();
        VisitGraphics(object, *rect, visit);
    }
    WalkChildren(object, rect, visit);
}

void FillOnce(const ScreenMapping& mapping, UiDrawList& list) {
    UiDrawWriter writer(list);
    const glm::mat3 windowFromReference = mapping.Matrix();
    auto draw = [&](Graphic& graphic, const RectTransform& rect) {
        const glm::mat3 windowFromLocal = windowFromReference * rect.cachedLocalToReference();
        if (!IsFinite(windowFromLocal, rect.cachedRect())) {
            return;
        }
        const GraphicContext context{rect.cachedRect(), windowFromLocal, mapping};
        graphic.Populate(context, writer);
    };
    for (const SortedCanvas& entry : SortedCanvases()) {
        WalkCanvas(*entry.canvas, draw);
    }
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
    auto& canvases = CurrentState().canvases;
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) {
        canvases.push_back(&canvas);
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    auto& canvases = CurrentState().canvases;
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
}

std::size_t UiSystem::canvasCount() noexcept {
    return CurrentState().canvases.size();
}

void UiSystem::Fill(const render::Viewport& viewport, UiDrawList& list) {
    const ScreenMapping mapping = ScreenMapping::From(viewport);
    const std::uint64_t reshapes = GlyphAtlas::reshapeCount();
    list.Clear();
    FillOnce(mapping, list);
    if (GlyphAtlas::reshapeCount() != reshapes) {
        // An atlas grew while texts were drawn: the ones drawn before it point at the old
        // size. Every glyph is in place now, so once more is enough.
        list.Clear();
        FillOnce(mapping, list);
    }
}

Graphic* UiSystem::RaycastTopmost(glm::vec2 windowPosition) {
    return RaycastTopmost(render::Screen::viewport(), windowPosition);
}

Graphic* UiSystem::RaycastTopmost(const render::Viewport& viewport, glm::vec2 windowPosition) {
    std::vector<Target>& targets = CurrentState().targets;
    targets.clear();
    auto collect = [&](Graphic& graphic, const RectTransform& rect) {
        if (graphic.raycastTarget()) {
            targets.push_back(Target{&graphic, &rect});
        }
    };
    for (const SortedCanvas& entry : SortedCanvases()) {
        WalkCanvas(*entry.canvas, collect);
    }
    const glm::mat3 windowFromReference = ScreenMapping::From(viewport).Matrix();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const glm::mat3 windowFromLocal = windowFromReference * it->rect->cachedLocalToReference();
        if (!IsFinite(windowFromLocal, it->rect->cachedRect()) ||
            std::abs(glm::determinant(windowFromLocal)) < kDegenerate) {
            continue;
        }
        const glm::vec3 local = glm::inverse(windowFromLocal) * glm::vec3(windowPosition, 1.0f);
        if (it->rect->cachedRect().Contains({local.x, local.y})) {
            return it->graphic;
        }
    }
    return nullptr;
}

void UiSystem::InstallHitTest() {
    Input::SetUIHitTest([](glm::vec2 windowPosition) { return IsPointerOverUI(windowPosition); });
}

void UiSystem::Reset() {
    State& state = CurrentState();
    state.canvases.clear();
    state.sorted.clear();
    state.targets.clear();
}

}  // namespace engine::ui
