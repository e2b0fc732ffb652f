/*
 * Checks how a particle system emits, ages, moves, colours, sorts and draws its particles, by
 * stepping simulated frames and reading its state back. Each test spawns its systems through one
 * helper that first makes particles still and long-lived and then applies the test's own settings,
 * so a test states only what it varies. The fixture's frame calls move time on; the tests then
 * compare live counts, play flags, positions or the draw list. Several tests run a table of cases
 * and destroy each case's object before spawning the next, so cases do not mix.
 */
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "tests/platform/engine/render/fx/EffectsFixture.h"

namespace fxtest {
namespace {

using engine::render::ParticleBurst;
using engine::render::ParticleSimulationSpace;
using engine::render::ParticleSystem;

// Particles that stay put and outlive every test, so the live count is the emitted count.
void StillAndLongLived(ParticleSystem& system) {
    system.startSpeed = 0.0f;
    // A hundred seconds is far beyond the longest run here, so a count can drop only when a test
    // sets a shorter lifetime, clears the system or disables it.
    system.startLifetime = 100.0f;
    // With no rate, a test that sets only bursts gets exactly the particles of those bursts.
    system.rateOverTime = 0.0f;
    // A zero radius together with the zero speed puts each particle at the emitter's origin, which
    // lets the gravity and simulation space tests compare exact positions.
    system.shape.radius = 0.0f;
}

class ParticleSystemTest : public EffectsFixture {
  protected:
    // The defaults go in first and `configure` second, so a test's settings win. Both run inside
    // the spawn callback because settings such as playOnAwake have to be in place before the
    // component first wakes.
    ParticleSystem& SpawnSystem(const std::function<void(ParticleSystem&)>& configure,
                                engine::GameObject* parent = nullptr) {
        return Spawn<ParticleSystem>(
            "Effect",
            [&](ParticleSystem& system) {
                StillAndLongLived(system);
                configure(system);
            },
            parent);
    }
};

// Runs each case to a list of moments and compares the live count and the emitting flag there. As
// particles outlive the test, the count is the running total of emissions, up to the pool's size.
TEST_F(ParticleSystemTest, EmitsByRateAndBurstsWithinEachCycle) {
    struct Checkpoint {
        // Must rise from one checkpoint to the next, since the loop runs only the difference
        // between neighbours.
        double at;  // seconds since the play began
        int alive;
        bool emitting;
    };
    struct Case {
        std::string name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        int maxParticles;
        std::vector<Checkpoint> checkpoints;
    };
    // Example for the looping case: bursts of 3 at 0 s and 1 at 0.5 s in a 1 s cycle. At 1.25 s
    // one full cycle gave 4 and the second has given 3, so 7; at 2.75 s three cycles have fired
    // both bursts, so 12. The rate case that does not loop stops at 10 x 2 s = 20 and stays there.
    // In the pool case a burst of 50 meets 20 places, so 20 live.
    const std::vector<Case> cases = {
        {"rate times time", 10.0f, {}, 5.0f, true, 1000, {{0.5, 5, true}, {1.0, 10, true}}},
        {"rate stops with a play that does not loop",
         10.0f,
         {},
         2.0f,
         false,
         1000,
         {{1.0, 10, true}, {2.5, 20, false}, {4.0, 20, false}}},
        {"burst at the start", 0.0f, {{0.0f, 7}}, 5.0f, true, 1000, {{0.02, 7, true}}},
        {"burst at its time",
         0.0f,
         {{0.5f, 5}},
         5.0f,
         true,
         1000,
         {{0.45, 0, true}, {0.55, 5, true}, {2.0, 5, true}}},
        {"looping repeats bursts",
         0.0f,
         {{0.0f, 3}, {0.5f, 1}},
         1.0f,
         true,
         1000,
         {{0.25, 3, true}, {0.75, 4, true}, {1.25, 7, true}, {2.75, 12, true}}},
        {"once plays bursts once",
         0.0f,
         {{0.0f, 3}, {0.5f, 1}},
         1.0f,
         false,
         1000,
         {{0.75, 4, true}, {1.25, 4, false}, {2.75, 4, false}}},
        {"a burst past the duration never fires",
         0.0f,
         {{2.0f, 9}},
         1.0f,
         true,
         1000,
         {{3.5, 0, true}}},
        {"pool caps the count", 1000.0f, {{0.0f, 50}}, 5.0f, true, 20, {{1.0, 20, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = SpawnSystem([&](ParticleSystem& s) {
            s.rateOverTime = c.rate;
            s.bursts = c.bursts;
            s.duration = c.duration;
            s.looping = c.looping;
            s.maxParticles = c.maxParticles;
        });
        double elapsed = 0.0;
        for (const Checkpoint& checkpoint : c.checkpoints) {
            // Runs only the time still missing: for checkpoints at 1.0, 2.5 and 4.0 the steps are
            // 1.0, 1.5 and 1.5 seconds.
            RunFor(checkpoint.at - elapsed);
            elapsed = checkpoint.at;
            EXPECT_EQ(system.particleCount(), checkpoint.alive) << "at " << checkpoint.at << " s";
            // A looping play counts as emitting even when nothing comes out, as with the burst
            // that lies past the duration; a play that does not loop stops emitting once its
            // duration is over.
            EXPECT_EQ(system.isEmitting(), checkpoint.emitting) << "at " << checkpoint.at << " s";
        }
        // Ends this case's system before the next one spawns. The `system` reference must not be
        // used after this.
        engine::Destroy(system.gameObject());
        Frame();
    }
}

// Particles leave at 0.1 s intervals and live one second. Stopped at 0.55 s, the five born from
// 0.1 to 0.5 s are all still alive at 0.85 s, and the last of them dies at about 1.5 s, before the
// check at 1.65 s.
TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    ParticleSystem& system = SpawnSystem([](ParticleSystem& s) {
        s.rateOverTime = 10.0f;
        s.startLifetime = 1.0f;
    });
    // Half an interval past the fifth emission at 0.5 s and before the sixth at 0.6 s, so a frame
    // of rounding either way cannot change the count.
    RunFor(0.55);
    ASSERT_EQ(system.particleCount(), 5);
    system.Stop();
    // Stop ends the play at once although five particles still live. A play that runs out by
    // itself instead stays playing until its last particle dies.
    EXPECT_FALSE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    RunFor(0.3);
    EXPECT_EQ(system.particleCount(), 5) << "stopping keeps the live particles";
    RunFor(0.8);
    EXPECT_EQ(system.particleCount(), 0);
    RunFor(1.0);
    EXPECT_EQ(system.particleCount(), 0) << "no emission after Stop";

    // The new play also counts its rate from zero: the half particle left over from the first run
    // (5.5 due, 5 emitted) would otherwise bring this count to about 6.
    system.Play();
    RunFor(0.55);
    EXPECT_EQ(system.particleCount(), 5) << "a new play emits again";
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isEmitting()) << "Clear leaves the emission running";
}

// Emit works on the pool directly, without a running play. The steps share one system and build on
// each other, so their order matters.
TEST_F(ParticleSystemTest, EmitAddsParticlesNowWhetherPlayingOrNot) {
    ParticleSystem& system = SpawnSystem([](ParticleSystem& s) {
        // Without this the system would start playing on spawn, and the last check could not tell
        // whether Emit had started it.
        s.playOnAwake = false;
        s.maxParticles = 8;
    });
    struct Step {
        std::string name;
        std::function<void()> before;
        int emit;
        int alive;
    };
    // The count goes 3, then stays 3 for the negative request, then 3 + 10 is cut to the pool's 8.
    // Disabling drops all 8 and the request for 3 made while disabled adds nothing, so 0. After
    // enabling, 2 new ones make 2, which shows that the earlier particles do not come back.
    const std::vector<Step> steps = {
        {"stopped", [] {}, 3, 3},
        {"nothing for a count of zero or less", [] {}, -2, 3},
        {"up to the pool", [] {}, 10, 8},
        {"disabled", [&] { system.SetEnabled(false); }, 3, 0},
        {"enabled again", [&] { system.SetEnabled(true); }, 2, 2},
    };
    for (const Step& step : steps) {
        step.before();
        system.Emit(step.emit);
        EXPECT_EQ(system.particleCount(), step.alive) << step.name;
    }
    // This also covers the enabling step: with playOnAwake off, enabling starts no play either.
    EXPECT_FALSE(system.isPlaying()) << "emitting by hand does not start a play";
}

// Emission and play end at different times. The duration of 0.2 s closes the emission, while the
// burst's five particles live until about 0.5 s and keep the play going until then.
TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndAPlayEndsWithTheLast) {
    ParticleSystem& system = SpawnSystem([](ParticleSystem& s) {
        s.bursts = {{0.0f, 5}};
        s.startLifetime = 0.5f;
        s.duration = 0.2f;
        s.looping = false;
    });
    RunFor(0.45);
    EXPECT_EQ(system.particleCount(), 5);
    EXPECT_TRUE(system.isPlaying()) << "still playing while particles live";
    EXPECT_FALSE(system.isEmitting());
    // Brings the time to 0.55 s, just past the lifetime of 0.5 s; the play has ended without a
    // call to Stop.
    RunFor(0.1);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
}

// The total is worked out from the settings alone, so no frame is run before reading it.
TEST_F(ParticleSystemTest, TotalDurationAddsTheLongestLifetime) {
    struct Case {
        std::string name;
        float duration;
        // A plain float converts to a constant, so the table can hold 1.5f next to a range.
        engine::render::MinMaxFloat lifetime;
        float expected;
    };
    // The range is given with its larger bound first, and the longest lifetime is still 3, so 1 +
    // 3 = 4. A lifetime of -2 counts as zero and does not shorten the total: 1 + 0 = 1.
    const Case cases[] = {
        {"constant", 2.0f, 1.5f, 3.5f},
        {"range", 1.0f, engine::render::MinMaxFloat::Between(3.0f, 0.5f), 4.0f},
        {"negative lifetime", 1.0f, -2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = SpawnSystem([&](ParticleSystem& s) {
            s.duration = c.duration;
            s.startLifetime = c.lifetime;
        });
        EXPECT_FLOAT_EQ(system.totalDuration(), c.expected) << c.name;
    }
}

// The expected drop is the stepped sum, not g/2. The factor is 1830 / 3600 = 0.5083, so normal
// gravity gives 4.987 m where the exact formula gives 4.905 m. That gap is far above the tolerance
// of 1e-3, so a change of integration order or frame rate shows up here.
TEST_F(ParticleSystemTest, GravityModifierScalesTheWorldsGravity) {
    struct Case {
        std::string name;
        float modifier;
        bool customGravity;  // a physics world with a gravity of -2 m/s² installed
        float expectedDrop;  // metres after one second, the semi-implicit Euler sum
    };
    // Sum over 60 steps of g·k·dt²: g·dt²·60·61/2.
    const float euler = (1.0f / 3600.0f) * 1830.0f;
    // The case that installs a physics world has to stay last. The world stays installed in the
    // shared engine, so a later case meant to run without one would use its gravity of -2.
    const Case cases[] = {
        {"no gravity", 0.0f, false, 0.0f},
        {"earth's gravity without a world", 1.0f, false, 9.81f * euler},
        {"half of it", 0.5f, false, 0.5f * 9.81f * euler},
        {"the physics world's gravity", 1.0f, true, 2.0f * euler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.customGravity) {
            engine::PhysicsWorld::Install(engine()).SetGravity({0.0f, -2.0f, 0.0f});
        }
        ParticleSystem& system = SpawnSystem([&](ParticleSystem& s) {
            s.bursts = {{0.0f, 1}};
            s.gravityModifier = c.modifier;
        });
        // The burst comes out in this frame but is not yet moved by it. The 60 steps of the
        // following second are then exactly the ones in the sum.
        Frame();  // born, at rest
        ASSERT_EQ(system.particleCount(), 1);
        RunFor(1.0);
        ExpectNear(system.WorldPosition(0), {0.0f, -c.expectedDrop, 0.0f}, 1e-3f, c.name);
        engine::Destroy(system.gameObject());
        Frame();
    }
}

// The current colour is the start colour times the gradient, and the current size is the start
// size times the curve. At a quarter of the life the gradient's alpha is 0.75 and the start alpha
// 0.8, so 0.6; the size is 2 x 0.75 = 1.5.
TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirLifetimeCurves) {
    const glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
    ParticleSystem& system = SpawnSystem([&](ParticleSystem& s) {
        s.bursts = {{0.0f, 1}};
        // A life of one second makes the age in seconds equal to the position along the curves.
        s.startLifetime = 1.0f;
        s.startSize = 2.0f;
        s.startColor = startColor;
        s.colorOverLifetime = engine::render::ColorGradient::Between({1.0f, 0.0f, 0.0f, 1.0f},
                                                                     {0.0f, 0.0f, 1.0f, 0.0f});
        s.sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    });
    // The particle is born here with age zero, so the ages in the table count from the end of this
    // frame.
    Frame();
    ASSERT_EQ(system.particleCount(), 1);
    struct Case {
        double at;  // seconds of age
        glm::vec4 color;
        float size;
    };
    const Case cases[] = {
        {0.25, {0.75f, 0.0f, 0.25f, 0.6f}, 1.5f},
        {0.5, {0.5f, 0.0f, 0.5f, 0.4f}, 1.0f},
        {0.75, {0.25f, 0.0f, 0.75f, 0.2f}, 0.5f},
    };
    double age = 0.0;
    for (const Case& c : cases) {
        RunFor(c.at - age);
        age = c.at;
        const glm::vec4 color = system.CurrentColor(0);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(color[channel], c.color[channel], 1e-3f) << "at " << c.at << " s";
        }
        EXPECT_NEAR(system.CurrentSize(0), c.size, 1e-3f) << "at " << c.at << " s";

        // The draw list has to carry the same values as the getters; a single particle gives one
        // quad of four vertices.
        const engine::render::WorldDrawList list = Draw();
        ASSERT_EQ(list.vertices.size(), 4u);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(list.vertices[0].color[channel], c.color[channel], 1e-3f);
        }
        // Vertices 0 and 3 are neighbours along an edge. A diagonal pair, such as 0 and 2, would
        // measure the size times the square root of two.
        EXPECT_NEAR(glm::distance(list.vertices[0].position, list.vertices[3].position), c.size,
                    1e-3f)
            << "the quad's top edge is the particle's size";
    }
}

