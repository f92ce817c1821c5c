#pragma once

namespace engine {

// One distinct address per type, for look-ups that compare types by a
// pointer rather than by RTTI, whose comparison falls back to the names.
template <class T> struct TypeKey {
    static constexpr char tag = 0;
};

template <class T> const void* typeKey() { return &TypeKey<T>::tag; }

} // namespace engine
