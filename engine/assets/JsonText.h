#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/FieldReader.h"

namespace engine {

// What a JSON text from outside may cost. Real files nest a dozen levels
// and weigh kilobytes; the bounds sit far above that and far below what
// would overflow the stack or the memory (every later copy, print or walk
// of a parsed value recurses at most maxDepth deep).
struct JsonLimits {
    int maxDepth = 128;
    std::size_t maxBytes = std::size_t{32} << 20;
};

// Parses a whole JSON text. On any fault (bad syntax, a number no double
// holds, nesting past the limit, a text too large) it gives nothing and
// says in error what was wrong and where: the JSON pointer of the element,
// and the line and column for syntax errors.
// What went wrong with a refused text, for a caller that words its own
// message (one that must not quote the text): the kind of fault, the JSON
// pointer of the element, and the byte offset of a syntax error.
struct JsonFault {
    enum class Kind { Syntax, TooDeep, TooLarge, Number };
    Kind kind = Kind::Syntax;
    std::string pointer;
    std::size_t byte = 0;
};
std::optional<Json> parseJsonText(std::string_view text, std::string& error, const JsonLimits& limits = {},
                                  JsonFault* fault = nullptr);

} // namespace engine
