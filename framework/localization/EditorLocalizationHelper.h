#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/LanguageSource.h"

namespace Kestrow::Framework::Localization {

// Designer tools over the term tables: look terms up, add and remove them.
class EditorLocalizationHelper {
  public:
    EditorLocalizationHelper() = delete;

    // The first loaded term table (the tables are loaded first when none is); nullptr when
    // there is none at all.
    static std::shared_ptr<localization::LanguageSource> GetLanguageSource();
    // Adds the term (or takes the existing one) with `termText` as its text in the table's
    // first language. False, with a log line, when the table has no language.
    static bool AddTerm(localization::LanguageSource& source, std::string_view termName,
                        std::string termText);
    static bool RemoveTerm(localization::LanguageSource& source, std::string_view termName);
    static localization::TermData* GetTerm(localization::LanguageSource& source,
                                           std::string_view termName);
    // The terms whose names start with `startOfName`, in the table's order.
    static std::vector<std::string> GetTerms(const localization::LanguageSource& source,
                                             std::string_view startOfName);
};

}  // namespace Kestrow::Framework::Localization
