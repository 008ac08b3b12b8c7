/*
 * Builds the scene objects of the hexagonal board from the record set and keeps the two in step as
 * tiles open and items appear or move. The records hold the state; boxObjectList and boxItemList
 * refer to the tile and item objects made for them under this node. init() creates objects for the
 * saved records, while the overloads that take a tile append a new record first and then build its
 * object. checkLevelup() lays out new tiles and spends points through openBox(). Each tile's
 * boxType tells the searches here what the tile holds, so code that places an item has to update
 * it.
 */
#include "board/MapManager.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "board/Box.hpp"
#include "board/BoxGesture.hpp"
#include "board/BoxRenderer.hpp"
#include "board/MapLogic.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Animal.hpp"
#include "items/AnimalGesture.hpp"
#include "items/AnimalRenderer.hpp"
#include "items/Basket.hpp"
#include "items/BasketRenderer.hpp"
#include "items/Building.hpp"
#include "items/BuildingRenderer.hpp"
#include "items/ComboManager.hpp"
#include "items/EffectManager.hpp"
#include "items/IBoxItem.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/scene/Scene.hpp"
#include "presentation/KeyboardFocus.hpp"

namespace Tumblepaw {

using BoxItemModule::Animal;
using BoxItemModule::AnimalGesture;
using BoxItemModule::AnimalRenderer;
using BoxItemModule::Basket;
using BoxItemModule::BasketRenderer;
using BoxItemModule::Building;
using BoxItemModule::BuildingRenderer;
using BoxModule::Box;
using BoxModule::BoxGesture;
using BoxModule::BoxRenderer;

namespace {
// Runs during static initialisation, so the component is registered under its name before main
// starts.
const bool registered = engine::ComponentRegistry::instance().add<MapManager>("MapManager").done();

// A missing tile is logged but does not stop the caller: the item is still built, at the default
// position that createItemNode() uses for a null tile.
std::shared_ptr<BoxData> tileOf(const BoxItemAbst& item, const char* kind) {
    auto tile = MapLogic::getBoxData(item.boxMasterId);
    if (!tile) engine::log::error("{} stands on no tile: {}", kind, item.boxMasterId);
    return tile;
}
}  // namespace

// Meant to run once per board: the object lists are appended to and not cleared, so a second call
// would add a second set of objects.
void MapManager::init() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::error("MapManager: no record set");
        return;
    }
    ensureEffects();
    // Copies: building an item may append to the record lists.
    auto boxes = db->boxDataList;
    for (const auto& boxData : boxes)
        if (engine::SceneNode* box = createBoxObject(boxData)) boxObjectList.push_back(box);
    auto items = db->boxItemDataList;
    // A null record, or one of another type, matches no branch and is skipped.
    for (const auto& item : items) {
        if (auto animal = std::dynamic_pointer_cast<AnimalData>(item))
            createAnimal(animal);
        else if (auto building = std::dynamic_pointer_cast<BuildingData>(item))
            createBuilding(building);
        else if (auto basket = std::dynamic_pointer_cast<BasketData>(item))
            createBasket(basket);
    }
}

// Leaves adding the object to boxObjectList to the caller.
engine::SceneNode* MapManager::createBoxObject(const std::shared_ptr<BoxData>& boxData) {
    if (!boxData || !node()) return nullptr;
    engine::SceneNode* box =
        node()->createChild("BOX_" + std::to_string(boxData->x) + "_" + std::to_string(boxData->y));
    box->setPosition(MapLogic::getWorldPosition(*boxData));
    // The record must be attached before the renderer starts: BoxRenderer::init() takes the
    // drawing order from its y (y = 3 gives order -3), and render() does nothing without it.
    // init() also has to precede render(), which returns early while there is no ground renderer.
    box->addComponent<Box>()->init(boxData);
    auto* renderer = box->addComponent<BoxRenderer>();
    renderer->init();
    renderer->render();
    box->addComponent<BoxGesture>();
    return box;
}

engine::SceneNode* MapManager::createItemNode(const char* name, const BoxData* tile) {
    if (!node()) return nullptr;
    engine::SceneNode* item = node()->createChild(name);
    item->setPosition(tile ? MapLogic::getWorldPosition(*tile) : engine::Vec3());
    return item;
}

