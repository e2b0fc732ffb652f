#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/LanguageSource.h"

namespace Kestrow::Framework::Localization {

// A designer tool for a family of numbered terms in one term table ("challenge1",
// "challenge2", …): it lists them, adds the next free number and removes them again, and
// logs what it does.
class TermList {
  public:
    static constexpr std::string_view fillerText = "...filler text...";

    // Lists every term of `source` whose name starts with `termName`.
    TermList(std::shared_ptr<localization::LanguageSource> source, std::string termName);

    // Adds `termName` followed by the first free number (from the counter on; from 1 again
    // when the list is empty) with `description` as its text, and answers it. Empty when
    // there is no source or it has no language.
    std::string AddAnother(std::string_view description = fillerText);
    // Each removes the term from the list and from the source; false when there was none.
    bool RemoveTerm(const std::string& term);
    bool RemoveLast();
    bool RemoveAt(int index);

    // Whether the source has a term of this name (logged when it does).
    bool HasTerm(const std::string& candidate) const;

    std::vector<std::string> listOfTerms;
    std::shared_ptr<localization::LanguageSource> source;
    std::string termName;
    int termNameCounter = 1;
    std::string toBeAdded;
    std::string tempData;
    std::string toBeRemoved;
    std::string name;
};

}  // namespace Kestrow::Framework::Localization
