#include <gtest/gtest.h>

#include "auth/jwt.h"
#include "util/crypto.h"

using namespace vorandell;

TEST(Jwt, SignedTokensVerifyUntilTheyExpire) {
  const nlohmann::json claims = {{"sub", "u1"}, {"exp", 2000}};
  const auto token = auth::signJwt(claims, "key");
  ASSERT_TRUE(auth::verifyJwt(token, "key", 1999));
  EXPECT_EQ((*auth::verifyJwt(token, "key", 1999))["sub"], "u1");
  EXPECT_FALSE(auth::verifyJwt(token, "key", 2000));
  EXPECT_FALSE(auth::verifyJwt(token, "other key", 1999));
}

TEST(Jwt, RefusesTamperedOrForeignTokens) {
  const auto token = auth::signJwt({{"sub", "u1"}, {"exp", 2000}}, "key");
  const auto dot = token.find('.');
  const auto forgedPayload = util::base64UrlEncode(R"({"sub":"admin","exp":2000})");
  const std::string unsignedNone = util::base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + "." + forgedPayload + ".";
  const std::vector<std::string> bad = {
      "", "abc", "a.b", "a.b.c.d", token + "x",
      token.substr(0, dot + 1) + forgedPayload + token.substr(token.rfind('.')), unsignedNone,
      auth::signJwt({{"sub", "u1"}}, "key"),  // no exp
  };
  for (const auto& t : bad) EXPECT_FALSE(auth::verifyJwt(t, "key", 1000)) << t;
}
