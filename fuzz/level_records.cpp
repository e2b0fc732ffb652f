// The run's level records as the game reads them at start: the save file's "Levels" entry
// (an array of Level records), whatever row the file holds under that key, read through the
// save file itself. A read answers the levels or the default, never more; whatever reads
// saves back and reads as the same levels. The dump (--dump-saves) shows any row.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "fuzz/StoreRows.h"
#include "game/level/Level.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/SaveFileStore.h"

namespace {

using Kestrow::Pelloran::Level::Level;
using savefile::SaveFile;

constexpr std::string_view kLevelsKey = "Levels";
constexpr std::array<std::string_view, 4> kTypes = {"array:record:Level", "record:Level",
                                                    "array:record:PlatformValues", "array:text"};

nlohmann::json AsJson(const std::vector<Level>& levels) {
    return savefile::Codec<std::vector<Level>>::ToJson(levels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Folder();
    // The file exists once something was saved; planting needs its table.
    static const bool created = SaveFile::Save("Created", true);
    FUZZ_CHECK(created);

    fuzz::FuzzInput input(data, size);
    std::vector<fuzz::StoreRow> rows = fuzz::StoreRows::Read(input, kTypes, 1);
    rows.front().key = std::string(kLevelsKey);
    fuzz::StoreRows::Plant(SaveFile::Folder() / savefile::SaveFileStore::kFileName, "entries",
                           rows);

    FUZZ_CHECK(SaveFile::Exists(kLevelsKey));
    const std::vector<Level> levels = SaveFile::Load(kLevelsKey, std::vector<Level>{});
    static_cast<void>(SaveFile::Entries());
    if (levels.empty()) {
        return 0;
    }
    FUZZ_CHECK(SaveFile::Save(kLevelsKey, levels));
    const std::optional<std::vector<Level>> reread = SaveFile::Load<std::vector<Level>>(kLevelsKey);
    FUZZ_CHECK(reread.has_value() && AsJson(*reread) == AsJson(levels));
    return 0;
}
