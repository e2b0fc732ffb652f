/*
 * Builds the objects of an alert dialog from a request, then fades them in and listens for the
 * back key. Build first has the texts measured into a PanelLayout, then creates the canvas root,
 * the dimming layer and the panel, and fills the panel downwards with a running offset from its
 * top edge. The heights summed in the layout and the steps taken while building must agree, or the
 * buttons miss the bottom padding. A tapped button and the back key both end in
 * NativeDialog::Answer with a button index.
 */
#include "platform/services/NativeDialogView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"

namespace services {
namespace {

using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// Used as anchor and pivot alike, so a child's y is the distance of its top edge from the panel's
// top edge, negative going down.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kReferenceHeight = 1920.0f;
constexpr float kInnerWidth = NativeDialogView::kPanelWidth - 2.0f * NativeDialogView::kPadding;
// Measured at the reference size, a block may break one word differently when drawn at the
// screen's pixel size; this keeps the last line inside its rectangle.
constexpr float kMeasureSlack = 8.0f;
// Without the font files: a rough average advance and line height, in ems.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineHeight = 1.17f;

std::shared_ptr<engine::ui::Font> FontFor(Text::FontStyle style) {
    return engine::ui::FontCache::Get(style == Text::FontStyle::Bold
                                          ? engine::ui::FontCache::kSansBoldPath
                                          : engine::ui::FontCache::kSansPath);
}

// Reference pixels the text takes: its height wrapped at `width`, or (width 0) its width on
// one line.
glm::vec2 Measure(const std::string& text, Text::FontStyle style, float size, float width) {
    // Zero height is how the layout knows a text is absent; adding the slack here would give an
    // empty title a row and a gap.
    if (text.empty()) {
        return glm::vec2(0.0f);
    }
    const std::shared_ptr<engine::ui::Font> font = FontFor(style);
    if (!font) {
        // Counts bytes, so text outside ASCII is taken as wider than its letters. For example, 20
        // bytes at size 40 make 480 on one line; wrapped at 200 that is 3 lines, 140.4 high.
        const float oneLine = static_cast<float>(text.size()) * size * kFallbackAdvance;
        const float lines = width > 0.0f ? std::ceil(oneLine / width) : 1.0f;
        return {oneLine, lines * size * kFallbackLineHeight};
    }
    engine::ui::TextLayout layout;
    engine::ui::TextLayout::Settings settings;
    settings.fontSize = size;
    settings.pixelSize = engine::ui::Font::PixelSizeBucket(size);
    // Unwrapped text still needs a rectangle, so it gets one 7680 wide, four times the reference
    // height.
    settings.rectSize = {width > 0.0f ? width : kReferenceHeight * 4.0f, kReferenceHeight};
    settings.wrap = width > 0.0f;
    layout.Build(*font, text, settings);
    // The slack goes on the height only; the width stays exact for the test of whether a label
    // fits its button.
    return layout.size() + glm::vec2(0.0f, kMeasureSlack);
}

// With both anchors on one point the size delta is the full size, and with the pivot on that same
// point the position is measured between matching points of parent and child.
RectTransform& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Anchors on opposite corners make the size delta a difference from the parent's size, so zero
// means exactly as large as the parent.
void Stretch(engine::GameObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
}

Text& Write(engine::GameObject& object, const std::string& content, float size,
            Text::FontStyle style, glm::vec4 ink, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>();
    text.SetFontStyle(style);
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(ink);
    text.SetText(content);
    return text;
}

// Where things go on the panel, worked out from the texts before anything is built.
struct PanelLayout {
    // A height of 0 means the text is left out, along with its gap.
    float titleHeight = 0.0f;
    float messageHeight = 0.0f;
    bool sideBySide = false;
    // The whole panel, padding at top and bottom included.
    float height = 0.0f;
};

PanelLayout LayOut(const NativeDialog::Request& request) {
    using View = NativeDialogView;
    PanelLayout layout;
    layout.titleHeight =
        Measure(request.title, Text::FontStyle::Bold, View::kTitleSize, kInnerWidth).y;
    layout.messageHeight =
        Measure(request.message, Text::FontStyle::Regular, View::kMessageSize, kInnerWidth).y;
    const float count = static_cast<float>(request.buttons.size());
    const float cell = (kInnerWidth - (count - 1.0f) * View::kGap) / count;
    // One label too wide for its cell stacks all the buttons, and a full set of three is stacked
    // whatever its labels.
    layout.sideBySide =
        request.buttons.size() < NativeDialog::kMaxButtons &&
        std::all_of(request.buttons.begin(), request.buttons.end(), [cell](const std::string& b) {
            return Measure(b, Text::FontStyle::Bold, View::kLabelSize, 0.0f).x +
                       2.0f * View::kButtonPadding <=
                   cell;
        });
    const float buttons = layout.sideBySide
                              ? View::kButtonHeight
                              : count * View::kButtonHeight + (count - 1.0f) * View::kGap;
    const bool hasTitle = layout.titleHeight > 0.0f;
    const bool hasMessage = layout.messageHeight > 0.0f;
    // The gap between the texts counts only when both are there, the one above the buttons when
    // either is. Build moves its offset by the same rules, so change both together.
    const float spacing = (hasTitle && hasMessage ? View::kGap : 0.0f) +
                          (hasTitle || hasMessage ? View::kButtonsGap : 0.0f);
    // A message too long for the screen overflows its rectangle rather than push the
    // buttons off it.
    const float room = kReferenceHeight - 2.0f * View::kScreenMargin;
    const float excess = 2.0f * View::kPadding + layout.titleHeight + layout.messageHeight +
                         spacing + buttons - room;
    // Only the message gives way: 300 too many turns a message of 1000 into 700. It keeps at least
    // the height of its font size, so a very long title can still make the panel taller than the
    // room.
    if (excess > 0.0f && hasMessage) {
        layout.messageHeight = std::max(View::kMessageSize, layout.messageHeight - excess);
    }
    // Summed afresh because the message may just have shrunk.
    layout.height =
        2.0f * View::kPadding + layout.titleHeight + layout.messageHeight + spacing + buttons;
    return layout;
}

void AddButtons(engine::GameObject& panel, const NativeDialog::Request& request,
                const PanelLayout& layout, float top) {
    using View = NativeDialogView;
    const std::size_t count = request.buttons.size();
    // Must be the same width the layout tested the labels against, or a label that passed there
    // could overflow here.
    const float cell =
        layout.sideBySide
            ? (kInnerWidth - static_cast<float>(count - 1) * View::kGap) / static_cast<float>(count)
            : kInnerWidth;
    for (std::size_t i = 0; i < count; ++i) {
        const float step = static_cast<float>(i);
        // Each x is the centre of a cell, counted from the panel's middle. With an inner width of
        // 800 and a gap of 20, say, two cells are 390 wide and sit at -205 and 205. Stacked
        // buttons stay centred and step down by a height and a gap.
        const glm::vec2 position =
            layout.sideBySide
                ? glm::vec2(-kInnerWidth * 0.5f + step * (cell + View::kGap) + cell * 0.5f, top)
                : glm::vec2(0.0f, top - step * (View::kButtonHeight + View::kGap));
        engine::GameObject& object = engine::CreateGameObject(
            std::string(NativeDialog::kButtonName) + std::to_string(i), &panel);
        Place(object, kTop, position, {cell, View::kButtonHeight});
        // The last of several buttons, the one the back key presses, gets the muted colours; a
        // lone button keeps the accent.
        const bool quiet = count > 1 && i + 1 == count;
        auto& image = object.AddComponent<engine::ui::Image>();
        image.SetColor(quiet ? View::kQuiet : View::kAccent);
        image.SetCornerRadius(View::kButtonRadius);
        auto& button = object.AddComponent<engine::ui::Button>();
        // The index is captured by value, since the loop variable is gone by the time a tap
        // arrives.
        button.onClick.AddListener([index = static_cast<int>(i)] { NativeDialog::Answer(index); });
        engine::GameObject& label = engine::CreateGameObject("Label", &object);
        Stretch(label);
        Write(label, request.buttons[i], View::kLabelSize, Text::FontStyle::Bold,
              quiet ? View::kQuietInk : View::kAccentInk, TextAnchor::MiddleCenter);
    }
}

}  // namespace

NativeDialogView& NativeDialogView::Build(const NativeDialog::Request& request) {
    engine::GameObject& root = engine::CreateGameObject("NativeDialog");
    engine::DontDestroyOnLoad(root);
    Stretch(root);
    root.AddComponent<engine::ui::Canvas>().SetSortOrder(NativeDialog::kSortOrder);
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    // Starts invisible; Update raises it.
    group.SetAlpha(0.0f);
    auto& view = root.AddComponent<NativeDialogView>();
    view.group_ = &group;
    view.openedFrame_ = engine::Time::frameCount();
    view.buttonCount_ = static_cast<int>(request.buttons.size());

    engine::GameObject& blocker = engine::CreateGameObject("Blocker", &root);
    Stretch(blocker);
    blocker.AddComponent<engine::ui::Image>().SetColor(kDim);

    const PanelLayout layout = LayOut(request);
    view.panelSize_ = {kPanelWidth, layout.height};
    view.sideBySide_ = layout.sideBySide;
    engine::GameObject& panel = engine::CreateGameObject("Panel", &root);
    Place(panel, kCentre, {0.0f, 0.0f}, view.panelSize_);
    auto& background = panel.AddComponent<engine::ui::Image>();
    background.SetColor(kPanelColor);
    background.SetCornerRadius(kPanelRadius);

    // The offset starts one padding below the panel's top edge and only decreases from here, each
    // block leaving it where the next one begins.
    float top = -kPadding;
    if (layout.titleHeight > 0.0f) {
        engine::GameObject& title = engine::CreateGameObject("Title", &panel);
        Place(title, kTop, {0.0f, top}, {kInnerWidth, layout.titleHeight});
        Write(title, request.title, kTitleSize, Text::FontStyle::Bold, kTitleInk,
              TextAnchor::UpperCenter);
        top -= layout.titleHeight + (layout.messageHeight > 0.0f ? kGap : 0.0f);
    }
    if (layout.messageHeight > 0.0f) {
        engine::GameObject& message = engine::CreateGameObject("Message", &panel);
        Place(message, kTop, {0.0f, top}, {kInnerWidth, layout.messageHeight});
        Write(message, request.message, kMessageSize, Text::FontStyle::Regular, kMessageInk,
              TextAnchor::UpperCenter);
        top -= layout.messageHeight;
    }
    if (layout.titleHeight > 0.0f || layout.messageHeight > 0.0f) {
        top -= kButtonsGap;
    }
    AddButtons(panel, request, layout, top);
    return view;
}

void NativeDialogView::Update() {
    // Unscaled time keeps the fade running while the game's time is slowed or stopped. Each frame
    // adds its share of kFadeSeconds, and the steps end once alpha reaches 1; the pointer is
    // checked because the group may already be gone.
    if (engine::ui::CanvasGroup* group = group_.get(); group != nullptr && group->alpha() < 1.0f) {
        group->SetAlpha(group->alpha() + engine::Time::unscaledDeltaTime() / kFadeSeconds);
    }
}

void NativeDialogView::LateUpdate() {
    // The opening frame is skipped because a back press that led to this dialog still reads as
    // down in it, and would answer the dialog before it was seen. The count check keeps the index
    // from becoming -1.
    if (engine::Time::frameCount() != openedFrame_ && buttonCount_ > 0 &&
        engine::Input::GetBackKeyDown()) {
        NativeDialog::Answer(buttonCount_ - 1);
    }
}

}  // namespace services
