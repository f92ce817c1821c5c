/*
 * Tracks where a value sits in a JSON file and turns faults into log lines that name the file and
 * place. Readers extend a JsonPointer at each step down and hand it to error or expected, which
 * spell it out only then.
 */
#include "engine/assets/FieldReader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

// A link from a part to its parent; pointers to siblings share the same parents, which are const
// and so can't change under them.
struct JsonPointer::Part {
    std::shared_ptr<const Part> before;
    std::string key; // the escaped key, or the index written out
};

JsonPointer JsonPointer::operator/(std::string_view key) const {
    std::string part(key);
    // Skipping two characters steps over the new "~0" or "~1", so its "~" is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (auto at = part.find_first_of("~/"); at != std::string::npos; at = part.find_first_of("~/", at + 2))
        part.replace(at, 1, part[at] == '~' ? "~0" : "~1");
    return JsonPointer(std::make_shared<const Part>(Part{last_, std::move(part)}));
}

JsonPointer JsonPointer::operator/(std::size_t index) const {
    return JsonPointer(std::make_shared<const Part>(Part{last_, std::to_string(index)}));
}

std::string JsonPointer::to_string() const {
    std::vector<const std::string*> keys;
    // The links run from the last part to the first, so they are collected and then written in
    // reverse.
    for (const Part* p = last_.get(); p; p = p->before.get()) keys.push_back(&p->key);
    std::string out;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) out += "/" + **key;
    return out;
}

FieldReader::FieldReader(std::string file, const ComponentRegistry& registry, bool insideInstance)
    : file_(std::move(file)), registry_(&registry), insideInstance_(insideInstance) {}

void FieldReader::error(const JsonPointer& at, std::string_view what) {
    ++errors_;
    std::string where = at.empty() ? "/" : at.to_string();
    Log::error(file_ + ": " + where + ": " + std::string(what));
}

void FieldReader::expected(const JsonPointer& at, std::string_view what, const Json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) {
        // 37 bytes plus "..." make 40. If the cut falls inside a character, it moves back to that
        // character's first byte, which is then left out whole.
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut; // whole UTF-8 characters
        shown = shown.substr(0, cut) + "...";
    }
    error(at, "expected " + std::string(what) + ", got " + got.type_name() + " " + shown);
}

// Forwarding lets the codec templates look up enums while FieldReader.h only forward-declares
// ComponentRegistry.
std::optional<std::int64_t> FieldReader::enumValue(std::type_index type, std::string_view name) const {
    return registry_->enumValue(type, name);
}

std::vector<std::string> FieldReader::enumNames(std::type_index type) const {
    return registry_->enumNames(type);
}

} // namespace engine
