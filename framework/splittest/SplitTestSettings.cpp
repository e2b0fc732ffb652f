/*
 * Turns the designer's JSON asset into checked split tests and finds them by name. Load wraps
 * FromAsset, which reads the running tests and then the finished ones through ReadTests, ReadTest
 * and ReadVariants. An asset error from a single field drops the whole asset, and Load answers
 * empty settings in its place. Names read from an asset are unique across both lists, so the
 * lookup can stop at its first match. ToText writes the result back as JSON for the log.
 */
#include "framework/splittest/SplitTestSettings.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::SplitTest {
namespace {

using SplitTest = SplitTestSettings::SplitTest;

void EraseFirst(std::vector<std::string>& list, std::string_view value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        list.erase(found);
    }
}

std::vector<std::string> ReadVariants(const engine::DesignerAsset& test) {
    // A missing field becomes a null value, which the array check below rejects together with
    // wrong kinds and empty lists. The code after each Fail counts on it not returning.
    const nlohmann::json& list =
        test.json().contains("variants") ? test.json()["variants"] : nlohmann::json();
    if (!list.is_array() || list.empty()) {
        test.Fail("variants", "expected a list of at least one variant name (the control first)");
    }
    std::vector<std::string> variants;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            test.Fail("variants[" + std::to_string(i) + "]", "expected a variant name");
        }
        std::string variant = list[i].get<std::string>();
        // A stored group is looked up by variant name and the search stops at the first match, so
        // a second equal name could not be reached that way.
        if (std::find(variants.begin(), variants.end(), variant) != variants.end()) {
            test.Fail("variants[" + std::to_string(i) + "]", "'" + variant + "' is listed twice");
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

SplitTest ReadTest(const engine::DesignerAsset& test) {
    const std::string name = test.Get<std::string>("name");
    if (name.empty()) {
        test.Fail("name", "a test needs a name");
    }
    SplitTest read(name, ReadVariants(test));
    // 0 lets the player's group decide; n forces the n-th variant, which must exist.
    const int variantCount = static_cast<int>(read.eventOptions.size());
    // The upper bound comes from eventOptions because options also holds the two tool entries: two
    // variants allow 0 to 2, although options has four items.
    read.setGroup = test.GetInRange("setGroup", engine::Range<int>{0, variantCount}, 0);
    read.expanded = test.Get<bool>("expanded", true);
    return read;
}

// Reads one list of tests; an absent field counts as an empty list. A name may not repeat within
// this list or in `earlier`, the tests already read from another field.
std::vector<SplitTest> ReadTests(const engine::DesignerAsset& asset, std::string_view field,
                                 const std::vector<SplitTest>& earlier) {
    std::vector<SplitTest> tests;
    if (!asset.Has(field)) {
        return tests;
    }
    const std::vector<engine::DesignerAsset> entries = asset.Objects(field);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SplitTest test = ReadTest(entries[i]);
        const auto sameName = [&test](const SplitTest& other) { return other.name == test.name; };
        if (std::any_of(tests.begin(), tests.end(), sameName) ||
            std::any_of(earlier.begin(), earlier.end(), sameName)) {
            // The second of two tests with one name could never run.
            entries[i].Fail("name", "a second test named '" + test.name + "'");
        }
        tests.push_back(std::move(test));
    }
    return tests;
}

// Starting from an explicit array makes an empty list print as [] and not as null.
nlohmann::ordered_json TestsToJson(const std::vector<SplitTest>& tests) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SplitTest& test : tests) {
        list.push_back({{"name", test.name},
                        {"options", test.options},
                        {"eventOptions", test.eventOptions},
                        {"setGroup", test.setGroup},
                        {"expanded", test.expanded}});
    }
    return list;
}

}  // namespace

// Members are initialised in the order they are declared, so eventOptions copies options after the
// variants have moved in and before the tool entries join. Variants A and B give eventOptions A, B
// and options A, B, Split Test, Control.
SplitTestSettings::SplitTest::SplitTest(std::string testName, std::vector<std::string> variants)
    : name(std::move(testName)), options(std::move(variants)), eventOptions(options) {
    options.emplace_back(kSplitTestOption);
    options.emplace_back(kControlOption);
}

void SplitTestSettings::SplitTest::AddEvent(std::string_view eventName) {
    options.emplace_back(eventName);
    eventOptions.emplace_back(eventName);
}

void SplitTestSettings::SplitTest::RemoveEvent(std::string_view eventName) {
    EraseFirst(options, eventName);
    EraseFirst(eventOptions, eventName);
}

std::shared_ptr<const SplitTestSettings> SplitTestSettings::Load(std::string_view relativePath) {
    try {
        // Both outcomes answer a non-null pointer, so a caller can use the settings without a
        // check.
        return std::make_shared<const SplitTestSettings>(
            FromAsset(engine::DesignerAsset::Load(relativePath)));
    } catch (const engine::AssetError& error) {
        engine::Log::Error("SplitTest: {}; no split test runs", error.what());
        return std::make_shared<const SplitTestSettings>();
    }
}

SplitTestSettings SplitTestSettings::FromAsset(const engine::DesignerAsset& asset) {
    SplitTestSettings settings;
    // Percent of the players in each variant's group: a share, so 0 to 100.
    constexpr engine::Range<float> kPercent{0.0f, 100.0f};
    settings.percentagePerGroup = asset.GetInRange("percentagePerGroup", kPercent, 5.0f);
    settings.splitTests = ReadTests(asset, "splitTests", {});
    // The running tests must be read first, since they are passed on here to catch a finished test
    // that reuses one of their names.
    settings.finishedSplitTests = ReadTests(asset, "finishedSplitTests", settings.splitTests);
    return settings;
}

// The answer points into one of the two vectors, so adding or removing tests can leave it
// dangling.
const SplitTestSettings::SplitTest* SplitTestSettings::GetSplitTestByName(
    std::string_view testName) const {
    for (const std::vector<SplitTest>* list : {&splitTests, &finishedSplitTests}) {
        for (const SplitTest& test : *list) {
            if (test.name == testName) {
                return &test;
            }
        }
    }
    return nullptr;
}

SplitTestSettings::SplitTest* SplitTestSettings::GetSplitTestByName(std::string_view testName) {
    // Casting const away is allowed because this overload is called on a non-const object; it
    // keeps the search in one place.
    return const_cast<SplitTest*>(std::as_const(*this).GetSplitTestByName(testName));
}

std::string SplitTestSettings::ToText() const {
    // Insertion order, so the log reads as the asset does.
    const nlohmann::ordered_json text = {{"percentagePerGroup", percentagePerGroup},
                                         {"splitTests", TestsToJson(splitTests)},
                                         {"finishedSplitTests", TestsToJson(finishedSplitTests)}};
    return text.dump();
}

}  // namespace Kestrow::Framework::SplitTest
