/*
 * Turns the JSON settings file into an AnalyticsSettings, stopping at the first problem. The
 * caller gets either complete settings or nothing plus an error text, never a half-filled object.
 * Members other than "app_data" and "cipher" are ignored.
 */
#include "AnalyticsSettings.h"

#include <fstream>
#include <sstream>

std::optional<AnalyticsSettings> AnalyticsSettings::load(const std::filesystem::path& file, std::string& error) {
    const std::string where = "settings file " + file.string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + "cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // Gives only the byte position, because the parser's own message can quote the file's
        // text, and that may include the password.
        error = where + "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = where + "not a JSON object";
        return std::nullopt;
    }

    AnalyticsSettings settings;
    if (auto it = root.find("app_data"); it != root.end()) {
        if (!it->is_object()) {
            error = where + "\"app_data\" must be a JSON object";
            return std::nullopt;
        }
        settings.appData = *it;
    }
    if (auto it = root.find("cipher"); it != root.end()) {
        // Gives null when "cipher" is not an object, or when the member is missing, not a string
        // or empty, so one message covers all these cases. The pointers lead into root, which must
        // stay unchanged while they are used.
        const auto member = [&](const char* name) -> const nlohmann::ordered_json* {
            auto m = it->is_object() ? it->find(name) : it->end();
            return it->is_object() && m != it->end() && m->is_string() && !m->get<std::string>().empty() ? &*m
                                                                                                      : nullptr;
        };
        const auto *password = member("password"), *salt = member("salt"), *iv = member("iv");
        if (!password || !salt || !iv) {
            error = where + "\"cipher\" needs the strings \"password\", \"salt\" and \"iv\"";
            return std::nullopt;
        }
        try {
            auto saltBytes = QzCipher::fromBase64(salt->get<std::string>(), "cipher.salt ");
            auto ivBytes = QzCipher::fromBase64(iv->get<std::string>(), "cipher.iv ");
            // Counts the bytes after decoding: 16 bytes take 24 Base64 characters, padding
            // included.
            if (saltBytes.size() != 16 || ivBytes.size() != 16) {
                error = where + "cipher.salt and cipher.iv must be 16 bytes each, in Base64";
                return std::nullopt;
            }
            settings.cipher =
                std::make_shared<QzCipher>(password->get<std::string>(), std::move(saltBytes), std::move(ivBytes));
        } catch (const QzCipher::Error& e) {
            error = where + e.what();
            return std::nullopt;
        }
    }
    return settings;
}
