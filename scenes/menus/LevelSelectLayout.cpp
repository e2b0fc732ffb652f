/*
 * Builds the level select as one tree: a card with a header, a strip of side-by-side pages behind
 * a mask, and a footer with arrows and dots. Each level category becomes a page whose grid holds a
 * generator and a tile template, so the tiles are made by the generator and not by the page
 * builder. One LevelSelectMenu on the root is given the parts it drives; the arrows, the dots and
 * the close button call into it. Pages, dots and scroll breakpoints are all indexed by category
 * and must keep the same count and order. The screen is hidden last, once the tree is complete.
 */
#include "scenes/menus/LevelSelectLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/KestrowAnimator.h"
#include "game/level/LevelSettings.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/LevelSelectTile.h"
#include "game/ui/LevelSelectTileGenerator.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/CardScreen.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;
using Gameplay::GameMode;

// Reference pixels. The card leaves the top 240 px to the currency display.
constexpr glm::vec2 kCardSize{kLevelPageWidth, 1584.0f};
constexpr float kCardDrop = -72.0f;
constexpr float kHeaderHeight = 240.0f;
constexpr float kFooterHeight = 216.0f;
// 1584 - 240 - 216 = 1128, the height left for the pages between header and footer.
constexpr float kViewHeight = kCardSize.y - kHeaderHeight - kFooterHeight;
constexpr glm::vec2 kTitleBox{744.0f, 96.0f};
constexpr float kCounterTop = -156.0f;
constexpr glm::vec2 kCounterBox{744.0f, 60.0f};
constexpr float kDescriptionTop = -MenuStyle::kUnit;
constexpr glm::vec2 kDescriptionBox{936.0f, 96.0f};
constexpr float kGridTop = -120.0f;
// kGridTop is negative, so adding it takes 120 off the view: 1128 - 120 = 1008, less the bottom
// margin.
constexpr float kGridHeight = kViewHeight + kGridTop - MenuStyle::kMargin;
constexpr int kColumns = 4;
constexpr float kMaxCell = 192.0f;
constexpr float kCellSpacing = 48.0f;
constexpr float kTileCorner = 36.0f;
constexpr float kTileNumber = 72.0f;
constexpr float kCheckSize = 72.0f;
constexpr glm::vec2 kDotHit{120.0f, 120.0f};
constexpr float kDotSize = 36.0f;
constexpr float kArrowPop = 0.4f;
constexpr glm::vec4 kTileInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTileShadow{0.0f, 0.0f, 0.0f, 0.3f};
// The tiles' colour until the tile takes its theme's when it is first shown.
constexpr glm::vec4 kTileUntinted{0.42f, 0.36f, 0.58f, 1.0f};

// The line under each page's title, by mode.
const char* DescriptionOf(GameMode mode) {
    // There is no default case: a mode without a line of its own leaves the switch for the empty
    // string, and BuildPages then makes no description label. The strings are also the terms given
    // to Label, so rewording one changes its term.
    switch (mode) {
        case GameMode::SlowMotion:
            return "Slow and steady";
        case GameMode::HighSpeed:
            return "Fast and furious";
        case GameMode::PerfectJumps:
            return "Every landing must be perfect";
        case GameMode::Fireball:
            return "Dodge the fireballs";
        case GameMode::Standard:
            break;
    }
    return "";
}

// The grid's cell: as large as fits the page's rows, never past the largest.
float CellFor(std::size_t levels) {
    // Rounds up to whole rows: 10 levels give (10 + 3) / 4 = 3 rows, 12 also give 3, and 13 give
    // 4. An empty category still counts as one row, which keeps the division below from being by
    // zero.
    const auto rows = std::max<std::size_t>(1, (levels + kColumns - 1) / kColumns);
    const float room = kGridHeight;
    // The gaps between the rows come off first and the rest is shared out. Five rows of full 192
    // px cells would need 5 * 192 + 4 * 48 = 1152 px, more than the grid has, so such a page gets
    // smaller cells.
    const float fit =
        (room - static_cast<float>(rows - 1) * kCellSpacing) / static_cast<float>(rows);
    return std::floor(std::min(kMaxCell, fit));
}

// How many tiles `parent` holds that are not on their way out: the next tile's level.
int LiveChildren(const engine::GameObject& parent) {
    int count = 0;
    for (const auto& child : parent.children()) {
        // Tiles whose destruction has been requested can still be among the children. With four of
        // those and three fresh ones the result is 3, so a grid that is filled again numbers its
        // tiles from zero.
        count += child->destroyRequested() ? 0 : 1;
    }
    return count;
}

