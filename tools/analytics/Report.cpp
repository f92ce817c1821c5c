#include "Report.h"

#include <array>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array kPaths{"as/login/v2", "ae/ad", "ae/event", "ae/glevel"};

// Reads members of one object; the first problem sticks and names its member.
class Members {
public:
    // Keeps references to the object and the problem text, so both must outlive the reader.
    Members(const Json& object, std::string where, std::string& problem)
        : object_(object), where_(std::move(where)), problem_(problem) {}

    // Null means the key is absent. A member whose value is JSON null does exist, so even an
    // optional one then fails its type check.
    const Json* find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    bool ok() const { return problem_.empty(); }

    std::string text(const char* key, bool nonEmpty = false) {
        const Json* v = find(key);
        if (!v || !v->is_string() || (nonEmpty && v->get<std::string>().empty()))
            return fail(key, nonEmpty ? "a non-empty string" : "a string"), std::string();
        return v->get<std::string>();
    }
    std::optional<std::string> optionalText(const char* key) {
        if (!find(key)) return std::nullopt;
        return text(key);
    }
    // The default range is that of int, so callers can narrow the result without loss. A number
    // written as 3.0 is refused, since the parser holds it as floating point.
    std::int64_t integer(const char* key, std::int64_t min = std::numeric_limits<int>::min(),
                         std::int64_t max = std::numeric_limits<int>::max()) {
        const Json* v = find(key);
        if (!v || !v->is_number_integer()) return fail(key, "an integer"), 0;
        const std::int64_t n = v->get<std::int64_t>();
        if (n < min || n > max)
            return fail(key, "an integer from " + std::to_string(min) + " to " + std::to_string(max)), 0;
        return n;
    }
    bool boolean(const char* key) {
        const Json* v = find(key);
        if (!v || !v->is_boolean()) return fail(key, "true or false"), false;
        return v->get<bool>();
    }
    void fail(const char* key, const std::string& expected) {
        if (problem_.empty()) problem_ = where_ + "\"" + key + "\" must be " + expected;
    }
    void failWith(std::string problem) {
        if (problem_.empty()) problem_ = where_ + std::move(problem);
    }

private:
    const Json& object_;
    std::string where_;
    std::string& problem_;
};

// Times need more room than the int range that integer allows by default.
constexpr std::int64_t kMaxTime = std::numeric_limits<std::int64_t>::max();

// "ad_data" is a string that itself holds JSON, hence this second parse. An empty array passes and
// yields no ads.
void readAdEvents(const std::string& text, Report& report, std::string& problem) {
    const Json events = Json::parse(text, nullptr, false);
    if (events.is_discarded() || !events.is_array()) {
        problem = "\"ad_data\" must hold the JSON text of an array";
        return;
    }
    for (std::size_t i = 0; i < events.size() && problem.empty(); ++i) {
        if (!events[i].is_object()) {
            problem = "\"ad_data\" element " + std::to_string(i) + " must be an object";
            return;
        }
        // The prefix puts the index into messages: a bad type in the second element gives
        // "ad_data" element 1: "ad_type" must be an integer from 1 to 14.
        Members m(events[i], "\"ad_data\" element " + std::to_string(i) + ": ", problem);
        Report::AdEvent ad;
        ad.type = static_cast<int>(m.integer("ad_type", 1, 14));
        ad.status = static_cast<int>(m.integer("ad_status", 0, 12));
        ad.adId = m.optionalText("ad_id");
        if (const Json* info = m.find("ad_info"); info && !info->is_object()) m.fail("ad_info", "an object");
        ad.time = m.integer("time", 0, kMaxTime);
        // Elements before a bad one stay in the report, which does no harm because read then
        // returns nothing.
        if (m.ok()) report.ads.push_back(std::move(ad));
    }
}

} // namespace

bool Report::knownPath(const std::string& path) {
    for (const char* p : kPaths)
        if (path == p) return true;
    return false;
}

std::optional<Report> Report::read(const std::string& path, const Json& object, bool enciphered,
                                   std::string& problem) {
    // Text left from an earlier call would make every check below look failed.
    problem.clear();
    if (!knownPath(path)) {
        problem = "unknown path " + path;
        return std::nullopt;
    }
    if (!object.is_object()) {
        problem = "the request is not a JSON object";
        return std::nullopt;
    }
    Report r;
    r.path = path;
    // Written anew from the parsed object, so spacing may differ from what was sent, but the
    // member order stays.
    r.body = object.dump();
    r.enciphered = enciphered;

    Members m(object, "", problem);
    r.appId = m.text("app_id", true);
    // Members read without using the result are only checked; their values live on in the body.
    m.text("sdk_version", true);
    m.integer("app_type");
    m.text("country");
    r.uuid = m.text("uuid", true);
    r.uid = static_cast<int>(m.integer("uid", -1));
    // If "is_aes" is missing or not a boolean, boolean has already recorded that, and failWith
    // leaves the first problem in place.
    if (m.ok() && m.boolean("is_aes") != enciphered)
        m.failWith(enciphered ? "\"is_aes\" is false in an enciphered request"
                              : "\"is_aes\" is true in a request sent in the clear");
    for (const char* key : {"channel", "app_version", "wup_app_id"}) m.optionalText(key);

    if (path == "ae/glevel") {
        LevelEvent level;
        level.levelId = static_cast<int>(m.integer("level_id"));
        // A missing status stays empty and is stored as NULL, so it counts as none of the four
        // outcomes.
        if (m.find("status")) level.status = static_cast<int>(m.integer("status", 1, 4));
        level.time = m.integer("time", 0, kMaxTime);
        r.level = level;
    } else if (path == "ae/event") {
        CustomEvent event;
        event.key = m.text("event_key", true);
        m.integer("event_type", 2, 2);
        event.valueType = static_cast<int>(m.integer("event_value_type", 0, 3));
        const Json* value = m.find("event_value");
        // Type 0 allows no value at all, type 1 needs a number, and types 2 and 3 need a string.
        const bool fits = event.valueType == 0   ? value == nullptr
                          : event.valueType == 1 ? value && value->is_number()
                                                 : value && value->is_string();
        if (m.ok() && !fits) m.failWith("\"event_value\" does not fit \"event_value_type\" " +
                                        std::to_string(event.valueType));
        // Kept as JSON text, so the string 5 is stored with its quotes and the number 5 without.
        if (value) event.value = value->dump();
        r.custom = event;
    } else if (path == "ae/ad") {
        const std::string data = m.text("ad_data");
        // readAdEvents assigns the problem directly, so running it after a failure would replace
        // the first message.
        if (m.ok()) readAdEvents(data, r, problem);
    }
    if (!problem.empty()) return std::nullopt;
    return r;
}
