// The game built from a copy of its assets with one designer value out of range, played by the
// bot. No value may hold the game up: one the game keeps a default for (run.json, player.json,
// camera.json) is logged and the runs go on; one the game cannot start without (spawner.json,
// levels.json) stops it at once, naming the file and the field. Each session is capped in
// frames far above what its runs take, so a value that stalls play shows as runs not reached,
// never as a test that waits for ever.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/DesignerAsset.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// A clumsy bot dies within a few bars, so its runs are short and what is tested is the way
// from one run to the next: the pull-out, the wait and the reset.
constexpr const char* kBot = "--autoplay=0.5 --seed 7";
constexpr int kRuns = 3;
// The three runs take about a thousand frames; a wait that never ends runs into this cap.
constexpr int kFrameCap = 30000;

struct Edit {
    const char* pointer;  // where in the file, as a JSON pointer
    nlohmann::json value;
    const char* field;  // the name the game's message gives
};

struct Mutation {
    const char* file;
    std::vector<Edit> edits;
    bool playsOn;  // the defaults are kept; otherwise the game stops at its start
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string log;
};

Outcome RunGame(const std::filesystem::path& data, const std::filesystem::path& assets) {
    const std::filesystem::path logFile = data / "stderr.txt";
    const std::string command = std::string(PELLORAN_BINARY) + " --headless " + kBot + " --runs " +
                                std::to_string(kRuns) + " --frames " + std::to_string(kFrameCap) +
                                " --data-dir '" + data.string() + "' --asset-dir '" +
                                assets.string() + "' 2>'" + logFile.string() + "'";
    const testsupport::CommandOutcome ran = testsupport::RunCommand(command);
    Outcome outcome;
    outcome.status = ran.status;
    outcome.out = ran.out;
    outcome.log = testsupport::ReadBytes(logFile);
    return outcome;
}

// The shipped assets copied to `folder`, with `m` applied to its file.
void WriteMutatedAssets(const std::filesystem::path& folder, const Mutation& m) {
    namespace fs = std::filesystem;
    fs::copy(engine::DesignerAsset::Folder(), folder, fs::copy_options::recursive);
    nlohmann::json asset = testsupport::ReadJsonFile(folder / m.file);
    for (const Edit& edit : m.edits) {
        const nlohmann::json::json_pointer at(edit.pointer);
        ASSERT_TRUE(asset.contains(at)) << edit.pointer;
        asset[at] = edit.value;
    }
    testsupport::WriteBytes(folder / m.file, asset.dump());
}

TEST(MutatedAssetsPlay, NoDesignerValueHoldsTheGameUp) {
    const std::vector<Mutation> mutations = {
        {"camera.json",
         {{"/finalMoveOutTime", 1e6, "finalMoveOutTime"}, {"/fieldOfView", 0, "fieldOfView"}},
         true},
        {"run.json",
         {{"/resetTime", 1e20, "resetTime"}, {"/levelCompleteTime", 1e6, "levelCompleteTime"}},
         true},
        {"player.json",
         {{"/jumpTransitionTime", 0, "jumpTransitionTime"},
          {"/PerfectJumpSequences/0/JumpCount", 0, "JumpCount"},
          {"/jumpAnimationCurve/1/value", 1e30, "jumpAnimationCurve"}},
         true},
        {"spawner.json", {{"/lowInterval", 1e20, "lowInterval"}}, false},
        {"spawner.json", {{"/timescaleIncrease", -1e6, "timescaleIncrease"}}, false},
        {"levels.json", {{"/LevelCategories/0/Levels/0/platforms/1/speed", 1e20, "speed"}}, false},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(std::string(m.file) + " " + m.edits.front().pointer);
        testsupport::ScopedDataFolder data;
        const std::filesystem::path assets = data.Path() / "designer-assets";
        WriteMutatedAssets(assets, m);
        const Outcome run = RunGame(data.Path(), assets);
        for (const Edit& edit : m.edits) {
            EXPECT_NE(run.log.find(std::string(m.file) + ": "), std::string::npos) << run.log;
            EXPECT_NE(run.log.find(std::string("field '") + edit.field + "'"), std::string::npos)
                << run.log;
        }
        if (!m.playsOn) {
            EXPECT_EQ(run.status, 1) << run.out;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.log;
        const nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(summary.is_object()) << run.out;
        EXPECT_EQ(summary.value("runs", 0), kRuns) << "play stalled: " << run.out;
        EXPECT_LT(summary.value("frames", kFrameCap), kFrameCap) << run.out;
    }
}

}  // namespace
