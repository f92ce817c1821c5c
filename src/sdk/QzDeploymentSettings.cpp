#include "sdk/QzDeploymentSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "sdk/QzUtils.h"

namespace {

using Json = nlohmann::ordered_json;

void fail(const std::string& what) {
    QzUtils::showLog(std::string("部署设置 ") + QzDeploymentSettings::kResource + " " + what, QzLogType::Error);
}

// The string member key of object into target; anything but a string is
// reported and leaves target as it was.
void readString(const Json& object, const char* key, const std::string& where, std::string& target) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_string()) {
        fail("的 " + where + key + " 应为字符串，实际为：" + it->dump());
        return;
    }
    target = it->get<std::string>();
}

} // namespace

QzDeploymentSettings QzDeploymentSettings::load() {
    QzDeploymentSettings settings;
    auto asset = engine::Resources::load<engine::TextAsset>(kResource);
    if (!asset) return settings;
    Json root = Json::parse(asset->text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fail("不是JSON对象");
        return settings;
    }
    readString(root, "analytics_base_url", "", settings.analyticsBaseUrl);
    if (settings.analyticsBaseUrl.empty()) {
        fail("的 analytics_base_url 为空，使用默认地址");
        settings.analyticsBaseUrl = kDefaultAnalyticsBaseUrl;
    }
    if (settings.analyticsBaseUrl.back() != '/') settings.analyticsBaseUrl += '/';

    auto cipher = root.find("cipher");
    if (cipher != root.end()) {
        if (!cipher->is_object()) {
            fail("的 cipher 应为JSON对象");
        } else {
            readString(*cipher, "password", "cipher.", settings.cipherPassword);
            readString(*cipher, "salt", "cipher.", settings.cipherSaltBase64);
            readString(*cipher, "iv", "cipher.", settings.cipherIvBase64);
        }
    }
    return settings;
}
