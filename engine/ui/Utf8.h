#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text; a malformed or overlong sequence becomes
// U+FFFD, so any bytes are safe to lay out.
std::u32string decodeUtf8(std::string_view text);

} // namespace engine
