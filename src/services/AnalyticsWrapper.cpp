/*
 * Packs each milestone's values into typed parameters and hands them to the analytics sink through
 * one helper. Every overload ends in that helper, which is what keeps the sent event and its log
 * line paired.
 */
#include "services/AnalyticsWrapper.hpp"

#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"

namespace Tumblepaw {

using engine::Analytics;

namespace {
// The log line carries only `logged`, so parameter values reach the sink but not the log.
void send(std::string_view title, std::vector<Analytics::Param> params, std::string_view logged) {
    Analytics::logEvent(title, params);
    engine::log::info("ANALYTICS_EVENT: {}", logged);
}
}  // namespace

void AnalyticsWrapper::sendEvent(std::string_view title) {
    send(title, {}, title);
}

void AnalyticsWrapper::sendEvent(std::string_view title, std::string_view paramName) {
    send(title, {{std::string(paramName), std::string(paramName)}}, title);
}

void AnalyticsWrapper::sendEvent(std::string_view title, std::string_view paramName, int32_t value) {
    send(title, {{std::string(paramName), static_cast<int64_t>(value)}}, title);
}

void AnalyticsWrapper::sendEvent(std::string_view title, std::string_view paramName, float value) {
    // Every finite float converts to double exactly, so 0.1f arrives as about 0.100000001.
    send(title, {{std::string(paramName), static_cast<double>(value)}}, title);
}

void AnalyticsWrapper::sendEvent(std::string_view title, std::string_view paramName, std::string_view value) {
    send(title, {{std::string(paramName), std::string(value)}}, title);
}

void AnalyticsWrapper::sendSelectContent(std::string_view contentType, std::string_view itemId,
                                         int32_t value) {
    // The content type goes in twice, as a parameter and as the logged text, since the event name
    // is the same for each selection.
    send(Analytics::SELECT_CONTENT,
         {{std::string(Analytics::PARAM_CONTENT_TYPE), std::string(contentType)},
          {std::string(Analytics::PARAM_ITEM_ID), std::string(itemId)},
          {std::string(Analytics::PARAM_VALUE), static_cast<int64_t>(value)}},
         contentType);
}

}  // namespace Tumblepaw