// Builds the object for a record that already exists. Neither the record list nor the tile's type
// changes here; the overload below does both for a new dog.
engine::SceneNode* MapManager::createAnimal(const std::shared_ptr<AnimalData>& animalData) {
    if (!animalData) return nullptr;
    auto tile = tileOf(*animalData, "animal");
    engine::SceneNode* item = createItemNode("ANIMAL", tile.get());
    if (!item) return nullptr;
    auto* collider = item->addComponent<engine::BoxCollider2D>();
    collider->isTrigger = true;
    collider->offset = {0, 0.1f};
    collider->size = {0.5f, 0.5f};
    item->addComponent<Animal>()->init(animalData);
    auto* renderer = item->addComponent<AnimalRenderer>();
    renderer->init();
    renderer->render();
    item->addComponent<AnimalGesture>();
    boxItemList.push_back(item);
    return item;
}

engine::SceneNode* MapManager::createAnimal(const std::shared_ptr<BoxData>& boxData,
                                            const std::shared_ptr<const AnimalMaster>& animalMaster) {
    DatabaseManager* db = DatabaseManager::i();
    if (!boxData || !animalMaster || !db) {
        engine::log::error("createAnimal: no tile, row or record set");
        return nullptr;
    }
    auto record = std::make_shared<AnimalData>();
    record->boxMasterId = boxData->boxMasterId;
    record->level = animalMaster->level;
    record->attackBoxMasterId = 0;
    db->boxItemDataList.push_back(record);
    engine::SceneNode* item = createAnimal(record);
    boxData->boxType = BoxType::ANIMAL;
    // Posted last, when the record, the object and the tile's type are all in place for the
    // listeners.
    engine::NotificationCenter::instance().post(this, "onChangeBoxItemList");
    return item;
}

// Shared by saved and new baskets. The record must not be null, as it is read at once; the callers
// check that first.
engine::SceneNode* MapManager::createBasketObject(const std::shared_ptr<BasketData>& basketData,
                                                  const char* name) {
    auto tile = tileOf(*basketData, "basket");
    engine::SceneNode* item = createItemNode(name, tile.get());
    if (!item) return nullptr;
    item->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    item->addComponent<Basket>()->init(basketData);
    item->addComponent<BasketRenderer>()->init();
    boxItemList.push_back(item);
    return item;
}

engine::SceneNode* MapManager::createBasket(const std::shared_ptr<BasketData>& basketData) {
    return basketData ? createBasketObject(basketData, "BASKET") : nullptr;
}

// Adds the record only. The caller builds the object and sets the tile's type. Null means that
// nothing was added.
std::shared_ptr<BasketData> MapManager::newBasketData(const std::shared_ptr<BoxData>& boxData,
                                                      BasketType basketType, int level) {
    DatabaseManager* db = DatabaseManager::i();
    if (!boxData || !db) {
        engine::log::error("createBasket: no tile or record set");
        return nullptr;
    }
    auto record = std::make_shared<BasketData>();
    record->boxMasterId = boxData->boxMasterId;
    record->basketType = basketType;
    record->level = level;
    db->boxItemDataList.push_back(record);
    return record;
}

engine::SceneNode* MapManager::createBasket(const std::shared_ptr<BoxData>& boxData, BasketType basketType) {
    auto record = newBasketData(boxData, basketType, 0);
    if (!record) return nullptr;
    // A dropped basket's object has always carried this spelling; saved ones are "BASKET".
    engine::SceneNode* item = createBasketObject(record, "BASCKET");
    // From here on isFull() and getBlankList() no longer count the tile as free.
    boxData->boxType = BoxType::BASKET;
    return item;
}

engine::SceneNode* MapManager::createBasketForShopBag(
    const std::shared_ptr<BoxData>& boxData, const std::shared_ptr<const AnimalMaster>& animalMaster) {
    if (!animalMaster) {
        engine::log::error("createBasketForShopBag: no animal row");
        return nullptr;
    }
    // The bag's record carries the level of the given animal row, where a plain basket gets 0.
    auto record = newBasketData(boxData, BasketType::SHOPBAG, animalMaster->level);
    if (!record) return nullptr;
    engine::SceneNode* item = createBasketObject(record, "BASCKET");
    boxData->boxType = BoxType::BASKET;
    return item;
}

