#pragma once
#include <array>
#include <functional>
#include <string>

#include "minigame/MiniGamePrize.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The mini-games menu the HUD's tools fan opens, and the result panel the darts and the
// balloon end on. Shows and hides its two children, so its clock keeps ticking while hidden.
class MiniGameMenuCanvas : public engine::Component {
public:
    // One entry per game, each with its own prize clock.
    using Entry = MiniGamePrize::Game;
    static constexpr std::array<Entry, 4> ENTRIES{Entry::ROULETTE, Entry::GOLD_ROULETTE, Entry::DARTS,
                                                  Entry::BALLOON};

    struct EntryState {
        bool interactable = false;
        std::string note;
    };

    engine::Ref<engine::SceneNode> wrapper;
    engine::Ref<engine::SceneNode> resultWrapper;
    float _time = 0;

    // What an entry shows now: the prize clock, the shop list and the board decide.
    static EntryState entryState(Entry entry);
    static const char* buttonName(Entry entry);

    void awake() override;
    void update() override;

    void show();
    void hide();
    void render();
    void onClickButton(engine::SceneNode* btn);
    void play(Entry entry);

    // The result panel of a game; `onClosed` runs when the player presses OK.
    void showResult(const std::string& title, const std::string& score, double prize,
                    std::function<void()> onClosed = {});
    void closeResult();
    bool isShowing() const;
    bool isResultShowing() const;

private:
    void playRoulette();
    void playGoldRoulette();
    void playDarts();
    void playBalloon();
    void leaveHud();
    void showUI();
    std::function<void()> onResultClosed_;
    Entry resultGame_ = Entry::DARTS;
};

}  // namespace Tumblepaw::UIModule
