#pragma once

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace Kestrow::Pelloran::Audio {
class AudioMixerGroupSettings;
}  // namespace Kestrow::Pelloran::Audio

namespace Kestrow::Pelloran::UI {
class MenuSettings;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct SettingsRefs {
    engine::Ref<engine::GameObject> root;    // "SettingsScreen", stays active
    engine::Ref<engine::GameObject> screen;  // what opening shows
    engine::Ref<UI::MenuSettings> menu;
    engine::Ref<engine::ui::Toggle> music;        // "Music"
    engine::Ref<engine::ui::Toggle> effects;      // "SoundEffects"
    engine::Ref<engine::ui::Toggle> vibration;    // "Vibration"
    engine::Ref<engine::ui::Toggle> focusPause;   // "FocusPause"
    engine::Ref<engine::ui::Button> language;     // "Language"
    engine::Ref<engine::ui::Button> rateUs;       // "RateUs"
    engine::Ref<engine::ui::Button> likeUs;       // "LikeUs"
    engine::Ref<engine::ui::Button> followUs;     // "FollowUs"
    engine::Ref<engine::ui::Button> privacy;      // "Privacy"
    engine::Ref<engine::ui::Button> deleteSaves;  // "DeleteSaves"
    engine::Ref<engine::ui::Button> close;        // "CloseSettings"
};

// The settings screen over the whole of `parent`: a card over a dim, sliding up and fading in
// (and out faster), with the music, effects, vibration and focus-pause switches, the
// language, the rate / like / follow buttons, privacy and deleting the saves (after a
// question), and a close button that the back key also presses. The audio switches are the
// game's mixer group switches ("Music", "SFX"), found in the scene when not given.
SettingsRefs BuildSettings(engine::GameObject& parent, const MenuStyle& style,
                           engine::Ref<Audio::AudioMixerGroupSettings> music = nullptr,
                           engine::Ref<Audio::AudioMixerGroupSettings> effects = nullptr);

}  // namespace Kestrow::Pelloran::Scenes::Menus
