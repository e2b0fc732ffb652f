// The localisation terms tables ("localization/*.json"): reading never throws and drops only
// what it cannot use; a table it keeps answers every term in every language it declares, and
// reads back from its own JSON as the same table.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LanguageSourceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using localization::LanguageData;
    using localization::LanguageSource;
    const std::unique_ptr<LanguageSource> source =
        LanguageSource::Load(fuzz::FuzzWorkspace::WriteAsset("localization/terms.json",
                                                             fuzz::FuzzAssets::Text(data, size)));
    if (source == nullptr) {
        return 0;
    }
    FUZZ_CHECK(!source->languages().empty());
    const std::vector<std::string> terms = source->GetTermsList();
    FUZZ_CHECK(terms.size() == source->termCount());
    for (const std::string& term : terms) {
        FUZZ_CHECK(source->ContainsTerm(term));
        for (const LanguageData& language : source->languages()) {
            static_cast<void>(source->GetTranslation(term, language.code));
        }
    }
    const std::string written = source->ToJson().dump();
    const std::unique_ptr<LanguageSource> reread =
        localization::LanguageSourceReader::ReadText(written, "rewritten");
    FUZZ_CHECK(reread != nullptr && reread->ToJson().dump() == written);
    return 0;
}
