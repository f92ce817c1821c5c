/*
 * Holds the parts of field reading that do not depend on the field's type, shared by the
 * FieldCodec templates. The checks run while a file is read and report through the FieldReader;
 * resolveObject runs later, when a value is applied to an instance.
 */
#include "engine/assets/FieldCodec.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine::detail {

bool readNumbers(const Json& j, const JsonPointer& at, FieldReader& r, std::span<float> out) {
    // Everything is checked before anything is written, so out is untouched on failure.
    bool ok = j.is_array() && j.size() == out.size();
    for (size_t i = 0; ok && i < out.size(); ++i) ok = j[i].is_number();
    if (!ok) {
        r.expected(at, "a list of " + std::to_string(out.size()) + " numbers", j);
        return false;
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

std::optional<Vec4> readHexColor(const Json& j, const JsonPointer& at, FieldReader& r) {
    // j must already be a string, as get_ref throws otherwise; the Vec4 codec tests this first.
    const auto& s = j.get_ref<const std::string&>();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!ok) {
        r.expected(at, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
        return std::nullopt;
    }
    // Channel i starts at character 1 + 2 * i: in "#FF8000", channel 1 is "80", 128 / 255 or about
    // 0.502. Six digits give an alpha of 1.
    auto channel = [&](size_t i) {
        return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return Vec4(channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f);
}

bool checkObjectReference(const Json& j, const JsonPointer& at, FieldReader& r) {
    // Tested first, so even null is refused outside a template.
    if (!r.insideInstance()) {
        r.error(at, "references to objects (\"#Path\") only work inside templates");
        return false;
    }
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().starts_with('#'))) return true;
    r.expected(at, "\"#Path/To/Object\" (\"#\" is the instance root) or null", j);
    return false;
}

GameObject* resolveObject(const InstanceScope& scope, const std::string& path, const std::string& file,
                          const std::string& at) {
    if (!scope.root) return nullptr;
    // Drops the "#", so path must not be empty; resolveReference returns early for the empty path
    // that stands for null.
    std::string_view inside = std::string_view(path).substr(1);
    if (inside.empty()) return scope.root;
    if (Transform* t = scope.root->transform().find(inside)) return &t->gameObject();
    Log::error(file + ": " + at + ": no object \"" + path + "\" in the instance of \"" + scope.root->name() +
               "\"");
    return nullptr;
}

void reportMissingComponent(const std::string& file, const std::string& at, const std::string& path,
                            const std::string& type) {
    // Logged directly because no FieldReader is at hand when references are resolved, so
    // errorCount does not include it.
    Log::error(file + ": " + at + ": the object \"" + path + "\" has no " + type);
}

void reportMissingResource(FieldReader& r, const JsonPointer& at, const std::string& path,
                           const std::string& type) {
    r.error(at, "no " + type + " at \"" + path + "\"");
}

} // namespace engine::detail
