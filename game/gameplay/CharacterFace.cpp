#include "game/gameplay/CharacterFace.h"

#include <algorithm>
#include <cmath>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/Player.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

// Any fixed seed: the blinks only need to look irregular, and the same every time the game
// starts is as good as any other.
constexpr std::uint32_t kBlinkSeed = 0x5eed'b11fU;
// A second blink follows the first after this short pause (real seconds), as people do.
constexpr float kDoubleBlinkGap = 0.12f;
// A closed eye keeps this share of its height: a thin line reads as a lid, nothing at all
// as a missing eye.
constexpr float kClosedShare = 0.1f;
// The first blink waits a little: a character that blinks as the screen appears looks broken.
constexpr float kFirstBlinkShare = 0.5f;

void ShowOne(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.get()) {
        object->SetActive(shown);
    }
}

}  // namespace

void CharacterFace::LoadDesignerValues(std::string_view assetPath) {
    // Real seconds between blinks: below 0.3 s it flickers, past a minute it stares.
    constexpr engine::Range<float> kGap{0.3f, 60.0f};
    // Real seconds of one blink: past half a second it is a nap.
    constexpr engine::Range<float> kBlink{0.02f, 0.5f};
    constexpr engine::Range<float> kShare{0.0f, 1.0f};
    // Game seconds a mood of the run is shown: 0 would never show it.
    constexpr engine::Range<float> kMoodTime{0.05f, 10.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        if (!asset.Has("face")) {
            return;
        }
        const engine::DesignerAsset face = asset.Object("face");
        ReadDesignerField(face, "blinkGapMin", blinkGapMin, kGap);
        ReadDesignerField(face, "blinkGapMax", blinkGapMax, kGap);
        ReadDesignerField(face, "blinkSeconds", blinkSeconds, kBlink);
        ReadDesignerField(face, "doubleBlinkChance", doubleBlinkChance, kShare);
        ReadDesignerField(face, "openSeconds", openSeconds, kMoodTime);
        ReadDesignerField(face, "cheerSeconds", cheerSeconds, kMoodTime);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("The face keeps its defaults: {}", error.what());
    }
    if (blinkGapMax < blinkGapMin) {
        engine::Log::Warning("face: blinkGapMax {} is below blinkGapMin {}; both are the minimum",
                             blinkGapMax, blinkGapMin);
        blinkGapMax = blinkGapMin;
    }
}

void CharacterFace::Start() {
    blinks_.InitState(kBlinkSeed);
    untilBlink_ = NextBlinkGap() * kFirstBlinkShare;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        if (eyes[i]) {
            eyeScales_[i] = eyes[i]->transform().localScale();
        }
    }
    player_ = gameObject().GetComponentInParent<Player>(true);
    heard_ = {
        EventSubscription::Subscribe(Names::OnJump,
                                     NotifyEvent::Bind<&CharacterFace::OnJump>(*this)),
        EventSubscription::Subscribe(Names::OnPerfectJump,
                                     NotifyEvent::Bind<&CharacterFace::OnPerfectJump>(*this)),
        EventSubscription::Subscribe(Names::OnDeath,
                                     NotifyEvent::Bind<&CharacterFace::OnHit>(*this)),
        EventSubscription::Subscribe(Names::OnReviveRequestEvent,
                                     NotifyEvent::Bind<&CharacterFace::OnHit>(*this)),
        EventSubscription::Subscribe(Names::OnLevelCompleted,
                                     NotifyEvent::Bind<&CharacterFace::OnLevelCompleted>(*this)),
        EventSubscription::Subscribe(Names::OnReviveAccepted,
                                     NotifyEvent::Bind<&CharacterFace::OnBackInPlay>(*this)),
        EventSubscription::Subscribe(Names::OnGameStart,
                                     NotifyEvent::Bind<&CharacterFace::OnBackInPlay>(*this)),
    };
    ApplyMood();
}

