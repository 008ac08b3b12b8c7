#pragma once
#include <cstdint>
#include <string_view>

namespace Tumblepaw {

// The game's milestones, sent to the analytics sink. Every call sends one event and then logs
// "ANALYTICS_EVENT: " with the event's title (the content type for a content selection). The game
// keeps no analytics state and ignores whatever the sink makes of an event.
class AnalyticsWrapper {
public:
    static void sendEvent(std::string_view title);
    // One text parameter whose value is its own name.
    static void sendEvent(std::string_view title, std::string_view paramName);
    static void sendEvent(std::string_view title, std::string_view paramName, int32_t value);
    static void sendEvent(std::string_view title, std::string_view paramName, float value);
    static void sendEvent(std::string_view title, std::string_view paramName, std::string_view value);

    // The sink's standard content-selection event.
    static void sendSelectContent(std::string_view contentType, std::string_view itemId, int32_t value);
    static void sendSelectContent(std::string_view contentType, std::string_view itemId) {
        sendSelectContent(contentType, itemId, 0);
    }
};

}  // namespace Tumblepaw
