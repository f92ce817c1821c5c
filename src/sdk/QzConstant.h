#pragma once

// Names shared with the Android host and the settings store.
struct QzConstant {
    static constexpr const char* JniClassName = "aa.b.c.a";
    static constexpr const char* ST_KEY_UID = "st_key_uid";
    static constexpr const char* ST_KEY_UUID = "st_key_uuid";
};
