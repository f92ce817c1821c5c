/*
 * Runs QzCipher with the password, salt and vector of the deployment settings. The text overloads
 * convert to and from Base64 and hand over to the byte overloads, which refuse empty input and an
 * empty password before a cipher is built. The cipher is built anew for each call, so it uses the
 * settings current at that moment.
 */
#include "sdk/QzAESUtils.h"

#include "sdk/QzDeploymentSettings.h"

namespace {

using Bytes = QzAESUtils::Bytes;

// 16 bytes from a Base64 setting.
Bytes blockSetting(const std::string& base64, const char* name) {
    const std::string what = std::string("加密设置 cipher.") + name;
    if (base64.empty()) throw QzAESUtils::Error(what + "未配置（" + QzDeploymentSettings::kResource + "）");
    Bytes bytes = QzCipher::fromBase64(base64, what);
    // Checked after decoding: 16 is the AES block length, which CBC needs of its vector, and the
    // salt is held to the same size.
    if (bytes.size() != 16) throw QzAESUtils::Error(what + "应为16字节");
    return bytes;
}

QzCipher configuredCipher(const std::string& password) {
    const QzDeploymentSettings& settings = QzDeploymentSettings::current();
    return QzCipher(password, blockSetting(settings.cipherSaltBase64, "salt"),
                    blockSetting(settings.cipherIvBase64, "iv"));
}

} // namespace

std::string QzAESUtils::AESEncrypt(const std::string& text) {
    return QzCipher::toBase64(AESEncrypt(Bytes(text.begin(), text.end())));
}

QzAESUtils::Bytes QzAESUtils::AESEncrypt(const Bytes& bytes) {
    // Encrypting an empty string therefore throws instead of giving an empty result.
    if (bytes.empty()) throw Error("明文不得为空");
    const std::string& password = QzDeploymentSettings::current().cipherPassword;
    if (password.empty()) throw Error("密钥不得为空");
    return configuredCipher(password).encrypt(bytes);
}

std::string QzAESUtils::AESDecrypt(const std::string& text) {
    const Bytes plain =
        AESDecrypt(QzCipher::fromBase64(text, "密文"), QzDeploymentSettings::current().cipherPassword);
    return std::string(plain.begin(), plain.end());
}

// Only the password is the caller's choice; the salt and vector still come from the settings, so
// bytes encrypted under others do not decrypt properly here.
QzAESUtils::Bytes QzAESUtils::AESDecrypt(const Bytes& bytes, const std::string& password) {
    if (bytes.empty()) throw Error("密文不得为空");
    if (password.empty()) throw Error("密钥不得为空");
    return configuredCipher(password).decrypt(bytes);
}
