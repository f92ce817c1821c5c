/*
 * Keeps the tables that map names to component types and enum values, and fills data assets from
 * JSON files. Registration writes the tables; template and field reading later look names up in
 * them. For an asset, the file's declared type is matched first, then its fields are read into
 * setters, and these are run on the object the loader made.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::addComponentType(std::shared_ptr<RegisteredType> type) {
    // Creates an empty slot for a new name. Registering the same type again replaces the entry
    // silently; another type under that name is logged and still replaces it.
    auto& slot = components_[type->name()];
    if (slot && slot->type() != type->type())
        Log::warning("ComponentRegistry: \"" + type->name() + "\" now names another component type");
    slot = std::move(type);
}

std::shared_ptr<const RegisteredType> ComponentRegistry::findComponent(std::string_view name) const {
    auto it = components_.find(std::string(name));
    return it == components_.end() ? nullptr : it->second;
}

std::optional<std::int64_t> ComponentRegistry::enumValue(std::type_index type, std::string_view name) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return std::nullopt;
    // The match is exact, including case, and a linear scan in registration order.
    for (const auto& [n, v] : it->second)
        if (n == name) return v;
    return std::nullopt;
}

std::vector<std::string> ComponentRegistry::enumNames(std::type_index type) const {
    std::vector<std::string> out;
    if (auto it = enums_.find(type); it != enums_.end())
        for (const auto& entry : it->second) out.push_back(entry.first);
    return out;
}

// asset must point to an object of the C++ type that type describes, since the void pointer
// carries no check; addAsset pairs the two.
bool ComponentRegistry::readDataAsset(const ResourceFile& file, const RegisteredType& type,
                                      void* asset) const {
    auto doc = readJsonFile(file.file);
    if (!doc) return false;
    // false marks a place with no instance, so "#Path" references are refused here.
    FieldReader reader(file.file.string(), *this, false);
    const JsonPointer root;
    if (!doc->is_object() || !doc->contains("type")) {
        reader.expected(root, "a data asset {\"type\": \"" + type.name() + "\", \"fields\": {...}}", *doc);
        return false;
    }
    const Json& declared = (*doc)["type"];
    if (declared != type.name()) {
        // Asked for as another type: absence, as for any load of the wrong type.
        Log::info(file.file.string() + ": holds a " + declared.dump() + ", not a " + type.name());
        return false;
    }
    // Unknown keys are reported, but the load goes on.
    for (const auto& [key, value] : doc->items())
        if (key != "type" && key != "fields")
            reader.error(root / key, "unknown key (a data asset has \"type\" and \"fields\")");
    // Without "fields" the asset keeps its default values and still counts as loaded.
    if (!doc->contains("fields")) return true;
    for (const auto& assign : type.readFields((*doc)["fields"], root / "fields", reader))
        assign(asset, InstanceScope{});
    return true;
}

} // namespace engine
