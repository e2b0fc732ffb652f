/*
 * Turns script text into a list of typed steps sorted by time, all or nothing. Load checks the
 * file's size, reads it and hands the text to Parse, which cuts it into lines and gives each one
 * that is neither blank nor a comment to ParseStep. The helpers pass views into the caller's text,
 * and a step copies the names it keeps, so the finished script does not depend on that text. A
 * failure travels back as false with a reason, to which Parse adds the line number and Load the
 * file name.
 */
#include "platform/engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/engine/render/Screen.h"

namespace engine::input {
namespace {

// A script is written by hand; one past this size is not.
constexpr std::uintmax_t kMaxScriptBytes = 1U << 20U;
// A drag faster than a frame cannot be told from a tap; one longer than this is a hold.
constexpr double kMinDragSeconds = 1.0 / 60.0;
constexpr double kMaxDragSeconds = 10.0;

struct KeyName {
    std::string_view name;
    Key key;
};
// The words accepted after "key", compared exactly, so "Space" is refused. ParseStep's error
// message lists the same names and has to change with this table.
constexpr std::array<KeyName, 5> kKeys{{{"space", Key::Space},
                                        {"enter", Key::Enter},
                                        {"escape", Key::Escape},
                                        {"f11", Key::F11},
                                        {"a", Key::GamepadA}}};

// Splits at runs of spaces and tabs. Each word is a view into `line`, not a copy, which RestAfter
// depends on.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = line.find_first_of(" \t", start);
        // For the last word `end` is npos, which substr reads as "up to the end".
        words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// The rest of the line after `lastWord`, trimmed: element names and file names may hold
// spaces.
std::string_view RestAfter(std::string_view line, std::string_view lastWord) {
    // The pointer difference is an offset only because `lastWord` is a view into `line`. In "1.5
    // tap Play" the word "tap" ends at offset 7, which leaves " Play".
    const std::size_t from =
        static_cast<std::size_t>(lastWord.data() + lastWord.size() - line.data());
    std::string_view rest = line.substr(from);
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    rest = rest.substr(start);
    // If nothing but carriage returns is left, the search gives npos, and npos + 1 wraps to 0, so
    // the result is empty.
    return rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
}

// The whole word must be a number: "1.5s" is refused because parsing stops before the "s". "inf"
// and "nan" do parse, and the isfinite test turns them away.
std::optional<double> Number(std::string_view word) {
    double value = 0.0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (failure != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Both edges count as inside, so 0 and the full width or height are accepted.
std::optional<glm::vec2> ReferencePoint(std::string_view x, std::string_view y) {
    const std::optional<double> px = Number(x);
    const std::optional<double> py = Number(y);
    const glm::vec2 size = render::Screen::kReferenceSize;
    if (!px || !py || *px < 0.0 || *py < 0.0 || *px > static_cast<double>(size.x) ||
        *py > static_cast<double>(size.y)) {
        return std::nullopt;
    }
    return glm::vec2(static_cast<float>(*px), static_cast<float>(*py));
}

// The size is spelled out as text here, while ReferencePoint checks against kReferenceSize; the
// two must agree.
constexpr std::string_view kPointRule = "a point is X Y within the 1080x1920 screen";

// One non-empty, non-comment line; false with the reason in `error`.
bool ParseStep(std::string_view line, InputScript::Step& step, std::string& error) {
    const std::vector<std::string_view> words = Words(line);
    // words[0] exists because Parse passes only lines that start with a character other than a
    // space or tab.
    const std::optional<double> time = Number(words[0]);
    if (!time || *time < 0.0 || *time > InputScript::kMaxTime) {
        error = "a step starts with its time in seconds (0 to 86400), not '" +
                std::string(words[0]) + "'";
        return false;
    }
    step.time = *time;
    if (words.size() < 2) {
        error = "the time is not followed by a step";
        return false;
    }
    const std::string_view verb = words[1];
    const std::size_t args = words.size() - 2;
    if (verb == "tap") {
        // Two words can be a point or a name such as "New Game", so the point is tried first and
        // anything not numeric falls through to the name.
        if (args == 2) {
            if (const std::optional<glm::vec2> point = ReferencePoint(words[2], words[3])) {
                step.action = InputScript::TapPoint{*point};
                return true;
            }
        }
        if (args == 0) {
            error = "tap needs an element's name or a point X Y";
            return false;
        }
        // Two numbers that are no valid point, such as "-5 100", are reported as a bad point
        // instead of becoming an element's name.
        if (args == 2 && Number(words[2]) && Number(words[3])) {
            error = std::string(kPointRule);
            return false;
        }
        // The name is the rest of the line, trimmed of more than the words were split on
        // (a stray carriage return): a name that trims away is no name.
        const std::string_view name = RestAfter(line, verb);
        if (name.empty()) {
            error = "tap needs an element's name or a point X Y";
            return false;
        }
        step.action = InputScript::TapElement{std::string(name)};
        return true;
    }
    if (verb == "drag") {
        // Four arguments are the two points, in words[2] to words[5]; a fifth, in words[6], is the
        // duration.
        if (args != 4 && args != 5) {
            error = "drag is FROM_X FROM_Y TO_X TO_Y [SECONDS]";
            return false;
        }
        const std::optional<glm::vec2> from = ReferencePoint(words[2], words[3]);
        const std::optional<glm::vec2> to = ReferencePoint(words[4], words[5]);
        if (!from || !to) {
            error = std::string(kPointRule);
            return false;
        }
        double seconds = InputScript::kDefaultDragSeconds;
        if (args == 5) {
            const std::optional<double> given = Number(words[6]);
            if (!given || *given < kMinDragSeconds || *given > kMaxDragSeconds) {
                error = "a drag lasts from one frame (0.017) to 10 seconds";
                return false;
            }
            seconds = *given;
        }
        step.action = InputScript::Drag{*from, *to, seconds};
        return true;
    }
    if (verb == "back" || verb == "quit") {
        if (args != 0) {
            error = std::string(verb) + " takes nothing after it";
            return false;
        }
        // Both branches are wrapped in Action because the conditional operator needs one common
        // type, and Back and Quit are unrelated.
        step.action = verb == "back" ? InputScript::Action(InputScript::Back{})
                                     : InputScript::Action(InputScript::Quit{});
        return true;
    }
    if (verb == "key") {
        if (args == 1) {
            for (const KeyName& known : kKeys) {
                if (words[2] == known.name) {
                    step.action = InputScript::PressKey{known.key};
                    return true;
                }
            }
        }
        error = "key is one of space, enter, escape, f11, a";
        return false;
    }
    if (verb == "screenshot") {
        const std::string_view file = args == 0 ? std::string_view() : RestAfter(line, verb);
        if (file.empty()) {
            error = "screenshot needs the file to write";
            return false;
        }
        step.action = InputScript::Screenshot{std::filesystem::path(file)};
        return true;
    }
    error = "unknown step '" + std::string(verb) +
            "'; the steps are tap, drag, back, key, screenshot and quit";
    return false;
}

}  // namespace

// `out` is written only on success, so a caller's earlier script survives a failed parse.
bool InputScript::Parse(std::string_view text, InputScript& out, std::string& error) {
    InputScript parsed;
    int number = 0;
    std::size_t at = 0;
    // `at` may equal the size: text that ends in a newline gives one last empty line, which is
    // skipped. After the last line `at` becomes size + 1, which ends the loop. Empty text thus
    // parses to a script with no steps.
    while (at <= text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        Step step;
        step.line = number;
        std::string reason;
        if (!ParseStep(line.substr(first), step, reason)) {
            error = std::to_string(number) + ": " + reason;
            return false;
        }
        parsed.steps.push_back(std::move(step));
    }
    // InputScriptPlayer stops at the first step that is not yet due, so it needs times in
    // ascending order.
    std::stable_sort(parsed.steps.begin(), parsed.steps.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    out = std::move(parsed);
    return true;
}

bool InputScript::Load(const std::filesystem::path& file, InputScript& out, std::string& error) {
    std::error_code failure;
    // With the error_code overload a missing file is reported through `error` instead of an
    // exception.
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure) {
        error = file.string() + ": cannot read the script (" + failure.message() + ")";
        return false;
    }
    if (size > kMaxScriptBytes) {
        error = file.string() + ": a script is at most 1 MiB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here.
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot read the script";
        return false;
    }
    std::string reason;
    if (!Parse(text.str(), out, reason)) {
        // No space after the colon, since `reason` starts with the line number: "demo.txt:3:
        // unknown step ...".
        error = file.string() + ":" + reason;
        return false;
    }
    return true;
}

}  // namespace engine::input
