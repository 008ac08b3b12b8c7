#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// Captures the screen to a PNG in the data folder for sharing. One instance, made on first use
// on a node named "ScreenShot" that survives scene reloads.
class ScreenShot : public engine::Component {
public:
    std::string fileNameNormal = "screenShotNormal.png";
    // Seconds between the capture and the callback.
    static constexpr float DELAY = 0.7f;

    static ScreenShot* Instance();

    // Captures now; DELAY seconds later calls `callback` with the file's full path (not checked
    // for having been written). With no data folder nothing is captured and the path is empty.
    void Take(std::function<void(const std::string&)> callback);
};

}  // namespace Tumblepaw
