#pragma once

namespace Kestrow::Framework::Saving {

// The kind of value a key holds, as modules declare it next to their keys. Only
// documentation: no save operation reads it.
enum class SaveObjectType {
    Integer = 0,
    Float = 1,
    DateTime = 2,
    String = 3,
    Boolean = 4,
    Undefined = 5,
};

}  // namespace Kestrow::Framework::Saving
