#include "engine/assets/JsonText.h"

#include <vector>

namespace engine {

namespace {

struct TooDeep {};

// Follows the parser through the text, so that a fault can be placed at a
// JSON pointer, and stops it once the nesting passes the limit.
class PathTracker {
public:
    explicit PathTracker(int maxDepth) : maxDepth_(maxDepth) {}

    bool onEvent(Json::parse_event_t event, const Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            enterElement();
            frames_.push_back({event == E::array_start, -1, {}});
            if (static_cast<int>(frames_.size()) > maxDepth_) throw TooDeep{};
            break;
        case E::key:
            frames_.back().key = parsed.get<std::string>();
            break;
        case E::value:
            enterElement();
            break;
        case E::object_end:
        case E::array_end:
            frames_.pop_back();
            break;
        }
        return true;
    }

    // Where the parser is. `pending`: the element after the last one
    // finished in an array, the one whose reading failed.
    std::string pointer(bool pending) const {
        std::string out;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool innermost = i + 1 == frames_.size();
            if (f.isArray) {
                const int index = f.index + (pending && innermost ? 1 : 0);
                if (index >= 0) out += "/" + std::to_string(index);
            } else if (!f.key.empty() || !innermost) {
                out += "/" + escaped(f.key);
            }
        }
        return out.empty() ? "/" : out;
    }

private:
    struct Frame {
        bool isArray;
        int index;
        std::string key;
    };

    void enterElement() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    static std::string escaped(const std::string& key) {
        std::string out;
        for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return out;
    }

    int maxDepth_;
    std::vector<Frame> frames_;
};

} // namespace

std::optional<Json> parseJsonText(std::string_view text, std::string& error, const JsonLimits& limits,
                                  JsonFault* fault) {
    JsonFault ignored;
    JsonFault& f = fault ? *fault : ignored;
    if (text.size() > limits.maxBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " allowed";
        f = {JsonFault::Kind::TooLarge, "/", 0};
        return std::nullopt;
    }
    PathTracker path(limits.maxDepth);
    try {
        return Json::parse(text, [&path](int, Json::parse_event_t event, Json& parsed) {
            return path.onEvent(event, parsed);
        });
    } catch (const TooDeep&) {
        f = {JsonFault::Kind::TooDeep, path.pointer(false), 0};
        error = "at " + f.pointer + ": nested more than " + std::to_string(limits.maxDepth) + " deep";
    } catch (const Json::parse_error& e) {
        // e.what() names the line and column and what the parser expected there.
        f = {JsonFault::Kind::Syntax, path.pointer(true), e.byte};
        error = "at " + f.pointer + ": malformed JSON: " + e.what();
    } catch (const Json::exception& e) {
        // Numbers past a double's range (1e400) end up here.
        f = {JsonFault::Kind::Number, path.pointer(true), 0};
        error = "at " + f.pointer + ": " + e.what();
    }
    return std::nullopt;
}

} // namespace engine
