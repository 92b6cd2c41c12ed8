/*
 * Runs a table of JSON texts through rawMember and compares the result with the expected slice of
 * the source, character by character. Spacing, member order and number spelling must survive, so
 * parsing and printing again would fail here. A missing member and an unterminated value both give
 * nullopt rather than an exception.
 */
#include <gtest/gtest.h>

#include "api/raw_json.h"

using vorandell::api::rawMember;

TEST(RawJson, FindsTheExactTextOfATopLevelMember) {
  const struct {
    const char* object;
    const char* name;
    // Optional, because an absent member must differ from one whose value is null.
    std::optional<std::string_view> text;
  } cases[] = {
      {R"({"config":{"b":1,"a":2}})", "config", R"({"b":1,"a":2})"},
      {R"({ "name" : "x" , "config" :  { "a" : [ 1 , 2 ] }  })", "config", R"({ "a" : [ 1 , 2 ] })"},
      {R"({"a":"{\"config\":1}","config":[{"}":"]"}]})", "config", R"([{"}":"]"}])"},
      {R"({"other":{"config":1}})", "config", std::nullopt},  // only top-level members count
      {R"({"config":1.50e+2,"z":0})", "config", "1.50e+2"},
      {R"({"config":"a\"b\\"})", "config", R"("a\"b\\")"},
      {R"({"config":null})", "config", "null"},
      {R"({"\u0063onfig":true})", "config", "true"},     // an escaped name is the same name
      {R"({"config":1,"config":{"x":2}})", "config", R"({"x":2})"},  // the last one wins, as when parsed
      {"\xEF\xBB\xBF{\"config\":[]}", "config", "[]"},
      {R"({})", "config", std::nullopt},
      {R"({"a":1})", "config", std::nullopt},
      {R"({"config":{"unterminated":)", "config", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rawMember(c.object, c.name), c.text) << c.object;
}
