#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/scene/Scene.hpp"

using namespace engine;

namespace {
struct PauseProbe : Component {
    std::vector<bool> calls;
    int updates = 0;
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
    void update() override { ++updates; }
};

void push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}
}  // namespace

// The window's own events drive the app's lifecycle (the dummy video driver opens a real window).
// A minimised window is out of sight, not away: the scene goes on, and only closing pauses.
TEST(EngineLifecycleTest, MinimisedTheGameKeepsPlayingAndClosingTakesThePausePath) {
    EngineOptions o;
    o.headless = false;
    o.scene = "";
    Engine engine(o);
    ASSERT_TRUE(engine.start());
    auto* probe = engine.scene().createRoot("Probe")->addComponent<PauseProbe>();
    engine.frame(1.0f / 60);

    push(SDL_WINDOWEVENT_MINIMIZED);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(engine.minimised());
    EXPECT_FALSE(engine.paused());
    const int before = probe->updates;
    engine.frame(1.0f / 60);
    EXPECT_EQ(probe->updates, before + 1);
    push(SDL_WINDOWEVENT_RESTORED);
    engine.frame(1.0f / 60);
    EXPECT_FALSE(engine.minimised());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(engine.quitRequested());
    // Closing takes the pause path first, so the game saves.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true}));
}
