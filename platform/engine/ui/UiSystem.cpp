/*
 * Draws the registered canvases into a draw list, finds the topmost graphic under a window point
 * and runs the registered layout controllers. Drawing and raycasting share one path: layout is
 * resolved, the canvases are sorted, and each tree is walked parents first, with group effects and
 * clips gathered in a Scope on the way down. Drawing gives the walk a visitor that emits geometry
 * at once; raycasting gives it one that collects targets, then searches them backwards.
 * Registrations, scratch buffers and the current window matrix live in one static State, and the
 * matrix must be set before a walk because masks read it.
 */
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <glm/matrix.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ComponentKinds.h"
#include "platform/engine/ui/GlyphAtlas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutTypes.h"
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

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    // The 1 lets the matrix's translation column take effect. The third component is dropped
    // without a divide, so the matrix has to be affine.
    const glm::vec3 out = m * glm::vec3(p, 1.0f);
    return {out.x, out.y};
}

// What the objects above a node add up to: canvas groups and masks.
struct Scope {
    CanvasGroup::Effect group;
    // While this is false the two corners below carry no meaning.
    bool clip = false;
    glm::vec2 clipMin{0.0f};  // window pixels
    glm::vec2 clipMax{0.0f};
};

struct SortedCanvas {
    int sortOrder = 0;
    int depth = 0;
    std::uint64_t serial = 0;
    Canvas* canvas = nullptr;
};

// A raycast candidate. The scope is a copy, as the walk's own one is gone by the time the targets
// are searched.
struct Target {
    Graphic* graphic = nullptr;
    const RectTransform* rect = nullptr;
    Scope scope;
};

struct LayoutEntry {
    ILayoutController* controller = nullptr;
    const Component* owner = nullptr;
    std::uint64_t serial = 0;
    // Stays 0 in the registered entry; ResolveLayout fills it in its sorted copy.
    int depth = 0;
};

// `canvases` and `layouts` are the registrations, held as raw pointers, so their objects must
// unregister before they die. `sorted`, `targets` and `layoutOrder` are scratch buffers, refilled
// at each use and kept for their capacity.
struct State {
    std::vector<Canvas*> canvases;
    std::vector<SortedCanvas> sorted;
    std::vector<Target> targets;
    std::vector<LayoutEntry> layouts;
    std::vector<LayoutEntry> layoutOrder;
    std::uint64_t layoutSerial = 0;
    glm::mat3 windowFromReference{1.0f};
};

// Built on the first call, so registering works however early it happens.
State& CurrentState() {
    static State state;
    return state;
}

// Counts ancestors: a root object is 0, its grandchild 2.
int DepthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        ++depth;
    }
    return depth;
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
                  // Keys (0,1,5), (0,0,9), (1,0,2) draw as (0,0,9), (0,1,5), (1,0,2): the sort
                  // order decides first, then the shallower canvas goes below, then the lower
                  // serial.
                  return std::tie(a.sortOrder, a.depth, a.serial) <
                         std::tie(b.sortOrder, b.depth, b.serial);
              });
    return state.sorted;
}

// What one pass over an object's components finds; its groups are folded into `group`.
struct Parts {
    const RectTransform* rect = nullptr;
    bool canvas = false;
    bool mask = false;
    bool graphics = false;
};

// The first RectTransform found wins. A canvas counts even while disabled, so its subtree is not
// taken over by the canvas above, whereas a mask has to be enabled to clip.
Parts Survey(const GameObject& object, CanvasGroup::Effect& group) {
    Parts parts;
    for (const std::unique_ptr<Component>& component : object.components()) {
        const ComponentKinds::Kinds kinds = ComponentKinds::Of(*component);
        if ((kinds & ComponentKinds::kRectTransform) != 0 && parts.rect == nullptr) {
            parts.rect = static_cast<const RectTransform*>(component.get());
        }
        parts.canvas = parts.canvas || (kinds & ComponentKinds::kCanvas) != 0;
        parts.graphics = parts.graphics || (kinds & ComponentKinds::kGraphic) != 0;
        if ((kinds & ComponentKinds::kRectMask) != 0 && component->enabled()) {
            parts.mask = true;
        }
        if ((kinds & ComponentKinds::kCanvasGroup) != 0) {
            CanvasGroup::CombineOne(static_cast<const CanvasGroup&>(*component), group);
        }
    }
    return parts;
}

