/*
 * Checks that a sleeping component drops out of the per-frame passes while staying enabled, and
 * that waking returns it to its old place among the others. Probes write lines such as "a.Update"
 * to one shared log, so the tests run whole frames and then compare the order and number of lines.
 * Some tests change the sleep state between frames and others from inside a running pass, where
 * the position of the caller matters. MakeThree has to run before a, b or c is used, because the
 * pointers are null until then.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ProbeComponent.h"

namespace {

using testsupport::ProbeEvent;

class ComponentSleepTest : public testsupport::EngineFixture {
  protected:
    // Three probes a, b, c made in that order, started and their first frame cleared.
    void MakeThree() {
        a = &CreateProbe("a");
        b = &CreateProbe("b");
        c = &CreateProbe("c");
        // Without this frame and the clear after it, Start and the first round of passes would
        // show up in the exact lists compared later.
        Frame();
        log.Clear();
    }

    testsupport::ProbeComponent* a = nullptr;
    testsupport::ProbeComponent* b = nullptr;
    testsupport::ProbeComponent* c = nullptr;
};

// Every per-frame pass leaves a sleeper out and takes it back in its old place.
struct PassCase {
    // Used as the part of a log line after the dot and also as the test's name suffix, so it may
    // hold only characters that GoogleTest allows in a name.
    const char* event;
};

// GoogleTest finds this through argument-dependent lookup and shows the event name in a failure
// instead of the struct's raw bytes.
void PrintTo(const PassCase& pass, std::ostream* out) {
    *out << pass.event;
}

class SleepPassTest : public ComponentSleepTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SleepPassTest, ASleeperMissesThePassAndWakesInItsPlace) {
    MakeThree();
    b->SetSleeping(true);
    // Two frames give a, c, a, c: b stays out beyond the first frame and its neighbours keep their
    // order.
    Frames(2);
    EXPECT_EQ(log.Of(GetParam().event),
              (std::vector<std::string>{
                  std::string("a.") + GetParam().event, std::string("c.") + GetParam().event,
                  std::string("a.") + GetParam().event, std::string("c.") + GetParam().event}));
    log.Clear();
    b->SetSleeping(false);
    Frame();
    EXPECT_EQ(log.Of(GetParam().event),
              (std::vector<std::string>{std::string("a.") + GetParam().event,
                                        std::string("b.") + GetParam().event,
                                        std::string("c.") + GetParam().event}));
}

INSTANTIATE_TEST_SUITE_P(Passes, SleepPassTest,
                         ::testing::Values(PassCase{"FixedUpdate"}, PassCase{"Update"},
                                           PassCase{"LateUpdate"}),
                         [](const ::testing::TestParamInfo<PassCase>& param) {
                             return std::string(param.param.event);
                         });

TEST_F(ComponentSleepTest, SleepIsNotDisablingAndOutlastsADisable) {
    MakeThree();
    b->SetSleeping(true);
    Frame();
    EXPECT_TRUE(b->isActiveAndEnabled());
    EXPECT_EQ(b->count(ProbeEvent::OnDisable), 0);

    // Switched off and on again while asleep: the lifecycle calls come, the passes do not.
    b->SetEnabled(false);
    b->SetEnabled(true);
    Frame();
    EXPECT_EQ(b->count(ProbeEvent::OnDisable), 1);
    // The log was last cleared in MakeThree, so this zero covers the frame before the disable as
    // well as the one after it.
    EXPECT_EQ(log.Count("b.Update"), 0U);
    EXPECT_TRUE(b->sleeping());

    b->SetSleeping(false);
    Frame();
    EXPECT_EQ(log.Count("b.Update"), 1U);
}

TEST_F(ComponentSleepTest, AComponentWokenDuringAPassJoinsFromTheNextOne) {
    MakeThree();
    c->SetSleeping(true);
    // a runs ahead of c, so c is woken before its turn would have come and still has to sit out
    // this Update pass.
    a->On(ProbeEvent::Update, [this] { c->SetSleeping(false); });
    Frame();
    EXPECT_EQ(log.Count("c.Update"), 0U) << "woken behind the pass's cursor";
    EXPECT_EQ(log.Count("c.LateUpdate"), 1U) << "the next pass has it";
    // An empty callback takes the hook off, leaving the last frame free of sleep changes.
    a->On(ProbeEvent::Update, {});
    log.Clear();
    Frame();
    EXPECT_EQ(log.Of("Update"), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(ComponentSleepTest, ASleeperPutToSleepDuringAPassIsNotCalledLaterInIt) {
    MakeThree();
    a->On(ProbeEvent::Update, [this] { c->SetSleeping(true); });
    Frame();
    EXPECT_EQ(log.Count("c.Update"), 0U);
    EXPECT_EQ(log.Count("b.Update"), 1U);
}

TEST_F(ComponentSleepTest, AComponentAddedAsleepStillStartsAndWakesInOrder) {
    MakeThree();
    testsupport::ProbeComponent& d = CreateProbe("d");
    d.SetSleeping(true);
    // e is added after the sleeper, so d has to wake between c and e and not at the end of the
    // list.
    testsupport::ProbeComponent& e = CreateProbe("e");
    Frame();
    EXPECT_EQ(d.count(ProbeEvent::Start), 1);
    EXPECT_EQ(d.count(ProbeEvent::Update), 0);
    d.SetSleeping(false);
    log.Clear();
    Frame();
    EXPECT_EQ(log.Of("Update"), (std::vector<std::string>{"a.Update", "b.Update", "c.Update",
                                                          "d.Update", "e.Update"}));
    // The probe's own counter is not reset by log.Clear(), so it holds one Update from each of the
    // two frames.
    EXPECT_EQ(e.count(ProbeEvent::Update), 2);
}

TEST_F(ComponentSleepTest, SleepAndWakeWithinOneFrameKeepOnePlace) {
    MakeThree();
    b->SetSleeping(true);
    b->SetSleeping(false);
    b->SetSleeping(true);
    b->SetSleeping(false);
    Frame();
    EXPECT_EQ(log.Of("Update"), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
    // A place entered twice would make this 4, and a lost one 2.
    EXPECT_EQ(engine().runner().runningCount(), 3U);
}

// A component that keeps the base's empty callbacks is never visited by those passes; one
// that overrides them is, whatever else it leaves alone.
class OnlyLate : public engine::Component {
  public:
    void LateUpdate() override { ++late; }
    int late = 0;
};

TEST_F(ComponentSleepTest, OnlyTheOverriddenPassesCallAComponent) {
    engine::GameObject& object = engine().CreateGameObject("Late");
    OnlyLate& only = object.AddComponent<OnlyLate>();
    Frames(3);
    EXPECT_EQ(only.late, 3);
    EXPECT_EQ(engine().runner().runningCount(), 1U);
}

}  // namespace