// A level tile: its number over a background in the theme's colour, a check badge that pops
// in once the level is completed; tapping it starts the level. The generator makes the tiles
// in level order, so a new tile's level is the count of its live siblings.
engine::GameObject& BuildTile(engine::GameObject* parent, int category, const MenuStyle& style) {
    // Counted before the tile is created under its parent; afterwards the tile would count itself
    // and its level would be one too high. Without a parent the level is 0.
    const int level = parent != nullptr ? LiveChildren(*parent) : 0;
    engine::GameObject& tile = engine::CreateGameObject(
        "Level_" + std::to_string(category) + "_" + std::to_string(level), parent);
    tile.AddComponent<RectTransform>();
    Image& bg = Paint(tile, kTileUntinted, kTileCorner);
    engine::GameObject& number = Child(tile, "Number");
    Fill(number);
    Text& text = Write(number, kTileNumber, kTileInk);
    text.SetShadow({0.0f, -kTileNumber / 18.0f}, kTileShadow);
    engine::GameObject& check = Child(tile, "Check");
    Pin(check, kTopRight, {MenuStyle::kUnit * 0.5f, MenuStyle::kUnit * 0.5f},
        {kCheckSize, kCheckSize});
    Paint(check, style.gold, kCheckSize * 0.5f).SetRaycastTarget(false);
    Glyph(check, "Mark", "✓", kCentre, {0.0f, 0.0f}, {kCheckSize, kCheckSize}, MenuStyle::kTextBody,
          style.panelInk);
    // Unseen until its level is completed: the pop starts from nothing.
    check.transform().SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    // Runs on real time, so the pop does not depend on the game's time scale. It is handed to the
    // tile below as its checkmarkAnimation.
    auto& pop = TweenPop(check, 0.0f, MenuStyle::kInSeconds, tween::Ease::backOut, false,
                         engine::TimeMode::Realtime);

    auto& button = tile.AddComponent<engine::ui::Button>();
    button.targetGraphic = &bg;
    auto& cell = tile.AddComponent<UI::LevelSelectTile>();
    cell.textID = &text;
    cell.bg = &bg;
    cell.checkmarkAnimation = &pop;
    // The listener holds a Ref and tests it before use, so a tap with no tile behind it does
    // nothing.
    const engine::Ref<UI::LevelSelectTile> target = &cell;
    button.onClick.AddListener([target] {
        if (target) {
            target->StartLevel();
        }
    });
    return tile;
}

void BuildHeader(const CardScreen& shell, const MenuStyle& style, LevelSelectRefs& refs) {
    engine::GameObject& card = *shell.card;
    refs.title = &shell.Title("Levels", kTitleBox, CardScreen::TitleAt::Left);
    Glyph(card, "CounterStar", "★", kTopLeft, {MenuStyle::kMargin, kCounterTop},
          {MenuStyle::kMargin, kCounterBox.y}, MenuStyle::kTextBody, style.star);
    refs.counter = &Glyph(card, "Counter", "0/0", kTopLeft,
                          {MenuStyle::kMargin * 2.0f + MenuStyle::kUnit * 0.5f, kCounterTop},
                          kCounterBox, MenuStyle::kTextBody, style.panelInkSoft);
    refs.counter->SetAlignment(TextAnchor::MiddleLeft);
    refs.close = &shell.CloseButton("CloseLevels");
}

