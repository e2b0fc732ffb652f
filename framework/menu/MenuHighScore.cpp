/*
 * Takes its place in the OnGameEnd priority chain and decides whether a finished run gets the
 * high-score screen. The event handler keeps the arguments in args, then CheckScore either opens
 * the screen or passes the chain on at once; an opened screen passes it on from CloseMenu. A new
 * early return on this path must also call TriggerEndGameNext, or the chain stops here. The other
 * methods play the listed animators in either direction and put a copy of a screenshot on the
 * screen.
 */
#include "framework/menu/MenuHighScore.h"

#include <memory>
#include <string>

#include "framework/animation/KestrowAnimator.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/TextureData.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Framework::Menu {

using Events::EventNames::OnGameEnd;

void MenuHighScore::Start() {
    MenuScreenBase::Start();
    // Subscribed after the base start, which computes the transition lengths, so a chain step
    // cannot open the screen while they are still zero.
    onGameEnd = Events::EventSubscription::SubscribeWithPriority(
        OnGameEnd, Events::NotifyEvent::Bind<&MenuHighScore::OnOpenMenuHighScoreEndPoint>(*this),
        kGameEndPriority);
}

void MenuHighScore::CloseMenu() {
    MenuScreenBase::CloseMenu();
    // The base call only starts the closing sequence, so the chain goes on while the screen may
    // still be moving out.
    TriggerEndGameNext();
}

void MenuHighScore::OnOpenMenuHighScoreEndPoint(const void* /*sender*/,
                                                const Events::GameEventArgs& eventArgs) {
    // Stored before the checks because TriggerEndGameNext resends exactly these arguments, on the
    // early return below as well.
    args = eventArgs;
    const std::optional<int> score = eventArgs.GetInt(0);
    const std::optional<int> minimum = eventArgs.GetInt(1);
    if (!score || !minimum) {
        // The run controller's own chain carries a single argument: nothing to show.
        TriggerEndGameNext();
        return;
    }
    // The minimum also serves as the old high score. With minimum 100 and score 120 the screen
    // opens and 100 < 120 gives "new highscore"; "great score" needs a caller that passes a
    // highscore of at least the score.
    CheckScore(*minimum, *score, *minimum, 0);
}

void MenuHighScore::CheckScore(int minReqScore, int score, int highscore, int /*totalRuns*/) {
    // A tie does not count: score 100 against 100 hands the chain on, 101 opens the screen.
    if (score <= minReqScore) {
        TriggerEndGameNext();
        return;
    }
    OpenMenu();
    if (localization::Localize* term = highScoreText.get()) {
        term->SetTerm(highscore < score ? "new highscore" : "great score");
    }
    if (engine::ui::Text* value = highScoreValueText.get()) {
        value->SetText(std::to_string(score));
    }
}

void MenuHighScore::TriggerEndGameNext() {
    if (args) {
        Events::GameEventManager::Instance().NotifyWithPriority(OnGameEnd, *args, false);
    }
}

void MenuHighScore::ShareHighScore() {
    Invoke("OpenShareBox", delayShareBox, [this] { OpenShareBox(); });
}

void MenuHighScore::PlayAnimationNormal() {
    for (const engine::Ref<Animation::KestrowAnimator>& entry : animationSequence) {
        if (Animation::KestrowAnimator* animation = entry.get()) {
            animation->DoAnimate();
        }
    }
}

void MenuHighScore::PlayAnimationReverse() {
    for (const engine::Ref<Animation::KestrowAnimator>& entry : animationSequence) {
        if (Animation::KestrowAnimator* animation = entry.get()) {
            animation->DoAnimateBackwards();
        }
    }
}

void MenuHighScore::OnScreenShotTakenEndPoint(const void* /*sender*/,
                                              const Events::GameEventArgs& eventArgs) {
    const Events::GameEventArg* picture = eventArgs.GetArg(0);
    const Events::GameEventArg* failed = eventArgs.GetArg(1);
    engine::Log::Info("{}, {}", picture != nullptr ? picture->ToString() : "none",
                      failed != nullptr ? failed->ToString() : "none");
    // The comparison is with an optional holding false, so an empty result returns here just as
    // true does. Past this point argument 1 exists, hence argument 0 too, and picture can be used
    // without a null check.
    if (eventArgs.GetBool(1) != std::optional<bool>(false)) {
        return;
    }
    const auto* texture = picture->AsObject<const engine::render::TextureData>();
    if (engine::ui::Image* image = screenshot.get(); image != nullptr && texture != nullptr) {
        // The sender keeps its picture; the screen shows a copy of its own.
        auto copy = std::make_shared<engine::render::TextureData>(*texture);
        // Copying the texture copied its id as well; a new one gives the two pictures separate
        // identities.
        copy->id = engine::render::NextTextureId();
        image->SetTexture(std::move(copy));
    }
}

void MenuHighScore::OnShareSheetClosedEndPoint(const void* /*sender*/,
                                               const Events::GameEventArgs& /*eventArgs*/) {
    PlayAnimationReverse();
}

}  // namespace Kestrow::Framework::Menu
