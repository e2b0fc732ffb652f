/*
 * Builds the loading screen as one tree of objects and wires the components that run it. Build
 * makes a root with two children, the ground and the content drawn over it, fills the content with
 * the mark, the title, the bar and the "Loading" text, then adds the split test and the preload
 * controller. The controller gets the game scene's name and the times LoadTiming read; nothing
 * here waits or switches scenes itself. Objects wake only after the builder ends, so the fields
 * set here are in place by then.
 */
#include "scenes/LoadingScene.h"

#include <array>

#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/interface/FadeOut.h"
#include "framework/interface/PreloadBar.h"
#include "framework/interface/PreloadController.h"
#include "framework/splittest/SplitTestComponent.h"
#include "framework/splittest/SplitTestSettings.h"
#include "game/ui/AlphaFollower.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;
using Menus::kBottom;
using Menus::kTop;
using UI::MenuStyle;

// Over whatever the game scene draws while the screen fades away.
constexpr int kSortOrder = 100;

// A deep dusk ground (sRGB): white reads on it at better than 8:1.
constexpr glm::vec4 kGround{0.24f, 0.22f, 0.47f, 1.0f};

// The mark above the title: three planks of the tower, the middle one off-angle like an
// imperfect landing. Sizes and places in reference pixels, turns in degrees.
struct Plank {
    glm::vec2 size;
    // Offset from the top edge of the screen; y points up, so a larger negative number is lower.
    float top;
    float turn;
    glm::vec4 colour;
};
constexpr glm::vec4 kPlankLight{0.98f, 0.93f, 0.84f, 1.0f};
constexpr glm::vec4 kPlankShade{0.93f, 0.45f, 0.36f, 1.0f};
// The offsets step by 72, the height of a plank, so the planks touch before their turns are
// applied: 552 + 72 = 624 and 624 + 72 = 696. A change of height needs the same change of step.
// The title's delay is counted from the length of this array.
constexpr std::array<Plank, 3> kPlanks{{
    {{312.0f, 72.0f}, -552.0f, 3.0f, kPlankLight},
    {{360.0f, 72.0f}, -624.0f, -5.0f, kPlankShade},
    {{408.0f, 72.0f}, -696.0f, 0.0f, kPlankLight},
}};
constexpr float kPlankCorner = 24.0f;

constexpr float kTitleTop = -792.0f;
constexpr glm::vec2 kTitleBox{1032.0f, 264.0f};
constexpr float kTitleOutline = 8.0f;
constexpr glm::vec2 kTitleShadow{0.0f, -14.0f};
constexpr glm::vec4 kTitleShadowColour{0.10f, 0.06f, 0.18f, 0.5f};
constexpr float kTitleFromScale = 0.7f;
constexpr float kTitleDelay = 0.1f;

// Measured up from the bottom edge, so positive, unlike the offsets from the top.
constexpr float kBarBottom = 480.0f;
constexpr glm::vec2 kBarSize{720.0f, 48.0f};
constexpr glm::vec4 kBarTrack{1.0f, 1.0f, 1.0f, 0.22f};
constexpr glm::vec4 kBarFill{0.99f, 0.80f, 0.58f, 1.0f};
constexpr float kLoadingBottom = 360.0f;
constexpr glm::vec2 kLoadingBox{720.0f, 96.0f};
constexpr float kLoadingPulse = 1.06f;
constexpr float kLoadingPulseSeconds = 0.8f;

// What the screen's animation needs: the title's pop ends last, kTitleDelay per plank and
// one and a half of the menus' entrances in.
constexpr float kDefaultLoadTime = 0.75f;
constexpr engine::Range<float> kLoadTimeRange{0.0f, 10.0f};  // seconds

// The check keeps a second build of the scene from adding a second handler. Build calls this
// first, ahead of the animators on the planks and the title.
void EnsureAnimationHandler() {
    if (!Framework::Animation::KestrowAnimationHandler::InstanceExists()) {
        engine::CreateGameObject("KestrowAnimationHandler")
            .AddComponent<Framework::Animation::KestrowAnimationHandler>();
    }
}

// Each plank is pinned inside a "Mark" object that fills the content, so its offset still counts
// from the top of the screen. The slides start at 0, 0.1 and 0.2 seconds, one kTitleDelay apart.
void BuildMark(engine::GameObject& content) {
    engine::GameObject& mark = Menus::Child(content, "Mark");
    Menus::Fill(mark);
    float delay = 0.0f;
    for (const Plank& plank : kPlanks) {
        engine::GameObject& object = Menus::Child(mark, "Plank");
        Menus::Pin(object, kTop, {0.0f, plank.top}, plank.size);
        object.transform().SetLocalEulerAngles({0.0f, 0.0f, plank.turn});
        Menus::Paint(object, plank.colour, kPlankCorner).SetRaycastTarget(false);
        // The planks drop onto the stack one after the other, the bottom one first.
        Menus::SlideIn(object, {0.0f, MenuStyle::kSlideDistance}, delay)
            .animationWrapper.startOnEnable = true;
        delay += kTitleDelay;
    }
}

Text& BuildTitle(engine::GameObject& content) {
    engine::GameObject& object = Menus::Child(content, "Title");
    Menus::Pin(object, kTop, {0.0f, kTitleTop}, kTitleBox);
    Text& title = Menus::Write(object, MenuStyle::kTextTitle, glm::vec4(1.0f));
    // The game's name is a name, not a word to translate.
    title.SetText("Pelloran");
    title.SetOutline(kTitleOutline, MenuStyle::Default().titleShadow);
    title.SetShadow(kTitleShadow, kTitleShadowColour);
    auto& pop = object.AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePopFrom(
        glm::vec3(kTitleFromScale, kTitleFromScale, 1.0f), MenuStyle::kInSeconds * 1.5f,
        kTitleDelay * static_cast<float>(kPlanks.size())));
    pop.animationWrapper.startOnEnable = true;
    pop.animationId = std::string(Menus::kInAnimationId);
    return title;
}

