#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace audio {

// Gives every sound or category name a small stable index, so per-name state lives in plain
// arrays and a lookup by std::string_view does not build a string. Only the first sight of a
// name allocates.
class SoundNameTable {
  public:
    std::size_t Intern(std::string_view name);
    std::optional<std::size_t> Find(std::string_view name) const;
    const std::string& Name(std::size_t index) const { return names_[index]; }
    std::size_t Size() const { return names_.size(); }
    void Clear();

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> indices_;
    std::vector<std::string> names_;
};

}  // namespace audio
