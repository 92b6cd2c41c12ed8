// What a client can put in an address or a body is decoded in one place; undecodable input is a
// described refusal, never something a handler sees.
#include <gtest/gtest.h>

#include "api/errors.h"
#include "api/target.h"
#include "util/utf8.h"

using namespace vorandell;

TEST(Utf8, TableOfCases) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"plain ascii", true},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},  // é € 😀
      {"\xf4\x8f\xbf\xbf", true},                           // U+10FFFF, the last code point
      {"\xff", false},
      {"\x80", false},                                      // a continuation byte alone
      {"\xc3", false},                                      // cut short
      {"\xe2\x82", false},
      {"\xc0\xaf", false},                                  // overlong '/'
      {"\xe0\x80\xaf", false},                              // overlong '/'
      {"\xf0\x80\x80\xaf", false},                          // overlong '/'
      {"\xed\xa0\x80", false},                              // a UTF-16 surrogate half
      {"\xf4\x90\x80\x80", false},                          // above U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"ok\xc3\xa9\xc3", false},                            // valid until the last byte
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(util::isUtf8(text), valid) << testing::PrintToString(text);
}

TEST(RequestTarget, DecodesPathAndQueryOrDescribesTheProblem) {
  struct Case {
    std::string target;
    std::optional<std::string> problem;  // a word the description must contain
    std::string path;
    std::map<std::string, std::string> query;
  };
  const std::vector<Case> cases = {
      {"/api/v1/tasks/mine", std::nullopt, "/api/v1/tasks/mine", {}},
      {"/a%20b/c?x=1&y=a+b&&z", std::nullopt, "/a b/c", {{"x", "1"}, {"y", "a b"}, {"z", ""}}},
      {"/p?search=caf%C3%A9&tagIds=a%2Cb", std::nullopt, "/p", {{"search", "caf\xc3\xa9"}, {"tagIds", "a,b"}}},
      {"/a+b", std::nullopt, "/a+b", {}},  // '+' is a space only in the query
      {"/tasks/mine?tagIds=%FF", "query", "", {}},
      {"/tasks/mine?%FF=1", "query", "", {}},
      {"/invitations/%ff%fe", "path", "", {}},
      {"/p?search=%C0%AF", "query", "", {}},
      {"/p?search=%ED%A0%80", "query", "", {}},
      {"/a%00b", "NUL", "", {}},
      {"/p?x=a%00", "NUL", "", {}},
      {"/p?x=%zz", "percent", "", {}},
      {"/p?x=%4", "percent", "", {}},
      {"/p%", "percent", "", {}},
      {"relative", "absolute", "", {}},
      {"%2Fencoded-slash-first", std::nullopt, "/encoded-slash-first", {}},
  };
  for (const auto& c : cases) {
    api::Request request;
    const auto problem = api::readTarget(c.target, request);
    if (c.problem) {
      ASSERT_TRUE(problem) << c.target;
      EXPECT_NE(problem->find(*c.problem), std::string::npos) << c.target << ": " << *problem;
    } else {
      ASSERT_FALSE(problem) << c.target << ": " << *problem;
      EXPECT_EQ(request.path, c.path) << c.target;
      EXPECT_EQ(request.query, c.query) << c.target;
    }
  }
}

TEST(RequestBody, OnlyAJsonObjectOfCleanTextIsRead) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"  \n", true},
      {R"({"title":"caf\u00e9","list":[1,{"a":null}]})", true},
      {"{\"a\":" + nested(30) + "}", true},
      {"{\"a\":" + nested(40) + "}", false},
      {"{\"a\":" + nested(200000) + "}", false},  // far beyond any limit, refused without recursion trouble
      {"{", false},
      {"[]", false},
      {"null", false},
      {"{\"n\":1e999}", false},
      {"{\"t\":\"a\\u0000b\"}", false},
      {"{\"a\\u0000\":1}", false},
      {"{\"t\":\"\xff\"}", false},
      {"{\"t\":\"\\ud800\"}", false},  // a lone surrogate escape
  };
  for (const auto& [body, readable] : cases) {
    api::Request request;
    request.method = "POST";
    request.path = "/api/v1/x";
    request.body = body;
    if (readable) {
      EXPECT_NO_THROW(request.json()) << body.substr(0, 60);
      continue;
    }
    try {
      request.json();
      ADD_FAILURE() << "read: " << body.substr(0, 60);
    } catch (const api::HttpError& e) {
      EXPECT_EQ(e.status(), 400) << body.substr(0, 60);
      EXPECT_EQ(e.errorCode(), "INVALID_JSON");
    }
  }
}
