#pragma once
#include <memory>
#include <vector>

#include "core/AnimalData.hpp"
#include "core/BasketData.hpp"
#include "core/BasketType.hpp"
#include "core/BoxData.hpp"
#include "core/BoxItemAbst.hpp"
#include "core/BuildingData.hpp"
#include "core/ManagerBase.hpp"
#include "master/AnimalMaster.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw {

// Owns the board's scene objects: one per tile and one per item on a tile, kept in step with
// the record set. New items get their record here and mark their tile.
class MapManager : public ManagerBase<MapManager> {
public:
    using NodeList = std::vector<engine::Ref<engine::SceneNode>>;

    NodeList boxObjectList;
    NodeList boxItemList;

    // Builds every tile and item from the record set.
    void init();
    NodeList& getBoxObjectList() { return boxObjectList; }
    NodeList& getBoxItemList() { return boxItemList; }

    // Saved items: scene objects only.
    engine::SceneNode* createAnimal(const std::shared_ptr<AnimalData>& animalData);
    engine::SceneNode* createBasket(const std::shared_ptr<BasketData>& basketData);
    engine::SceneNode* createBuilding(const std::shared_ptr<BuildingData>& buildingData);
    // New items on a free (or just emptied) tile: record, scene object and tile type.
    engine::SceneNode* createAnimal(const std::shared_ptr<BoxData>& boxData,
                                    const std::shared_ptr<const AnimalMaster>& animalMaster);
    engine::SceneNode* createBasket(const std::shared_ptr<BoxData>& boxData, BasketType basketType);
    engine::SceneNode* createBasketForShopBag(const std::shared_ptr<BoxData>& boxData,
                                              const std::shared_ptr<const AnimalMaster>& animalMaster);
    engine::SceneNode* createBoxObject(const std::shared_ptr<BoxData>& boxData);

    // No tile is free.
    bool isFull() const;
    // The free tiles' objects, in board order.
    NodeList getBlankList() const;
    // Whether a dragged animal can still go anywhere: any tile not holding an animal, or two
    // animals of one level.
    bool isMovable() const;
    // The objects of the animals of that level, in board order.
    NodeList getAnimalObjectFromLevel(int level) const;
    // Animals by level, highest first, into reading order from the top row.
    void sortList();
    // The same, onto the open tiles in random order.
    void randomList();

    // A new best animal level: one tile-opening point, spent on the first closed tile; with none
    // left closed, the next map level's tiles join closed first.
    void checkLevelup();
    // What a level-up opened, for the new-level screen that tells it later, maybe after other
    // screens and level-ups. In memory only: a screen left for another run tells no tiles.
    struct LevelupOpening {
        int level = 0;  // the player's level it came with
        int tiles = 0;  // free ground
        int houses = 0;
    };
    // The opening of the level-up to `level`, or null when none is remembered.
    const LevelupOpening* levelupOpening(int level) const;
    // Opens a closed tile while a point is left: free ground, or a new building on a building tile.
    void openBox(const std::shared_ptr<BoxData>& boxData);

    // The space key scatters the animals (a debug aid, on in debug builds), unless the keyboard
    // has a control or a tile in focus: then Space presses that instead.
    static inline bool scatterKey =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    void update() override;

    // For items leaving the board.
    void removeBoxItem(engine::SceneNode* item);
    // The record of an item object, or null.
    static std::shared_ptr<BoxItemAbst> getItemData(engine::SceneNode* item);
    // The record of a tile object, or null.
    static std::shared_ptr<BoxData> getBoxData(engine::SceneNode* box);

private:
    engine::SceneNode* createItemNode(const char* name, const BoxData* tile);
    engine::SceneNode* createBasketObject(const std::shared_ptr<BasketData>& basketData, const char* name);
    std::shared_ptr<BasketData> newBasketData(const std::shared_ptr<BoxData>& boxData, BasketType basketType,
                                              int level);
    void arrange(bool shuffle);
    void renderBoxes();
    void ensureEffects();
    std::vector<LevelupOpening> levelupOpenings_;  // the latest few, oldest first
};

}  // namespace Tumblepaw