void BuildPages(engine::GameObject& card, const MenuStyle& style,
                const Level::LevelSettings& levels, LevelSelectRefs& refs) {
    engine::GameObject& view = Child(card, "Pages");
    RectTransform& viewRect =
        Pin(view, kTop, {0.0f, -kHeaderHeight}, {kLevelPageWidth, kViewHeight});
    // Clips the strip to one page's width: with three categories the strip is 3 * 1032 = 3096 px
    // wide.
    view.AddComponent<engine::ui::RectMask>();
    // Clear, but a raycast target: a drag anywhere on the pages flings them.
    Paint(view, glm::vec4(style.panel.r, style.panel.g, style.panel.b, 0.0f));
    engine::GameObject& strip = Child(view, "PagesContent");
    const auto pageCount = levels.LevelCategories.size();
    // Pinned by its left edge: at x = 0 the first page fills the view, and moving the strip to
    // -1032 brings in the second.
    RectTransform& stripRect = Pin(strip, kLeft, {0.0f, 0.0f},
                                   {kLevelPageWidth * static_cast<float>(pageCount), kViewHeight});
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    scroll.content = &stripRect;
    scroll.viewport = &viewRect;
    scroll.horizontal = true;
    scroll.vertical = false;
    refs.scroll = &scroll;

    engine::Engine& engine = engine::CurrentEngine();
    for (std::size_t c = 0; c < pageCount; ++c) {
        const Level::LevelCategory& category = levels.LevelCategories[c];
        const int id = static_cast<int>(c);
        engine::GameObject& page = Child(strip, "Page_" + std::to_string(id));
        Pin(page, kLeft, {kLevelPageWidth * static_cast<float>(c), 0.0f},
            {kLevelPageWidth, kViewHeight});
        refs.pages.emplace_back(&page);
        if (const char* description = DescriptionOf(category.Mode); *description != '\0') {
            Text& line = Label(page, "Description", description, kTop, {0.0f, kDescriptionTop},
                               kDescriptionBox, MenuStyle::kTextBody, style.panelInkSoft);
            line.SetFontStyle(Text::FontStyle::Regular);
            FitWidth(line, true);
        }
        const float cell = CellFor(category.Levels.size());
        engine::GameObject& grid = Child(page, "Grid");
        // Exactly four cells and three gaps wide: at 192 px a cell that is 768 + 144 = 912 of the
        // page's 1032.
        Pin(grid, kTop, {0.0f, kGridTop},
            {kColumns * cell + (kColumns - 1) * kCellSpacing, kGridHeight});
        auto& layout = grid.AddComponent<engine::ui::GridLayoutGroup>();
        layout.cellSize = glm::vec2(cell);
        layout.spacing = glm::vec2(kCellSpacing);
        layout.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = kColumns;
        layout.childAlignment = TextAnchor::MiddleCenter;
        auto& generator = grid.AddComponent<UI::LevelSelectTileGenerator>();
        generator.categoryID = id;
        // Each category registers a template name of its own, because the function carries the
        // category in its capture. The function can run after this build has returned, whenever a
        // tile is made, so style is copied in; a captured reference could outlive the style it
        // refers to.
        generator.tilePrefab =
            engine.RegisterTemplate("LevelTile_" + std::to_string(id),
                                    [id, style](engine::GameObject* parent) -> engine::GameObject& {
                                        return BuildTile(parent, id, style);
                                    });
        refs.generators.emplace_back(&generator);
    }
}

KestrowAnimator& ArrowPop(engine::GameObject& arrow) {
    auto& pop = arrow.AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePopFrom(
        glm::vec3(kArrowPop, kArrowPop, 1.0f), MenuStyle::kInSeconds));
    pop.animationId = std::string(kInAnimationId);
    return pop;
}

void BuildFooter(engine::GameObject& card, const MenuStyle& style, std::size_t pages,
                 LevelSelectRefs& refs, UI::LevelSelectMenu& menu) {
    const float arrowY = (kFooterHeight - MenuStyle::kTouch) * 0.5f;
    ButtonLook left = IconLook(style, "◀");
    left.depth = 0.0f;
    left.corner = MenuStyle::kTouch * 0.5f;
    ButtonParts leftArrow =
        BuildButton(card, "LeftArrow", kBottomLeft, {MenuStyle::kMargin, arrowY},
                    {MenuStyle::kTouch, MenuStyle::kTouch}, left);
    // Copied after the depth and corner are set, so both arrows are flat and round and differ only
    // in their icon.
    ButtonLook right = left;
    right.icon = "▶";
    ButtonParts rightArrow =
        BuildButton(card, "RightArrow", kBottomRight, {-MenuStyle::kMargin, arrowY},
                    {MenuStyle::kTouch, MenuStyle::kTouch}, right);
    ArrowPop(*leftArrow.root);
    ArrowPop(*rightArrow.root);
    refs.leftArrow = leftArrow.button;
    refs.rightArrow = rightArrow.button;
    menu.leftArrow = leftArrow.root;
    menu.rightArrow = rightArrow.root;
    const engine::Ref<UI::LevelSelectMenu> select = &menu;
    leftArrow.button->onClick.AddListener([select] {
        if (select) {
            select->ScrollLeft();
        }
    });
    rightArrow.button->onClick.AddListener([select] {
        if (select) {
            select->ScrollRight();
        }
    });

    engine::GameObject& dots = Child(card, "Dots");
    // The row is as wide as its hit areas together, so it stays centred for any page count: 5
    // pages make 5 * 120 = 600 px.
    Pin(dots, kBottom, {0.0f, (kFooterHeight - kDotHit.y) * 0.5f},
        {kDotHit.x * static_cast<float>(pages), kDotHit.y});
    for (std::size_t p = 0; p < pages; ++p) {
        const int id = static_cast<int>(p);
        engine::GameObject& hit = Child(dots, "Dot_" + std::to_string(id));
        Pin(hit, kLeft, {kDotHit.x * static_cast<float>(p), 0.0f}, kDotHit);
        // This clear 120 px square takes the tap, and the 36 px dot drawn inside it lets raycasts
        // through. The button still uses the dot as its target graphic, since a change to a clear
        // one would not show.
        Paint(hit, glm::vec4(style.panel.r, style.panel.g, style.panel.b, 0.0f));
        engine::GameObject& dot = Child(hit, "Dot");
        Pin(dot, kCentre, {0.0f, 0.0f}, {kDotSize, kDotSize});
        Image& picture = Paint(dot, style.dotIncomplete, kDotSize * 0.5f);
        picture.SetRaycastTarget(false);
        // Pushed in page order, so an index into PaginationDots is the same number that Goto gets.
        menu.PaginationDots.emplace_back(&picture);
        auto& button = hit.AddComponent<engine::ui::Button>();
        button.targetGraphic = &picture;
        button.onClick.AddListener([select, id] {
            if (select) {
                select->Goto(id);
            }
        });
        refs.dots.emplace_back(&button);
    }
}

