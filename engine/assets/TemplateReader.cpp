/*
 * Turns a JSON document into a tree of TemplateObjects by working through a stack of pending
 * objects instead of recursing, so that reading can stop between two objects. readSome pops an
 * object, readObject fills in its values and pushes its children, and result hands over the tree
 * once the stack is empty. A reference to another template is loaded through Resources within the
 * step that meets it. Faults go to one FieldReader, and the value concerned keeps what it had
 * before.
 */
#include "engine/assets/TemplateReader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

constexpr std::array kPlacementKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

bool isPlacementKey(std::string_view key) {
    return std::find(kPlacementKeys.begin(), kPlacementKeys.end(), key) != kPlacementKeys.end();
}

// "Obj/Game_Ball" gives "Game_Ball"; a path without a slash is returned whole.
std::string lastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The first pending entry points at root_ inside this object, so the reader must not be moved
// while objects are pending. A document that is no object queues nothing: readSome is then done at
// once, and result reports the fault.
TemplateReader::TemplateReader(const Json& document, std::string path, const std::string& file)
    : document_(document), path_(std::move(path)), reader_(file, ComponentRegistry::instance(), true),
      isTemplate_(document.is_object()) {
    if (isTemplate_) pending_.push_back({&document_, JsonPointer(), &root_});
}

std::shared_ptr<Template> TemplateReader::read(const Json& document, const std::string& path,
                                               const std::string& file) {
    TemplateReader reader(document, path, file);
    reader.readSome(SIZE_MAX);
    return reader.result();
}

bool TemplateReader::readSome(std::size_t objects) {
    for (; objects > 0 && !pending_.empty(); --objects) {
        // Taken out of the stack before it is read, because readObject pushes children, which may
        // reallocate pending_ and would leave a reference into it dangling.
        Pending next = std::move(pending_.back());
        pending_.pop_back();
        readObject(*next.json, next.at, *next.out);
    }
    return pending_.empty();
}

// Moves the tree out, so call it once, after readSome has returned true.
std::shared_ptr<Template> TemplateReader::result() {
    if (!isTemplate_) {
        reader_.expected(JsonPointer(),
                         "a template object {\"name\": ..., \"components\": [...], \"children\": [...]}",
                         document_);
        return nullptr;
    }
    // An unnamed root takes the file's name, as a piece's name is its own.
    if (!document_.contains("name") && !document_.contains("template")) root_.name = lastPart(path_);
    return std::make_shared<Template>(path_, std::move(root_));
}

template <class T> void TemplateReader::readValue(const Json& j, const JsonPointer& at, T& out) {
    // A codec gives a function of the instance scope. Placement values are wanted now, so it is
    // called with an empty scope. When the codec gives nothing, `out` is left alone and keeps its
    // default or the piece's value.
    if (auto value = FieldCodec<T>::read(j, at, reader_)) out = (*value)(InstanceScope{});
}

// Writes just the keys that are present, which lets the same code fill a fresh object and lay
// overrides over values copied from a piece.
void TemplateReader::readPlacement(const Json& j, const JsonPointer& at, TemplateObject& out) {
    if (j.contains("name")) readValue(j["name"], at / "name", out.name);
    if (j.contains("tag")) readValue(j["tag"], at / "tag", out.tag);
    if (j.contains("layer")) readValue(j["layer"], at / "layer", out.layer);
    if (j.contains("active")) readValue(j["active"], at / "active", out.active);
    if (j.contains("position")) readValue(j["position"], at / "position", out.position);
    if (j.contains("rotation")) readValue(j["rotation"], at / "rotation", out.rotation);
    if (j.contains("scale")) {
        // A single number is a uniform scale.
        const Json& s = j["scale"];
        // So "scale": 2 is read as (2, 2, 2).
        if (s.is_number())
            out.scale = Vec3(s.get<float>());
        else
            readValue(s, at / "scale", out.scale);
    }
}

