#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A text cipher: AES-256-CBC with PKCS#7 padding, its key derived from a
// password and a salt (PBKDF1 with SHA-1, 100 rounds, stretched to 32 bytes
// the way .NET's PasswordDeriveBytes does), and a fixed initialisation
// vector. The password, salt and vector are deployment settings (the
// resource "QzConfig/deployment"), never part of the program. CBC is not
// authenticated: a changed ciphertext is noticed only when its padding
// breaks.
class QzAESUtils {
public:
    using Bytes = std::vector<unsigned char>;

    // Every failure; what() says what went wrong.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // UTF-8 text in, Base64 ciphertext out.
    static std::string AESEncrypt(const std::string& text);
    // With the configured password.
    static Bytes AESEncrypt(const Bytes& bytes);
    // Base64 ciphertext in, the text out, with the configured password.
    static std::string AESDecrypt(const std::string& text);
    static Bytes AESDecrypt(const Bytes& bytes, const std::string& password);
};
