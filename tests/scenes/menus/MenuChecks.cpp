/*
 * Three checks walk the shown objects under a root and return one line of text per problem, so an
 * empty result means nothing was found. Shown picks the objects, Drawn measures a rectangle in
 * reference pixels, and PathOf names the object in the message. The text check goes further: it
 * fills a draw list first so that layouts are current, then works out the colour behind a string
 * by replaying the draw order of the images beneath it. No state is kept between calls.
 */
#include "tests/scenes/menus/MenuChecks.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "game/ui/MenuStyle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::RectTransform;

// Reference pixels of rounding allowed at the screen's edges and in measured sizes.
constexpr float kSlack = 1.0f;
// An image at least this opaque hides whatever lies behind it.
constexpr float kOpaque = 0.99f;
// An image this transparent only takes taps.
constexpr float kClear = 0.01f;
// Has to stay in the same reference units as the corners Drawn reads, because CheckBounds compares
// the two directly.
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

// Names are put in front while climbing, so a Label under Play under Menus comes out as
// "Menus/Play/Label".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        path = up->name() + "/" + path;
    }
    return path;
}

// The shown objects under `root`, itself included, depth first.
std::vector<engine::GameObject*> Shown(engine::GameObject& root) {
    // The root is tested with activeInHierarchy because something above it may be switched off.
    // Below it activeSelf is enough, since a child is only reached through a parent already known
    // to be shown.
    std::vector<engine::GameObject*> found;
    if (!root.activeInHierarchy()) {
        return found;
    }
    found.push_back(&root);
    // The list doubles as the work queue: children go on its end while the loop moves along it, so
    // a parent comes before its children. The index matters, as push_back may reallocate and would
    // invalidate an iterator. A hidden child is not added, which leaves out its whole subtree.
    for (std::size_t at = 0; at < found.size(); ++at) {
        for (const auto& child : found[at]->children()) {
            if (child->activeSelf()) {
                found.push_back(child.get());
            }
        }
    }
    return found;
}

// Only ancestors count; a mask on the object itself does not put it under one.
bool UnderMask(const engine::GameObject& object) {
    for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        if (up->GetComponent<engine::ui::RectMask>() != nullptr) {
            return true;
        }
    }
    return false;
}

// The extents and the sides are kept apart because they differ once a rectangle is rotated. A
// square with sides of 100 turned by 45 degrees keeps width and height 100, while max - min is
// about 141 each way.
struct Box {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float width = 0.0f;
    float height = 0.0f;
};

Box Drawn(const RectTransform& rect) {
    RectTransform::Corners corners;
    rect.GetReferenceCorners(corners);
    // Both extents start at a real corner, not at zero, or the origin would be pulled into every
    // box. Width is the length of the edge from corner 0 to corner 3, height that of the edge from
    // corner 0 to corner 1.
    Box box{corners[0], corners[0], glm::length(corners[3] - corners[0]),
            glm::length(corners[1] - corners[0])};
    for (const glm::vec2& corner : corners) {
        box.min = glm::min(box.min, corner);
        box.max = glm::max(box.max, corner);
    }
    return box;
}

// Under a scroll view's mask and outside it: cut away, not seen.
bool MaskedAway(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        if (up->GetComponent<engine::ui::RectMask>() == nullptr) {
            continue;
        }
        const auto* maskRect = up->GetComponent<RectTransform>();
        if (rect == nullptr || maskRect == nullptr) {
            // With no rectangle to compare, the object counts as visible and stays in the check.
            return false;
        }
        const Box box = Drawn(*rect);
        const Box mask = Drawn(*maskRect);
        const glm::vec2 centre = (box.min + box.max) * 0.5f;
        // The nearest mask decides, by the centre alone; masks further up are not consulted. With
        // a mask from y 400 to 1500, an item from 1450 to 1600 has its centre at 1525 and is cut
        // away, while one from 1420 to 1560 has it at 1490 and is still checked.
        return glm::any(glm::lessThan(centre, mask.min)) ||
               glm::any(glm::greaterThan(centre, mask.max));
    }
    return false;
}