engine::SceneNode* MapManager::createBuilding(const std::shared_ptr<BuildingData>& buildingData) {
    if (!buildingData) return nullptr;
    auto tile = tileOf(*buildingData, "building");
    engine::SceneNode* item = createItemNode("BUILDING", tile.get());
    if (!item) return nullptr;
    item->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    item->addComponent<Building>()->init(buildingData);
    auto* renderer = item->addComponent<BuildingRenderer>();
    renderer->init();
    renderer->render();
    // Also corrects a saved tile whose type disagrees with its building record.
    if (tile) tile->boxType = BoxType::BUILDING;
    boxItemList.push_back(item);
    return item;
}

// Drops the list entry only; the scene object and its record are left to the caller. Entries whose
// reference is empty are swept out in the same pass.
void MapManager::removeBoxItem(engine::SceneNode* item) {
    boxItemList.erase(std::remove_if(boxItemList.begin(), boxItemList.end(),
                                     [item](const auto& ref) { return !ref || ref.get() == item; }),
                      boxItemList.end());
}

// Asks for the shared item interface, so one lookup serves dogs, baskets and buildings alike. A
// null node gives null.
std::shared_ptr<BoxItemAbst> MapManager::getItemData(engine::SceneNode* item) {
    auto* component = item ? item->getComponent<BoxItemModule::IBoxItem>() : nullptr;
    return component ? component->getBoxItemData() : nullptr;
}

std::shared_ptr<BoxData> MapManager::getBoxData(engine::SceneNode* box) {
    auto* component = box ? box->getComponent<Box>() : nullptr;
    return component ? component->getBoxData() : nullptr;
}

// Closed tiles do not count as free, and a board without tiles is full. The answer is true exactly
// when getBlankList() is empty.
bool MapManager::isFull() const {
    for (const auto& ref : boxObjectList)
        if (auto data = getBoxData(ref.get()); data && data->boxType == BoxType::BLANK) return false;
    return true;
}

MapManager::NodeList MapManager::getBlankList() const {
    NodeList out;
    for (const auto& ref : boxObjectList)
        if (auto data = getBoxData(ref.get()); data && data->boxType == BoxType::BLANK) out.push_back(ref);
    return out;
}

// A single tile that holds no animal is enough, whatever else its type is. Otherwise two animals
// must share a level: levels 1, 3, 3 give true, and 1, 2, 3 give false.
bool MapManager::isMovable() const {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    for (const auto& b : db->boxDataList)
        if (b && b->boxType != BoxType::ANIMAL) return true;
    std::vector<int> levels;
    for (const auto& item : db->boxItemDataList)
        if (auto* animal = dynamic_cast<AnimalData*>(item.get())) {
            if (std::find(levels.begin(), levels.end(), animal->level) != levels.end()) return true;
            levels.push_back(animal->level);
        }
    return false;
}

// Walks the scene objects, not the records, so a dog without an object is not found. Other items
// fail the cast and are skipped.
MapManager::NodeList MapManager::getAnimalObjectFromLevel(int level) const {
    NodeList out;
    for (const auto& ref : boxItemList) {
        auto* animal = dynamic_cast<AnimalData*>(getItemData(ref.get()).get());
        if (animal && animal->level == level) out.push_back(ref);
    }
    return out;
}

void MapManager::sortList() {
    arrange(false);
}

void MapManager::randomList() {
    arrange(true);
}

