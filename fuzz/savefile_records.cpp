// The records the game keeps in its save file, read by their serialisers from any JSON: a
// timing record (PlatformValues) and a level (an order and its timing records). Reading may
// throw nlohmann::json::exception (the package turns that into its default); whatever reads
// must write back to JSON that reads as the same record.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/level/Level.h"
#include "game/level/LevelRecordSerializer.h"
#include "game/level/PlatformValues.h"
#include "game/level/PlatformValuesRecordSerializer.h"
#include "platform/savefile/Codec.h"

namespace {

using Kestrow::Pelloran::Level::Level;
using Kestrow::Pelloran::Level::LevelRecordSerializer;
using Kestrow::Pelloran::Level::PlatformValues;
using Kestrow::Pelloran::Level::PlatformValuesRecordSerializer;

template <typename Read, typename Write>
void RoundTrip(const nlohmann::json& json, Read read, Write write) {
    std::optional<nlohmann::json> written;
    try {
        written = write(read(json));
    } catch (const nlohmann::json::exception&) {
        return;
    }
    // The second reading starts from what this build wrote: it must not fail, and it must
    // write the same again.
    const nlohmann::json rewritten = write(read(*written));
    FUZZ_CHECK(rewritten.dump() == written->dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Folder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    RoundTrip(json, PlatformValuesRecordSerializer::Read, PlatformValuesRecordSerializer::Write);
    RoundTrip(json, LevelRecordSerializer::Read, LevelRecordSerializer::Write);
    // The package's own path to the same serialisers, which answers none instead of throwing.
    if (const std::optional<PlatformValues> record =
            savefile::Codec<PlatformValues>::FromJson(json)) {
        static_cast<void>(record->ToString());
    }
    static_cast<void>(savefile::Codec<Level>::FromJson(json));
    return 0;
}
