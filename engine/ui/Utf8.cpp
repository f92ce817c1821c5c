/*
 * Decodes in a single pass: the lead byte's high bits set how many continuation bytes must follow
 * and the smallest code point that length may carry.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
    static constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // Every code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        char32_t minimum;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra) && i + j < text.size(); ++j) {
            auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Here j counts the bytes accepted, lead included. For E2 82 41 it stops at 2, giving one
        // replacement, and 41 is then decoded as 'A'.
        if (j != static_cast<size_t>(extra) + 1) {
            // Truncated sequence: replace what was read, resume at the odd byte.
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is replaced; E2 82 AC gives
        // 0x20AC and is kept.
        out.push_back(cp < minimum || cp > 0x10FFFF || surrogate ? kReplacement : cp);
        i += j;
    }
    return out;
}

} // namespace engine
