/*
 * Plans and applies the renumbering of the terms in a file that share a base name. The constructor
 * lists the family, Renumber works out a Plan on throwaway tables of names, and Apply carries it
 * out on the terms. A Plan refers to existing terms by the names they had when it was made, so it
 * must be applied to the file in that same state. The family keeps a reference to the file, which
 * must outlive it, and its entries do not follow later edits.
 */
#include "tools/terms/TermFamily.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "framework/localization/EditorLocalizationHelper.h"
#include "framework/localization/TermList.h"
#include "platform/localization/LanguageSource.h"

namespace termtool {
namespace {

using Kestrow::Framework::Localization::EditorLocalizationHelper;
using Kestrow::Framework::Localization::TermList;

// Nine digits always fit an int, and no designer numbers a billion terms.
constexpr std::size_t kMaxDigits = 9;

// The file's names in a term table of the game's own kind: enough for its designer tools to
// find, number and remove terms (the texts stay in the file, which is what gets written).
std::shared_ptr<localization::LanguageSource> NamesOf(const std::vector<std::string>& codes,
                                                      const std::vector<std::string>& names) {
    auto source = std::make_shared<localization::LanguageSource>("term file");
    for (const std::string& code : codes) {
        source->AddLanguage(code, code);
    }
    for (const std::string& name : names) {
        source->AddTerm(name);
    }
    return source;
}

}  // namespace

TermFamily::TermFamily(const TermFile& file, std::string baseName)
    : file_(file), baseName_(std::move(baseName)) {
    std::vector<std::string> names;
    names.reserve(file.terms.size());
    for (const TermFile::Term& term : file.terms) {
        names.push_back(term.name);
    }
    const auto source = NamesOf(file.languageCodes(), names);
    for (std::string& name : EditorLocalizationHelper::GetTerms(*source, baseName_)) {
        // Read the number before the name is moved into the entry; after the move its content is
        // unspecified.
        const std::optional<int> number = NumberOf(name, baseName_);
        entries_.push_back({std::move(name), number});
    }
}

std::optional<int> TermFamily::NumberOf(std::string_view name, std::string_view baseName) {
    if (!name.starts_with(baseName)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(baseName.size());
    if (digits.empty() || digits.size() > kMaxDigits || digits.front() == '0') {
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Parsing stops at the first character that does not fit: "1b" yields 1 with `end` at the b,
    // so the whole rest must be consumed for the name to count as numbered.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

std::vector<int> TermFamily::Gaps() const {
    std::vector<int> numbers;
    for (const Entry& entry : entries_) {
        if (entry.number) {
            numbers.push_back(*entry.number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> gaps;
    int expected = 1;
    for (const int number : numbers) {
        // For 1, 3 and 6 this adds 2 when it meets 3, then 4 and 5 when it meets 6.
        for (; expected < number; ++expected) {
            gaps.push_back(expected);
        }
        expected = number + 1;
    }
    return gaps;
}

TermFamily::Plan TermFamily::Renumber(const std::optional<std::string>& remove,
                                      const std::optional<std::string>& addText) const {
    Plan plan;
    std::vector<std::string> listed;
    for (const Entry& entry : entries_) {
        listed.push_back(entry.name);
    }
    auto familySource = NamesOf(file_.languageCodes(), listed);
    // The list works on a copy of the names, so a removal here leaves file_ as it was.
    TermList family(familySource, baseName_);
    if (remove) {
        if (!family.RemoveTerm(*remove)) {
            plan.error =
                "there is no term '" + *remove + "' among those starting with '" + baseName_ + "'";
            return plan;
        }
        plan.removed = *remove;
    }

    // Numbered terms keep the order of their numbers, wherever they stand in the file.
    std::vector<std::pair<int, std::string>> numbered;
    for (const std::string& name : family.listOfTerms) {
        if (const auto number = NumberOf(name, baseName_)) {
            numbered.emplace_back(*number, name);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    std::map<std::string, std::string> newNames;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        std::string renamed = baseName_ + std::to_string(i + 1);
        if (renamed != numbered[i].second) {
            // Only real changes are planned: with Challenge1, Challenge3 and Challenge4, the first
            // stays, 3 becomes 2 and 4 becomes 3.
            plan.renames.emplace_back(numbered[i].second, renamed);
        }
        newNames[numbered[i].second] = std::move(renamed);
    }

    if (addText) {
        std::vector<std::string> finalNames;
        for (const TermFile::Term& term : file_.terms) {
            if (term.name == plan.removed) {
                continue;
            }
            const auto renamed = newNames.find(term.name);
            finalNames.push_back(renamed == newNames.end() ? term.name : renamed->second);
        }
        // The next name is chosen from a table that already has the removal and the new numbers,
        // so it continues the closed-up sequence.
        auto renumbered = NamesOf(file_.languageCodes(), finalNames);
        TermList next(renumbered, baseName_);
        plan.added = next.AddAnother(*addText);
        if (plan.added.empty()) {
            // The renames are already in the plan at this point, so a caller must look at `error`
            // before applying it.
            plan.error = "the file has no language to write the new term's text in";
            return plan;
        }
        plan.addedText = *addText;
        // After the highest number; a family without numbers grows after its last term.
        if (!numbered.empty()) {
            // This is the old name, since Apply looks for the anchor before renaming.
            plan.addedAfter = numbered.back().second;
        } else if (!family.listOfTerms.empty()) {
            plan.addedAfter = family.listOfTerms.back();
        }
    }
    return plan;
}

void TermFamily::Apply(TermFile& file, const Plan& plan) {
    const std::map<std::string, std::string> renames(plan.renames.begin(), plan.renames.end());
    std::vector<TermFile::Term> terms;
    terms.reserve(file.terms.size() + 1);
    const auto addNew = [&] {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body[file.languageCodes().front()] = plan.addedText;
        terms.push_back({plan.added, std::move(body)});
    };
    for (TermFile::Term& term : file.terms) {
        // Keep a copy of the old name: the term is renamed and moved away before the anchor test
        // below needs it.
        const std::string original = term.name;
        if (original == plan.removed) {
            continue;
        }
        // Each term is looked up once by its old name, so the renames 3 to 2 and 4 to 3 do not
        // chain into each other.
        if (const auto renamed = renames.find(original); renamed != renames.end()) {
            term.name = renamed->second;
        }
        terms.push_back(std::move(term));
        if (!plan.added.empty() && original == plan.addedAfter) {
            addNew();
        }
    }
    if (!plan.added.empty() && plan.addedAfter.empty()) {
        addNew();
    }
    file.terms = std::move(terms);
}

}  // namespace termtool
