/*
 * Runs whole engine frames and checks the order of their parts, when requested work takes effect,
 * and that changes or exceptions from inside a callback do not upset the frame. Probes, the
 * physics stepper, the render callback, sequences and cleanups write to one log, so their relative
 * order can be compared as a single list. Most tests set up objects and hooks, clear the log where
 * earlier lines would disturb the result, then run one or more frames. Destroying an object or
 * loading a scene may be only a request at first, so those results are checked after a further
 * frame.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/time/Waits.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Sequence;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;
using testsupport::ProbeLog;
using Lines = std::vector<std::string>;

// Writes to the same log as the probes, which is what lets a test place physics between component
// callbacks. It keeps a reference, so the log has to outlive the stepper.
class RecordingStepper final : public engine::PhysicsStepper {
  public:
    explicit RecordingStepper(ProbeLog& log) : log_(log) {}
    void Step(float seconds) override {
        log_.Record("physics.Step");
        lastStep = seconds;
    }
    void DispatchContacts() override { log_.Record("physics.Contacts"); }
    float lastStep = 0.0f;

  private:
    ProbeLog& log_;
};

// Waits once, then logs. The name is taken by value because the coroutine goes on after the
// caller's temporary string is gone; the log is a reference and must still exist by then.
template <typename Wait>
Sequence Waiter(ProbeLog& log, std::string name) {
    co_await Wait();
    log.Record(name);
}

class EngineFrameTest : public EngineFixture {};

TEST_F(EngineFrameTest, AFrameRunsItsPartsInTheDocumentedOrder) {
    auto stepper = std::make_unique<RecordingStepper>(log);
    // Taken before the move, since the unique_ptr is empty afterwards and the engine owns the
    // stepper.
    RecordingStepper& physics = *stepper;
    engine().SetPhysicsStepper(std::move(stepper));
    engine().SetRenderCallback([this] { log.Record("render"); });
    ProbeComponent& probe = CreateProbe("a");
    ProbeComponent& doomed = CreateProbe("doomed");
    // Keeps its per-frame lines out, so only its teardown appears in the expected list.
    doomed.recordFrameCalls = false;
    Frame();
    // The sequences are started in the reverse of the order expected from them. EndOfFrame comes
    // first here and last in the log, so the kind of wait decides the place, not the order of
    // starting.
    probe.StartSequence(Waiter<engine::EndOfFrame>(log, "seq.EndOfFrame"));
    probe.StartSequence(Waiter<engine::NextFrame>(log, "seq.Frame"));
    probe.StartSequence(Waiter<engine::NextFixedStep>(log, "seq.FixedStep"));
    probe.Invoke("Call", 0.0f, [this] { log.Record("invoke"); });
    engine::Destroy(doomed.gameObject());
    log.Clear();

    Frame();
    EXPECT_EQ(log.entries(),
              (Lines{"a.FixedUpdate", "physics.Step", "physics.Contacts", "seq.FixedStep",
                     "a.Update", "seq.Frame", "invoke", "a.LateUpdate", "render", "seq.EndOfFrame",
                     "doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_FLOAT_EQ(physics.lastStep, 1.0f / 60.0f);
}

TEST_F(EngineFrameTest, InputIsLatchedBeforeAnythingElseRuns) {
    auto& script = engine::Input::Install(std::make_unique<engine::ScriptedInput>());
    ProbeComponent& probe = CreateProbe("a");
    std::vector<bool> seen;
    // FixedUpdate and Update each add one entry, so a frame gives a pair. Only the second of the
    // three frames has the tap, and its first entry is already true, so the input was read before
    // the fixed step.
    probe.On(ProbeEvent::FixedUpdate, [&] { seen.push_back(engine::Input::GetPointerDown()); });
    probe.On(ProbeEvent::Update, [&] { seen.push_back(engine::Input::GetPointerDown()); });
    Frame();
    script.TapNextFrame();
    Frame();
    Frame();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false, false}));
}

TEST_F(EngineFrameTest, CleanupsRunAfterOnDestroyNewestFirst) {
    ProbeComponent& probe = CreateProbe("a");
    probe.AddCleanup([this] { log.Record("cleanup.first"); });
    probe.AddCleanup([this] { log.Record("cleanup.second"); });
    // The component still exists when the frame begins, so its pass lines could otherwise mix with
    // the teardown lines.
    probe.recordFrameCalls = false;
    log.Clear();
    engine::Destroy(probe);
    Frame();
    EXPECT_EQ(log.entries(),
              (Lines{"a.OnDisable", "a.OnDestroy", "cleanup.second", "cleanup.first"}));
}

TEST_F(EngineFrameTest, ALoadAskedFromACallbackOutsideAFrameWaitsForTheNextFrame) {
    engine().RegisterScene("Next", [this] { CreateProbe("next"); });
    engine::GameObject& loader = engine().CreateGameObject("loader");
    // Inactive first, so that Awake is held back until the hook below is set; SetActive(true) then
    // runs it outside a frame.
    loader.SetActive(false);
    ProbeComponent& probe = AddProbe(loader, "loader");
    probe.On(ProbeEvent::Awake, [] { engine::LoadScene("Next"); });
    loader.SetActive(true);
    // The loader is still there: its own wake-up is on the stack.
    EXPECT_EQ(engine().activeSceneName(), "");
    EXPECT_EQ(engine::Find("next"), nullptr);
    Frame();
    EXPECT_EQ(engine().activeSceneName(), "Next");
    EXPECT_NE(engine::Find("next"), nullptr);
    EXPECT_EQ(engine::Find("loader"), nullptr);
}

TEST_F(EngineFrameTest, PassesSurviveEveryKindOfChangeFromInside) {
    // Each probe, in its Update, does something to the scene; none may crash or skip.
    constexpr int kProbes = 8;
    std::vector<ProbeComponent*> probes;
    probes.reserve(kProbes);
    for (int i = 0; i < kProbes; ++i) {
        probes.push_back(&CreateProbe("p" + std::to_string(i)));
    }
    Frame();
    probes[0]->On(ProbeEvent::Update, [&] { probes[7]->gameObject().SetActive(false); });
    // p2 is destroyed before its turn and p7 is switched off by p0, so neither is in the expected
    // list. p4 is moved under p5 before its own turn and still runs once, in its old place.
    probes[1]->On(ProbeEvent::Update, [&] { engine::Destroy(*probes[2]); });
    probes[3]->On(ProbeEvent::Update,
                  [&] { probes[4]->transform().SetParent(&probes[5]->transform()); });
    // p5 deactivates p6 before p6's turn, so p6 never makes its child.
    probes[5]->On(ProbeEvent::Update, [&] { probes[6]->gameObject().SetActive(false); });
    probes[6]->On(ProbeEvent::Update, [&] { CreateProbe("fresh", &probes[3]->gameObject()); });
    log.Clear();
    Frame();
    EXPECT_EQ(log.Of("Update"),
              (Lines{"p0.Update", "p1.Update", "p3.Update", "p4.Update", "p5.Update"}));
    log.Clear();
    // p2 is left out because it was destroyed in the last frame and its pointer no longer leads to
    // an object.
    for (ProbeComponent* probe : {probes[0], probes[1], probes[3], probes[5], probes[6]}) {
        probe->On(ProbeEvent::Update, nullptr);
    }
    Frame();
    EXPECT_EQ(log.Of("Update"),
              (Lines{"p0.Update", "p1.Update", "p3.Update", "p4.Update", "p5.Update"}));
    // Had p6 run its hook, the new probe would log its Start in this frame.
    EXPECT_EQ(log.Of("Start"), Lines{});
}

TEST_F(EngineFrameTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture capture;
    ProbeComponent& faulty = CreateProbe("faulty");
    ProbeComponent& healthy = CreateProbe("healthy");
    faulty.On(ProbeEvent::Update, [] { throw std::runtime_error("bar missing"); });
    faulty.On(ProbeEvent::OnDestroy, [] { throw std::logic_error("still broken"); });
    // Due at once and not repeated, so over two frames it fails once, while the throwing Update
    // fails twice.
    faulty.Invoke("Boom", 0.0f, [] { throw std::runtime_error("late boom"); });
    healthy.Invoke("Fine", 0.0f, [this] { log.Record("fine"); });
    Frames(2);
    EXPECT_EQ(healthy.count(ProbeEvent::Update), 2);
    // The second call shows that a throw does not take the component out of later passes.
    EXPECT_EQ(faulty.count(ProbeEvent::Update), 2);
    EXPECT_EQ(log.Count("fine"), 1u);
    EXPECT_EQ(capture.Count("Update on 'faulty' failed: bar missing", engine::LogLevel::Error), 2u);
    EXPECT_EQ(capture.Count("late boom", engine::LogLevel::Error), 1u);

    // A Ref can still be asked after the object is freed, which a plain reference could not. It
    // reads empty below although OnDestroy threw.
    const engine::Ref<engine::GameObject> ref = faulty.gameObject();
    engine::Destroy(faulty.gameObject());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(capture.Count("OnDestroy on 'faulty' failed: still broken", engine::LogLevel::Error),
              1u);
}

}  // namespace