// Cuts the clip of the scope below a masking rectangle down to it.
void ClipTo(const RectTransform& rect, Scope& scope) {
    const glm::mat3 windowFromLocal =
        CurrentState().windowFromReference * rect.cachedLocalToReference();
    const RectTransform::Rect& local = rect.cachedRect();
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    const glm::vec2 corners[] = {
        local.min, {local.min.x, local.max().y}, local.max(), {local.max().x, local.min.y}};
    for (const glm::vec2 corner : corners) {
        const glm::vec2 p = Apply(windowFromLocal, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Nested masks intersect: 0..100 above and 50..150 here leave 50..100.
    if (scope.clip) {
        lo = glm::max(lo, scope.clipMin);
        hi = glm::min(hi, scope.clipMax);
    }
    scope.clip = true;
    scope.clipMin = lo;
    // Masks that do not meet, such as 0..100 and 200..300, give lo 200 and hi 100; raising hi to
    // 200 makes the clip empty instead of inverted.
    scope.clipMax = glm::max(lo, hi);
}

template <typename Visit>
void VisitGraphics(const GameObject& object, const RectTransform& rect, const Scope& scope,
                   Visit& visit) {
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (!ComponentKinds::Is(*component, ComponentKinds::kGraphic)) {
            continue;
        }
        auto* graphic = static_cast<Graphic*>(component.get());
        // Checked per graphic, since the walk has only vetted the object: one component can be
        // disabled or on its way out while its siblings still draw.
        if (graphic->isActiveAndEnabled() && !graphic->destroyRequested()) {
            visit(*graphic, rect, scope);
        }
    }
}

// One object and what is below it, inside `scope` (the object's own parts already in it).
template <typename Visit>
void WalkObject(const GameObject& object, const Parts& parts, Scope& scope, Visit& visit);

template <typename Visit>
void WalkChildren(const GameObject& object, const RectTransform* parent, const Scope& above,
                  Visit& visit) {
    for (const std::unique_ptr<GameObject>& child : object.children()) {
        // An object on its way out is already gone from the screen.
        if (!child->activeInHierarchy() || child->destroyRequested()) {
            continue;
        }
        // A fresh copy for each child, so one child's group or mask does not leak into the next.
        Scope scope = above;
        const Parts parts = Survey(*child, scope.group);
        // A nested canvas draws its own subtree in its own turn.
        if (parts.canvas) {
            continue;
        }
        if (parts.rect != nullptr) {
            // The walk goes parents first, so the parent passed here was resolved before its child
            // needs it. It is null below an object without a RectTransform.
            parts.rect->Refresh(parent, false);
        }
        WalkObject(*child, parts, scope, visit);
    }
}

template <typename Visit>
void WalkObject(const GameObject& object, const Parts& parts, Scope& scope, Visit& visit) {
    // An object without a RectTransform neither masks nor draws, but its children are still
    // walked.
    if (parts.rect != nullptr) {
        if (parts.mask) {
            // Comes before the visit, so a mask also cuts the graphics on its own object.
            ClipTo(*parts.rect, scope);
        }
        if (parts.graphics) {
            VisitGraphics(object, *parts.rect, scope, visit);
        }
    }
    // Children follow their parent's graphics, which puts them on top of it.
    WalkChildren(object, parts.rect, scope, visit);
}

// Every graphic the canvas draws, in draw order, with its resolved rectangle and what the
// groups and masks above it make of it.
template <typename Visit>
void WalkCanvas(const Canvas& canvas, Visit& visit) {
    const GameObject& object = canvas.gameObject();
    Scope scope;
    // The walk of an outer canvas stops at a nested one, so the groups above are gathered here.
    // Starting at the parent keeps this object's own groups from counting twice, as Survey adds
    // them next. The clip starts empty: masks above a nested canvas do not cut it.
    if (object.parent() != nullptr) {
        scope.group = CanvasGroup::EffectOn(*object.parent());
    }
    const Parts parts = Survey(object, scope.group);
    if (parts.rect != nullptr) {
        // The result is dropped: the call is there to bring the rectangle up to date before the
        // walk reads its cached form.
        parts.rect->rect();
    }
    WalkObject(object, parts, scope, visit);
}

// Folds the canvas groups' opacity and the graphic's tint into what it just drew.
void Shade(UiDrawList& list, std::size_t firstVertex, const glm::vec4& factor) {
    if (factor == glm::vec4(1.0f)) {
        return;
    }
    for (std::size_t i = firstVertex; i < list.vertices.size(); ++i) {
        list.vertices[i].color *= factor;
    }
}

// One full drawing pass. It appends without clearing, so the caller empties the list first.
void FillOnce(const ScreenMapping& mapping, UiDrawList& list) {
    UiDrawWriter writer(list);
    const glm::mat3 windowFromReference = mapping.Matrix();
    // ClipTo reads this during the walk; a stale matrix would place the masks for another
    // viewport.
    CurrentState().windowFromReference = windowFromReference;
    auto draw = [&](Graphic& graphic, const RectTransform& rect, const Scope& scope) {
        // A tint alpha of 0.5 under a group alpha of 0.5 gives 0.25. At zero or below the graphic
        // is skipped before it builds anything.
        const glm::vec4 factor = graphic.tint() * glm::vec4(1.0f, 1.0f, 1.0f, scope.group.alpha);
        if (factor.a <= 0.0f) {
            return;
        }
        const glm::mat3 windowFromLocal = windowFromReference * rect.cachedLocalToReference();
        if (!IsFinite(windowFromLocal, rect.cachedRect())) {
            return;
        }
        // Set or cleared for each graphic, because the writer keeps the clip of the one before.
        if (scope.clip) {
            writer.SetClip(scope.clipMin, scope.clipMax);
        } else {
            writer.ClearClip();
        }
        // Marks where this graphic's vertices begin, so that Shade leaves earlier ones alone.
        const std::size_t firstVertex = list.vertices.size();
        const GraphicContext context{rect.cachedRect(), windowFromLocal, mapping};
        graphic.Populate(context, writer);
        Shade(list, firstVertex, factor);
    };
    for (const SortedCanvas& entry : SortedCanvases()) {
        WalkCanvas(*entry.canvas, draw);
    }
}

// Points on the edge count as inside.
bool InsideClip(const Scope& scope, glm::vec2 windowPosition) {
    return !scope.clip ||
           (windowPosition.x >= scope.clipMin.x && windowPosition.y >= scope.clipMin.y &&
            windowPosition.x <= scope.clipMax.x && windowPosition.y <= scope.clipMax.y);
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
    auto& canvases = CurrentState().canvases;
    // A canvas listed twice would be drawn twice, so a repeated call changes nothing.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) {
        canvases.push_back(&canvas);
    }
}

