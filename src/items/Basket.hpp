#pragma once
#include <memory>

#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "items/BoxItemBase.hpp"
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

    std::shared_ptr<BoxData> getBoxData() const;
};

}  // namespace Tumblepaw::BoxItemModule
