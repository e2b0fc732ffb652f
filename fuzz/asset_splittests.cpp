// The split tests ("splittests.json"): loading never throws, whatever the file holds (a bad
// file gives one error line and settings that run no test), and the settings it gives can
// be written to the log and looked up by every test's name.

#include <cstdint>
#include <memory>

#include "framework/splittest/SplitTestSettings.h"
#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kestrow::Framework::SplitTest::SplitTestSettings;
    fuzz::FuzzWorkspace::WriteAsset("splittests.json", fuzz::FuzzAssets::Text(data, size));
    const std::shared_ptr<const SplitTestSettings> settings =
        SplitTestSettings::Load("splittests.json");
    FUZZ_CHECK(settings != nullptr);
    static_cast<void>(settings->ToText());
    for (const SplitTestSettings::SplitTest& test : settings->splitTests) {
        FUZZ_CHECK(settings->GetSplitTestByName(test.name) != nullptr);
    }
    return 0;
}
