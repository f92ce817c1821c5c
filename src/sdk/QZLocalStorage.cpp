/*
 * Reads and writes the SDK's entries in the attached settings store, or in a map in memory while
 * none is attached. Each call checks afresh which of the two applies. Attaching a store does not
 * copy the memory entries into it, so values set earlier are out of sight until it is detached
 * again.
 */
#include "sdk/QZLocalStorage.h"

#include <map>
#include <variant>

#include "engine/storage/SettingsStore.h"
#include "sdk/QzUtils.h"

namespace {

engine::SettingsStore* attached = nullptr;

// What is kept while no store is attached.
struct MemoryEntries {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
    bool warned = false;

    void warnOnce() {
        if (warned) return;
        warned = true;
        QzUtils::showLog("没有连接设置存储，SDK的标识只保存在内存中，下次启动会丢失", QzLogType::Error);
    }
};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
MemoryEntries& memory() {
    static MemoryEntries entries;
    return entries;
}

// An entry counts only under the type it was written with: a key set to the int 5 and read as a
// string gives the default.
template <class T> T memoryValue(std::string_view key, T defaultValue) {
    auto& m = memory();
    m.warnOnce();
    auto it = m.values.find(key);
    if (it == m.values.end() || !std::holds_alternative<T>(it->second)) return defaultValue;
    return std::get<T>(it->second);
}

} // namespace

// Only the pointer is kept, so the store must outlive its attachment.
void QZLocalStorage::attach(engine::SettingsStore* store) { attached = store; }

int QZLocalStorage::getInt(std::string_view key, int defaultValue) {
    return attached ? attached->getInt(key, defaultValue) : memoryValue<int>(key, defaultValue);
}

std::string QZLocalStorage::getString(std::string_view key, std::string_view defaultValue) {
    return attached ? attached->getString(key, defaultValue)
                    : memoryValue<std::string>(key, std::string(defaultValue));
}

void QZLocalStorage::setInt(std::string_view key, int value) {
    if (!attached) {
        memory().warnOnce();
        // Replaces whatever the key held, a string included, so a key has one type at a time.
        memory().values.insert_or_assign(std::string(key), value);
        return;
    }
    attached->setInt(key, value);
    attached->save();
}

void QZLocalStorage::setString(std::string_view key, std::string_view value) {
    if (!attached) {
        memory().warnOnce();
        memory().values.insert_or_assign(std::string(key), std::string(value));
        return;
    }
    attached->setString(key, value);
    attached->save();
}