// Moves and turns the emitter's parent after a particle is born. In local space the particle goes
// along with the emitter; in world space it stays at its birthplace. Both the reported position
// and the drawn quad have to agree with that.
TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    const ParticleSimulationSpace spaces[] = {ParticleSimulationSpace::Local,
                                              ParticleSimulationSpace::World};
    for (const ParticleSimulationSpace space : spaces) {
        const bool local = space == ParticleSimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        engine::GameObject& parent = engine().CreateGameObject("Parent");
        ParticleSystem& system = SpawnSystem(
            [&](ParticleSystem& s) {
                s.simulationSpace = space;
                s.bursts = {{0.0f, 1}};
            },
            &parent);
        // Must come before the first frame, because the burst leaves in that frame and a world
        // space particle keeps the place it was born at.
        system.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        Frame();
        ASSERT_EQ(system.particleCount(), 1);
        ExpectNear(system.WorldPosition(0), {1.0f, 0.0f, 0.0f}, 1e-5f, "where it was born");

        parent.transform().SetPosition({5.0f, 0.0f, 2.0f});
        parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        Frame();
        // The local case reads the emitter's own position, since the particle sits at its origin.
        // This keeps the rotation's sign convention out of the test.
        const glm::vec3 expected =
            local ? system.transform().position() : glm::vec3(1.0f, 0.0f, 0.0f);
        ExpectNear(system.WorldPosition(0), expected, 1e-4f, "after the parent moved");
        const engine::render::WorldDrawList list = Draw();
        ASSERT_EQ(list.vertices.size(), 4u);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the quad's centre
        // whichever way the quad faces.
        const glm::vec3 centre = (list.vertices[0].position + list.vertices[2].position) * 0.5f;
        ExpectNear(centre, expected, 1e-4f, "where it is drawn");
        engine::Destroy(parent);
        Frame();
    }
}

