/*
 * Checks the AES helper against known ciphertexts and its error messages, then the MD5,
 * random-string and child-destroying helpers of utils. The fixture starts from the shipped assets,
 * and useDeployment() swaps them for a scratch deployment file. Both set the resource roots first
 * and then call QzDeploymentSettings::forget(), so that the next cipher call works from the new
 * roots.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/QzAESUtils.h"
#include "sdk/utils.h"
#include "sdk/support/SdkTest.h"

using testing::StartsWith;

namespace {

using Bytes = QzAESUtils::Bytes;

// The cipher as the game ships it: its settings from the shipped resource.
class QzAESUtilsTest : public SdkTest {
protected:
    // The base SetUp runs first, so the roots chosen here are the ones the test body sees.
    void SetUp() override {
        SdkTest::SetUp();
        engine::Resources::setRoots({ROLLWAY_SOURCE_ASSETS});
        QzDeploymentSettings::forget();
    }
    // The scratch root alone, with this deployment file.
    void useDeployment(const Json& settings) {
        std::ofstream(assets() / "QzConfig" / "deployment.json") << settings.dump();
        engine::Resources::setRoots({assets()});
        QzDeploymentSettings::forget();
    }
};

// Ciphertexts made outside this program (Python's hashlib for the key, the
// openssl command for AES-256-CBC) from the shipped password, salt and vector.
TEST_F(QzAESUtilsTest, MatchesAnIndependentEncryptionAndRoundTrips) {
    struct Case {
        const char* text;
        const char* base64;
    };
    // Both directions are compared with fixed text, since a mistake shared by encryption and
    // decryption would cancel out in a round trip. The second text is 14 bytes in UTF-8 (6 + 1 +
    // 7), so each case pads to one 16-byte block, which is 24 Base64 characters.
    for (Case c : {Case{"abc", "9YlsdRRj42w2MmkElp40yg=="}, Case{"滚球 Rollway", "VSQM4MnBlpUuPBC0ewm8+A=="}}) {
        EXPECT_EQ(QzAESUtils::AESEncrypt(std::string(c.text)), c.base64) << c.text;
        EXPECT_EQ(QzAESUtils::AESDecrypt(std::string(c.base64)), c.text) << c.text;
    }
    // 1000 bytes fill 62.5 blocks and pad to 1008, so this covers chaining over 63 blocks.
    const std::string longer(1000, 'x');
    EXPECT_EQ(QzAESUtils::AESDecrypt(QzAESUtils::AESEncrypt(longer)), longer);
}

// Each case spoils one input and expects the exact message. A wrong password shows up through
// invalid padding, and about one wrong key in 256 would unpad by chance, so replacing the password
// used here could change that case's outcome. "abc" is no Base64 because its length is not a
// multiple of four.
TEST_F(QzAESUtilsTest, RefusalsSayWhatIsMissingOrWrong) {
    const Bytes cipher = QzAESUtils::AESEncrypt(Bytes{'a', 'b', 'c'});
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"empty text", [] { QzAESUtils::AESEncrypt(std::string()); }, "明文不得为空"},
        {"empty bytes", [] { QzAESUtils::AESEncrypt(Bytes{}); }, "明文不得为空"},
        {"empty ciphertext", [] { QzAESUtils::AESDecrypt(Bytes{}, "pw"); }, "密文不得为空"},
        {"empty password", [&] { QzAESUtils::AESDecrypt(cipher, ""); }, "密钥不得为空"},
        {"other password", [&] { QzAESUtils::AESDecrypt(cipher, "another-password"); },
         "AES 解密失败：密文或密钥不对（填充无效）"},
        {"not Base64", [] { QzAESUtils::AESDecrypt(std::string("abc")); }, "密文不是有效的Base64文本"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached when the call returns normally. An exception of a type other than Error
            // leaves the test body, which GoogleTest also reports as a failure.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const QzAESUtils::Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

// First shows that a scratch file with all three members gives the known ciphertext, then breaks
// one member at a time. A missing password is reported as an empty one, while a missing salt is
// named by its path.
TEST_F(QzAESUtilsTest, SecretsComeOnlyFromTheDeploymentSettings) {
    const Json complete = {{"cipher",
                            {{"password", "pcovnerq90716284"},
                             {"salt", "Wn7pRt1qYc5hFd9sKb2xVw=="},
                             {"iv", "Tq2mHs8wLp0cXe3vNa6bZg=="}}}};
    useDeployment(complete);
    EXPECT_EQ(QzAESUtils::AESEncrypt(std::string("abc")), "9YlsdRRj42w2MmkElp40yg==");

    struct Case {
        const char* member;
        Json value;
        const char* message;
    };
    // A null value means that the member is erased, any other value replaces it. "AAAA" is valid
    // Base64 but decodes to 3 bytes, hence the complaint about 16.
    for (const Case& c : {Case{"password", nullptr, "密钥不得为空"},
                          Case{"salt", nullptr, "加密设置 cipher.salt未配置（QzConfig/deployment）"},
                          Case{"iv", "AAAA", "加密设置 cipher.iv应为16字节"}}) {
        // Starts from a fresh copy, so faults from earlier cases do not add up.
        Json settings = complete;
        if (c.value.is_null())
            settings["cipher"].erase(c.member);
        else
            settings["cipher"][c.member] = c.value;
        useDeployment(settings);
        try {
            QzAESUtils::AESEncrypt(std::string("abc"));
            ADD_FAILURE() << c.member << ": no failure";
        } catch (const QzAESUtils::Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.member;
        }
    }
}

// The two functions differ in letter case, so their results cannot be compared directly with each
// other.
TEST_F(QzAESUtilsTest, Md5OfTextIsUpperCaseAndOfAFileLowerCase) {
    // RFC 1321 test values.
    EXPECT_EQ(utils::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(utils::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    const auto file = assets() / "abc.bin";
    // The temporary stream is closed here, so the bytes are on file before the hash reads them.
    std::ofstream(file, std::ios::binary) << "abc";
    EXPECT_EQ(utils::GetMD5HashFromFile(file), "900150983cd24fb0d6963f7d28e17f72");
    try {
        utils::GetMD5HashFromFile(assets() / "missing.bin");
        ADD_FAILURE() << "a missing file gave a hash";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), StartsWith("GetMD5HashFromFile() fail,error:"));
    }
}

TEST_F(QzAESUtilsTest, RandomStringsDrawFromDigitsAndLatinLetters) {
    EXPECT_EQ(utils::rand_str(0), "");
    const std::string a = utils::rand_str(2000);
    ASSERT_EQ(a.size(), 2000u);
    std::set<char> seen(a.begin(), a.end());
    // The cast matters because std::isalnum is undefined for negative char values.
    for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    // 2000 draws from 62 characters leave none out with near certainty.
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_NE(utils::rand_str(32), utils::rand_str(32));
}

TEST_F(QzAESUtilsTest, DestroyAllChildrenLeavesTheNodeItself) {
    auto& scene = engine().scene();
    engine::GameObject* node = scene.createGameObject("Node");
    for (const char* name : {"A", "B", "C"}) scene.createGameObject(name)->transform().setParent(&node->transform(), false);
    utils::DestroyAllChildren(node);
    // The children are counted after a frame has run, so the helper may leave the actual
    // destruction to the frame.
    runFrames(1, 1.0f / 60);
    EXPECT_EQ(node->transform().childCount(), 0);
    EXPECT_EQ(scene.find("Node"), node);
}

} // namespace
