#pragma once

#include <string>
#include <vector>

#include "framework/saving/SaveManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Audio::testing {

// An engine on a manual clock, the silent audio backend, a fresh mixer, save file and
// preference store.
class AudioFixture : public testsupport::EngineFixture {
  protected:
    AudioFixture() {
        audio::Audio::Reset();
        Framework::Saving::SaveManager::ResetForTests();
    }
    ~AudioFixture() override {
        audio::Audio::Reset();
        Framework::Saving::SaveManager::ResetForTests();
    }

    // A component on an inactive object, so that its fields can be set before it wakes;
    // Wake() activates it.
    template <typename T>
    T& Prepare(const std::string& name = "audio") {
        engine::GameObject& object = engine::CreateGameObject(name);
        object.SetActive(false);
        return object.AddComponent<T>();
    }
    static void Wake(engine::Component& component) { component.gameObject().SetActive(true); }

    // The names the silent backend was asked to play, oldest first.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const audio::PlayedSound& sound : audio::Audio::Recording()->Played()) {
            names.push_back(sound.name);
        }
        return names;
    }

    static float Level(std::string_view parameter) {
        float level = 0.0F;
        audio::Audio::Mixer().GetFloat(parameter, level);
        return level;
    }
};

}  // namespace Kestrow::Pelloran::Audio::testing
