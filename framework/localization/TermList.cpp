/*
 * Keeps a list of term names in step with a language source while terms are added and removed. The
 * constructor fills the list by prefix, AddAnother looks for a free number and writes the term
 * before listing it, and the three ways to remove all end in RemoveTerm. The list is a copy, so
 * changes made to the source elsewhere don't show in it.
 */
#include "framework/localization/TermList.h"

#include <algorithm>
#include <utility>

#include "framework/localization/EditorLocalizationHelper.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Localization {

TermList::TermList(std::shared_ptr<localization::LanguageSource> termSource, std::string baseName)
    : source(std::move(termSource)), termName(std::move(baseName)) {
    if (source) {
        listOfTerms = EditorLocalizationHelper::GetTerms(*source, termName);
    }
}

bool TermList::HasTerm(const std::string& candidate) const {
    if (!source || !source->ContainsTerm(candidate)) {
        return false;
    }
    engine::Log::Info("Term Data was found for '" + candidate + "'");
    return true;
}

std::string TermList::AddAnother(std::string_view description) {
    if (!source) {
        engine::Log::Warning("TermList '{}': no term table to add to", termName);
        return {};
    }
    // With an empty list numbering starts over, though numbers still taken in the source are
    // skipped below.
    if (listOfTerms.empty()) {
        termNameCounter = 1;
    }
    // The source decides what is free, not the list. With "challenge1", "challenge2" and
    // "challenge4" present and the counter at 1, this stops at 3; the next call finds 3 and 4
    // taken and gives 5. Numbers freed below the counter aren't used again until the list is
    // empty.
    while (HasTerm(termName + std::to_string(termNameCounter))) {
        ++termNameCounter;
    }
    engine::Log::Info("Adding another term '" + termName + "' , '" +
                      std::to_string(termNameCounter) + "'");
    std::string term = termName + std::to_string(termNameCounter);
    if (!EditorLocalizationHelper::AddTerm(*source, term, std::string(description))) {
        return {};
    }
    // A name can still be listed after its term has gone from the source, so it is not listed
    // twice.
    if (std::find(listOfTerms.begin(), listOfTerms.end(), term) == listOfTerms.end()) {
        listOfTerms.push_back(term);
    }
    for (const std::string& listed : listOfTerms) {
        engine::Log::Info("Terms from '" + termName + "' : " + listed);
    }
    return term;
}

bool TermList::RemoveTerm(const std::string& term) {
    engine::Log::Info("Removing term '" + term + "'");
    const auto listed = std::find(listOfTerms.begin(), listOfTerms.end(), term);
    // Worked out before the erase, which invalidates the iterator.
    const bool wasListed = listed != listOfTerms.end();
    if (wasListed) {
        listOfTerms.erase(listed);
    }
    // Tried even for an unlisted term; either removal makes the answer true.
    const bool wasInSource = source && EditorLocalizationHelper::RemoveTerm(*source, term);
    return wasListed || wasInSource;
}

bool TermList::RemoveLast() {
    if (listOfTerms.empty()) {
        return false;
    }
    // Passes a copy, because RemoveTerm erases the list element and still needs the name
    // afterwards for the source.
    return RemoveTerm(std::string(listOfTerms.back()));
}

bool TermList::RemoveAt(int index) {
    // The negative check comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= listOfTerms.size()) {
        engine::Log::Warning("TermList '{}': no term at {} of {}", termName, index,
                             listOfTerms.size());
        return false;
    }
    return RemoveTerm(std::string(listOfTerms[static_cast<std::size_t>(index)]));
}

}  // namespace Kestrow::Framework::Localization
