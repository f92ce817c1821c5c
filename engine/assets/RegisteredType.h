#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/core/Component.h"

namespace engine {

// One field value ready to be written into an object of its type (the
// pointer is the object as its own registered type, not a base).
using FieldAssignment = std::function<void(void* object, const InstanceScope& scope)>;
using FieldParser = std::function<std::optional<FieldAssignment>(const Json& value, const JsonPointer& at,
                                                                 FieldReader& reader)>;

// A component or data-asset type known by name: how to make one and how to
// set each of its public fields from JSON.
class RegisteredType {
public:
    struct Made {
        std::unique_ptr<Component> component;
        void* object = nullptr; // the same object as its registered type
    };
    using Factory = std::function<Made()>;

    RegisteredType(std::string name, std::type_index type, Factory factory);

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    // Components only; data assets are made by their loader.
    Made make() const { return factory_(); }

    void addField(std::string name, FieldParser parser);
    bool hasField(std::string_view name) const { return fields_.find(name) != fields_.end(); }

    // Reads {"field": value, ...}; unknown fields and bad values are
    // reported and skipped, the rest are kept in file order.
    std::vector<FieldAssignment> readFields(const Json& fields, const JsonPointer& at,
                                            FieldReader& reader) const;

private:
    std::string name_;
    std::type_index type_;
    Factory factory_;
    std::map<std::string, FieldParser, std::less<>> fields_;
};

} // namespace engine