// Pairs the dogs, highest level first, with the tiles in reading order. Levels 2, 5, 3 on tiles
// (0,1), (1,1), (0,0) end up as 5 and 3 in the upper row and 2 below. Shuffling changes only the
// order of the tiles.
void MapManager::arrange(bool shuffle) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    std::vector<std::shared_ptr<AnimalData>> animals;
    for (const auto& item : db->boxItemDataList)
        if (auto a = std::dynamic_pointer_cast<AnimalData>(item)) animals.push_back(a);
    std::stable_sort(animals.begin(), animals.end(),
                     [](const auto& a, const auto& b) { return a->level > b->level; });

    // Buildings never move (the dogs linked to them point at their tile): the dogs sort around them.
    std::vector<int> buildingTiles;
    for (const auto& item : db->boxItemDataList)
        if (item && dynamic_cast<const BuildingData*>(item.get())) buildingTiles.push_back(item->boxMasterId);
    // A building is looked for both in the tile's type and among the records, so a tile with a
    // building record stays out even if its type says something else.
    auto takesADog = [&](const BoxData& b) {
        return b.boxType != BoxType::CLOSED && b.boxType != BoxType::BUILDING &&
               std::find(buildingTiles.begin(), buildingTiles.end(), b.boxMasterId) == buildingTiles.end();
    };
    std::vector<std::shared_ptr<BoxData>> tiles;
    for (const auto& ref : boxObjectList)
        if (auto data = getBoxData(ref.get()); data && takesADog(*data)) tiles.push_back(data);
    // A larger y is higher on the screen, so this runs from the top row down and from left to
    // right within a row.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const auto& a, const auto& b) { return a->y != b->y ? a->y > b->y : a->x < b->x; });
    if (shuffle) {
        int n = static_cast<int>(tiles.size());
        for (int i = 0; i < n; ++i) std::swap(tiles[i], tiles[engine::Random::range(0, n)]);
    }

    // Stops at the shorter list, so surplus dogs stay where they are. The tile's type is read
    // afresh in each round, which lets a move see what earlier moves did to the record. A tile
    // that is not blank, such as one with a basket or another dog, goes through changeMove().
    for (size_t i = 0; i < animals.size() && i < tiles.size(); ++i) {
        Animal* animal = nullptr;
        for (const auto& ref : boxItemList)
            if (auto* a = ref ? ref->getComponent<Animal>() : nullptr; a && a->animalData == animals[i]) {
                animal = a;
                break;
            }
        // A record without an object can't be moved; its place in the order stays unused.
        if (!animal) continue;
        if (tiles[i]->boxType == BoxType::BLANK)
            animal->move(tiles[i]);
        else
            animal->changeMove(tiles[i]);
    }
}

void MapManager::ensureEffects() {
    // The merge counter and the popups must exist wherever there is a board; a scene that
    // does not place them gets them beside the board.
    engine::Scene* scene = node() ? node()->scene() : nullptr;
    // Without a scene there is nothing to search, and nothing is added.
    if (!scene) return;
    if (!scene->findObjectOfType<BoxItemModule::ComboManager>(true))
        node()->createChild("ComboManager")->addComponent<BoxItemModule::ComboManager>();
    if (!scene->findObjectOfType<BoxItemModule::EffectManager>(true))
        node()->createChild("EffectManager")->addComponent<BoxItemModule::EffectManager>();
}