// A lone symbol (one code point outside ASCII: "★", "✕"), not a word or a number.
bool IsIcon(const std::string& text) {
    // front() needs a non-empty string; CheckTexts skips empty ones before asking.
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        return false;
    }
    // Continuation bytes are 10xxxxxx.
    const auto points = std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    // "★" is the three bytes E2 98 85, of which only E2 is not a continuation byte, giving 1. A
    // symbol followed by a variation selector gives 2 and is held to the stricter contrast for
    // words.
    return points == 1;
}

// Whether `object` is shown and its image (if any) is drawn.
const engine::ui::Image* DrawnImage(const engine::GameObject& object) {
    const auto* image = object.GetComponent<engine::ui::Image>();
    return image != nullptr && image->enabled() && object.activeInHierarchy() &&
                   image->color().a >= kClear
               ? image
               : nullptr;
}

// The images drawn before `text` (depth first in child order from the top of its hierarchy,
// as the canvas draws) that cover its centre, in draw order.
std::vector<const engine::ui::Image*> ImagesUnder(const engine::ui::Text& text) {
    // The climb goes past the root handed to the check, because a panel outside that root may be
    // what lies behind the text.
    const engine::GameObject* top = &text.gameObject();
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    const Box box = Drawn(*text.gameObject().GetComponent<RectTransform>());
    const glm::vec2 centre = (box.min + box.max) * 0.5f;
    std::vector<const engine::ui::Image*> under;
    std::vector<const engine::GameObject*> open{top};
    while (!open.empty()) {
        const engine::GameObject* object = open.back();
        open.pop_back();
        // Whatever comes after the text is drawn over it, so the walk ends here. The test stands
        // before the image test, so an image on the text's own object is not taken as its ground.
        if (object == &text.gameObject()) {
            break;
        }
        if (const auto* image = DrawnImage(*object)) {
            const Box drawn = Drawn(*object->GetComponent<RectTransform>());
            if (glm::all(glm::greaterThanEqual(centre, drawn.min)) &&
                glm::all(glm::lessThanEqual(centre, drawn.max))) {
                under.push_back(image);
            }
        }
        const auto children = object->children();
        // Pushed in reverse because the stack hands back the last one first: children A, B, C go
        // on as C, B, A, and A is visited first with its whole subtree before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            open.push_back(child->get());
        }
    }
    return under;
}