// Makes two things on one object: the slider, which is returned for the caller to store, and the
// PreloadBar, which is written into `screen` here.
engine::ui::Slider& BuildBar(engine::GameObject& content, LoadingScene::Screen& screen) {
    engine::GameObject& object = Menus::Child(content, "ProgressBar");
    Menus::Pin(object, kBottom, {0.0f, kBarBottom}, kBarSize);
    // A corner of half the height, 48 * 0.5 = 24, gives the track round ends; the fill uses the
    // same radius to match.
    Menus::Paint(object, kBarTrack, kBarSize.y * 0.5f).SetRaycastTarget(false);
    engine::GameObject& fill = Menus::Child(object, "Fill");
    RectTransform& fillRect = Menus::Fill(fill);
    // Both anchors lie on the left edge, so there is no width between them: the fill starts out
    // empty, in step with the value of 0 set below.
    fillRect.SetAnchors(Menus::kBottomLeft, Menus::kTopLeft);
    Menus::Paint(fill, kBarFill, kBarSize.y * 0.5f).SetRaycastTarget(false);
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.fillRect = &fillRect;
    // Shows progress; not a control: it takes no input and keeps its colours.
    slider.colors.disabledColor = slider.colors.normalColor;
    slider.SetInteractable(false);
    // The starting value is put in without telling listeners, since it is no progress to report.
    slider.SetValueWithoutNotify(0.0f);
    screen.preloadBar = &object.AddComponent<Framework::Interface::PreloadBar>();
    return slider;
}

}  // namespace

// Starts from the defaults and replaces them field by field. Only an AssetError is handled here;
// any other exception goes on to the caller, and so out of Build.
LoadingScene::Timing LoadingScene::LoadTiming() {
    Timing timing{kDefaultLoadTime, kDefaultLoadTime};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(kAssetPath);
        timing.firstStartupLoadTime = asset.GetInRange("firstStartupLoadTime", kLoadTimeRange);
        timing.minimumLoadTime = asset.GetInRange("minimumLoadTime", kLoadTimeRange);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("The loading screen keeps its default times: {}", error.what());
        // The first field may already be replaced when the second one throws, so both are set
        // back: a file with a good first time and a bad minimum gives 0.75 for both, not a mix.
        timing = Timing{kDefaultLoadTime, kDefaultLoadTime};
    }
    return timing;
}

void LoadingScene::Register(engine::Engine& engine) {
    // The scene loader has no use for the Screen that Build returns, so the lambda drops it.
    engine.RegisterScene(std::string(kName), [] { Build(); });
}

LoadingScene::Screen LoadingScene::Build() {
    EnsureAnimationHandler();
    Screen screen;
    engine::GameObject& root = engine::CreateGameObject("Loading");
    root.AddComponent<engine::ui::Canvas>().SetSortOrder(kSortOrder);
    screen.root = &root;

    // Made before "Content", so that the ground is drawn behind the mark, the title and the bar.
    engine::GameObject& overlay = Menus::Child(root, "Overlay");
    Menus::Fill(overlay);
    Image& ground = Menus::Paint(overlay, kGround);
    // Nothing under the screen takes a tap while it loads; once it fades, the main menu under
    // it does, so the player need not wait for the fade to end.
    ground.SetRaycastTarget(false);
    auto& fade = root.AddComponent<Framework::Interface::FadeOut>();
    fade.overlay = &overlay;
    fade.doOnStartup = true;
    screen.fade = &fade;

    engine::GameObject& content = Menus::Child(root, "Content");
    Menus::Fill(content);
    auto& group = content.AddComponent<engine::ui::CanvasGroup>();
    // Covers the whole content at once, including the texts, whose raycast targets are not
    // switched off one by one.
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    // The content is a sibling of the overlay, not its child, so a fade of the ground does not
    // reach it through the tree. The follower takes the ground's alpha to the group; without it
    // the title and the bar would stay at full strength over the game scene.
    auto& follower = content.AddComponent<UI::AlphaFollower>();
    follower.source = &ground;
    follower.group = &group;

    BuildMark(content);
    screen.title = &BuildTitle(content);
    screen.bar = &BuildBar(content, screen);
    Text& loading = Menus::Label(content, "LoadingText", "Loading", kBottom, {0.0f, kLoadingBottom},
                                 kLoadingBox, MenuStyle::kTextBody, glm::vec4(1.0f));
    loading.SetFontStyle(Text::FontStyle::Regular);
    Menus::Pulse(loading.gameObject(), kLoadingPulse, kLoadingPulseSeconds);
    screen.loading = &loading;

    // The test and the controller sit on the root, which outlives the switch of scenes. The test
    // has its settings, and the controller its scene name and times, before the two are bound.
    auto& test = root.AddComponent<Framework::SplitTest::SplitTestComponent>();
    test.settings = Framework::SplitTest::SplitTestSettings::Load();
    auto& controller = root.AddComponent<Framework::Interface::PreloadController>();
    controller.gameSceneName = std::string(GameScene::kName);
    const Timing timing = LoadTiming();
    controller.firstStartupLoadTime = timing.firstStartupLoadTime;
    controller.minimumLoadTime = timing.minimumLoadTime;
    controller.BindSplitTest(test);
    screen.splitTest = &test;
    screen.controller = &controller;
    return screen;
}

}  // namespace Kestrow::Pelloran::Scenes
