/*
 * Assembles the object tree that card-style screens share and ties it to a menu's animations.
 * Build comes first: it creates the objects and keeps a pointer to the caller's style, which Title
 * and CloseButton read later, so that style has to outlive those calls. Title and CloseButton hang
 * their widgets on the card. RunBy comes last, since it needs a finished close button.
 */
#include "scenes/menus/CardScreen.h"

#include <utility>

#include "framework/animation/KestrowAnimator.h"
#include "framework/menu/MenuScreenBase.h"
#include "game/ui/BackKeyClose.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

CardScreen CardScreen::Build(engine::GameObject& parent, const Shape& shape,
                             const MenuStyle& style) {
    CardScreen parts;
    parts.style_ = &style;
    engine::GameObject& root = Child(parent, shape.rootName);
    Fill(root);
    parts.root = &root;
    if (shape.group == GroupOn::Root) {
        parts.group = &root.AddComponent<engine::ui::CanvasGroup>();
    }
    engine::GameObject& screen = Child(root, shape.screenName);
    Fill(screen);
    parts.screen = &screen;
    // Each GroupOn value matches one of the two branches, so `group` is set exactly once before
    // Build returns.
    if (shape.group == GroupOn::Screen) {
        parts.group = &screen.AddComponent<engine::ui::CanvasGroup>();
    }
    // Child order is draw order, so the dim is created before the card; the other way round it
    // would cover the card.
    parts.scrim = &Scrim(screen, style).gameObject();
    engine::GameObject& card = Child(screen, "Card");
    Pin(card, kCentre, {0.0f, shape.cardOffset}, shape.cardSize);
    Paint(card, style.panel, MenuStyle::kCorner);
    parts.card = &card;
    return parts;
}

engine::ui::Text& CardScreen::Title(std::string term, glm::vec2 box, TitleAt where) const {
    const bool left = where == TitleAt::Left;
    return FitWidth(
        Label(*card, "Title", std::move(term), left ? kTopLeft : kTop,
              {left ? MenuStyle::kMargin : 0.0f, -MenuStyle::kMargin}, box, MenuStyle::kTextHeading,
              style_->panelInk,
              left ? engine::ui::TextAnchor::MiddleLeft : engine::ui::TextAnchor::MiddleCenter));
}

engine::ui::Button& CardScreen::CloseButton(std::string name) const {
    ButtonLook look = IconLook(*style_, "✕");
    // Flat: a lip would stand out of the card's corner.
    look.depth = 0.0f;
    return *BuildButton(*card, std::move(name), kTopRight, {-MenuStyle::kUnit, -MenuStyle::kUnit},
                        {MenuStyle::kTouch, MenuStyle::kTouch}, look)
                .button;
}

void CardScreen::RunBy(Framework::Menu::MenuScreenBase& menu, engine::ui::Button& close) const {
    menu.menuScreen = screen;
    menu.hasDifferentMoveOut = true;
    menu.inAnimations.emplace_back(&FadeIn(*scrim));
    // y points up, so the negative offset lies below the card's resting place.
    menu.inAnimations.emplace_back(&SlideIn(*card, {0.0f, -MenuStyle::kSlideDistance}));
    menu.inAnimations.emplace_back(&FadeIn(*card));
    menu.outAnimations.emplace_back(&FadeOut(*scrim));
    menu.outAnimations.emplace_back(&SlideOut(*card, {0.0f, -MenuStyle::kSlideDistance}));
    menu.outAnimations.emplace_back(&FadeOut(*card));
    // On the root, not on the screen, so that hiding the screen does not deactivate it.
    root->AddComponent<UI::BackKeyClose>().button = &close;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