// The colour a text is read against: its outline when it has one, else the last opaque
// image drawn under it with the translucent ones drawn after that over it; none when nothing
// opaque lies behind it.
std::optional<glm::vec4> GroundOf(const engine::ui::Text& text) {
    // A translucent outline is not enough to read against, so such a text falls through to the
    // images.
    if (text.outlineWidth() > 0.0f && text.outlineColor().a >= kOpaque) {
        return text.outlineColor();
    }
    const std::vector<const engine::ui::Image*> under = ImagesUnder(text);
    for (auto opaque = under.rbegin(); opaque != under.rend(); ++opaque) {
        if ((*opaque)->color().a < kOpaque) {
            continue;
        }
        glm::vec4 ground = (*opaque)->color();
        // base() of a reverse iterator points one past the element it refers to, so blending
        // starts with the image drawn just after the opaque one. For an opaque A, an opaque B and
        // a half-clear C, the search from the back stops at B and only C is laid over it; A is
        // hidden.
        for (auto layer = opaque.base(); layer != under.end(); ++layer) {
            ground = MenuStyle::Over((*layer)->color(), ground);
        }
        return ground;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> CheckBounds(engine::GameObject& root) {
    std::vector<std::string> findings;
    for (engine::GameObject* object : Shown(root)) {
        const auto* rect = object->GetComponent<RectTransform>();
        const auto* graphic = object->GetComponent<engine::ui::Graphic>();
        // Anything under a mask is left out whole, even the part the mask lets through, since a
        // scrolled list may reach past the screen.
        if (rect == nullptr || graphic == nullptr || !graphic->enabled() || UnderMask(*object)) {
            continue;
        }
        const Box box = Drawn(*rect);
        // The slack widens the screen on every side: x may run from -1 to 1081 and y from -1 to
        // 1921.
        if (box.min.x < -kSlack || box.min.y < -kSlack || box.max.x > kScreen.x + kSlack ||
            box.max.y > kScreen.y + kSlack) {
            findings.push_back(fmt::format("{} spans ({:.0f}, {:.0f})-({:.0f}, {:.0f})",
                                           PathOf(*object), box.min.x, box.min.y, box.max.x,
                                           box.max.y));
        }
    }
    return findings;
}

std::vector<std::string> CheckTouchTargets(engine::GameObject& root) {
    std::vector<std::string> findings;
    for (engine::GameObject* object : Shown(root)) {
        const auto* control = object->GetComponent<engine::ui::Selectable>();
        const auto* rect = object->GetComponent<RectTransform>();
        // Controls that are disabled or not interactable take no input, so their size is not held
        // against them.
        if (control == nullptr || rect == nullptr || !control->enabled() ||
            !control->interactable()) {
            continue;
        }
        const Box box = Drawn(*rect);
        // Uses the side lengths, not the extents, so rotation cannot make a small control pass.
        // With a minimum of 120, a side of 119 passes and one of 118 is reported.
        if (box.width + kSlack < MenuStyle::kMinTouch ||
            box.height + kSlack < MenuStyle::kMinTouch) {
            findings.push_back(
                fmt::format("{} is {:.0f}x{:.0f}", PathOf(*object), box.width, box.height));
        }
    }
    return findings;
}

std::vector<std::string> CheckTexts(engine::GameObject& root) {
    // Lays every text out as the next frame would draw it.
    engine::ui::UiDrawList drawn;
    // The list itself is not read again. The call has to come before the loop because
    // text->layout() below is read from this pass.
    engine::ui::UiSystem::Fill(engine::render::Screen::viewport(), drawn);
    std::vector<std::string> findings;
    for (engine::GameObject* object : Shown(root)) {
        auto* text = object->GetComponent<engine::ui::Text>();
        if (text == nullptr || !text->enabled() || text->text().empty() || MaskedAway(*object)) {
            continue;
        }
        const std::string name = fmt::format("{} \"{}\"", PathOf(*object), text->text());
        // Size, contrast and fit are judged independently, so one text can yield up to three
        // findings. The size gets no slack.
        if (text->fontSize() < MenuStyle::kMinText) {
            findings.push_back(fmt::format("{} is {:.0f} px", name, text->fontSize()));
        }
        const std::optional<glm::vec4> ground = GroundOf(*text);
        // Without a ground there is no ratio to compute, so that alone is reported. Otherwise the
        // text's colour is first blended over the ground, which makes a half-transparent text
        // count as the paler colour a player sees.
        if (!ground) {
            findings.push_back(name + " has no ground to read against");
        } else if (const float ratio =
                       MenuStyle::ContrastRatio(MenuStyle::Over(text->color(), *ground), *ground);
                   ratio <
                   (IsIcon(text->text()) ? MenuStyle::kMinIconContrast : MenuStyle::kMinContrast)) {
            findings.push_back(fmt::format("{} reads at {:.2f}:1", name, ratio));
        }
        const auto* rect = object->GetComponent<RectTransform>();
        const glm::vec2 needs = text->layout().size();
        // Measured against the rectangle's own size, not the corners Drawn reads: a box 200 wide
        // accepts lines up to 201.
        if (rect != nullptr &&
            (needs.x > rect->rect().size.x + kSlack || needs.y > rect->rect().size.y + kSlack)) {
            findings.push_back(fmt::format("{} needs {:.0f}x{:.0f} in a box of {:.0f}x{:.0f}", name,
                                           needs.x, needs.y, rect->rect().size.x,
                                           rect->rect().size.y));
        }
    }
    return findings;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
