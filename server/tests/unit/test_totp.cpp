/*
 * Checks time-based one-time codes and the Base32 text form of byte strings. The code tests
 * compute a code for a fixed time, then move the clock around it to see which 30-second steps
 * still accept it. The Base32 test encodes and decodes without involving any code.
 */
#include <gtest/gtest.h>

#include "auth/totp.h"
#include "util/crypto.h"

using namespace vorandell;

// RFC 6238 appendix B, SHA-1 (the last six digits of the eight-digit values).
TEST(Totp, MatchesTheReferenceVectors) {
  const std::string secret = "12345678901234567890";
  const struct {
    std::int64_t time;
    const char* code;
  } cases[] = {{59, "287082"}, {1111111109, "081804"}, {1111111111, "050471"},
               {1234567890, "005924"}, {2000000000, "279037"}, {20000000000, "353130"}};
  for (const auto& c : cases) EXPECT_EQ(auth::totpCode(secret, c.time), c.code) << c.time;
}

TEST(Totp, AcceptsOneStepOfDriftAndNoMore) {
  const std::string secret = "12345678901234567890";
  const auto code = auth::totpCode(secret, 1111111109);
  // 1111111109 is the last second of step 37037036, so 30 seconds either way lands exactly one
  // step off.
  EXPECT_TRUE(auth::totpMatches(secret, code, 1111111109 + 30));
  EXPECT_TRUE(auth::totpMatches(secret, code, 1111111109 - 30));
  EXPECT_FALSE(auth::totpMatches(secret, code, 1111111109 + 90));
  // Five digits can never match a six-digit code.
  EXPECT_FALSE(auth::totpMatches(secret, "12345", 1111111109));
}

TEST(Totp, NamesTheStepAMatchingCodeBelongsTo) {
  const std::string secret = "12345678901234567890";
  const std::int64_t at = 1111111109;  // step 37037036
  const auto code = auth::totpCode(secret, at);
  EXPECT_EQ(auth::totpStepOf(secret, code, at), at / 30);
  EXPECT_EQ(auth::totpStepOf(secret, code, at + 30), at / 30);  // a phone running slow
  EXPECT_EQ(auth::totpStepOf(secret, code, at - 30), at / 30);  // a phone running fast
  // Now in step 37037038, two past the code's own, so no step is returned.
  EXPECT_EQ(auth::totpStepOf(secret, code, at + 60), std::nullopt);
  EXPECT_EQ(auth::totpStepOf(secret, "", at), std::nullopt);
}

TEST(Base32, RoundTripsAndDecodesLowerCase) {
  const std::string bytes = "\x01\x02\xff hello";
  std::string back;
  ASSERT_TRUE(util::base32Decode(util::base32Encode(bytes), back));
  EXPECT_EQ(back, bytes);
  // Six bytes are 48 bits, which need ten 5-bit characters; no "=" padding is added.
  EXPECT_EQ(util::base32Encode("foobar"), "MZXW6YTBOI");
  ASSERT_TRUE(util::base32Decode("mzxw6ytboi", back));
  EXPECT_EQ(back, "foobar");
  // The digit 1 is not in the Base32 alphabet, which uses only 2 to 7.
  EXPECT_FALSE(util::base32Decode("MZ1", back));
}