void CharacterFace::Update() {
    // A hit waiting for the revive offer raises nothing on the bus yet, but the face should
    // wince with the blow, not when the offer comes.
    if (const Player* player = player_.get(); player != nullptr && player->waitingBeforeRevive) {
        React(Mood::Hurt, kHeld);
    }
    if (moodLeft_ > 0.0f) {
        moodLeft_ -= engine::Time::deltaTime();
        if (moodLeft_ <= 0.0f) {
            moodLeft_ = 0.0f;
            mood_ = Mood::Content;
            ApplyMood();
        }
    }
    AdvanceBlink(engine::Time::unscaledDeltaTime());
}

void CharacterFace::Show(Mood mood, float seconds) {
    moodLeft_ = std::max(seconds, 0.0f);
    if (mood == mood_) {
        return;
    }
    mood_ = mood;
    ApplyMood();
}

void CharacterFace::React(Mood mood, float seconds) {
    // Only the way back into play ends a hurt face; a held cheer gives way to that and a hit.
    const bool heldCheer = mood_ == Mood::Cheer && moodLeft_ <= 0.0f;
    if ((mood_ == Mood::Hurt && mood != Mood::Content) ||
        (heldCheer && mood != Mood::Hurt && mood != Mood::Content)) {
        return;
    }
    Show(mood, seconds);
}

void CharacterFace::OnJump(const void* /*sender*/, const GameEventArgs& /*args*/) {
    React(Mood::Open, openSeconds);
}

void CharacterFace::OnPerfectJump(const void* /*sender*/, const GameEventArgs& /*args*/) {
    React(Mood::Cheer, cheerSeconds);
}

void CharacterFace::OnHit(const void* /*sender*/, const GameEventArgs& /*args*/) {
    React(Mood::Hurt, kHeld);
}

void CharacterFace::OnLevelCompleted(const void* /*sender*/, const GameEventArgs& /*args*/) {
    React(Mood::Cheer, kHeld);
}

void CharacterFace::OnBackInPlay(const void* /*sender*/, const GameEventArgs& /*args*/) {
    React(Mood::Content, kHeld);
}

void CharacterFace::ApplyMood() {
    for (std::size_t i = 0; i < mouths.size(); ++i) {
        ShowOne(mouths[i], i == static_cast<std::size_t>(mood_));
    }
    const bool hurt = mood_ == Mood::Hurt;
    const bool cheer = mood_ == Mood::Cheer;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        ShowOne(eyes[i], !hurt && !cheer);
        ShowOne(happyEyes[i], cheer);
        ShowOne(hurtEyes[i], hurt);
    }
}

void CharacterFace::AdvanceBlink(float realSeconds) {
    if (blinkElapsed_ >= 0.0f) {
        blinkElapsed_ += realSeconds;
        if (blinkElapsed_ >= blinkSeconds) {
            blinkElapsed_ = -1.0f;
            untilBlink_ = blinks_.value() < doubleBlinkChance ? kDoubleBlinkGap : NextBlinkGap();
        }
    } else {
        untilBlink_ -= realSeconds;
        if (untilBlink_ <= 0.0f) {
            blinkElapsed_ = 0.0f;
        }
    }
    // Down and up again over the blink, shut at its middle.
    const float phase = blinkElapsed_ >= 0.0f ? blinkElapsed_ / blinkSeconds : 1.0f;
    const float closing = 1.0f - std::abs(2.0f * phase - 1.0f);
    lidOpening_ = 1.0f - closing * (1.0f - kClosedShare);
    ApplyLids();
}

void CharacterFace::ApplyLids() {
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        if (engine::GameObject* eye = eyes[i].get()) {
            const glm::vec3 rest = eyeScales_[i];
            eye->transform().SetLocalScale({rest.x, rest.y * lidOpening_, rest.z});
        }
    }
}

float CharacterFace::NextBlinkGap() {
    return blinks_.Range(blinkGapMin, blinkGapMax);
}

}  // namespace Kestrow::Pelloran::Gameplay