// Grants one point, lays out the next map level if no closed tile is left, then opens closed tiles
// while points last. Starting from 0 points with no closed tile and a next level of three tiles,
// all three are laid out, the first opens and two stay closed.
void MapManager::checkLevelup() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->mapData) return;
    db->mapData->point += 1;
    auto firstClosed = [db]() -> std::shared_ptr<BoxData> {
        for (const auto& b : db->boxDataList)
            if (b && b->boxType == BoxType::CLOSED) return b;
        return nullptr;
    };
    auto laidOut = [db](int32_t boxMasterId) {
        for (const auto& b : db->boxDataList)
            if (b && b->boxMasterId == boxMasterId) return true;
        return false;
    };
    // The next map level with a tile not laid out yet; a level whose tiles all stand already
    // (a map record older than its board) is passed over, never laid out twice.
    for (int next = db->mapData->level + 1; !firstClosed(); ++next) {
        // Tells whether the master list has any row for this level. If it has none the search must
        // end, since no closed tile could ever appear, and the stored map level stays at the last
        // one that exists. A gap in the level numbers ends it too.
        bool level = false;
        for (const auto& row : MasterManager::boxMasterList) {
            if (!row || row->map_level != next) continue;
            level = true;
            if (laidOut(row->boxMasterId)) continue;
            auto b = std::make_shared<BoxData>();
            b->boxMasterId = row->boxMasterId;
            b->x = row->x;
            b->y = row->y;
            b->boxType = BoxType::CLOSED;
            db->boxDataList.push_back(b);
            // The object joins the list so that renderBoxes() reaches the new tile.
            if (engine::SceneNode* box = createBoxObject(b)) boxObjectList.push_back(box);
        }
        if (!level) break;
        db->mapData->level = next;
    }
    // A queue of screens holds a few new-level screens at most; older openings are told by then.
    constexpr size_t REMEMBERED = 8;
    // Dropping the oldest entry before the push keeps the list at eight at most.
    if (levelupOpenings_.size() >= REMEMBERED) levelupOpenings_.erase(levelupOpenings_.begin());
    // The entry must exist before the first opening, because the lambda below counts into the last
    // element. It stays with zero counts when nothing opens.
    levelupOpenings_.push_back({db->playerData ? db->playerData->level : 0, 0, 0});
    // Judges by the tile's type afterwards: without a point openBox() leaves the tile closed, and
    // neither counter moves.
    auto open = [this](const std::shared_ptr<BoxData>& b) {
        openBox(b);
        LevelupOpening& opened = levelupOpenings_.back();
        if (b->boxType == BoxType::BUILDING)
            ++opened.houses;
        else if (b->boxType != BoxType::CLOSED)
            ++opened.tiles;
    };
    // With the whole map open there is nothing to spend on, and the point stays in the map record
    // for a later call.
    if (auto first = firstClosed()) {
        open(first);
        // Points saved up while the map could not grow open further tiles now.
        std::vector<std::shared_ptr<BoxData>> closed;
        for (const auto& b : db->boxDataList)
            if (b && b->boxType == BoxType::CLOSED) closed.push_back(b);
        // Goes in record order until the points run out: with 1 point left and three closed tiles,
        // the first opens and the other two calls return at once.
        for (const auto& b : closed) open(b);
    }
    renderBoxes();
}

// Searches from the newest entry, so the latest opening wins if a level occurs twice. The pointer
// refers into the vector and holds only until the next checkLevelup(), which adds and may erase
// entries.
const MapManager::LevelupOpening* MapManager::levelupOpening(int level) const {
    for (auto it = levelupOpenings_.rbegin(); it != levelupOpenings_.rend(); ++it)
        if (it->level == level) return &*it;
    return nullptr;
}

// Spends one point to turn a tile into a building or a blank one; without points nothing happens.
// The tile should be closed: its type is not tested here, and an open one would cost a point too.
void MapManager::openBox(const std::shared_ptr<BoxData>& boxData) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->mapData || !boxData || db->mapData->point <= 0) return;
    db->mapData->point -= 1;
    // The master row decides what appears. A tile without a row becomes blank.
    auto row = MasterLogic::getBoxMasterFromBoxData(*boxData);
    if (row && row->mapType == MapType::BUILDING) {
        boxData->boxType = BoxType::BUILDING;
        auto building = std::make_shared<BuildingData>();
        building->boxMasterId = boxData->boxMasterId;
        building->level = 1;
        building->exp = 0;
        building->canLevelup = false;
        db->boxItemDataList.push_back(building);
        createBuilding(building);
    } else {
        boxData->boxType = BoxType::BLANK;
    }
    // The whole board is drawn again, not just this tile: once the last point is spent, the
    // remaining closed tiles must stop blinking and lose their colliders, and the edge pieces of
    // open tiles are refreshed as well.
    renderBoxes();
    engine::NotificationCenter::instance().post(this, "onMapLevelup");
}

void MapManager::renderBoxes() {
    for (const auto& ref : boxObjectList)
        if (auto* r = ref ? ref->getComponent<BoxRenderer>() : nullptr) r->render();
}

// The space key shuffles the dogs only while scatterKey is set and the keyboard focus does not
// claim the key for itself.
void MapManager::update() {
    if (scatterKey && engine::Keyboard::getKeyDown(SDLK_SPACE) && !KeyboardFocus::takesSpace()) randomList();
}

}  // namespace Tumblepaw
