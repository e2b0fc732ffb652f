/*
 * Turns a command line into either a listing of one family of numbered terms or a renumbering of
 * it, and answers with an exit code. Run parses the arguments, reads the whole file into memory
 * and has TermFile parse it, then hands the result to List or Renumber. Both build a TermFamily
 * for the base name; List only prints it, while Renumber gets a plan from it, prints that plan,
 * and applies and writes it last. Results go to `out`, and refusals and notices to `err`.
 */
#include "tools/terms/TermTool.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "framework/localization/TermList.h"
#include "tools/terms/TermFamily.h"
#include "tools/terms/TermFile.h"

namespace termtool {
namespace {

using Kestrow::Framework::Localization::TermList;

// One parsed command line. Once ParseArguments has returned it, `command` is "list" or "renumber"
// and `baseName` is not empty.
struct Options {
    std::string command;
    std::string file;
    std::string baseName;
    // Unset means no removal was asked for, which differs from a name that is present but empty.
    std::optional<std::string> remove;
    bool add = false;
    // Reaches the plan only when `add` is set; it starts as the filler so that --add works without
    // --text.
    std::string text = std::string(TermList::fillerText);
    bool dryRun = false;
};

// Gives nullopt for a command line that can't be run. Specific mistakes are explained on `err`
// first; a wrong count of positionals or an unknown command adds no message, and Run prints the
// usage in either case.
std::optional<Options> ParseArguments(const std::vector<std::string>& arguments,
                                      std::ostream& err) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop doesn't
        // see it again. With renumber, FILE, BASE, --remove, X, the option is at index 3, X is
        // taken from index 4 and the loop resumes at 5, leaving three positionals. The value is
        // taken as it stands, even if it begins with "--".
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                err << argument << " needs a value\n";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--add") {
            options.add = true;
        } else if (argument == "--text" || argument == "--remove") {
            // `argument` is bound to the option's own element, not to the index, so it still names
            // the option after this call has advanced `i`. If an option is repeated, the last
            // value wins.
            const auto given = value();
            if (!given) {
                return std::nullopt;
            }
            (argument == "--text" ? options.text : options.remove.emplace()) = *given;
        } else if (argument.starts_with("--")) {
            err << "unknown option " << argument << "\n";
            return std::nullopt;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 3 || (positional[0] != "list" && positional[0] != "renumber")) {
        return std::nullopt;
    }
    options.command = positional[0];
    options.file = positional[1];
    options.baseName = positional[2];
    if (options.baseName.empty()) {
        err << "the base name must not be empty\n";
        return std::nullopt;
    }
    if (options.text != TermList::fillerText && !options.add) {
        err << "--text is the text of a new term: it goes with --add\n";
        return std::nullopt;
    }
    // `remove` counts by being present, whatever its text.
    const bool changes = options.add || options.remove || options.dryRun;
    if (options.command == "list" && changes) {
        err << "list changes nothing: --add, --remove and --dry-run belong to renumber\n";
        return std::nullopt;
    }
    return options;
}

int List(const TermFile& file, const Options& options, std::ostream& out) {
    const TermFamily family(file, options.baseName);
    if (family.entries().empty()) {
        out << options.file << ": no term starts with '" << options.baseName << "'\n";
        return TermTool::kDone;
    }
    for (const TermFamily::Entry& entry : family.entries()) {
        // Tests whether a number is present, not its value, so a number 0 would print as 0 and not
        // as a dash.
        out << (entry.number ? std::to_string(*entry.number) : std::string("-")) << '\t'
            << entry.name << '\n';
    }
    const std::vector<int> gaps = family.Gaps();
    if (gaps.empty()) {
        out << "no gaps\n";
    } else {
        out << "gaps:";
        for (const int gap : gaps) {
            out << ' ' << gap;
        }
        out << '\n';
    }
    return TermTool::kDone;
}

