#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class GameObject;
}

// Small helpers of the SDK.
class utils {
public:
    // MD5 of the UTF-8 bytes, 32 upper-case hexadecimal digits.
    static std::string md5(const std::string& text);
    // MD5 of the file's bytes, 32 lower-case hexadecimal digits. Throws
    // std::runtime_error "GetMD5HashFromFile() fail,error:" + the reason.
    static std::string GetMD5HashFromFile(const std::filesystem::path& path);
    // length characters from 0-9, a-z, A-Z; empty for 0 or less.
    static std::string rand_str(int length);
    // Every child of node goes (at the end of the frame, as all destruction).
    static void DestroyAllChildren(engine::GameObject* node);
    // Two hexadecimal digits per byte.
    static std::string hex(const unsigned char* bytes, std::size_t count, bool upperCase);
};
