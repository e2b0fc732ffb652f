/*
 * Puts a red button inside two nested CanvasGroups over a full-screen blue image, then checks how
 * the groups' settings change hits, clicks and drawn colours. Input and drawing are tested at the
 * same spot, the centre of the screen, where the button covers the image. What the button's side
 * lets through therefore lands on the image behind and can be counted there. The cases in a loop
 * share one set of objects, so each pass sets again whatever an earlier pass may have changed.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ui/CanvasGroup.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

using engine::ui::CanvasGroup;
using engine::ui::UiSystem;

// Behind: a full-screen image under everything. Over it a panel with a group, an inner
// object with a group, and a button with a group of its own at the centre.
class CanvasGroupTest : public PointerFixture {
  protected:
    CanvasGroupTest() {
        engine::GameObject& canvas = MakeCanvas("Canvas");
        behind = &MakeImage("Behind", canvas, {540, 960}, {1080, 1920});
        // Blue has no red in it while the button is pure red, so the red channel tells whose
        // vertices are whose.
        behind->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
        behindButton = &behind->gameObject().AddComponent<engine::ui::Button>();
        behindButton->onClick.AddListener([this] { ++behindClicks; });
        // Created after the image behind, so as a later sibling it is drawn, and hit, on top.
        engine::GameObject& panel =
            MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).gameObject();
        outer = &panel.AddComponent<CanvasGroup>();
        engine::GameObject& inner =
            MakeRect("Inner", panel, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).gameObject();
        innerGroup = &inner.AddComponent<CanvasGroup>();
        button = &MakeButton("Button", inner, {540, 960}, {300, 150}, clicks);
        image = button->GetComponent<engine::ui::Image>();
        // An alpha below one shows that group alpha multiplies the image's own alpha instead of
        // replacing it.
        image->SetColor({1.0f, 0.0f, 0.0f, 0.8f});
    }

    CanvasGroup* outer = nullptr;
    CanvasGroup* innerGroup = nullptr;
    engine::ui::Image* behind = nullptr;
    engine::ui::Button* behindButton = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* image = nullptr;
    int clicks = 0;
    int behindClicks = 0;
};

struct GroupCase {
    std::string name;
    // A plain function pointer, so the lambdas cannot capture the fixture and get the groups as
    // arguments.
    void (*setup)(CanvasGroup& outer, CanvasGroup& inner);
    bool buttonHit;  // else the image behind is
};

TEST_F(CanvasGroupTest, HitTestHonoursBlocksRaycastsNotAlpha) {
    const GroupCase cases[] = {
        {"no change", [](CanvasGroup&, CanvasGroup&) {}, true},
        {"transparent still hits", [](CanvasGroup& o, CanvasGroup&) { o.SetAlpha(0.0f); }, true},
        {"not interactable still hits",
         [](CanvasGroup& o, CanvasGroup&) { o.SetInteractable(false); }, true},
        {"outer lets rays through",
         [](CanvasGroup& o, CanvasGroup&) { o.SetBlocksRaycasts(false); }, false},
        {"inner lets rays through",
         [](CanvasGroup&, CanvasGroup& i) { i.SetBlocksRaycasts(false); }, false},
        {"inner ignores the outer that lets rays through",
         [](CanvasGroup& o, CanvasGroup& i) {
             o.SetBlocksRaycasts(false);
             // Ignoring parents cuts the chain at the inner group, which still blocks rays, so the
             // outer setting no longer reaches the button.
             i.ignoreParentGroups = true;
         },
         true},
        {"a disabled group counts for nothing",
         [](CanvasGroup& o, CanvasGroup&) {
             o.SetBlocksRaycasts(false);
             o.SetEnabled(false);
         },
         true},
    };
    for (const GroupCase& c : cases) {
        // Undoes each property that some case changes. Without this, the outer group disabled by
        // one case would stay disabled for a case added after it.
        outer->SetAlpha(1.0f);
        outer->SetInteractable(true);
        outer->SetBlocksRaycasts(true);
        outer->SetEnabled(true);
        innerGroup->SetBlocksRaycasts(true);
        innerGroup->ignoreParentGroups = false;
        c.setup(*outer, *innerGroup);
        engine::ui::Graphic* hit = UiSystem::RaycastTopmost(Window({540, 960}));
        // The cast gives both branches a common pointer type to compare with the hit.
        EXPECT_EQ(hit, c.buttonHit ? static_cast<engine::ui::Graphic*>(image) : behind) << c.name;
    }
}

TEST_F(CanvasGroupTest, TapsClickOnlyThroughInteractableGroups) {
    struct Case {
        std::string name;
        bool outerInteractable;
        bool innerInteractable;
        bool innerIgnoresParents;
        bool outerBlocks;
        int clicks;
        int behindClicks;
    };
    // The two flags fail differently. A group that is not interactable still takes the tap, so
    // neither counter moves, while one that lets rays through passes the tap to the button behind.
    const Case cases[] = {
        {"all interactable", true, true, false, true, 1, 0},
        {"outer not interactable: swallowed", false, true, false, true, 0, 0},
        {"inner not interactable: swallowed", true, false, false, true, 0, 0},
        {"inner ignores the outer", false, true, true, true, 1, 0},
        {"outer lets the tap through", true, true, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        // The listeners only add to the counters, so each case has to start from zero.
        clicks = 0;
        behindClicks = 0;
        outer->SetInteractable(c.outerInteractable);
        outer->SetBlocksRaycasts(c.outerBlocks);
        innerGroup->SetInteractable(c.innerInteractable);
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        // The condition groups as (outer or ignores) ? inner : false. With the outer off but
        // ignored, the inner flag decides, giving true. Blocking plays no part: in the last case
        // the button is interactable although the tap misses it.
        EXPECT_EQ(button->IsInteractable(),
                  c.outerInteractable || c.innerIgnoresParents ? c.innerInteractable : false)
            << c.name;
        Tap({540, 960});
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(behindClicks, c.behindClicks) << c.name;
        // Swallowed or not, a tap on the interface never reaches the game.
        input->MovePointer(Window({540, 960}));
        Frame();
        // Holds in the last case too, because the image behind still catches the pointer when the
        // button does not.
        EXPECT_TRUE(engine::Input::IsPointerOverUI()) << c.name;
    }
}

TEST_F(CanvasGroupTest, AlphaMultipliesWhatIsDrawnBelow) {
    struct Case {
        std::string name;
        float outerAlpha;
        float innerAlpha;
        bool innerIgnoresParents;
        float drawnAlpha;  // of the button's vertices; < 0: not drawn at all
    };
    // The result is the image's 0.8 times the groups that count: 0.8 * 0.5 * 0.5 = 0.2, or 0.8 *
    // 0.5 = 0.4 when the outer is ignored. An outer alpha of 2 is taken as 1, which leaves 0.8.
    const Case cases[] = {
        {"opaque groups", 1.0f, 1.0f, false, 0.8f},
        {"nested halves multiply", 0.5f, 0.5f, false, 0.2f},
        {"inner ignores the outer", 0.5f, 0.5f, true, 0.4f},
        {"outer fully transparent", 0.0f, 1.0f, false, -1.0f},
        {"out of range is clamped", 2.0f, 1.0f, false, 0.8f},
    };
    for (const Case& c : cases) {
        outer->SetAlpha(c.outerAlpha);
        innerGroup->SetAlpha(c.innerAlpha);
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        const engine::ui::UiDrawList& drawn = Draw();
        // The image behind is drawn first, unaffected, as one quad.
        ASSERT_GE(drawn.vertices.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(drawn.vertices[0].color.a, 1.0f) << c.name;
        if (c.drawnAlpha < 0.0f) {
            // Full transparency adds no vertices at all, so just the quad of the image behind
            // remains.
            EXPECT_EQ(drawn.vertices.size(), 4u) << c.name;
            continue;
        }
        ASSERT_GT(drawn.vertices.size(), 4u) << c.name;
        for (std::size_t i = 4; i < drawn.vertices.size(); ++i) {
            EXPECT_NEAR(drawn.vertices[i].color.a, c.drawnAlpha, 1e-5f) << c.name;
            // Red stays at full strength, so the group alpha must not be multiplied into the
            // colour channels.
            EXPECT_FLOAT_EQ(drawn.vertices[i].color.r, 1.0f) << c.name;
        }
    }
}

TEST_F(CanvasGroupTest, ANonInteractableControlIsDimmedAndBackWhenItIsAgain) {
    Frame();
    // The button is drawn last, so the final vertex is one of its own. The value is copied out
    // before the next Draw.
    const float normal = Draw().vertices.back().color.a;
    outer->SetInteractable(false);
    // A frame runs between the change and the drawing so that the button can take up its new
    // state.
    Frame();
    const float dimmed = Draw().vertices.back().color.a;
    EXPECT_LT(dimmed, normal);
    // Both groups keep an alpha of one here, so the dimming comes from the button's disabled
    // colour multiplied with the image's 0.8.
    EXPECT_NEAR(dimmed, 0.8f * button->colors.disabledColor.a, 1e-5f);
    outer->SetInteractable(true);
    Frame();
    EXPECT_FLOAT_EQ(Draw().vertices.back().color.a, normal);
    // The designer's colour is never touched.
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

}  // namespace
}  // namespace uitest
