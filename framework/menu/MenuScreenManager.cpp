/*
 * Keeps the register of started screens, the current screen and the visited trace in step as
 * screens open, close and go back. The screens' own sequences call VisitScreen and LeaveScreen;
 * GoToPreviousScreen closes the current screen and opens the one left at the end of the trace.
 * Lookups go by exact run-time type or by demangled class name. Destroyed screens stay in the
 * register, where lookups skip them, but are dropped from the trace before its last entry is read.
 */
#include "framework/menu/MenuScreenManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Kestrow::Framework::Menu {

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its buffer with malloc, so the pointer must be released with free
    // and not delete. When demangling fails the raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string_view Unqualified(std::string_view name) {
    // In "Menu::MenuFront" the last "::" is at 4, so the result starts at 6. It is a view into the
    // argument, which must outlive it.
    const std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

// The screen classes the framework itself offers, then every class seen registering.
std::vector<std::string>& KnownScreenClasses() {
    // Static, so the names outlast the manager that recorded them.
    static std::vector<std::string> names{"MenuScreenBase", "MenuFront", "MenuHighScore"};
    return names;
}

void RememberScreenClass(std::string name) {
    std::vector<std::string>& names = KnownScreenClasses();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
    }
}

}  // namespace

void MenuScreenManager::AddMenuScreen(MenuScreenBase& screen) {
    menuScreens.emplace_back(screen);
    RememberScreenClass(ScreenClassName(screen));
}

MenuScreenBase* MenuScreenManager::GetMenuScreen(const std::type_info& type) const {
    for (const engine::Ref<MenuScreenBase>& screen : menuScreens) {
        // typeid of the dereferenced pointer gives the object's most derived class. This exact
        // match is what makes the static_cast in the template lookup valid.
        if (MenuScreenBase* live = screen.get(); live != nullptr && typeid(*live) == type) {
            return live;
        }
    }
    return nullptr;
}

MenuScreenBase* MenuScreenManager::GetMenuScreen(std::string_view className) const {
    for (const engine::Ref<MenuScreenBase>& screen : menuScreens) {
        MenuScreenBase* live = screen.get();
        if (live == nullptr) {
            continue;
        }
        const std::string full = Demangled(typeid(*live));
        if (full == className || Unqualified(full) == className) {
            return live;
        }
    }
    return nullptr;
}

void MenuScreenManager::VisitScreen(MenuScreenBase& screen) {
    currentScreen = &screen;
    if (screen.includedInBreadcrumbs) {
        AddScreenToVisitedTrace(screen);
    }
}

void MenuScreenManager::LeaveScreen(MenuScreenBase& /*screen*/) {
    MenuScreenBase* current = currentScreen.get();
    if (current != nullptr && !current->includedInBreadcrumbs) {
        currentScreen = GetLastScreen();
    }
}

void MenuScreenManager::AddScreenToVisitedTrace(MenuScreenBase& screen) {
    DropDestroyedFromTrace();
    const auto visited = std::find(screensVisitedTrace.begin(), screensVisitedTrace.end(),
                                   engine::Ref<MenuScreenBase>(screen));
    if (visited == screensVisitedTrace.end()) {
        screensVisitedTrace.emplace_back(screen);
    } else {
        // With the trace A, B, C a visit to A leaves just A. The cut begins after the match, so
        // the visited screen ends up last in both branches.
        screensVisitedTrace.erase(visited + 1, screensVisitedTrace.end());
    }
}

MenuScreenBase* MenuScreenManager::GetLastScreen() {
    DropDestroyedFromTrace();
    return screensVisitedTrace.empty() ? nullptr : screensVisitedTrace.back().get();
}

void MenuScreenManager::GoToPreviousScreen() {
    if (MenuScreenBase* current = currentScreen.get()) {
        const auto visited = std::find(screensVisitedTrace.begin(), screensVisitedTrace.end(),
                                       engine::Ref<MenuScreenBase>(current));
        if (visited != screensVisitedTrace.end()) {
            // Removed first so that GetLastScreen finds the screen beneath: A, B with B current
            // leaves A. A pop-up is not in the trace, so nothing is removed and the last
            // breadcrumb screen opens again.
            screensVisitedTrace.erase(visited);
        }
        current->CloseMenu();
    }
    // Set after CloseMenu, which can change the current screen through LeaveScreen. With an empty
    // trace it becomes null and nothing opens.
    currentScreen = GetLastScreen();
    if (MenuScreenBase* previous = currentScreen.get()) {
        previous->OpenMenuWithDelay();
    }
}

void MenuScreenManager::CloseCurrentScreen() {
    if (MenuScreenBase* current = currentScreen.get()) {
        current->CloseMenu();
    }
}

std::vector<std::string> MenuScreenManager::GetMenuScreenBaseNames() {
    return KnownScreenClasses();
}

std::string MenuScreenManager::ScreenClassName(const MenuScreenBase& screen) {
    // The demangled string is a temporary that lives until the end of this statement, so the view
    // into it has to be copied here.
    return std::string(Unqualified(Demangled(typeid(screen))));
}

void MenuScreenManager::DropDestroyedFromTrace() {
    std::erase_if(screensVisitedTrace,
                  [](const engine::Ref<MenuScreenBase>& screen) { return !screen; });
}

}  // namespace Kestrow::Framework::Menu