// Blended quads give the right picture only when farther ones are drawn first. The random speeds
// spread the particles over different depths, and the second view looks at the same particles from
// another side, so an order sorted once and kept for both would fail.
TEST_F(ParticleSystemTest, AlphaParticlesDrawFarthestFirst) {
    ParticleSystem& system = SpawnSystem([](ParticleSystem& s) {
        s.bursts = {{0.0f, 40}};
        s.startSpeed = engine::render::MinMaxFloat::Between(0.5f, 4.0f);
        s.shape.type = engine::render::ParticleShapeType::Sphere;
    });
    RunFor(0.5);
    ASSERT_EQ(system.particleCount(), 40);
    const engine::render::CameraView views[] = {
        FrontView(),
        engine::render::CameraView::LookingAlong({6.0f, 3.0f, 6.0f}, {-1.0f, -0.5f, -1.0f}),
    };
    for (const engine::render::CameraView& view : views) {
        const engine::render::WorldDrawList list = Draw(view);
        ASSERT_EQ(list.indices.size(), 40u * 6u);
        // Starts at infinity so that the first quad passes whatever its depth.
        float previous = std::numeric_limits<float>::infinity();
        // Walks the index buffer, not the vertices, because the order of the indices is the
        // drawing order. Six indices make a quad, and the first and third of them name opposite
        // corners.
        for (std::size_t first = 0; first < list.indices.size(); first += 6) {
            const glm::vec3 centre = (list.vertices[list.indices[first]].position +
                                      list.vertices[list.indices[first + 2]].position) *
                                     0.5f;
            // Depth is measured along the view direction, not as distance from the camera, so two
            // quads on a plane facing the camera count as equally deep.
            const float depth = glm::dot(centre - view.position, view.forward);
            EXPECT_LE(depth, previous + 1e-5f) << "quad " << first / 6;
            previous = depth;
        }
    }
}

