/*
 * Static shortcuts that pass term lookups and edits on to a language source. They keep no state: a
 * caller gets a source from GetLanguageSource and hands it to the other calls. Only AddTerm adds a
 * check of its own before forwarding.
 */
#include "framework/localization/EditorLocalizationHelper.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/localization/LocalizationManager.h"

namespace Kestrow::Framework::Localization {

std::shared_ptr<localization::LanguageSource> EditorLocalizationHelper::GetLanguageSource() {
    // Has to run before the list is read, so that tables it brings in are seen by the check for an
    // empty list.
    localization::LocalizationManager::UpdateSources();
    const auto& sources = localization::LocalizationManager::Sources();
    return sources.empty() ? nullptr : sources.front();
}

bool EditorLocalizationHelper::AddTerm(localization::LanguageSource& source,
                                       std::string_view termName, std::string termText) {
    // The text is written for this one language only; this call gives the term no text in others.
    const std::string_view language = source.sourceLanguage();
    if (language.empty()) {
        engine::Log::Warning("Localization: {} has no language to write '{}' in", source.name(),
                             termName);
        // Returns before the source is touched, so no term is left behind without a text.
        return false;
    }
    return source.SetTranslation(termName, language, std::move(termText));
}

bool EditorLocalizationHelper::RemoveTerm(localization::LanguageSource& source,
                                          std::string_view termName) {
    return source.RemoveTerm(termName);
}

localization::TermData* EditorLocalizationHelper::GetTerm(localization::LanguageSource& source,
                                                          std::string_view termName) {
    return source.GetTermData(termName);
}

std::vector<std::string> EditorLocalizationHelper::GetTerms(
    const localization::LanguageSource& source, std::string_view startOfName) {
    return source.GetTermsList(startOfName);
}

}  // namespace Kestrow::Framework::Localization
