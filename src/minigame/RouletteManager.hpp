#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerBase.hpp"
#include "master/AnimalMaster.hpp"
#include "platform/scene/Object.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw::MiniGame {

// A strip of twenty dog pictures that scrolls under a fixed pointer. Stop slows it down; the
// dog that comes to rest under the pointer is won, and reward videos may raise it.
class RouletteManager : public ManagerBase<RouletteManager> {
public:
    struct Item {
        std::string type = "animal";
        engine::Ref<engine::SceneNode> sceneNode;
        std::shared_ptr<const AnimalMaster> animalMaster;
    };
    struct Result {
        std::shared_ptr<const AnimalMaster> animalMaster;
    };
    using Callback = std::function<void(const Result&)>;

    engine::Ref<engine::SceneNode> stage;
    std::vector<Item> itemList;
    float speed = 1;
    float r = 0.95f;
    bool stop = false;
    std::optional<Item> hit;
    Callback callback;
    bool hasFinished = true;
    // A line under the won dog about where it goes, asked again every frame while the result
    // shows (the board can fill meanwhile); empty hides it. Cleared with the callback.
    std::function<std::string()> resultNote;
    // Told the won dog each time the result shows it (again after an upgrade).
    std::function<void(const std::shared_ptr<const AnimalMaster>&)> onPrizeShown;

    static constexpr float SPEED_MAX = 10;
    static constexpr int CELL_COUNT = 20;
    // Cell spacing and strip speed at factor 1, in the strip's layout units.
    static constexpr float CELL_SPACING = 200;
    // The strip's left end; a cell that passes it wraps to the right end.
    static constexpr float LEFT_END = -1000;
    // A cell this close to the pointer (either side, exclusive) is where the strip rests.
    static constexpr float LANDING = 5;

    void awake() override;
    void update() override;

    // The roulette needs something to put on the strip: the shop must sell at least one dog.
    bool canPlay() const;
    // Starts a spin; `callback` gets the won dog once, when the result screen is closed.
    void showGame(Callback callback);
    // A spin or its result is on screen for a caller: a second caller must wait.
    bool isRunning() const { return !hasFinished || static_cast<bool>(callback); }
    void initGame();
    void onClickButton(engine::SceneNode* btn);
    void close();

private:
    void createItems(const std::vector<std::shared_ptr<const AnimalMaster>>& list);
    void finish();
    void showAnimalResult();
    void renderNote();
    void upgrade();
    engine::SceneNode* part(const char* path) const;
};

}  // namespace Tumblepaw::MiniGame