// One snapshot of what a system emitted, to compare runs.
std::vector<float> Snapshot(const ParticleSystem& system) {
    std::vector<float> values;
    for (int i = 0; i < system.particleCount(); ++i) {
        const ParticleSystem::Particle& item = system.particle(i);
        // Seven values for each particle. The seed test checks for 20 x 7 values, so adding a
        // field here means changing that number too.
        values.insert(values.end(),
                      {item.position.x, item.position.y, item.position.z, item.velocity.x,
                       item.lifetime, item.startSize, item.startColor.g});
    }
    return values;
}

// Two systems with the same seed have to match exactly, a third with another seed has to differ,
// and a restarted play has to repeat its own first run. Floats are compared without a tolerance
// because equal seeds and equal steps give the same arithmetic.
TEST_F(ParticleSystemTest, ASeedGivesTheSameParticlesEveryTime) {
    const auto seeded = [](std::uint32_t seed) {
        // The seed is captured by value because the returned function is used after `seeded` has
        // returned and its parameter is gone.
        return [seed](ParticleSystem& s) {
            s.autoRandomSeed = false;
            s.randomSeed = seed;
            s.bursts = {{0.0f, 20}};
            s.startSpeed = engine::render::MinMaxFloat::Between(1.0f, 3.0f);
            // Random enough to show in the snapshot, yet long enough that no particle dies before
            // the comparison.
            s.startLifetime = engine::render::MinMaxFloat::Between(50.0f, 60.0f);
            s.startSize = engine::render::MinMaxFloat::Between(0.1f, 0.5f);
            s.startColor = engine::render::MinMaxColor::Between(glm::vec4(0.0f), glm::vec4(1.0f));
            s.shape.type = engine::render::ParticleShapeType::Sphere;
        };
    };
    ParticleSystem& first = SpawnSystem(seeded(42));
    ParticleSystem& second = SpawnSystem(seeded(42));
    ParticleSystem& other = SpawnSystem(seeded(7));
    Frames(3);
    const std::vector<float> firstRun = Snapshot(first);
    ASSERT_EQ(firstRun.size(), 20u * 7u);
    EXPECT_EQ(Snapshot(second), firstRun);
    EXPECT_NE(Snapshot(other), firstRun);

    first.Stop();
    // Needed because Stop keeps live particles: without it the second snapshot would hold the old
    // 20 as well as the new 20.
    first.Clear();
    first.Play();
    // The same number of frames as the first run, since moving particles match only at the same
    // age.
    Frames(3);
    EXPECT_EQ(Snapshot(first), firstRun) << "a seeded play repeats itself";
}

