#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The payload cipher with its secrets given: AES-256-CBC with PKCS#7
// padding, the key derived from the password and a 16-byte salt (PBKDF1 with
// SHA-1, 100 rounds, stretched to 32 bytes the way .NET's PasswordDeriveBytes
// does), and a fixed 16-byte initialisation vector. It needs nothing but
// OpenSSL, so the reference analytics server deciphers with the same code.
class QzCipher {
public:
    using Bytes = std::vector<unsigned char>;

    // Every failure; what() says what went wrong and never shows a secret.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // salt and iv are 16 bytes each, or Error names the one that is not.
    QzCipher(std::string password, Bytes salt, Bytes iv);
    ~QzCipher();
    QzCipher(const QzCipher&) = delete;
    QzCipher& operator=(const QzCipher&) = delete;

    Bytes encrypt(const Bytes& plain) const;
    // A wrong password or a changed ciphertext shows as broken padding.
    Bytes decrypt(const Bytes& cipher) const;

    static std::string toBase64(const Bytes& bytes);
    // Strict: whole groups of four, no stray characters; `what` names the
    // text in the error.
    static Bytes fromBase64(const std::string& text, const std::string& what);

private:
    Bytes run(bool encrypt, const Bytes& input) const;

    std::string password_;
    Bytes salt_;
    Bytes iv_;
};
