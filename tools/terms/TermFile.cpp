/*
 * Reads a JSON term table into a TermFile, writes it back in one fixed layout, and replaces a file
 * on disk in a single step. Parse turns away whatever Write could not reproduce: repeated or
 * unknown keys, and languages or terms whose values are not text. Write relies on those checks and
 * does not repeat them. Ordered JSON and the recorded root keys keep everything in the order it
 * was read, so a rewrite moves nothing around. WriteAtomically knows nothing of terms and takes
 * any finished text.
 */
#include "tools/terms/TermFile.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace termtool {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kLanguagesKey = "languages";
constexpr std::string_view kTermsKey = "terms";
// Keys starting with this are notes for translators, never shown in the game.
constexpr char kNotePrefix = '_';

// Where each key was met while parsing, so a key given twice can be named: the parser keeps
// only the last of them, and a rewrite would silently drop the other.
class DuplicateKeyFinder {
  public:
    // Called by the parser for each event. `objects_` is the stack of objects still open, so its
    // last entry is the one a new key belongs to. Returning true tells the parser to keep the
    // value.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                // The key met last is the one this object is the value of; it is saved here
                // because keys inside the object will overwrite lastKey_.
                objects_.push_back({{}, lastKey_});
                break;
            case Json::parse_event_t::object_end:
                if (!objects_.empty()) {
                    objects_.pop_back();
                }
                break;
            case Json::parse_event_t::key: {
                lastKey_ = parsed.get<std::string>();
                // The insert comes before the test of `found`, so keys go on being recorded after
                // the first duplicate, while only that first one is reported.
                if (!objects_.empty() && !objects_.back().keys.insert(lastKey_).second &&
                    found.empty()) {
                    found = Describe(lastKey_);
                }
                break;
            }
            default:
                break;
        }
        return true;
    }

    std::string found;

  private:
    struct Object {
        std::set<std::string> keys;
        std::string name;  // the key it is the value of
    };

    // The depth of the stack tells what kind of key was repeated: one object open means a root
    // key, two a term, three a field of a term. In {"terms": {"Ok": {"en": "a", "en": "b"}}} three
    // are open at the second "en", and objects_[2] is named "Ok", giving "the term 'Ok' has 'en'
    // twice".
    std::string Describe(const std::string& key) const {
        const bool inTerms = objects_.size() >= 2 && objects_[1].name == kTermsKey;
        if (objects_.size() == 1) {
            return "the key '" + key + "' is given twice";
        }
        if (inTerms && objects_.size() == 2) {
            return "the term '" + key + "' is listed twice";
        }
        if (inTerms && objects_.size() == 3) {
            return "the term '" + objects_[2].name + "' has '" + key + "' twice";
        }
        return "'" + key + "' is given twice in '" + objects_.back().name + "'";
    }

    std::vector<Object> objects_;
    std::string lastKey_;
};

// Characters an editor shows as an ordinary space, or not at all, are kept as escapes: a
// translator must see that French puts a no-break space before its '?' and '!'.
bool IsInvisible(char32_t c) {
    return c == 0x00A0 || c == 0x00AD || (c >= 0x2000 && c <= 0x200F) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x2060 || c == 0xFEFF;
}

void AppendEscape(std::string& out, char32_t c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(c >> shift) & 0xF];
    }
}

// The length of the UTF-8 sequence a lead byte opens (the parser has already checked the
// text is valid UTF-8).
int SequenceLength(unsigned char lead) {
    // Only meant for the first byte of a sequence. A continuation byte would be taken for a
    // two-byte lead, so callers must advance by whole sequences.
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// Appends the text as a quoted JSON string. Ordinary non-ASCII letters stay readable as UTF-8;
// only quotes, backslashes, control characters and invisible characters are escaped.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = SequenceLength(lead);
        if (length == 1) {
            switch (lead) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    // JSON forbids raw control characters below 0x20. It allows 0x7F, which is
                    // escaped all the same because it cannot be seen.
                    if (lead < 0x20 || lead == 0x7F) {
                        AppendEscape(out, lead);
                    } else {
                        out += static_cast<char>(lead);
                    }
            }
            ++at;
            continue;
        }
        // Indexed by sequence length, to strip the length marker from the lead byte; the first two
        // entries go unused because single bytes are handled above. For the bytes C2 A0 the lead
        // gives 2, and 2 << 6 | 0x20 makes 0xA0.
        static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
        char32_t c = lead & kLeadMask[length];
        for (int i = 1; i < length && at + static_cast<std::size_t>(i) < text.size(); ++i) {
            c = (c << 6) |
                (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
        }
        if (IsInvisible(c)) {
            AppendEscape(out, c);
        } else {
            out.append(text.substr(at, static_cast<std::size_t>(length)));
        }
        at += static_cast<std::size_t>(length);
    }
    out += '"';
}

