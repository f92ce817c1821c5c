#pragma once

#include <memory>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"

namespace engine {

// Turns a template document into a Template. Faults (unknown keys,
// component types or fields, values of the wrong kind) are reported with
// the file and the JSON pointer of the value, and skipped: the rest of the
// template still loads. A big template can be read a few objects at a time
// (readSome), so that no frame reads it all.
class TemplateReader {
public:
    // `path` is the resource path (its last part names an unnamed root),
    // `file` names the file in messages.
    static std::shared_ptr<Template> read(const Json& document, const std::string& path,
                                          const std::string& file);

    // Reads `document`, which must outlive the reader, from readSome on.
    TemplateReader(const Json& document, std::string path, const std::string& file);
    // Reads up to `objects` more objects (with the pieces they name); true
    // once the whole template is read.
    bool readSome(std::size_t objects);
    // Once read: the template, or null for a document that is no template.
    std::shared_ptr<Template> result();

private:
    // An object to read, and where its values go.
    struct Pending {
        const Json* json;
        JsonPointer at;
        TemplateObject* out;
    };

    // Its values, and its children queued to be read next.
    void readObject(const Json& j, const JsonPointer& at, TemplateObject& out);
    void readPlacement(const Json& j, const JsonPointer& at, TemplateObject& out);
    void readPiece(const Json& j, const JsonPointer& at, TemplateObject& out);
    void readComponents(const Json& j, const JsonPointer& at, TemplateObject& out);
    template <class T> void readValue(const Json& j, const JsonPointer& at, T& out);

    const Json& document_;
    std::string path_;
    FieldReader reader_;
    bool isTemplate_;
    TemplateObject root_;
    std::vector<Pending> pending_; // the next one last, so that objects are read in the file's order
};

} // namespace engine
