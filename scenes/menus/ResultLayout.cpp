#include "scenes/menus/ResultLayout.h"

#include <array>

#include "framework/animation/KestrowAnimator.h"
#include "framework/interface/ButtonClickSpamPrevention.h"
#include "framework/menu/MenuHighScoreText.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/MenuStyle.h"
#include "game/ui/ResultCard.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/CardScreen.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::Text;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

// Reference pixels. The card hangs from its top edge, from the middle of the screen up, so
// that it keeps its place (and the badge on that edge its room) when the earned row is left
// out and the card stands shorter.
constexpr glm::vec2 kCardSize{888.0f, 1248.0f};
constexpr float kCardTop = 600.0f;
constexpr float kBadgeSize = 192.0f;
constexpr float kBadgeStar = 120.0f;
constexpr float kHeadingTop = -120.0f;
constexpr glm::vec2 kWideBox{792.0f, 96.0f};
constexpr float kValueTop = -216.0f;
constexpr glm::vec2 kValueBox{792.0f, 216.0f};
constexpr float kColumnsTop = -456.0f;
constexpr glm::vec2 kColumn{372.0f, 192.0f};
constexpr glm::vec2 kColumnLabel{372.0f, 60.0f};
constexpr float kColumnValueTop = -72.0f;
constexpr glm::vec2 kColumnValue{372.0f, 120.0f};
constexpr glm::vec2 kRule{6.0f, 144.0f};
constexpr float kEarnedTop = -672.0f;
// What the card loses without the earned row: the row and one step of space.
constexpr float kEarnedSpan = 96.0f + MenuStyle::kUnit;
constexpr float kCoinSize = 60.0f;
constexpr float kCoinFace = 40.0f;
constexpr glm::vec4 kCoinRim{0.80f, 0.56f, 0.12f, 1.0f};
constexpr glm::vec2 kEarnedValueBox{216.0f, 96.0f};
constexpr float kEarnedValueSize = 60.0f;
constexpr glm::vec2 kRetrySize{744.0f, 216.0f};
constexpr float kRetryBottom = 216.0f;
constexpr float kRetryText = 84.0f;
constexpr float kRetryIcon = 96.0f;
constexpr glm::vec2 kMenuSize{456.0f, 144.0f};
// The badge pops in once the card has arrived.
constexpr float kBadgeFrom = 0.3f;
constexpr float kBadgeDelay = 0.15f;
// The confetti: paper slips in a few bright colours that read on the dim, the sky and the
// cream card alike (none of them the theme's accent, which the accent pass recolours).
constexpr int kConfettiPieces = 40;
constexpr glm::vec2 kPieceSize{22.0f, 36.0f};
constexpr float kPieceCorner = 6.0f;
constexpr std::array<glm::vec4, 5> kConfettiColours{{
    {0.98f, 0.78f, 0.25f, 1.0f},
    {0.95f, 0.42f, 0.45f, 1.0f},
    {0.36f, 0.78f, 0.62f, 1.0f},
    {0.38f, 0.62f, 0.95f, 1.0f},
    {0.72f, 0.50f, 0.92f, 1.0f},
}};

// A label over a number, one half of the card's middle.
Text& BuildColumn(engine::GameObject& card, const char* name, const char* term, float side,
                  const MenuStyle& style) {
    engine::GameObject& column = Child(card, std::string(name) + "Column");
    Pin(column, kTop, {side * (kColumn.x * 0.5f + MenuStyle::kUnit * 0.5f), kColumnsTop}, kColumn);
    FitWidth(Label(column, std::string(name) + "Label", term, kTop, {0.0f, 0.0f}, kColumnLabel,
                   MenuStyle::kTextSmall, style.panelInkSoft))
        .SetFontStyle(Text::FontStyle::Regular);
    return FitWidth(Glyph(column, name, "0", kTop, {0.0f, kColumnValueTop}, kColumnValue,
                          MenuStyle::kTextNumber, style.panelInk));
}

