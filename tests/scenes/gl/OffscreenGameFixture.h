#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Presentation.h"
#include "platform/audio/Audio.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/NativeDialog.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Scenes {

// The game drawn by the real renderer into an offscreen window of the phone's size, which
// outlives each test's engine (a context per test would cost more than the drawing). A test
// without a GL context on its machine is skipped. Cohort() names the cohort the publisher
// reports, when a test needs one.
class OffscreenGameFixture : public testsupport::EngineFixture {
  protected:
    // The phone-sized frame the game is judged at: half the reference screen each way.
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr std::uint64_t kSeed = 7;

    static void TearDownTestSuite() { SharedWindow().reset(); }

    virtual std::string_view Cohort() const { return {}; }

    void SetUp() override {
        std::unique_ptr<engine::render::Window>& window = SharedWindow();
        if (window == nullptr) {
            engine::render::WindowOptions options;
            options.width = kWidth;
            options.height = kHeight;
            options.offscreen = true;
            options.resizable = false;
            options.vsync = false;
            options.api = engine::render::GlApi::Core33;
            auto created = engine::render::Window::Create(options);
            if (!created) {
                GTEST_SKIP() << "No GL context on this machine: " << created.Error();
            }
            window = std::move(created.Value());
        }
        audio::Audio::Reset();
        publisher::PublisherSdk::Reset();
        if (!Cohort().empty()) {
            publisher::PublisherSdk::SetCohort(Cohort());
        }
        services::NativeDialog::Reset();
        localization::LocalizationManager::Reset();
        engine::Random::InitState(kSeed);
        engine::render::Screen::SetViewport(
            engine::render::Viewport::Letterboxed(glm::vec2(kWidth, kHeight)));
        auto renderer = engine::render::GlRenderer::Create(engine::render::GlApi::Core33);
        ASSERT_TRUE(renderer) << renderer.Error();
        world_ = &App::InstallPresentation(engine(), std::move(renderer.Value()));
    }

    void TearDown() override {
        services::NativeDialog::Reset();
        engine().RegisterScene(std::string(kEmptySceneName), [] {});
        engine().LoadScene(kEmptySceneName);
        engine::Input::SetSource(nullptr);
        localization::LocalizationManager::Reset();
        engine::render::Screen::Reset();
        publisher::PublisherSdk::Reset();
    }

    // The game as the program's bot plays it, a run started at once.
    void LoadPlayedByTheBot() {
        App::Options options;
        options.autoplaySkill = 1.0;
        options.language = "en";
        if (!Cohort().empty()) {
            options.cohort = std::string(Cohort());
        }
        App::Session session;
        std::string error;
        ASSERT_TRUE(App::LoadGameSession(engine(), options, kSeed,
                                         App::RunDriver::StartMode::AtOnce, session, error))
            << error;
    }

    // Plays until `ready` holds; false when `seconds` of play went by first.
    bool PlayUntil(const std::function<bool()>& ready, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (ready()) {
                return true;
            }
            Frame();
        }
        return ready();
    }

    engine::render::RenderWorld* world_ = nullptr;

  private:
    static constexpr std::string_view kEmptySceneName = "OffscreenGameTearDown";

    static std::unique_ptr<engine::render::Window>& SharedWindow() {
        static std::unique_ptr<engine::render::Window> window;
        return window;
    }
};

}  // namespace Kestrow::Pelloran::Scenes