void TemplateReader::readObject(const Json& j, const JsonPointer& at, TemplateObject& out) {
    // The parent's list is already sized by now, so a faulty child stays in the tree as a default
    // object.
    if (!j.is_object()) {
        reader_.expected(at, "an object", j);
        return;
    }
    // This key decides the form of the object: next to it, "components" and "children" are
    // reported as unknown and not read.
    if (j.contains("template")) {
        readPiece(j, at, out);
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (isPlacementKey(key) || key == "components" || key == "children") continue;
        reader_.error(at / key,
                      "unknown key (an object has name, tag, layer, active, position, rotation, scale, "
                      "components, children, or template)");
    }
    readPlacement(j, at, out);
    if (j.contains("components")) readComponents(j["components"], at / "components", out);
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            reader_.expected(at / "children", "a list of objects", children);
        } else {
            // Sized once, so that the pending children's places stay put.
            out.children.resize(children.size());
            // Pushed last to first, because the stack is popped from its end. Of three children, 0
            // is read first, and its own children then go on top and are read before child 1.
            for (size_t i = children.size(); i-- > 0;)
                pending_.push_back({&children[i], at / "children" / i, &out.children[i]});
        }
    }
}

void TemplateReader::readPiece(const Json& j, const JsonPointer& at, TemplateObject& out) {
    for (const auto& [key, value] : j.items()) {
        if (isPlacementKey(key) || key == "template") continue;
        reader_.error(at / key, "unknown key (a template reference takes template, name, tag, layer, active, "
                                "position, rotation and scale)");
    }
    const Json& path = j["template"];
    if (!path.is_string()) {
        reader_.expected(at / "template", "the path of a template", path);
        readPlacement(j, at, out);
        return;
    }
    // A path that loads nothing is reported below, and the object stays as a plain one without
    // components or children.
    auto piece = Resources::load<Template>(path.get<std::string>());
    if (piece) {
        // Just the placement values are copied. Components and children stay in the shared piece,
        // where body() finds them.
        const TemplateObject& base = piece->root();
        out.name = base.name;
        out.tag = base.tag;
        out.layer = base.layer;
        out.active = base.active;
        out.position = base.position;
        out.rotation = base.rotation;
        out.scale = base.scale;
        out.piece = std::move(piece);
    } else {
        reader_.error(at / "template", "no template at " + path.dump());
    }
    // Has to come after the copy, so that overrides win: with a piece on layer 3, "layer": 5 gives
    // 5, and no "layer" key leaves 3.
    readPlacement(j, at, out);
}

void TemplateReader::readComponents(const Json& j, const JsonPointer& at, TemplateObject& out) {
    if (!j.is_array()) {
        reader_.expected(at, "a list of components", j);
        return;
    }
    // A faulty entry is left out, so the component list can end up shorter than the JSON one;
    // messages still use the entry's index in the file.
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        const JsonPointer here = at / i;
        // "Rigidbody" is short for {"type": "Rigidbody"}.
        const Json* typeName = entry.is_string() ? &entry : nullptr;
        // typeName ends up at the value meant to name the type, or stays null when there is none,
        // which also tells the messages below where to point.
        if (entry.is_object()) {
            for (const auto& [key, value] : entry.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    reader_.error(here / key, "unknown key (a component has type, enabled and fields)");
            if (entry.contains("type")) typeName = &entry["type"];
        }
        if (!typeName || !typeName->is_string()) {
            reader_.expected(typeName ? here / "type" : here, "a component type name",
                             typeName ? *typeName : entry);
            continue;
        }
        auto type = ComponentRegistry::instance().findComponent(typeName->get<std::string>());
        if (!type) {
            // Equal addresses mean the short form, where the entry itself is the name and has no
            // "type" key to point at.
            reader_.error(typeName == &entry ? here : here / "type",
                          "unknown component type " + typeName->dump() + " (not registered)");
            continue;
        }
        TemplateComponent component;
        component.type = type;
        if (entry.is_object() && entry.contains("enabled"))
            readValue(entry["enabled"], here / "enabled", component.enabled);
        if (entry.is_object() && entry.contains("fields"))
            component.fields = type->readFields(entry["fields"], here / "fields", reader_);
        out.components.push_back(std::move(component));
    }
}

} // namespace engine
