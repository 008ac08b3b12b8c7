/*
 * Tests two debug overlays, one for gestures and one for audio, by searching the scene for the
 * text they show. Each is switched by a flag on its service and appears or goes when the harness
 * steps, so a test steps before it searches.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/AudioService.hpp"
#include "presentation/InputGestureManager.hpp"
#include "support/GameHarness.hpp"

using namespace engine;

namespace {
// The visible overlay node whose own text (or caption) reads `text`.
SceneNode* findByText(SceneNode* n, const std::string& text) {
    // A hidden node hides all below it, so the whole branch is skipped; this is how a switched-off
    // overlay counts as not found.
    if (!n->activeInHierarchy()) return nullptr;
    if (auto* t = n->getComponent<Text>(); t && t->text == text) return n;
    for (auto& c : n->children())
        if (auto* f = findByText(c.get(), text)) return f;
    return nullptr;
}
SceneNode* findByText(Scene& s, const std::string& text) {
    for (auto& r : s.roots())
        if (auto* f = findByText(r.get(), text)) return f;
    return nullptr;
}
}  // namespace

TEST(DebugOverlayTest, TheGestureOverlayShowsItsEightLinesOnlyWhileAsked) {
    GameHarness h(GameHarness::Options{.scene = ""});
    ASSERT_TRUE(h.start());
    InputGestureManager* m = InputGestureManager::Instance();
    h.step();
    EXPECT_EQ(findByText(h.scene(), "processingGesture = null"), nullptr);
    m->showDebug = true;
    h.step();
    SceneNode* last = findByText(h.scene(), "processingGesture = null");
    ASSERT_NE(last, nullptr);
    auto rect = UiLayout::screenRectTopLeft(*last);
    ASSERT_TRUE(rect);
    // The first line is at the top edge, so the eighth starts at 7 * 20 = 140. The rect holds
    // left, top, width and height.
    EXPECT_NEAR((*rect)[1], 140, 1);  // the eighth line, 20 pixels apart from the top
    EXPECT_NEAR((*rect)[2], 300, 1);
    m->showDebug = false;
    h.step();
    EXPECT_EQ(findByText(h.scene(), "processingGesture = null"), nullptr);
}

TEST(DebugOverlayTest, TheAudioOverlayButtonsWork) {
    GameHarness h(GameHarness::Options{.scene = ""});
    ASSERT_TRUE(h.start());
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm("Enjoying the Race");
    audio->DebugMode = true;
    h.step(3);
    ASSERT_NE(findByText(h.scene(), "[X] Enjoying the Race"), nullptr);
    SceneNode* stop = findByText(h.scene(), "Stop Immediately");
    ASSERT_NE(stop, nullptr);
    auto r = UiLayout::screenRectTopLeft(*stop);
    ASSERT_TRUE(r);
    // Aims at the middle of the button, in the top-left pixels that the mouse input uses too.
    // Press and release get a frame each, so that they count as a click.
    Input::injectMouseDown((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
    h.step();
    Input::injectMouseUp((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
    h.step(2);
    EXPECT_NE(findByText(h.scene(), "[_] Enjoying the Race"), nullptr);
}
