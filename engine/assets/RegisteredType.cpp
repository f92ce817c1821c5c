/*
 * Turns JSON field values into assignments to be run later on an object, using the parser
 * registered under each key; a bad entry costs only itself.
 */
#include "engine/assets/RegisteredType.h"

namespace engine {

RegisteredType::RegisteredType(std::string name, std::type_index type, Factory factory)
    : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

void RegisteredType::addField(std::string name, FieldParser parser) {
    // Adding a name again replaces its parser.
    fields_[std::move(name)] = std::move(parser);
}

std::vector<FieldAssignment> RegisteredType::readFields(const Json& fields, const JsonPointer& at,
                                                        FieldReader& reader) const {
    std::vector<FieldAssignment> out;
    if (!fields.is_object()) {
        reader.expected(at, "an object of field values", fields);
        return out;
    }
    for (const auto& [key, value] : fields.items()) {
        auto field = fields_.find(key);
        if (field == fields_.end()) {
            std::string known;
            // The map is sorted, so fields added as speed, mass are listed as "mass, speed"; with
            // no fields the list is left out.
            for (const auto& [name, parser] : fields_) known += (known.empty() ? "" : ", ") + name;
            reader.error(at / key, name_ + " has no field \"" + key + "\"" +
                                       (known.empty() ? "" : " (its fields: " + known + ")"));
            continue;
        }
        // An empty result drops this field only, and the loop goes on.
        if (auto assignment = field->second(value, at / key, reader)) out.push_back(std::move(*assignment));
    }
    return out;
}

} // namespace engine
