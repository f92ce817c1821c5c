/*
 * Builds the list of settable fields of a registered type, turning each member or setter into a
 * type-erased reader kept on the RegisteredType. The reader decodes the JSON once, and the
 * assignment it returns can then set the value on many objects, resolving it for the scope it is
 * given. An assignment casts its void* back unchecked, so it must be given a pointer to a T.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/RegisteredType.h"

namespace engine {

// The builder ComponentRegistry::add and addAsset return:
//   reg.add<Rigidbody>("Rigidbody").field("mass", &Rigidbody::setMass).field("useGravity",
//   &Rigidbody::useGravity);
// A field is a public data member or a one-argument setter, of T or a base.
template <class T> class TypeRegistration {
public:
    explicit TypeRegistration(std::shared_ptr<RegisteredType> type) : type_(std::move(type)) {}

    // A pointer to a member function would match V Base::* too, so function types are excluded
    // here and left to the setter overload.
    template <class V, class Base>
    requires(!std::is_function_v<V> && std::is_base_of_v<Base, T>) TypeRegistration& field(std::string name,
                                                                                           V Base::*member) {
        type_->addField(
            std::move(name),
            [member](const Json& j, const JsonPointer& at, FieldReader& r) -> std::optional<FieldAssignment> {
                auto value = FieldCodec<V>::read(j, at, r);
                if (!value) return std::nullopt;
                return [member, value = std::move(*value)](void* object, const InstanceScope& scope) {
                    static_cast<T*>(object)->*member = value(scope);
                };
            });
        return *this;
    }

    // The codec is chosen by the bare type: a setter taking const std::string& uses the one for
    // std::string. What the setter returns is dropped.
    template <class R, class Base, class Arg>
    requires std::is_base_of_v<Base, T> TypeRegistration& field(std::string name, R (Base::*setter)(Arg)) {
        using V = std::remove_cvref_t<Arg>;
        type_->addField(
            std::move(name),
            [setter](const Json& j, const JsonPointer& at, FieldReader& r) -> std::optional<FieldAssignment> {
                auto value = FieldCodec<V>::read(j, at, r);
                if (!value) return std::nullopt;
                return [setter, value = std::move(*value)](void* object, const InstanceScope& scope) {
                    (static_cast<T*>(object)->*setter)(value(scope));
                };
            });
        return *this;
    }

private:
    std::shared_ptr<RegisteredType> type_;
};

} // namespace engine
