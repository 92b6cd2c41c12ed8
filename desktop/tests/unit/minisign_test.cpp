#include "update/minisign.h"
#include "update/package_install.h"

#include "test_support.h"

#include <sodium.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vorandell {
namespace {

using namespace vorandell::test;

// Keys and signatures come from the minisign tool, as a release would make them.
class MinisignTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = makeMinisignKeys(dir.path(), "release");
        otherKeys = makeMinisignKeys(dir.path(), "other");
        package = dir / "package.tar.gz";
        writeFile(package, std::string(100000, 'x') + "payload");
    }

    MinisignVerdict verify(const std::string& signature, const MinisignKeys& with) const {
        return verifyMinisign(package, signature, MinisignPublicKey::parse(with.setting()));
    }

    TempDir dir;
    MinisignKeys keys, otherKeys;
    fs::path package;
};

TEST_F(MinisignTest, AcceptsPrehashedAndLegacySignatures) {
    for (bool legacy : {false, true}) {
        const auto verdict = verify(signWithMinisign(package, keys, "release 0.2.0", legacy), keys);
        EXPECT_TRUE(verdict.valid) << verdict.reason;
        EXPECT_EQ(verdict.trustedComment, "release 0.2.0");
    }
}

TEST_F(MinisignTest, AcceptsTheKeyLineAndABase64SignatureFile) {
    const auto signature = signWithMinisign(package, keys, "c");
    const auto keyLine = readFile(keys.publicKey).substr(readFile(keys.publicKey).find('\n') + 1);
    EXPECT_TRUE(verifyMinisign(package, signature, MinisignPublicKey::parse(keyLine)).valid);
    std::string encoded(sodium_base64_ENCODED_LEN(signature.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(signature.data()),
                      signature.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();
    EXPECT_TRUE(verify(encoded, keys).valid);
}

TEST_F(MinisignTest, RejectsATamperedPackage) {
    for (bool legacy : {false, true}) {
        const auto signature = signWithMinisign(package, keys, "c", legacy);
        auto bytes = readFile(package);
        bytes[5000] ^= 1;
        writeFile(dir / "tampered", bytes);
        EXPECT_FALSE(verifyMinisign(dir / "tampered", signature, MinisignPublicKey::parse(keys.setting())).valid);
        writeFile(dir / "truncated", bytes.substr(0, bytes.size() / 2));
        EXPECT_FALSE(verifyMinisign(dir / "truncated", signature, MinisignPublicKey::parse(keys.setting())).valid);
    }
}

TEST_F(MinisignTest, RejectsAnotherKey) {
    const auto verdict = verify(signWithMinisign(package, otherKeys, "c"), keys);
    EXPECT_FALSE(verdict.valid);
    EXPECT_NE(verdict.reason.find("different key"), std::string::npos);
}

TEST_F(MinisignTest, RejectsATamperedTrustedComment) {
    auto signature = signWithMinisign(package, keys, "timestamp:1\tfile:package.tar.gz\thashed");
    signature.replace(signature.find("timestamp:1"), 11, "timestamp:2");
    const auto verdict = verify(signature, keys);
    EXPECT_FALSE(verdict.valid);
    EXPECT_NE(verdict.reason.find("trusted comment"), std::string::npos);
}

TEST_F(MinisignTest, RejectsMalformedSignatures) {
    const auto good = signWithMinisign(package, keys, "c");
    const auto firstLineEnd = good.find('\n');
    const auto secondLineEnd = good.find('\n', firstLineEnd + 1);
    // Same signature line with the algorithm changed to "EE", which is neither form.
    const auto line = good.substr(firstLineEnd + 1, secondLineEnd - firstLineEnd - 1);
    std::vector<unsigned char> blob(line.size());
    std::size_t length = 0;
    ASSERT_EQ(sodium_base642bin(blob.data(), blob.size(), line.data(), line.size(), nullptr, &length, nullptr,
                                sodium_base64_VARIANT_ORIGINAL),
              0);
    blob[1] = 'E';
    std::string encoded(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), blob.data(), length, sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();
    auto wrongAlgorithm = good;
    wrongAlgorithm.replace(firstLineEnd + 1, line.size(), encoded);
    for (const std::string& bad : {std::string(), std::string("garbage"), good.substr(0, secondLineEnd),
                                   wrongAlgorithm})
        EXPECT_FALSE(verify(bad, keys).valid) << bad;
}

TEST_F(MinisignTest, TrustsACommentWithoutTheFileOnlyUnderTheRightKey) {
    const auto signature = signWithMinisign(package, keys, "version:0.2.0");
    const auto verdict = verifyTrustedComment(signature, MinisignPublicKey::parse(keys.setting()));
    EXPECT_TRUE(verdict.valid) << verdict.reason;
    EXPECT_EQ(verdict.trustedComment, "version:0.2.0");

    auto edited = signature;
    edited.replace(edited.find("version:0.2.0"), 13, "version:0.9.0");
    struct Case {
        std::string signature;
        const MinisignKeys* key;
        const char* reason;
    };
    for (const auto& c : {Case{edited, &keys, "trusted comment"}, Case{signature, &otherKeys, "different key"},
                          Case{signature.substr(0, signature.rfind('\n', signature.size() - 2)), &keys, "incomplete"}}) {
        const auto refused = verifyTrustedComment(c.signature, MinisignPublicKey::parse(c.key->setting()));
        EXPECT_FALSE(refused.valid);
        EXPECT_NE(refused.reason.find(c.reason), std::string::npos) << refused.reason;
    }
}

TEST(MinisignPublicKey, RejectsWhatIsNotAKey) {
    for (const char* bad : {"", "not base64!", "dGVzdA==", "RWQAAAAAAAAAAAAAAA=="})
        EXPECT_THROW(MinisignPublicKey::parse(bad), std::runtime_error) << bad;
}

// ---- installing a package ----------------------------------------------------

class PackageInstallTest : public MinisignTest {
protected:
    void SetUp() override {
        MinisignTest::SetUp();
        installed = dir / "app";
        fs::create_directories(installed);
        writeFile(installed / "package.json", R"({"name":"vorandell","version":"0.1.0","executable":"run"})");
        writeFile(installed / "run", "old program");
        writeFile(installed / "old-only", "left from 0.1.0");
        makePackage("0.2.0", "new program");
    }

    void makePackage(const std::string& version, const std::string& program) {
        const auto stage = dir / "stage";
        fs::remove_all(stage);
        fs::create_directories(stage);
        writeFile(stage / "package.json", R"({"name":"vorandell","version":")" + version + R"(","executable":"run"})");
        writeFile(stage / "run", program);
        ASSERT_EQ(runProgram({"tar", "-czf", package, "-C", stage, "."}), 0);
    }

    static std::string claims(const std::string& version) {
        return "version:" + version + "\tfile:package.tar.gz\tdate:2026-12-01T10:00:00Z";
    }

    ReleaseClaims install(const std::string& signature,
                          const std::function<void(const ReleaseClaims&)>& approve = [](const ReleaseClaims&) {}) {
        return installSignedPackage(package, signature, MinisignPublicKey::parse(keys.setting()), installed, approve);
    }

    void expectUntouched() {
        EXPECT_EQ(readFile(installed / "run"), "old program");
        EXPECT_TRUE(fs::exists(installed / "old-only"));
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".app.update-"), std::string::npos) << entry.path();
    }

    fs::path installed;
};

