#pragma once

#include <ostream>

#include "framework/events/GameEventArgs.h"

namespace Kestrow::Framework::Events {

// Lets test failures show an argument list as its text.
inline void PrintTo(const GameEventArgs& args, std::ostream* out) {
    *out << "{" << args.ArgsToString() << "}";
}

inline void PrintTo(const GameEventArg& arg, std::ostream* out) {
    *out << arg.ToString();
}

}  // namespace Kestrow::Framework::Events
