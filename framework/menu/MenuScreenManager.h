#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/menu/MenuScreenBase.h"
#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Menu {

// Knows every menu screen that started while it existed, the current screen, and the trace
// of visited screens (breadcrumbs) that back navigation walks.
//
// The trace holds each screen at most once: visiting a screen already in it cuts the trace
// back to that screen. Screens that are not `includedInBreadcrumbs` (pop-ups) become current
// without entering the trace, and leaving one falls back to the last screen of the trace.
// A destroyed screen counts as absent everywhere. Main thread only.
class MenuScreenManager : public Utility::Singleton<MenuScreenManager> {
  public:
    // Seconds: the length of the most recent transition, shared by every screen so that an
    // opening screen can wait for the previous one to finish moving.
    static inline float moveDelay = 0.0F;

    void AddMenuScreen(MenuScreenBase& screen);

    // The first registered screen whose exact class is the one asked for (a class derived
    // from it does not match); nullptr when there is none.
    MenuScreenBase* GetMenuScreen(const std::type_info& type) const;
    // By class name, with or without its namespaces ("MenuFront").
    MenuScreenBase* GetMenuScreen(std::string_view className) const;
    template <typename T>
    T* GetMenuScreen() const {
        return static_cast<T*>(GetMenuScreen(typeid(T)));
    }

    MenuScreenBase* GetCurrentScreen() const { return currentScreen.get(); }

    void VisitScreen(MenuScreenBase& screen);
    // Leaving a pop-up gives the current place back to the last screen of the trace; leaving
    // a breadcrumb screen changes nothing (the screen opened next takes over).
    void LeaveScreen(MenuScreenBase& screen);
    void AddScreenToVisitedTrace(MenuScreenBase& screen);
    MenuScreenBase* GetLastScreen();

    // Closes the current screen at once and opens the screen before it in the trace once the
    // close has moved out.
    void GoToPreviousScreen();
    void CloseCurrentScreen();

    // The unqualified class names of the screen classes known so far: the framework's own
    // and every class a screen of which has registered, in the order first seen.
    static std::vector<std::string> GetMenuScreenBaseNames();
    // The unqualified name of the screen's own (most derived) class.
    static std::string ScreenClassName(const MenuScreenBase& screen);

    std::vector<engine::Ref<MenuScreenBase>> menuScreens;
    std::vector<engine::Ref<MenuScreenBase>> screensVisitedTrace;
    engine::Ref<MenuScreenBase> currentScreen;

  private:
    void DropDestroyedFromTrace();
};

}  // namespace Kestrow::Framework::Menu