// The two dot pictures the screen copies onto its dots: never drawn themselves.
void BuildDotPictures(engine::GameObject& root, const MenuStyle& style, UI::LevelSelectMenu& menu) {
    engine::GameObject& pictures = Child(root, "PaginationPictures");
    Pin(pictures, kCentre, {0.0f, 0.0f}, {kDotSize, kDotSize});
    engine::GameObject& incomplete = Child(pictures, "PaginationIncomplete");
    Fill(incomplete);
    // The same size and corner as the dots in the footer, so a copied picture keeps their shape.
    menu.PaginationIncomplete = &Paint(incomplete, style.dotIncomplete, kDotSize * 0.5f);
    engine::GameObject& complete = Child(pictures, "PaginationComplete");
    Fill(complete);
    menu.PaginationComplete = &Paint(complete, style.dotComplete, kDotSize * 0.5f);
    pictures.SetActive(false);
}

}  // namespace

LevelSelectRefs BuildLevelSelect(engine::GameObject& parent, const MenuStyle& style,
                                 std::shared_ptr<const Level::LevelSettings> levels) {
    // Used when levels is null: no pages, dots or breakpoints are made, but the rest of the screen
    // is still built. The settings are only read during the build, and no listener or template
    // keeps a reference to them.
    static const Level::LevelSettings kNoLevels;
    const Level::LevelSettings& settings = levels ? *levels : kNoLevels;
    LevelSelectRefs refs;
    const CardScreen shell = CardScreen::Build(parent,
                                               {.rootName = "LevelSelect",
                                                .screenName = "LevelSelectScreen",
                                                .group = CardScreen::GroupOn::Screen,
                                                .cardSize = kCardSize,
                                                .cardOffset = kCardDrop},
                                               style);
    engine::GameObject& root = *shell.root;
    engine::GameObject& content = *shell.screen;
    engine::GameObject& card = *shell.card;
    refs.root = &root;
    refs.content = &content;

    // Added before the parts because BuildFooter and BuildDotPictures write straight into it. The
    // other fields are copied from refs further down, once BuildHeader and BuildPages have filled
    // them.
    auto& menu = root.AddComponent<UI::LevelSelectMenu>();
    BuildHeader(shell, style, refs);
    BuildPages(card, style, settings, refs);
    BuildFooter(card, style, settings.LevelCategories.size(), refs, menu);
    BuildDotPictures(root, style, menu);

    menu.content = &content;
    menu.canvasGroup = shell.group;
    menu.scroll = refs.scroll;
    menu.closeButton = refs.close;
    menu.levelTitle = refs.title->gameObject().GetComponent<localization::Localize>();
    menu.levelCounter = refs.counter;
    menu.pageCount = static_cast<int>(settings.LevelCategories.size());
    for (std::size_t p = 0; p < settings.LevelCategories.size(); ++p) {
        // The strip's x position for each page: 0, -1032, -2064 and so on, the negative of where
        // BuildPages put that page.
        menu.scrollBreakpoints.push_back(-kLevelPageWidth * static_cast<float>(p));
    }
    menu.animations.emplace_back(&FadeIn(*shell.scrim));
    menu.animations.emplace_back(&SlideIn(card, {0.0f, -MenuStyle::kSlideDistance * 2.0f}));
    refs.menu = &menu;

    const engine::Ref<UI::LevelSelectMenu> select = &menu;
    // The main menu is looked up at the tap instead of being captured, so it need not exist when
    // this screen is built. It is opened only after this menu has been told to close.
    refs.close->onClick.AddListener([select] {
        if (select) {
            select->CloseMenu();
        }
        if (UI::MainMenu* main = UI::MainMenu::instance.get()) {
            main->Open();
        }
    });
    // Only the screen is hidden. The root, with LevelSelectMenu on it, stays active and can be
    // told to open.
    content.SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