TEST_F(PackageInstallTest, ReplacesTheWholeInstallation) {
    std::optional<ReleaseClaims> judged;
    const auto claimsInstalled =
        install(signWithMinisign(package, keys, claims("0.2.0")), [&](const ReleaseClaims& c) { judged = c; });
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->versionText, "0.2.0");
    EXPECT_EQ(claimsInstalled.versionText, "0.2.0");
    EXPECT_EQ(readFile(installed / "run"), "new program");
    EXPECT_FALSE(fs::exists(installed / "old-only"));
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".app.update-"), std::string::npos);
}

TEST_F(PackageInstallTest, ChangesNothingForABadlySignedPackage) {
    EXPECT_THROW(install(signWithMinisign(package, otherKeys, claims("0.2.0"))), std::runtime_error);
    expectUntouched();
}

TEST_F(PackageInstallTest, ChangesNothingWhenTheClaimsAreRefusedOrDoNotMatchThePackage) {
    const auto refuse = [](const ReleaseClaims&) { throw std::runtime_error("refusing a rollback"); };
    EXPECT_THROW(install(signWithMinisign(package, keys, claims("0.2.0")), refuse), std::runtime_error);
    expectUntouched();
    // A genuine 0.2.0 archive signed as if it were 0.3.0.
    EXPECT_THROW(install(signWithMinisign(package, keys, claims("0.3.0"))), std::runtime_error);
    expectUntouched();
    // A signature that binds no version at all.
    EXPECT_THROW(install(signWithMinisign(package, keys, "vorandell-desktop 0.2.0")), std::runtime_error);
    expectUntouched();
}

TEST_F(PackageInstallTest, ChangesNothingForATruncatedPackage) {
    const auto signature = signWithMinisign(package, keys, claims("0.2.0"));
    const auto bytes = readFile(package);
    writeFile(package, bytes.substr(0, bytes.size() - 20));
    EXPECT_THROW(install(signature), std::runtime_error);
    expectUntouched();
}

TEST_F(PackageInstallTest, ChangesNothingForASignedArchiveOfSomethingElse) {
    const auto stage = dir / "stage";
    fs::remove_all(stage);
    fs::create_directories(stage);
    writeFile(stage / "readme", "not the program");
    ASSERT_EQ(runProgram({"tar", "-czf", package, "-C", stage, "."}), 0);
    EXPECT_THROW(install(signWithMinisign(package, keys, claims("0.2.0"))), std::runtime_error);
    expectUntouched();
}

TEST_F(PackageInstallTest, NeverReplacesAFolderThatWasNotInstalledFromAPackage) {
    fs::remove(installed / "package.json");
    EXPECT_THROW(install(signWithMinisign(package, keys, claims("0.2.0"))), std::runtime_error);
    EXPECT_EQ(readFile(installed / "run"), "old program");
}

}  // namespace
}  // namespace vorandell