// Both systems have identical settings and leave the seeding at its default, so a difference can
// come only from their random numbers.
TEST_F(ParticleSystemTest, UnseededEffectsDifferFromEachOther) {
    const auto unseeded = [](ParticleSystem& s) {
        s.bursts = {{0.0f, 10}};
        s.startSpeed = engine::render::MinMaxFloat::Between(1.0f, 3.0f);
        s.shape.type = engine::render::ParticleShapeType::Sphere;
    };
    ParticleSystem& first = SpawnSystem(unseeded);
    ParticleSystem& second = SpawnSystem(unseeded);
    Frames(2);
    // Keeps the inequality below from being met merely because the first system emitted nothing.
    ASSERT_EQ(first.particleCount(), 10);
    EXPECT_NE(Snapshot(first), Snapshot(second));
}

// Covers both ways of switching off, through the game object and through the component. The flags
// and counts after a switch are read before the next frame, so clearing and starting have to
// happen within the call itself.
TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
    ParticleSystem& system = SpawnSystem([](ParticleSystem& s) { s.bursts = {{0.0f, 4}}; });
    Frame();
    ASSERT_EQ(system.particleCount(), 4);

    system.gameObject().SetActive(false);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
    Frame();
    EXPECT_TRUE(Draw().commands.empty());

    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.isPlaying()) << "playOnAwake plays on every enable";
    Frame();
    EXPECT_EQ(system.particleCount(), 4);

    system.SetEnabled(false);
    // Changed while the component is disabled: the setting is read again on the next enable, so
    // this time no play begins.
    system.playOnAwake = false;
    system.SetEnabled(true);
    EXPECT_FALSE(system.isPlaying());
    Frame();
    EXPECT_EQ(system.particleCount(), 0);
}