// Takes the table by value because Apply edits it. `original` is the text exactly as read, needed
// to tell whether the file was already in the house layout.
int Renumber(TermFile file, const std::string& original, const Options& options, std::ostream& out,
             std::ostream& err) {
    const TermFamily family(file, options.baseName);
    // The text is passed only with --add; otherwise the default filler would itself ask for a new
    // term.
    const TermFamily::Plan plan = family.Renumber(
        options.remove, options.add ? std::optional<std::string>(options.text) : std::nullopt);
    // Checked before anything is printed, so a refused plan leaves no partial list of changes on
    // `out`.
    if (!plan.error.empty()) {
        err << options.file << ": " << plan.error << "; the file is unchanged\n";
        return TermTool::kRefused;
    }
    if (!plan.removed.empty()) {
        out << "remove " << plan.removed << '\n';
    }
    for (const auto& [from, to] : plan.renames) {
        out << "rename " << from << " -> " << to << '\n';
    }
    if (!plan.added.empty()) {
        out << "add " << plan.added << " \"" << plan.addedText << "\"\n";
    }
    if (!plan.Changes()) {
        out << options.file << ": nothing to change for '" << options.baseName << "'\n";
        return TermTool::kDone;
    }
    if (options.dryRun) {
        out << options.file << ": dry run, the file is unchanged\n";
        return TermTool::kDone;
    }
    // A file in another layout is rewritten whole; say so, since the diff will show it.
    if (file.Write() != original) {
        // This comparison has to come before Apply: afterwards the planned changes alone would
        // make the texts differ. It is a notice, not a refusal, and the write goes ahead.
        err << options.file << ": not in the usual layout; the rewrite also re-lays it out\n";
    }
    // From here the table in memory differs from the file on disk, which changes only if the write
    // below succeeds.
    TermFamily::Apply(file, plan);
    std::string error;
    if (!TermFile::WriteAtomically(options.file, file.Write(), error)) {
        err << error << '\n';
        return TermTool::kRefused;
    }
    out << options.file << ": written\n";
    return TermTool::kDone;
}

}  // namespace

// The caller picks the stream: requested help goes to `out`, while usage shown after a bad command
// line goes to `err`.
void TermTool::PrintUsage(std::ostream& out) {
    out << "usage: pelloran_terms list FILE BASE\n"
           "       pelloran_terms renumber FILE BASE [--remove TERM] [--add [--text TEXT]] "
           "[--dry-run]\n"
           "\n"
           "list      the terms of FILE whose names start with BASE, in the file's order,\n"
           "          each with its number ('-' when it has none), and the missing numbers\n"
           "renumber  numbers BASE1, BASE2, ... again without gaps, keeping every text and note\n"
           "  --remove TERM  takes TERM out first\n"
           "  --add          adds the next numbered term after the last, with TEXT in the\n"
           "                 file's first language (default \""
        << TermList::fillerText
        << "\")\n"
           "  --dry-run      prints the changes and leaves the file as it is\n";
}

// Help is recognised only as the sole argument; beside others, "--help" is refused as an unknown
// option and "-h" counts as a positional.
int TermTool::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        PrintUsage(out);
        return kDone;
    }
    const std::optional<Options> options = ParseArguments(arguments, err);
    if (!options) {
        PrintUsage(err);
        return kBadUsage;
    }
    // Binary mode keeps line endings as they are on disk, which the layout comparison in Renumber
    // relies on.
    std::ifstream in(options->file, std::ios::binary);
    if (!in) {
        err << options->file << ": cannot be read\n";
        return kRefused;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TermFileRead read = TermFile::Parse(text, options->file);
    if (!read.file) {
        err << read.error << "; the file is unchanged\n";
        return kRefused;
    }
    if (options->command == "list") {
        return List(*read.file, *options, out);
    }
    // The table is moved, since it isn't needed here again; `text` stays alive in this frame for
    // the reference Renumber holds.
    return Renumber(std::move(*read.file), text, *options, out, err);
}

}  // namespace termtool
