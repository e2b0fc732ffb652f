// The preference store reading its file: rows of any type name with a value of any storage
// class. A row that does not read as its type is skipped, one that does reads as exactly
// one kind, and every entry that loaded is written back and loads again unchanged.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "fuzz/StoreRows.h"
#include "platform/engine/store/PreferenceStore.h"

namespace {

using engine::PreferenceEntry;
using engine::PreferenceStore;
using engine::PreferenceValue;

constexpr std::size_t kMaxRows = 4;
constexpr std::array<std::string_view, 3> kTypes = {"int", "float", "text"};

// NaN is unequal to itself, so a float that came back as NaN would look changed under plain ==;
// two NaNs count as the same here. Otherwise the variant's == compares the kind first, so int 1
// and float 1.0 differ.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x != nullptr && y != nullptr && std::isnan(*x) && std::isnan(*y)) {
        return true;
    }
    return a == b;
}

// Compares position by position, so the store must list its entries in the same order each time it
// is opened.
bool SameEntries(const std::vector<PreferenceEntry>& a, const std::vector<PreferenceEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || !SameValue(a[i].value, b[i].value)) {
            return false;
        }
    }
    return true;
}

// Each entry answers its own kind and the caller's default for the two others.
void ReadAsEveryKind(const PreferenceStore& store, const PreferenceEntry& entry) {
    // An entry holding the int 5 must answer 5, -7.5 and "default" to the three getters.
    constexpr int kIntDefault = -7;
    constexpr float kFloatDefault = -7.5F;
    constexpr std::string_view kTextDefault = "default";
    FUZZ_CHECK(store.HasKey(entry.key));
    const int asInt = store.GetInt(entry.key, kIntDefault);
    const float asFloat = store.GetFloat(entry.key, kFloatDefault);
    const std::string asText = store.GetString(entry.key, kTextDefault);
    if (const int* held = std::get_if<int>(&entry.value)) {
        FUZZ_CHECK(asInt == *held && asFloat == kFloatDefault && asText == kTextDefault);
    } else if (const float* real = std::get_if<float>(&entry.value)) {
        // SameValue rather than ==, so that a stored NaN passes.
        FUZZ_CHECK(asInt == kIntDefault && SameValue(asFloat, *real) && asText == kTextDefault);
    } else {
        FUZZ_CHECK(asInt == kIntDefault && asFloat == kFloatDefault &&
                   asText == std::get<std::string>(entry.value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = fuzz::FuzzWorkspace::Folder() / "prefs.db";
    // Runs once per process. Plant opens the file without creating it, so the store has to make
    // the file and its table first. The store is a temporary, gone at the end of its statement and
    // so before any planting.
    static const bool created = [] {
        PreferenceStore::Open(file)->SetInt("Created", 1);
        return true;
    }();
    static_cast<void>(created);

    fuzz::FuzzInput input(data, size);
    // Planting comes before the open below, so that the store meets these rows when it reads its
    // file. It also deletes the "Created" entry.
    fuzz::StoreRows::Plant(file, "prefs", fuzz::StoreRows::Read(input, kTypes, kMaxRows));

    std::vector<PreferenceEntry> loaded;
    {
        const std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
        // This is a copy taken before the writes below, so it serves both as the list to walk and
        // as the expected result after reopening.
        loaded = store->Entries();
        for (const PreferenceEntry& entry : loaded) {
            ReadAsEveryKind(*store, entry);
            // Writes the value back through the setter of the kind it was read as, so the entry's
            // type should not change.
            std::visit(
                [&](const auto& held) {
                    using Held = std::decay_t<decltype(held)>;
                    if constexpr (std::is_same_v<Held, int>) {
                        store->SetInt(entry.key, held);
                    } else if constexpr (std::is_same_v<Held, float>) {
                        store->SetFloat(entry.key, held);
                    } else {
                        store->SetString(entry.key, held);
                    }
                },
                entry.value);
        }
    }
    // The first store was destroyed with its block, so this one has to take its entries from the
    // file. A skipped row that now loaded, or an entry that got lost, would show as a different
    // size.
    const std::unique_ptr<PreferenceStore> reopened = PreferenceStore::Open(file);
    FUZZ_CHECK(SameEntries(reopened->Entries(), loaded));
    return 0;
}