// "Earned" and the coins the run picked up, on a well.
void BuildEarnedRow(engine::GameObject& card, const MenuStyle& style, ResultRefs& refs) {
    engine::GameObject& row = Child(card, "ResultEarnedRow");
    Pin(row, kTop, {0.0f, kEarnedTop}, kWideBox);
    Paint(row, style.well, MenuStyle::kSmallCorner).SetRaycastTarget(false);
    FitWidth(Label(row, "ResultEarnedLabel", "Earned", kLeft, {MenuStyle::kMargin, 0.0f},
                   {kWideBox.x * 0.5f, kWideBox.y}, MenuStyle::kTextBody, style.panelInk,
                   engine::ui::TextAnchor::MiddleLeft));
    Text& amount = Glyph(row, "ResultEarned", "+0", kRight, {-MenuStyle::kMargin, 0.0f},
                         kEarnedValueBox, kEarnedValueSize, style.panelInk);
    amount.SetAlignment(engine::ui::TextAnchor::MiddleRight);
    FitWidth(amount);
    engine::GameObject& coin = Child(row, "Coin");
    Pin(coin, kRight, {-(MenuStyle::kMargin + kEarnedValueBox.x + MenuStyle::kUnit * 0.5f), 0.0f},
        {kCoinSize, kCoinSize});
    Paint(coin, kCoinRim, kCoinSize * 0.5f).SetRaycastTarget(false);
    engine::GameObject& face = Child(coin, "Face");
    Pin(face, kCentre, {0.0f, 0.0f}, {kCoinFace, kCoinFace});
    Paint(face, style.gold, kCoinFace * 0.5f).SetRaycastTarget(false);
    refs.earnedRow = &row;
    refs.earned = &amount;
    row.SetActive(false);
}

// The star on an accent disc straddling the card's top edge.
KestrowAnimator& BuildBadge(engine::GameObject& card, const MenuStyle& style, ResultRefs& refs) {
    engine::GameObject& badge = Child(card, "NewBest");
    Pin(badge, kTop, {0.0f, kBadgeSize * 0.5f}, {kBadgeSize, kBadgeSize});
    Paint(badge, style.accent, kBadgeSize * 0.5f).SetRaycastTarget(false);
    Glyph(badge, "NewBestStar", "★", kCentre, {0.0f, 0.0f}, {kBadgeSize, kBadgeSize}, kBadgeStar,
          style.accentInk);
    auto& pop = badge.AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePopFrom(
        glm::vec3(kBadgeFrom, kBadgeFrom, 1.0f), MenuStyle::kInSeconds * 1.5f, kBadgeDelay));
    pop.animationWrapper.startOnEnable = true;
    refs.badge = &badge;
    badge.SetActive(false);
    return pop;
}

// Over the whole screen, above the card; the mask keeps a slip that flies past the edge from
// being drawn there.
UI::ConfettiBurst& BuildConfetti(engine::GameObject& screen) {
    engine::GameObject& layer = Child(screen, "Confetti");
    Fill(layer);
    layer.AddComponent<engine::ui::RectMask>();
    auto& burst = layer.AddComponent<UI::ConfettiBurst>();
    burst.origin = {0.0f, kCardTop};
    burst.pieces.reserve(kConfettiPieces);
    for (int index = 0; index < kConfettiPieces; ++index) {
        engine::GameObject& slip = Child(layer, "Slip");
        const glm::vec4& colour =
            kConfettiColours[static_cast<std::size_t>(index) % kConfettiColours.size()];
        engine::ui::RectTransform& rect = Pin(slip, kCentre, burst.origin, kPieceSize);
        engine::ui::Image& image = Paint(slip, colour, kPieceCorner);
        image.SetRaycastTarget(false);
        burst.pieces.push_back({&rect, &image, colour});
    }
    return burst;
}

}  // namespace

