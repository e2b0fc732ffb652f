#pragma once

namespace Kestrow::Framework::Menu {

// Implemented by components under the front screen that redraw from the statistics when the
// screen reloads its scores (the character and progress buttons). The front screen reaches
// every active one below it.
class IMenuReloadHandler {
  public:
    IMenuReloadHandler() = default;
    IMenuReloadHandler(const IMenuReloadHandler&) = default;
    IMenuReloadHandler& operator=(const IMenuReloadHandler&) = default;
    virtual ~IMenuReloadHandler() = default;

    virtual void OnMenuReload() = 0;
};

}  // namespace Kestrow::Framework::Menu
