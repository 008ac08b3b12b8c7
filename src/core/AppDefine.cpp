#include "core/AppDefine.hpp"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace Tumblepaw {

namespace {
struct Settings {
    // No identifier or address is built in: each comes from the settings file, or stays empty.
    std::string bundle;
    std::string storeUrl;
    std::string policyUrl;
    std::string homepageUrl;
    std::string androidStoreUrl;
};

bool isWebAddress(const std::string& s) {
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

// Replaces `slot` with the member `name` when it is a usable text. The addresses end up in the
// browser, so only web addresses are taken for them.
void take(const nlohmann::json& doc, const char* name, bool address, std::string& slot) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        (address && !isWebAddress(it->get_ref<const std::string&>()))) {
        engine::log::warning("settings: unusable \"{}\", left as it was", name);
        return;
    }
    slot = it->get<std::string>();
}

Settings load() {
    Settings s;
    if (std::optional<std::string> text = engine::Resources::loadText("settings")) {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object()) {
            take(doc, "storeBundleId", false, s.bundle);
            take(doc, "androidStoreUrl", true, s.storeUrl);
            take(doc, "policyUrl", true, s.policyUrl);
            take(doc, "homepageUrl", true, s.homepageUrl);
        } else {
            engine::log::warning("settings: not a JSON object; no store or policy address");
        }
    } else {
        engine::log::warning("settings: resource missing; no store or policy address");
    }
    if (!s.storeUrl.empty()) s.androidStoreUrl = s.storeUrl + "?id=" + s.bundle + "&hl=ja";
    return s;
}

std::optional<Settings>& slot() {
    static std::optional<Settings> s;
    return s;
}

const Settings& settings() {
    if (!slot()) slot() = load();
    return *slot();
}
}  // namespace

const std::string& AppDefine::BUBDLE() {
    return settings().bundle;
}
const std::string& AppDefine::ANDROID_STORE_URL() {
    return settings().androidStoreUrl;
}
const std::string& AppDefine::POLICY_URL() {
    return settings().policyUrl;
}
const std::string& AppDefine::HOMEPAGE_URL() {
    return settings().homepageUrl;
}
void AppDefine::reloadSettings() {
    // Assigned in place, so references handed out earlier stay valid.
    if (slot())
        *slot() = load();
    else
        slot() = load();
}

}  // namespace Tumblepaw
