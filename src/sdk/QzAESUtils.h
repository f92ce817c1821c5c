#pragma once

#include <string>

#include "sdk/QzCipher.h"

// The SDK's text cipher (QzCipher) with its secrets from the deployment
// settings: the password, salt and vector are never part of the program.
// CBC is not authenticated: a changed ciphertext is noticed only when its
// padding breaks.
class QzAESUtils {
public:
    using Bytes = QzCipher::Bytes;
    using Error = QzCipher::Error;

    // UTF-8 text in, Base64 ciphertext out.
    static std::string AESEncrypt(const std::string& text);
    // With the configured password.
    static Bytes AESEncrypt(const Bytes& bytes);
    // Base64 ciphertext in, the text out, with the configured password.
    static std::string AESDecrypt(const std::string& text);
    static Bytes AESDecrypt(const Bytes& bytes, const std::string& password);
};
