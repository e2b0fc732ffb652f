#pragma once

#include <string>

namespace Kestrow::Framework::Utility {

// The designer's description of a reusable module: its name, its version and whether the
// game switches it on.
class ModuleData {
  public:
    const std::string& GetModuleName() const { return moduleName; }
    const std::string& GetVersion() const { return version; }
    bool GetActivated() const { return activated; }
    void SetActivated(bool value) { activated = value; }

    std::string moduleName = "Module";
    std::string version = "v0.1";
    bool activated = false;
};

}  // namespace Kestrow::Framework::Utility
