#pragma once
#include <memory>

#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "items/BoxItemBase.hpp"
#include "master/AnimalMaster.hpp"
#include "platform/hub/NotificationCenter.hpp"

namespace Tumblepaw::BoxItemModule {

// A closed gift on a tile; a tap opens it, once.
class Basket : public BoxItemBase {
public:
    std::shared_ptr<BasketData> basketData;
    bool hasOpened = false;

    // Stores the record and drops the basket onto its tile from a little above.
    void init(std::shared_ptr<BasketData> data);
    std::shared_ptr<BoxItemAbst> getBoxItemData() override { return basketData; }
    // Takes the scene object off the board and destroys it; the record stays.
    void destroy() override;

    void start() override;
    // A tap on this basket opens it a moment later.
    void onGesture(const engine::Notification& notification);
    void open();
    // The roulette's prize of a darts basket: a shop bag with the prize's level on this tile.
    void onRouletteResult(const std::shared_ptr<const AnimalMaster>& animalMaster);

    std::shared_ptr<BoxData> getBoxData() const;

private:
    // Whether a basket of this kind must wait: its egg scene or roulette shows another opening.
    static bool waitsForAnotherOpening(BasketType type);
    // Takes the record out of the saved set and the basket off the board.
    void consume();
    void openAnimal();
    void openShopBag();
    void openTreasure();
    void openDarts();
    void openTool();
};

}  // namespace Tumblepaw::BoxItemModule
