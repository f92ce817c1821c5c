#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Where a value sits in a JSON document, for messages: "/children/3/mesh".
// Readers extend one for every value they read and spell it out only for a
// fault, so extending one is a single small allocation: the result shares
// the parts before it.
class JsonPointer {
public:
    JsonPointer() = default;
    JsonPointer operator/(std::string_view key) const;
    JsonPointer operator/(std::size_t index) const;
    bool empty() const { return !last_; }
    // RFC 6901: "/" before every part, "~" and "/" inside keys as "~0" and "~1".
    std::string to_string() const;

private:
    struct Part;
    explicit JsonPointer(std::shared_ptr<const Part> last) : last_(std::move(last)) {}
    std::shared_ptr<const Part> last_;
};

class ComponentRegistry;
class GameObject;

// What a field value is resolved against when it is applied: the root of the
// template instance being built (null for data assets, which have none).
struct InstanceScope {
    GameObject* root = nullptr;
};

// The context of reading field values from one file: where errors are
// reported and which kinds of value are allowed there.
class FieldReader {
public:
    FieldReader(std::string file, const ComponentRegistry& registry, bool insideInstance);

    const std::string& file() const { return file_; }
    // Object references ("#Path") only mean something inside a template.
    bool insideInstance() const { return insideInstance_; }
    int errorCount() const { return errors_; }

    // Logs "<file>: <pointer>: <what>".
    void error(const JsonPointer& at, std::string_view what);
    // "expected <what>, got <type> <value>"
    void expected(const JsonPointer& at, std::string_view what, const Json& got);

    std::optional<std::int64_t> enumValue(std::type_index type, std::string_view name) const;
    std::vector<std::string> enumNames(std::type_index type) const;

private:
    std::string file_;
    const ComponentRegistry* registry_;
    bool insideInstance_;
    int errors_ = 0;
};

} // namespace engine
