/*
 * Builds the deployment settings from three layers: built-in values, the shipped resource and the
 * user's file. Each layer is parsed and then checked by readSettings before it may count, and a
 * layer that fails is reported and dropped as a whole. current() loads once and keeps the result
 * until forget().
 */
#include "sdk/QzDeploymentSettings.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "sdk/QzUtils.h"

namespace {

using Json = nlohmann::ordered_json;

// What is wrong with a settings text, or nothing. The texts name members and
// positions only: a value may be a secret.
using Problem = std::optional<std::string>;

// Messages are built from the fault's kind, byte and pointer; the parser's own message is left
// unused because it may quote a secret from the text.
Problem parseObject(const std::string& text, Json& out) {
    std::string unquotable; // may quote the text
    engine::JsonFault fault;
    auto parsed = engine::parseJsonText(text, unquotable, {}, &fault);
    if (!parsed) {
        using Kind = engine::JsonFault::Kind;
        switch (fault.kind) {
        case Kind::Syntax:
            return "不是有效的JSON（第" + std::to_string(fault.byte) + "个字节处，位于 " + fault.pointer + "）";
        case Kind::TooDeep:
            return "不是有效的JSON（位于 " + fault.pointer + "：嵌套过深）";
        case Kind::TooLarge:
            return std::string("不是有效的JSON（文本过大）");
        case Kind::Number:
            return "不是有效的JSON（位于 " + fault.pointer + "：数字超出范围）";
        }
        return std::string("不是有效的JSON");
    }
    out = std::move(*parsed);
    if (!out.is_object()) return std::string("不是JSON对象");
    return std::nullopt;
}

// A missing key is no problem and leaves target as it was, which is how a built-in value stays in
// force.
Problem readString(const Json& object, const char* key, const std::string& where, std::string& target) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) return where + key + " 应为字符串";
    target = it->get<std::string>();
    return std::nullopt;
}

// Zero and negative numbers are refused, as is anything that is not a number.
Problem readSeconds(const Json& object, const char* key, double& target) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number() || it->get<double>() <= 0) return std::string(key) + " 应为正数（秒）";
    target = it->get<double>();
    return std::nullopt;
}

// The settings an object gives, over the built-in values.
Problem readSettings(const Json& root, QzDeploymentSettings& settings) {
    if (auto p = readString(root, "analytics_base_url", "", settings.analyticsBaseUrl)) return p;
    const std::string& url = settings.analyticsBaseUrl;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return std::string("analytics_base_url 应为 http:// 或 https:// 地址");
    // Callers append paths such as "ae/ad" directly, so the slash has to be there. back() needs a
    // text that is not empty, which the prefix check above has made certain.
    if (url.back() != '/') settings.analyticsBaseUrl += '/';

    if (auto cipher = root.find("cipher"); cipher != root.end()) {
        if (!cipher->is_object()) return std::string("cipher 应为JSON对象");
        for (auto [key, target] : {std::pair{"password", &settings.cipherPassword},
                                   std::pair{"salt", &settings.cipherSaltBase64},
                                   std::pair{"iv", &settings.cipherIvBase64}})
            if (auto p = readString(*cipher, key, "cipher.", *target)) return p;
    }
    if (auto it = root.find("encipher_reports"); it != root.end()) {
        if (!it->is_boolean()) return std::string("encipher_reports 应为 true 或 false");
        settings.encipherReports = it->get<bool>();
    }
    if (auto p = readSeconds(root, "connect_timeout_seconds", settings.connectTimeoutSeconds)) return p;
    if (auto p = readSeconds(root, "request_timeout_seconds", settings.requestTimeoutSeconds)) return p;
    return std::nullopt;
}

void reportUnusable(const std::string& what, const std::string& problem, const std::string& fallback) {
    QzUtils::showLog("部署设置文件 " + what + " 无法使用：" + problem + "；改用" + fallback, QzLogType::Error);
}

// The one store behind current() and forget(). A reference from current() must not be used after
// forget(), which destroys the settings it refers to.
std::optional<QzDeploymentSettings>& cached() {
    static std::optional<QzDeploymentSettings> settings;
    return settings;
}

} // namespace

const QzDeploymentSettings& QzDeploymentSettings::current() {
    if (!cached()) cached() = load();
    return *cached();
}

void QzDeploymentSettings::forget() { cached().reset(); }

std::filesystem::path QzDeploymentSettings::userFile() {
    // A variable that is set but empty counts as not set.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "rollway" / "deployment.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "rollway" / "deployment.json";
    return {};
}

QzDeploymentSettings QzDeploymentSettings::load() {
    // An empty object stands for no shipped settings: with it, readSettings changes nothing and
    // the built-in values apply.
    Json shipped = Json::object();
    if (auto asset = engine::Resources::load<engine::TextAsset>(kResource)) {
        Json parsed;
        // Only a trial target, so that the JSON joins the merge below once all its members have
        // passed.
        QzDeploymentSettings check;
        Problem problem = parseObject(asset->text, parsed);
        if (!problem) problem = readSettings(parsed, check);
        if (problem)
            reportUnusable(std::string("（随游戏发布的默认设置）") + kResource, *problem, "程序内置的设置");
        else
            shipped = std::move(parsed);
    }

    const std::filesystem::path file = userFile();
    std::error_code ignored;
    // The error_code overload does not throw; a path that cannot be examined counts as no file.
    if (!file.empty() && std::filesystem::exists(file, ignored)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json user;
        Problem problem = in ? parseObject(text.str(), user) : Problem("无法读取");
        Json merged = shipped;
        QzDeploymentSettings settings;
        if (!problem) {
            // A merge patch works member by member, also inside cipher: a user file with only
            // cipher.iv keeps the shipped password and salt. A null removes the shipped member, so
            // the built-in value returns, such as 5 seconds for connect_timeout_seconds.
            merged.merge_patch(user);
            problem = readSettings(merged, settings);
        }
        if (!problem) return settings;
        reportUnusable(file.string(), *problem, std::string("随游戏发布的默认设置 ") + kResource);
    }
    QzDeploymentSettings settings;
    // The result can be ignored: shipped is either empty or has already passed this same check.
    readSettings(shipped, settings);
    return settings;
}