// Returns the problem found, or an empty string when the list is good. `codes` receives the codes
// in file order; the first of them is the language TermFamily::Apply writes a new term's text in.
std::string CheckLanguages(const Json& languages, std::vector<std::string>& codes) {
    if (!languages.is_array() || languages.empty()) {
        return "\"languages\" must be a list of at least one language";
    }
    std::set<std::string> seen;
    for (const Json& language : languages) {
        // The order of these tests matters: reading a missing key from a const JSON object is
        // undefined, so `contains` has to come before the lookups.
        if (!language.is_object() || !language.contains("code") || !language["code"].is_string() ||
            language["code"].get<std::string>().empty()) {
            return "a language has no \"code\"";
        }
        for (const auto& [key, value] : language.items()) {
            // Write fetches these values as string references, which throws for any other type.
            if (!value.is_string()) {
                return "the language's \"" + key + "\" is not text";
            }
        }
        const auto code = language["code"].get<std::string>();
        if (!seen.insert(code).second) {
            return "the language '" + code + "' is listed twice";
        }
        codes.push_back(code);
    }
    return {};
}

std::string CheckTerm(const std::string& name, const Json& body,
                      const std::set<std::string, std::less<>>& codes) {
    // TermFamily uses an empty name to mean "nothing removed" or "nothing added", so no real term
    // may have one.
    if (name.empty()) {
        return "a term has an empty name";
    }
    if (!body.is_object()) {
        return "the term '" + name + "' is not an object of notes and texts";
    }
    for (const auto& [key, value] : body.items()) {
        // Notes skip the language check but must still be text. An empty key is no note, and no
        // language has an empty code, so it is refused below.
        const bool isNote = !key.empty() && key.front() == kNotePrefix;
        if (!isNote && !codes.contains(key)) {
            return "the term '" + name + "' has '" + key +
                   "', which is not one of the file's languages";
        }
        if (!value.is_string()) {
            return "the term '" + name + "' has '" + key + "' that is not text";
        }
    }
    return {};
}

}  // namespace

TermFileRead TermFile::Parse(std::string_view text, const std::string& origin) {
    const auto fail = [&origin](const std::string& what) {
        return TermFileRead{std::nullopt, origin + ": " + what};
    };
    DuplicateKeyFinder duplicates;
    Json root;
    try {
        // The parser takes its callback by value; without std::ref it would fill a copy and
        // `found` would stay empty here.
        root = Json::parse(text, std::ref(duplicates));
    } catch (const Json::parse_error& error) {
        return fail(std::string("not valid JSON: ") + error.what());
    }
    // This comes before the checks of structure, because the parsed tree no longer shows that a
    // key was repeated.
    if (!duplicates.found.empty()) {
        return fail(duplicates.found);
    }
    if (!root.is_object()) {
        return fail("the table must be one JSON object");
    }
    TermFile file;
    for (const auto& [key, value] : root.items()) {
        if (key != kLanguagesKey && key != kTermsKey) {
            return fail("the key '" + key + "' is not part of a term table");
        }
        file.rootKeys_.push_back(key);
    }
    // With duplicates and unknown keys already refused, passing this means rootKeys_ holds exactly
    // these two, in the file's order.
    if (!root.contains(kLanguagesKey) || !root.contains(kTermsKey)) {
        return fail("a term table needs both \"languages\" and \"terms\"");
    }
    file.languages_ = root[kLanguagesKey];
    if (std::string problem = CheckLanguages(file.languages_, file.languageCodes_);
        !problem.empty()) {
        return fail(problem);
    }
    const Json& terms = root[kTermsKey];
    if (!terms.is_object()) {
        return fail("\"terms\" must be an object of terms");
    }
    const std::set<std::string, std::less<>> codes(file.languageCodes_.begin(),
                                                   file.languageCodes_.end());
    for (const auto& [name, body] : terms.items()) {
        if (std::string problem = CheckTerm(name, body, codes); !problem.empty()) {
            return fail(problem);
        }
        file.terms.push_back({name, body});
    }
    return {std::move(file), {}};
}

