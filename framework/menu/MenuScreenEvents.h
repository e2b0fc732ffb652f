#pragma once

#include <string_view>

namespace Kestrow::Framework::Menu {

// The bus events the main menu raises when it opens and closes (each with the int 0).
struct MenuScreenEvents {
    static constexpr std::string_view OnMenuOpened = "OnMenuOpened";
    static constexpr std::string_view OnMenuClose = "OnMenuClosed";
};

}  // namespace Kestrow::Framework::Menu
