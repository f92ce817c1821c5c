/*
 * Provides MD5 digests, random strings, hexadecimal text and removal of child objects. Both digest
 * functions feed a local Md5 object and format its result through utils::hex, one in upper case
 * and the other in lower case, so their texts must not be compared directly. OpenSSL failures
 * surface as std::runtime_error.
 */
#include "sdk/utils.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Good for one digest: after hexDigest has finalised the context, no more data may be added. The
// smart pointer frees the context even when the constructor throws.
class Md5 {
public:
    Md5() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 不可用");
    }
    void update(const char* data, std::size_t size) {
        if (EVP_DigestUpdate(ctx_.get(), data, size) != 1) throw std::runtime_error("MD5 计算失败");
    }
    std::string hexDigest(bool upperCase) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), digest, &size) != 1) throw std::runtime_error("MD5 计算失败");
        return utils::hex(digest, size, upperCase);
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
};

} // namespace

std::string utils::hex(const unsigned char* bytes, std::size_t count, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte comes first: 0x3C gives '3' and then 'C' or 'c'.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string utils::md5(const std::string& text) {
    Md5 md5;
    md5.update(text.data(), text.size());
    return md5.hexDigest(true);
}

std::string utils::GetMD5HashFromFile(const std::filesystem::path& path) {
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("无法打开文件 " + path.string());
        Md5 md5;
        std::vector<char> buffer(64 * 1024);
        // The last read usually comes up short and sets the fail state, yet gcount still gives the
        // bytes to hash. A file of 100000 bytes is hashed as 65536 and then 34464; an empty file
        // adds zero bytes.
        while (file) {
            file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            if (file.bad()) throw std::runtime_error("读取文件失败 " + path.string());
            md5.update(buffer.data(), static_cast<std::size_t>(file.gcount()));
        }
        return md5.hexDigest(false);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("GetMD5HashFromFile() fail,error:") + e.what());
    }
}

std::string utils::rand_str(int length) {
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (length <= 0) return {};
    std::uint32_t seed = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1)
        throw std::runtime_error("随机数源不可用");
    std::mt19937 generator(seed);
    // Both bounds are inclusive, matching the 62 characters and leaving out the literal's
    // terminating null.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string out(static_cast<std::size_t>(length), '\0');
    for (char& c : out) c = alphabet[pick(generator)];
    return out;
}

void utils::DestroyAllChildren(engine::GameObject* node) {
    if (!node) return;
    // Destruction waits for the end of the frame, so the children are still attached while the
    // loop walks over them.
    for (engine::Transform* child : node->transform().children()) engine::destroy(&child->gameObject());
}