// Each language goes on one line and each text or note on a line of its own, so a changed text
// shows up as one changed line. Spacing in the file that was read is not kept.
std::string TermFile::Write() const {
    std::string out = "{\n";
    for (std::size_t k = 0; k < rootKeys_.size(); ++k) {
        const bool last = k + 1 == rootKeys_.size();
        out += "  ";
        AppendString(out, rootKeys_[k]);
        if (rootKeys_[k] == kLanguagesKey) {
            out += ": [\n";
            for (std::size_t i = 0; i < languages_.size(); ++i) {
                out += "    {";
                bool first = true;
                for (const auto& [key, value] : languages_[i].items()) {
                    out += first ? " " : ", ";
                    first = false;
                    AppendString(out, key);
                    out += ": ";
                    AppendString(out, value.get_ref<const std::string&>());
                }
                out += i + 1 == languages_.size() ? " }\n" : " },\n";
            }
            out += "  ]";
        } else {
            // An empty table closes on the same line, as "terms": {}.
            out += terms.empty() ? ": {" : ": {\n";
            for (std::size_t i = 0; i < terms.size(); ++i) {
                out += "    ";
                AppendString(out, terms[i].name);
                if (terms[i].body.empty()) {
                    out += ": {}";
                } else {
                    out += ": {\n";
                    std::size_t field = 0;
                    for (const auto& [key, value] : terms[i].body.items()) {
                        out += "      ";
                        AppendString(out, key);
                        out += ": ";
                        AppendString(out, value.get_ref<const std::string&>());
                        // `field` counts the entries written so far, this one included, so the
                        // last one gets no comma.
                        out += ++field == terms[i].body.size() ? "\n" : ",\n";
                    }
                    out += "    }";
                }
                out += i + 1 == terms.size() ? "\n" : ",\n";
            }
            out += terms.empty() ? "}" : "  }";
        }
        out += last ? "\n" : ",\n";
    }
    out += "}\n";
    return out;
}

bool TermFile::WriteAtomically(const std::filesystem::path& path, std::string_view text,
                               std::string& error) {
    // A bare file name has an empty parent path, which could not be opened for the flush at the
    // end.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    // mkstemp replaces the six X's in place, so `temp` then holds the real name.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = path.string() + ": cannot make a file beside it (" + std::strerror(errno) + ")";
        return false;
    }
    const auto give_up = [&](const std::string& step) {
        // The message is built first, since close and unlink may overwrite errno.
        error = path.string() + ": " + step + " failed (" + std::strerror(errno) +
                "); the file is unchanged";
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // The rewrite keeps the file's permissions: mkstemp makes it readable by its owner only.
    struct stat status {};
    // The mask drops the file type and keeps the mode bits: 0100644 becomes 0644. If there is no
    // file at `path` yet, the owner-only mode stays.
    if (::stat(path.c_str(), &status) == 0 && ::fchmod(fd, status.st_mode & 07777) != 0) {
        return give_up("keeping its permissions");
    }
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return give_up("writing");
        }
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next call
        // starts at byte 4096.
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        return give_up("flushing to disk");
    }
    // give_up is not used from here on: it would close the descriptor a second time, and that
    // number may by then belong to another file.
    if (::close(fd) != 0) {
        error = path.string() + ": closing the new file failed; the file is unchanged";
        ::unlink(temp.c_str());
        return false;
    }
    // Until this call the old file is untouched; anyone opening the path finds either the whole
    // old text or the whole new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = path.string() + ": replacing it failed (" + std::strerror(errno) +
                "); the file is unchanged";
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is flushed too.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The new text is in place by now, so the outcome of the folder flush does not change the
    // result.
    return true;
}

}  // namespace termtool
