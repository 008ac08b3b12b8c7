#pragma once
#include <memory>

#include "core/BoxItemAbst.hpp"

namespace Tumblepaw::BoxItemModule {

// What the board asks of every item standing on a tile.
class IBoxItem {
public:
    virtual ~IBoxItem() = default;
    // The item's record: the very object held in the record set.
    virtual std::shared_ptr<BoxItemAbst> getBoxItemData() = 0;
    // Takes the item off the board; the record set is left to the caller.
    virtual void destroy() = 0;
};

}  // namespace Tumblepaw::BoxItemModule