// Does nothing for a canvas that is not registered.
void UiSystem::Unregister(Canvas& canvas) {
    auto& canvases = CurrentState().canvases;
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
}

std::size_t UiSystem::canvasCount() noexcept {
    return CurrentState().canvases.size();
}

void UiSystem::Fill(const render::Viewport& viewport, UiDrawList& list) {
    ResolveLayout();
    const ScreenMapping mapping = ScreenMapping::From(viewport);
    // Read before the first pass, so that an atlas growing during it shows up as a difference
    // afterwards.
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

// Walks the canvases as drawing does, so hits follow the same order and the same clips. Returns
// null when nothing is hit.
Graphic* UiSystem::RaycastTopmost(const render::Viewport& viewport, glm::vec2 windowPosition) {
    ResolveLayout();
    State& state = CurrentState();
    const glm::mat3 windowFromReference = ScreenMapping::From(viewport).Matrix();
    state.windowFromReference = windowFromReference;
    std::vector<Target>& targets = state.targets;
    targets.clear();
    auto collect = [&](Graphic& graphic, const RectTransform& rect, const Scope& scope) {
        // Opacity plays no part here: a fully transparent graphic can still be hit.
        if (graphic.raycastTarget() && scope.group.blocksRaycasts) {
            targets.push_back(Target{&graphic, &rect, scope});
        }
    };
    for (const SortedCanvas& entry : SortedCanvases()) {
        WalkCanvas(*entry.canvas, collect);
    }
    // Targets were collected in draw order, so the first match from the back is the one on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const glm::mat3 windowFromLocal = windowFromReference * it->rect->cachedLocalToReference();
        // The determinant is tested before the inverse, which would divide by it. A scale of 0.001
        // on both axes gives 1e-6 and passes; a zero scale on either axis gives 0 and is skipped.
        if (!IsFinite(windowFromLocal, it->rect->cachedRect()) ||
            std::abs(glm::determinant(windowFromLocal)) < kDegenerate ||
            !InsideClip(it->scope, windowPosition)) {
            continue;
        }
        // Bringing the point into the rectangle's own space keeps the test exact for turned and
        // scaled rectangles, where a window-space box would be too large.
        const glm::vec3 local = glm::inverse(windowFromLocal) * glm::vec3(windowPosition, 1.0f);
        if (it->rect->cachedRect().Contains({local.x, local.y})) {
            return it->graphic;
        }
    }
    return nullptr;
}