ResultRefs BuildResult(engine::GameObject& parent, const MenuStyle& style) {
    ResultRefs refs;
    const CardScreen shell =
        CardScreen::Build(parent, {.rootName = "HighScoreScreen", .cardSize = kCardSize}, style);
    refs.root = shell.root;
    refs.screen = shell.screen;
    engine::GameObject& card = *shell.card;
    auto& cardRect = *card.GetComponent<engine::ui::RectTransform>();
    cardRect.SetPivot(kTop);
    cardRect.SetAnchoredPosition({0.0f, kCardTop});

    KestrowAnimator& badgePop = BuildBadge(card, style, refs);
    refs.heading = &FitWidth(Label(card, "HighScoreText", "Score", kTop, {0.0f, kHeadingTop},
                                   kWideBox, MenuStyle::kTextHeading, style.panelInk));
    refs.value = &FitWidth(Glyph(card, "HighScoreValue", "0", kTop, {0.0f, kValueTop}, kValueBox,
                                 MenuStyle::kTextTitle, style.panelInk));
    engine::GameObject& rule = Child(card, "Rule");
    Pin(rule, kTop, {0.0f, kColumnsTop - (kColumn.y - kRule.y) * 0.5f}, kRule);
    Paint(rule, style.well, kRule.x * 0.5f).SetRaycastTarget(false);
    refs.best = &BuildColumn(card, "ResultBest", "Best", -1.0f, style);
    refs.streak = &BuildColumn(card, "ResultStreak", "Longest streak", 1.0f, style);
    BuildEarnedRow(card, style, refs);

    ButtonLook retry = PrimaryLook(style, "Retry", "↻");
    retry.textSize = kRetryText;
    retry.iconSize = kRetryIcon;
    retry.depth = MenuStyle::kUnit * 0.5f;
    ButtonParts retryParts =
        BuildButton(card, "Retry", kBottom, {0.0f, kRetryBottom}, kRetrySize, retry);
    // Retry breathes like Play: the card's one call to action.
    Pulse(*retryParts.content, kCallToActionPulse, kCallToActionPulseSeconds);
    // A second tap while the card leaves must not start a second run.
    retryParts.root->AddComponent<engine::ui::CanvasGroup>();
    retryParts.root->AddComponent<Framework::Interface::ButtonClickSpamPrevention>();
    refs.retry = retryParts.button;
    // On the well, as the pause card's second button: a cream face would vanish on the card.
    ButtonLook menuLook = SecondaryLook(style, "Menu", "⌂");
    menuLook.face = style.well;
    refs.close = BuildButton(card, "CloseHighScore", kBottom, {0.0f, MenuStyle::kMargin}, kMenuSize,
                             menuLook)
                     .button;
    card.AddComponent<Framework::Menu::MenuHighScoreText>();
    UI::ConfettiBurst& confetti = BuildConfetti(*shell.screen);
    refs.confetti = &confetti;

    auto& menu = shell.root->AddComponent<UI::ResultCard>();
    menu.highScoreValueText = refs.value;
    menu.highScoreText = refs.heading->gameObject().GetComponent<localization::Localize>();
    menu.bestValueText = refs.best;
    // The column's label: the result card renames it after a daily run.
    if (engine::Transform* label =
            refs.best->gameObject().parent()->transform().Find("ResultBestLabel")) {
        menu.bestLabel = label->gameObject().GetComponent<localization::Localize>();
    }
    menu.streakValueText = refs.streak;
    menu.earnedRow = refs.earnedRow;
    menu.earnedValueText = refs.earned;
    menu.newBestBadge = refs.badge;
    menu.confetti = &confetti;
    menu.cardRect = &cardRect;
    menu.cardSize = kCardSize;
    menu.earnedRowSpan = kEarnedSpan;
    menu.animationSequence.emplace_back(&badgePop);
    shell.RunBy(menu, *refs.close);
    refs.card = &menu;
    refs.menu = &menu;
    const engine::Ref<UI::ResultCard> target = &menu;
    refs.close->onClick.AddListener([target] {
        if (target) {
            target->CloseMenu();
        }
    });
    refs.retry->onClick.AddListener([target] {
        if (target) {
            target->Retry();
        }
    });
    shell.screen->SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
