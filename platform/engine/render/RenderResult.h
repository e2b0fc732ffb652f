#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine::render {

// The value of a fallible graphics set-up step (a window, a GL context, a shader) or one plain
// sentence saying why it failed, for the caller to log or show. Converts implicitly from both.
template <typename T>
class [[nodiscard]] RenderResult {
  public:
    RenderResult(T value) : state_(std::move(value)) {}  // NOLINT
    static RenderResult Failure(std::string message) {
        return RenderResult(std::in_place_index<1>, std::move(message));
    }

    bool Ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return Ok(); }

    // Only on success.
    T& Value() { return std::get<0>(state_); }
    const T& Value() const { return std::get<0>(state_); }
    // Only on failure.
    const std::string& Error() const { return std::get<1>(state_); }

  private:
    template <std::size_t I, typename... Args>
    explicit RenderResult(std::in_place_index_t<I> index, Args&&... args)
        : state_(index, std::forward<Args>(args)...) {}

    std::variant<T, std::string> state_;
};

}  // namespace engine::render