// Each case runs for a second with an unusable or odd setting. The system has to carry on with a
// usable value, and it warns only where the table names a text; an empty text means that nothing
// at all may be logged.
TEST_F(ParticleSystemTest, BadSettingsFallBackWithOneWarning) {
    struct Case {
        std::string name;
        std::function<void(ParticleSystem&)> configure;
        std::string warning;
        int aliveAfterASecond;
    };
    const std::vector<Case> cases = {
        {"negative pool", [](ParticleSystem& s) { s.maxParticles = -5; }, "maxParticles -5", 0},
        {"zero duration",
         [](ParticleSystem& s) {
             s.duration = 0.0f;
             s.bursts = {{0.0f, 1}};
         },
         "duration 0",
         // A burst per 0.05 s cycle: 20 in a second.
         20},
        {"negative rate", [](ParticleSystem& s) { s.rateOverTime = -10.0f; }, "", 0},
        {"dead on arrival",
         [](ParticleSystem& s) {
             s.bursts = {{0.0f, 3}};
             s.startLifetime = 0.0f;
         },
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the system is spawned, so a message logged while it wakes is caught too.
        engine::LogCapture capture;
        ParticleSystem& system = SpawnSystem(c.configure);
        RunFor(1.0);
        // Leaves room for one because a cycle boundary close to the one second mark can fall on
        // either side of the last frame.
        EXPECT_NEAR(system.particleCount(), c.aliveAfterASecond, 1);
        if (!c.warning.empty()) {
            // The second covers many frames, and in the zero duration case many cycles, so a count
            // of one shows that the warning is not repeated.
            EXPECT_EQ(capture.Count(c.warning, engine::LogLevel::Warning), 1u);
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
        engine::Destroy(system.gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace fxtest
