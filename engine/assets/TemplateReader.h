#pragma once

#include <memory>
#include <string>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"

namespace engine {

// Turns a template document into a Template. Faults (unknown keys,
// component types or fields, values of the wrong kind) are reported with
// the file and the JSON pointer of the value, and skipped: the rest of the
// template still loads.
class TemplateReader {
public:
    // `path` is the resource path (its last part names an unnamed root),
    // `file` names the file in messages.
    static std::shared_ptr<Template> read(const Json& document, const std::string& path,
                                          const std::string& file);

private:
    explicit TemplateReader(const std::string& file);
    TemplateObject readObject(const Json& j, const JsonPointer& at);
    void readPlacement(const Json& j, const JsonPointer& at, TemplateObject& out);
    void readPiece(const Json& j, const JsonPointer& at, TemplateObject& out);
    void readComponents(const Json& j, const JsonPointer& at, TemplateObject& out);
    template <class T> void readValue(const Json& j, const JsonPointer& at, T& out);

    FieldReader reader_;
};

} // namespace engine
