/*
 * Enciphers and deciphers byte strings with AES-256-CBC and converts them to and from Base64, all
 * through OpenSSL. Both directions meet in run(), which checks the salt and IV sizes, derives the
 * key anew and drives one cipher context, so calls share nothing but the stored password, salt and
 * IV. Failures leave as Error.
 */
#include "sdk/QzCipher.h"

#include <array>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

using Bytes = QzCipher::Bytes;
constexpr std::size_t kBlock = 16;

// Wipes the key when it goes.
struct Key {
    std::array<unsigned char, 32> bytes{};
    // OPENSSL_cleanse rather than memset, since a compiler may drop a plain write to memory that
    // is about to die.
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

using Digest = std::array<unsigned char, SHA_DIGEST_LENGTH>;

// Hashes a followed directly by b, as if they were one buffer; with bSize 0 only a counts.
Digest sha1(const unsigned char* a, std::size_t aSize, const unsigned char* b = nullptr, std::size_t bSize = 0) {
    Digest out{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), a, aSize) != 1 || (bSize && EVP_DigestUpdate(ctx.get(), b, bSize) != 1) ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), nullptr) != 1)
        throw QzCipher::Error("SHA-1 计算失败");
    return out;
}

// T1 = SHA-1(P ‖ S), Tk = SHA-1(Tk-1) up to T99; bytes 0..19 are SHA-1(T99),
// bytes 20..31 the start of SHA-1("1" ‖ T99).
void deriveKey(const std::string& password, const Bytes& salt, Key& key) {
    Digest t = sha1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), salt.data(),
                    salt.size());
    // The hash above is round 1 and this loop adds 98 more, so t ends as T99 and first is the
    // hundredth round.
    for (int k = 2; k <= 99; ++k) t = sha1(t.data(), t.size());
    const Digest first = sha1(t.data(), t.size());
    // The character '1' (byte 0x31), not the number 1; another prefix would change the last 12
    // bytes of the key.
    const unsigned char one = '1';
    const Digest second = sha1(&one, 1, t.data(), t.size());
    std::copy(first.begin(), first.end(), key.bytes.begin());
    std::copy(second.begin(), second.begin() + 12, key.bytes.begin() + 20);
    OPENSSL_cleanse(t.data(), t.size());
}

} // namespace

// Sizes are not checked here: a wrong salt or iv shows as an Error from the first encrypt or
// decrypt.
QzCipher::QzCipher(std::string password, Bytes salt, Bytes iv)
    : password_(std::move(password)), salt_(std::move(salt)), iv_(std::move(iv)) {}

QzCipher::~QzCipher() {
    OPENSSL_cleanse(password_.data(), password_.size());
    OPENSSL_cleanse(salt_.data(), salt_.size());
    OPENSSL_cleanse(iv_.data(), iv_.size());
}

Bytes QzCipher::encrypt(const Bytes& plain) const { return run(true, plain); }

Bytes QzCipher::decrypt(const Bytes& cipher) const { return run(false, cipher); }

Bytes QzCipher::run(bool encrypt, const Bytes& input) const {
    if (salt_.size() != kBlock) throw Error("加密设置 cipher.salt应为16字节");
    if (iv_.size() != kBlock) throw Error("加密设置 cipher.iv应为16字节");
    Key key;
    deriveKey(password_, salt_, key);

    // Freeing the context wipes the cipher state, on every way out.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv_.data(),
                                  encrypt ? 1 : 0) != 1)
        throw Error("AES 初始化失败");
    // PKCS#7 adds 1 to 16 bytes, so one spare block is enough. A plain text of 20 bytes gives 16
    // from the update and 16 from the final step, 32 in a buffer of 36; an empty one still gives a
    // whole block.
    Bytes out(input.size() + kBlock);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw Error(encrypt ? "AES 加密失败" : "AES 解密失败");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        // By now the update may have left deciphered bytes in the buffer, so they are wiped before
        // the Error goes out.
        OPENSSL_cleanse(out.data(), out.size());
        throw Error(encrypt ? "AES 加密失败" : "AES 解密失败：密文或密钥不对（填充无效）");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string QzCipher::toBase64(const Bytes& bytes) {
    // Four characters for each started group of three: 5 bytes give 4 * (7 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

Bytes QzCipher::fromBase64(const std::string& text, const std::string& what) {
    if (text.size() % 4 != 0) throw Error(what + "不是有效的Base64文本");
    Bytes out(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) throw Error(what + "不是有效的Base64文本");
    // EVP_DecodeBlock counts padding as zero bytes, so its result is a multiple of three. "TQ=="
    // reports 3, and the two '=' bring that down to the one real byte.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}
