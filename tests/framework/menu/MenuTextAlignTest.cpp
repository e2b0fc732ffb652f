/*
 * Tests a component that keeps a UI element just past the end of a text and moves it when the text
 * changes. The fixture puts a text and an icon under one panel, with the component on the icon and
 * aimed at the text. Each test then changes the text, runs a frame and reads where the icon is.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/menu/MenuTextAlign.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Menu::MenuTextAlign;

class MenuTextAlignTest : public MenuFixture {
  protected:
    MenuTextAlignTest() {
        engine::GameObject& panel = engine::CreateGameObject("panel");
        panel.AddComponent<engine::ui::RectTransform>();
        engine::GameObject& label = engine::CreateGameObject("label", &panel);
        label.AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({100.0F, 50.0F});
        target = &label.AddComponent<engine::ui::Text>();
        engine::GameObject& icon = engine::CreateGameObject("icon", &panel);
        iconRect = &icon.AddComponent<engine::ui::RectTransform>();
        // The height differs from the label's 50, so copying the label's whole position would be
        // noticed.
        iconRect->SetAnchoredPosition({0.0F, 300.0F});
        align = &icon.AddComponent<MenuTextAlign>();
        align->alignTarget = target;
    }

    engine::ui::Text* target = nullptr;
    engine::ui::RectTransform* iconRect = nullptr;
    MenuTextAlign* align = nullptr;
};

TEST_F(MenuTextAlignTest, TheElementFollowsTheEndOfTheTextWheneverTheTextChanges) {
    struct Case {
        const char* label;
        const char* text;
        float fixedOffset;
    };
    const Case cases[] = {
        {"a short number", "7", -20.0F},
        {"a longer one", "12 345", -20.0F},
        {"another offset", "12 345", 15.0F},
    };
    // Lower than any position in the table, so the first row passes. The rows must be ordered by
    // growing x: a wider text first, then the same text with an offset 35 units larger.
    float previousX = -1.0e9F;
    for (const Case& c : cases) {
        align->fixedOffset = c.fixedOffset;
        // The last two rows have the same text. Forgetting the remembered one makes the component
        // see a change and apply the new offset.
        align->currText.clear();
        target->SetText(c.text);
        Frame();
        const float width = target->preferredWidth();
        EXPECT_GT(width, 0.0F) << c.label;
        EXPECT_FLOAT_EQ(iconRect->anchoredPosition().x, 100.0F + width + c.fixedOffset) << c.label;
        EXPECT_FLOAT_EQ(iconRect->anchoredPosition().y, 300.0F) << c.label << ": height kept";
        EXPECT_GT(iconRect->anchoredPosition().x, previousX) << c.label;
        previousX = iconRect->anchoredPosition().x;
        EXPECT_EQ(align->currText, c.text) << c.label;
    }
}

TEST_F(MenuTextAlignTest, AnUnchangedTextLeavesTheElementWhereItIs) {
    target->SetText("99");
    Frame();
    // Puts the icon where the component never would, so any realignment during the next frames
    // would show.
    iconRect->SetAnchoredPosition({-5.0F, 300.0F});
    Frames(3);
    EXPECT_FLOAT_EQ(iconRect->anchoredPosition().x, -5.0F);

    align->alignTarget.Reset();
    target->SetText("100");
    Frame();
    EXPECT_FLOAT_EQ(iconRect->anchoredPosition().x, -5.0F) << "no target, nothing to follow";
}

}  // namespace
}  // namespace menutest
