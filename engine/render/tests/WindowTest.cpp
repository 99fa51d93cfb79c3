/*
 * Covers the path of SDL events through an offscreen window, and what stays loaded once a window
 * closes. The first test pushes window and quit events into SDL's queue and lets Step deliver them
 * to scripts, listeners and the engine's quit flag. The second compares lists of loaded modules
 * taken before, during and after a window's life. Both skip where no offscreen window can be
 * opened.
 */
#include "engine/render/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/LoadedModules.h"
#include "engine/testing/EngineTest.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

using WindowTest = testing::EngineTest;

// Both callbacks write to one list, so the test checks their order as well as their arrival.
struct AppProbe : Script {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

TEST_F(WindowTest, ApplicationEventsReachTheEngineAndListeners) {
    RenderSystem* render = nullptr;
    RenderOptions o;
    o.width = 200;
    o.height = 433;
    RenderSystem::Create(engine(), o, &render);
    if (!render->OpenWindow(true))
        GTEST_SKIP() << "no offscreen video driver";
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 433);
    auto* probe = GameObject::Create("Probe")->AddComponent<AppProbe>();
    int seen = 0;
    const int id = render->window()->AddEventListener([&](const SDL_Event&) { ++seen; });

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(render->window()->handle());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // SDL copies the event into its queue, so the same struct can be changed and pushed again.
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Step();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause", "blur"}));
    // A lower bound, since the window may raise events of its own besides the two pushed here.
    EXPECT_GE(seen, 2);
    EXPECT_FALSE(engine().QuitRequested());

    // Removed before the quit event is pushed: the engine must still see the quit while the
    // listener's count stays put.
    render->window()->RemoveEventListener(id);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const int before = seen;
    Step();
    EXPECT_TRUE(engine().QuitRequested());
    EXPECT_EQ(seen, before);
}

// The driver keeps allocations until exit: unloaded with the last window, its leaks and crash
// frames would name no module.
TEST(WindowModulesTest, TheGlDriverStaysLoadedAfterTheLastWindowCloses) {
    const std::vector<std::string> before = detail::LoadedModules();
    WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 64;
    std::string error;
    auto window = Window::Open(o, error);
    if (!window)
        GTEST_SKIP() << error;
    std::vector<std::string> added;
    // What was not there before the window opened is taken as the driver's. With an empty
    // difference the check below would pass without testing anything, so the test skips instead.
    for (const std::string& name : detail::LoadedModules())
        if (std::find(before.begin(), before.end(), name) == before.end())
            added.push_back(name);
    if (added.empty())
        GTEST_SKIP() << "the driver was loaded before this test";

    window.reset();
    const std::vector<std::string> after = detail::LoadedModules();
    for (const std::string& name : added)
        EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name << " was unloaded";
}

} // namespace
} // namespace engine