glm::vec2 UiSystem::WindowCenterOf(const RectTransform& rect) {
    return WindowCenterOf(render::Screen::viewport(), rect);
}

glm::vec2 UiSystem::WindowCenterOf(const render::Viewport& viewport, const RectTransform& rect) {
    ResolveLayout();
    // No walk has refreshed this rectangle, so the plain accessors are used instead of the cached
    // ones.
    const glm::vec2 reference = Apply(rect.localToReference(), rect.rect().center());
    return ScreenMapping::From(viewport).ToWindow(reference);
}

glm::vec2 UiSystem::ReferenceToWindow(glm::vec2 referenceTopLeft) {
    return ReferenceToWindow(render::Screen::viewport(), referenceTopLeft);
}

glm::vec2 UiSystem::ReferenceToWindow(const render::Viewport& viewport,
                                      glm::vec2 referenceTopLeft) {
    const ScreenMapping mapping = ScreenMapping::From(viewport);
    // With gameMin (100, 0) and a scale of 2, the point (10, 20) lands on (120, 40). Offset and
    // scale are enough because the point already counts from the top left.
    return mapping.gameMin + referenceTopLeft * mapping.scale;
}

// The owner supplies the tree depth and the active state. A repeated call keeps the first owner
// and serial, and with them the controller's place among equals.
void UiSystem::RegisterLayout(ILayoutController& controller, const Component& owner) {
    State& state = CurrentState();
    for (const LayoutEntry& entry : state.layouts) {
        if (entry.controller == &controller) {
            return;
        }
    }
    state.layouts.push_back(LayoutEntry{&controller, &owner, ++state.layoutSerial, 0});
}

void UiSystem::UnregisterLayout(ILayoutController& controller) {
    auto& layouts = CurrentState().layouts;
    layouts.erase(
        std::remove_if(layouts.begin(), layouts.end(),
                       [&](const LayoutEntry& entry) { return entry.controller == &controller; }),
        layouts.end());
}

// Runs before drawing, raycasting and centre queries, so they see placed rectangles. ApplyLayout
// must not lead back here, as that would refill `layoutOrder` under the loop. A controller
// registered during the loop waits for the next call.
void UiSystem::ResolveLayout() {
    State& state = CurrentState();
    if (state.layouts.empty()) {
        return;
    }
    // Parents first, so a group sizes its children before their own groups place theirs;
    // on one object the fitter before the group.
    state.layoutOrder.assign(state.layouts.begin(), state.layouts.end());
    for (LayoutEntry& entry : state.layoutOrder) {
        // Worked out anew on each call, because an object may have moved to another parent since
        // it registered.
        entry.depth = DepthOf(entry.owner->gameObject());
    }
    std::sort(state.layoutOrder.begin(), state.layoutOrder.end(),
              [](const LayoutEntry& a, const LayoutEntry& b) {
                  // Depth outranks the pass: depth 1 with pass 1 runs before depth 2 with pass 0.
                  // The serial settles ties by order of registration, which keeps the result the
                  // same from call to call.
                  const int passA = a.controller->layoutPass();
                  const int passB = b.controller->layoutPass();
                  return std::tie(a.depth, passA, a.serial) < std::tie(b.depth, passB, b.serial);
              });
    for (const LayoutEntry& entry : state.layoutOrder) {
        // Tested just before the call, so an owner that an earlier controller disabled is skipped.
        if (entry.owner->isActiveAndEnabled() && !entry.owner->destroyRequested()) {
            entry.controller->ApplyLayout();
        }
    }
}

void UiSystem::InstallHitTest() {
    // The lambda captures nothing, so it holds no pointer that Reset could leave stale.
    Input::SetUIHitTest([](glm::vec2 windowPosition) { return IsPointerOverUI(windowPosition); });
}

// Forgets the registrations without touching the objects behind them. The layout serial is not
// rewound, so later registrations keep counting up, and an installed hit test stays in place.
void UiSystem::Reset() {
    State& state = CurrentState();
    state.canvases.clear();
    state.sorted.clear();
    state.targets.clear();
    state.layouts.clear();
    state.layoutOrder.clear();
}

}  // namespace engine::ui
