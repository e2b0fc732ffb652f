#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// A failed SQLite call: the library's (extended) result code and its error text.
struct SqliteError {
    int code = 0;
    std::string message;
};

// The value of a SQLite call or the reason it failed; the stores log and degrade on
// failure instead of throwing. Converts implicitly from both, so a function can
// `return value;` or `return error;`.
template <typename T>
class [[nodiscard]] SqliteResult {
  public:
    SqliteResult(T value) : state(std::move(value)) {}            // NOLINT
    SqliteResult(SqliteError error) : state(std::move(error)) {}  // NOLINT

    bool Ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return Ok(); }

    // Only on success.
    T& Value() { return std::get<T>(state); }
    const T& Value() const { return std::get<T>(state); }
    // Only on failure.
    const SqliteError& Error() const { return std::get<SqliteError>(state); }

  private:
    std::variant<T, SqliteError> state;
};

template <>
class [[nodiscard]] SqliteResult<void> {
  public:
    SqliteResult() = default;
    SqliteResult(SqliteError error) : failure(std::move(error)) {}  // NOLINT

    bool Ok() const { return !failure.has_value(); }
    explicit operator bool() const { return Ok(); }
    const SqliteError& Error() const { return *failure; }

  private:
    std::optional<SqliteError> failure;
};

using SqliteStatus = SqliteResult<void>;

}  // namespace engine
