#pragma once
#include <memory>
#include <optional>

#include "core/AnimalData.hpp"
#include "core/BoxData.hpp"
#include "items/BoxItemBase.hpp"
#include "platform/math/Vec.hpp"

namespace Tumblepaw::BoxItemModule {

// An animal on the board: plays every few seconds for gold, moves, swaps and plays next to a
// building.
class Animal : public BoxItemBase {
public:
    std::shared_ptr<AnimalData> animalData;

    // Stores the record and drops the animal onto its tile from a little above.
    void init(std::shared_ptr<AnimalData> data);
    std::shared_ptr<BoxItemAbst> getBoxItemData() override { return animalData; }
    // Takes the scene object off the board and destroys it; the record stays.
    void destroy() override;

    // One play: pays the level's gold for a whole play cycle.
    void attack();
    // To a free tile.
    void move(const std::shared_ptr<BoxData>& boxData);
    // Back to its own tile.
    void resetMove();
    // Swaps with the item standing on another tile.
    void changeMove(const std::shared_ptr<BoxData>& boxData);
    // Plays next to the building on that tile, walking to a free neighbour of it when needed.
    // False when the building has no free neighbour: the animal goes back and keeps its link.
    bool setBuilding(const std::shared_ptr<BoxData>& boxData);
    // Drops the building link once the building is no longer a neighbour.
    void checkBuilding();

    // A level above this one exists, so two of this level can merge.
    bool canLevelup() const;
    // Merges this (dragged) animal into the target animal of the same level, which becomes the
    // next level; a new best level raises the player's level and lets the map grow. This animal
    // is destroyed; the caller then moves it onto the target tile to free its old one.
    void levelup(const std::shared_ptr<AnimalData>& target);
    // Half the level's base price back; the tile becomes free. The amount shows where the dog
    // was let go (screen pixels; by default where it stands) and flies into the gold pill.
    void sell(std::optional<engine::Vec2> soldAt = std::nullopt);

    // The tile the animal stands on, or null.
    std::shared_ptr<BoxData> getBoxData() const;

private:
    void resetTimer();
    void render();
    void linkAndPlay(const BoxData& building);
};

}  // namespace Tumblepaw::BoxItemModule
