#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

namespace Kestrow::Framework::Utility {

// The full name of a type, namespaces included ("Kestrow::Framework::Stats::StatManager"),
// as the log and generated object names show it. Computed once per type.
template <typename T>
const std::string& TypeName() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get())
                                        : std::string(typeid(T).name());
    }();
    return name;
}

}  // namespace Kestrow::Framework::Utility
