#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/RegisteredType.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistration.h"
#include "engine/core/Component.h"

namespace engine {

// Type names -> factories and field setters, for the components templates
// list and the data assets Resources loads. Registration is explicit: each
// module has a registerXComponents(ComponentRegistry&) that start-up calls
// before any content is loaded (self-registering globals would be dropped
// from static libraries).
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // A component type; templates name it in "components".
    template <class T> TypeRegistration<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        auto type = std::make_shared<RegisteredType>(name, typeid(T), [] {
            auto component = Component::create<T>();
            void* object = component.get();
            return RegisteredType::Made{std::move(component), object};
        });
        addComponentType(type);
        return TypeRegistration<T>(std::move(type));
    }

    // A data asset type: a .json file {"type": name, "fields": {...}} that
    // Resources::load<T> reads into a new T.
    template <class T> TypeRegistration<T> addAsset(std::string name) {
        static_assert(std::is_default_constructible_v<T>);
        auto type = std::make_shared<RegisteredType>(std::move(name), typeid(T), nullptr);
        Resources::addLoader<T>(".json", [this, type](const ResourceFile& file) -> std::shared_ptr<T> {
            auto asset = std::make_shared<T>();
            return readDataAsset(file, *type, asset.get()) ? asset : nullptr;
        });
        return TypeRegistration<T>(std::move(type));
    }

    // Names an enum's values for fields of that type.
    template <class E> void addEnum(std::vector<std::pair<std::string, E>> values) {
        auto& names = enums_[typeid(E)];
        names.clear();
        for (auto& [name, value] : values)
            names.emplace_back(std::move(name), static_cast<std::int64_t>(value));
    }

    std::shared_ptr<const RegisteredType> findComponent(std::string_view name) const;
    std::optional<std::int64_t> enumValue(std::type_index type, std::string_view name) const;
    std::vector<std::string> enumNames(std::type_index type) const;

private:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    void addComponentType(std::shared_ptr<RegisteredType> type);
    bool readDataAsset(const ResourceFile& file, const RegisteredType& type, void* asset) const;

    std::unordered_map<std::string, std::shared_ptr<const RegisteredType>> components_;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, std::int64_t>>> enums_;
};

} // namespace engine
