#pragma once
#include <memory>

#include "core/BoxData.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxModule {

// A tile's link to its record.
class Box : public engine::Component {
public:
    std::shared_ptr<BoxData> boxData;

    void init(std::shared_ptr<BoxData> data) { boxData = std::move(data); }
    std::shared_ptr<BoxData> getBoxData() const { return boxData; }
};

}  // namespace Tumblepaw::BoxModule
