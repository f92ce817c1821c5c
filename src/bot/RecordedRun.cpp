/*
 * Turns a run's starting conditions into JSON and back, and writes the starting record to a save
 * file. toJson() and fromJson() have to agree on key names and on what may be left out. fromJson()
 * stops at the first fault, puts its place in `error` and returns nothing, so a caller gets a
 * whole run or none.
 */
#include "bot/RecordedRun.h"

#include <limits>

#include "engine/storage/SettingsStore.h"

engine::Json RecordedRun::toJson() const {
    // The record goes in as an empty object first: fromJson() refuses a run without one, even when
    // there are no entries.
    engine::Json run = {{"clock_ms", clockMs}, {"dev", dev}, {"record", engine::Json::object()}};
    for (const auto& [key, value] : record) run["record"][key] = value;
    // The block's presence is itself the flag: fromJson() sets autoplay when it finds one.
    if (autoplay) run["autoplay"] = {{"plan", plan}, {"skill", skill}, {"seeds", seeds}};
    return run;
}

std::optional<RecordedRun> RecordedRun::fromJson(const engine::Json& run, std::string& error) {
    RecordedRun r;
    const auto clock = run.find("clock_ms");
    if (clock == run.end() || !clock->is_number_integer()) {
        error = "at /run/clock_ms: expected a whole number of milliseconds";
        return std::nullopt;
    }
    r.clockMs = clock->get<std::int64_t>();
    // May be absent, and then stays false; if present it must be a boolean.
    if (const auto dev = run.find("dev"); dev != run.end()) {
        if (!dev->is_boolean()) {
            error = "at /run/dev: expected true or false";
            return std::nullopt;
        }
        r.dev = dev->get<bool>();
    }
    const auto record = run.find("record");
    if (record == run.end() || !record->is_object()) {
        error = "at /run/record: expected an object";
        return std::nullopt;
    }
    // An entry must fit an int: 2147483648, one past the largest 32-bit value, is refused instead
    // of narrowed.
    for (const auto& [key, value] : record->items()) {
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            // The pointer type escapes the key, so a/b is shown as a~1b.
            error = "at " + (engine::Json::json_pointer("/run/record") / key).to_string() + ": expected a whole number, got " +
                    value.dump();
            return std::nullopt;
        }
        r.record.emplace_back(key, value.get<int>());
    }
    if (const auto bot = run.find("autoplay"); bot != run.end()) {
        if (!bot->is_object()) {
            error = "at /run/autoplay: expected an object";
            return std::nullopt;
        }
        // Once the block is there it needs all three texts, though an empty one passes.
        for (auto [name, field] : {std::pair{"plan", &r.plan}, {"skill", &r.skill}, {"seeds", &r.seeds}}) {
            const auto text = bot->find(name);
            if (text == bot->end() || !text->is_string()) {
                error = std::string("at /run/autoplay/") + name + ": expected a text";
                return std::nullopt;
            }
            *field = text->get<std::string>();
        }
        r.autoplay = true;
    }
    return r;
}

bool RecordedRun::writeRecord(const std::filesystem::path& saveFile, std::string& error) const {
    engine::SettingsStore store(saveFile);
    for (const auto& [key, value] : record) store.setInt(key, value);
    if (!store.save()) {
        error = "cannot write the replay's starting record to " + saveFile.string() + ": " + store.lastSaveError();
        return false;
    }
    return true;
}
