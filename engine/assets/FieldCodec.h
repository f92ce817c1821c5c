#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/math/Math.h"

namespace engine {

// A field value read from JSON, produced when it is applied: plain values
// are converted once when the file is read, references to objects of the
// instance are looked up when the instance exists.
template <class T> using FieldValue = std::function<T(const InstanceScope&)>;

template <class T> FieldValue<T> constantValue(T value) {
    return [value = std::move(value)](const InstanceScope&) { return value; };
}

// FieldCodec<T>::read(json, where, reader) gives the value or reports what
// was expected and gives nothing.
template <class T, class Enable = void> struct FieldCodec {
    static_assert(sizeof(T) == 0, "this field type cannot be read from a template");
};

template <> struct FieldCodec<bool> {
    static std::optional<FieldValue<bool>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (!j.is_boolean()) {
            r.expected(at, "true or false", j);
            return std::nullopt;
        }
        return constantValue(j.get<bool>());
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::optional<FieldValue<T>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (!j.is_number() || std::trunc(j.get<double>()) != j.get<double>()) {
            r.expected(at, "a whole number", j);
            return std::nullopt;
        }
        const double v = j.get<double>();
        if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
            v > static_cast<double>(std::numeric_limits<T>::max())) {
            r.expected(at, "a number in the range of " + shortTypeName<T>(), j);
            return std::nullopt;
        }
        return constantValue(j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                                    : static_cast<T>(j.get<std::int64_t>()));
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::optional<FieldValue<T>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (!j.is_number()) {
            r.expected(at, "a number", j);
            return std::nullopt;
        }
        return constantValue(j.get<T>());
    }
};

template <> struct FieldCodec<std::string> {
    static std::optional<FieldValue<std::string>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (!j.is_string()) {
            r.expected(at, "a string", j);
            return std::nullopt;
        }
        return constantValue(j.get<std::string>());
    }
};

namespace detail {
// [x, y, ...] with exactly out.size() numbers, into out; false (reported) for anything else.
bool readNumbers(const Json& j, const JsonPointer& at, FieldReader& r, std::span<float> out);
// "#RRGGBB" or "#RRGGBBAA" as 0..1 floats.
std::optional<Vec4> readHexColor(const Json& j, const JsonPointer& at, FieldReader& r);
// "#Path/To/Child" inside the instance; "#" alone is its root.
// Reports a value that is neither such a reference nor null, or one outside a template.
bool checkObjectReference(const Json& j, const JsonPointer& at, FieldReader& r);
GameObject* resolveObject(const InstanceScope& scope, const std::string& path, const std::string& file,
                          const std::string& at);
void reportMissingComponent(const std::string& file, const std::string& at, const std::string& path,
                            const std::string& type);
void reportMissingResource(FieldReader& r, const JsonPointer& at, const std::string& path,
                           const std::string& type);
} // namespace detail

template <> struct FieldCodec<Vec2> {
    static std::optional<FieldValue<Vec2>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        std::array<float, 2> n;
        if (!detail::readNumbers(j, at, r, n)) return std::nullopt;
        return constantValue(Vec2(n[0], n[1]));
    }
};

template <> struct FieldCodec<Vec3> {
    static std::optional<FieldValue<Vec3>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        std::array<float, 3> n;
        if (!detail::readNumbers(j, at, r, n)) return std::nullopt;
        return constantValue(Vec3(n[0], n[1], n[2]));
    }
};

// Colours mostly: [r, g, b, a] in 0..1 or "#RRGGBB[AA]".
template <> struct FieldCodec<Vec4> {
    static std::optional<FieldValue<Vec4>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (j.is_string()) {
            auto c = detail::readHexColor(j, at, r);
            if (!c) return std::nullopt;
            return constantValue(*c);
        }
        std::array<float, 4> n;
        if (!detail::readNumbers(j, at, r, n)) return std::nullopt;
        return constantValue(Vec4(n[0], n[1], n[2], n[3]));
    }
};

// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldCodec<Quat> {
    static std::optional<FieldValue<Quat>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        std::array<float, 3> n;
        if (!detail::readNumbers(j, at, r, n)) return std::nullopt;
        return constantValue(math::euler(n[0], n[1], n[2]));
    }
};

// Enums by the names registered with ComponentRegistry::addEnum, or by number.
template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::optional<FieldValue<T>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (j.is_number_integer()) return constantValue(static_cast<T>(j.get<std::int64_t>()));
        if (j.is_string()) {
            if (auto v = r.enumValue(typeid(T), j.get<std::string>()))
                return constantValue(static_cast<T>(*v));
        }
        std::string names;
        for (const auto& name : r.enumNames(typeid(T))) names += (names.empty() ? "" : ", ") + name;
        r.expected(at, names.empty() ? "a number" : "one of " + names + " or a number", j);
        return std::nullopt;
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static std::optional<FieldValue<std::vector<T>>> read(const Json& j, const JsonPointer& at,
                                                          FieldReader& r) {
        if (!j.is_array()) {
            r.expected(at, "a list", j);
            return std::nullopt;
        }
        std::vector<FieldValue<T>> items;
        for (size_t i = 0; i < j.size(); ++i) {
            auto item = FieldCodec<T>::read(j[i], at / i, r);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return [items = std::move(items)](const InstanceScope& scope) {
            std::vector<T> out;
            out.reserve(items.size());
            for (const auto& item : items) out.push_back(item(scope));
            return out;
        };
    }
};

// Any resource type by its path; loaded when the file is read, so a catalog
// holds what it names. Missing content is reported and leaves the slot null.
template <class T> struct FieldCodec<std::shared_ptr<T>> {
    static std::optional<FieldValue<std::shared_ptr<T>>> read(const Json& j, const JsonPointer& at,
                                                              FieldReader& r) {
        if (j.is_null()) return constantValue(std::shared_ptr<T>());
        if (!j.is_string()) {
            r.expected(at, "a resource path or null", j);
            return std::nullopt;
        }
        auto path = j.get<std::string>();
        auto resource = Resources::load<T>(path);
        if (!resource) detail::reportMissingResource(r, at, path, shortTypeName<T>());
        return constantValue(std::move(resource));
    }
};

namespace detail {
// The object, transform or component a reference names in the instance.
template <class T>
T* resolveReference(const InstanceScope& scope, const std::string& path, const std::string& file,
                    const std::string& at) {
    if (path.empty()) return nullptr;
    GameObject* go = resolveObject(scope, path, file, at);
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &go->transform();
    } else {
        T* component = go->getComponent<T>();
        if (!component) reportMissingComponent(file, at, path, shortTypeName<T>());
        return component;
    }
}

template <class T>
inline constexpr bool isReferenceTarget =
    std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> || std::is_base_of_v<Component, T>;
} // namespace detail

// References to objects of the same instance: GameObject*, Transform* or a
// component type, looked up after the whole instance is built.
template <class T> struct FieldCodec<T*, std::enable_if_t<detail::isReferenceTarget<T>>> {
    static std::optional<FieldValue<T*>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        if (!detail::checkObjectReference(j, at, r)) return std::nullopt;
        std::string path = j.is_null() ? std::string() : j.get<std::string>();
        return [path, file = r.file(), where = at.to_string()](const InstanceScope& scope) {
            return detail::resolveReference<T>(scope, path, file, where);
        };
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<detail::isReferenceTarget<T> && std::is_base_of_v<Object, T>>> {
    static std::optional<FieldValue<Ref<T>>> read(const Json& j, const JsonPointer& at, FieldReader& r) {
        auto raw = FieldCodec<T*>::read(j, at, r);
        if (!raw) return std::nullopt;
        return [raw = std::move(*raw)](const InstanceScope& scope) { return Ref<T>(raw(scope)); };
    }
};

} // namespace engine
