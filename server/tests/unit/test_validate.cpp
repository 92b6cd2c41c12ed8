/*
 * Checks the reader that pulls typed fields out of a JSON request body. Each read records a
 * problem instead of throwing, so a handler can read everything first and then call check, which
 * throws one error covering all of them. The tests look at the result through that error, through
 * ok, or through the returned values.
 */
#include <gtest/gtest.h>

#include "api/errors.h"
#include "api/validate.h"

using namespace vorandell::api;
using nlohmann::json;

TEST(Fields, CollectsEveryProblemIntoOneAnswer) {
  // Each entry breaks a different rule, and "missing" is left out on purpose; "extra" is caught
  // only by onlyKnown.
  const json body = {{"email", "not-an-email"}, {"name", 42}, {"hour", 25}, {"mode", "loud"}, {"extra", 1}};
  Fields f(body);
  f.requiredText("email", {.format = Format::Email});
  f.requiredText("name");
  f.requiredText("missing");
  f.optionalInt("hour", 0, 23);
  f.optionalEnum("mode", {"light", "dark"});
  f.onlyKnown({"email", "name", "missing", "hour", "mode"});
  try {
    f.check();
    // Reached only if check returns normally; without it the test would pass with no assertion
    // run.
    FAIL() << "expected a validation error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 400);
    EXPECT_EQ(e.errorCode(), "VALIDATION_ERROR");
    for (const char* field : {"email", "name", "missing", "hour", "mode", "extra"}) {
      EXPECT_TRUE(e.details().contains(field)) << field;
    }
  }
}

TEST(Fields, TrimsAndMeasuresInCharacters) {
  const json body = {{"name", "  Ñandú  "}, {"long", std::string(10, 'a')}};
  Fields f(body);
  // Trimmed, the name is 5 characters but 7 bytes in UTF-8, so a byte count would exceed the
  // limit.
  EXPECT_EQ(f.requiredText("name", {.max = 5}), "Ñandú");
  EXPECT_FALSE(f.optionalText("long", {.max = 9}));
  EXPECT_FALSE(f.ok());
}

TEST(Fields, PatchDistinguishesAbsentNullAndValue) {
  const json body = {{"phone", nullptr}, {"locale", "es"}};
  Fields f(body);
  const auto phone = f.patchText("phone", {.nullable = true});
  const auto locale = f.patchText("locale", {.nullable = true});
  const auto name = f.patchText("name");
  EXPECT_TRUE(phone.present);
  // Present without a value is an explicit null, distinct from a key that is absent.
  EXPECT_FALSE(phone.value);
  EXPECT_EQ(locale.value, "es");
  EXPECT_FALSE(name.present);
  EXPECT_TRUE(f.ok());
}

TEST(Formats, TableOfCases) {
  struct Case {
    Format format;
    const char* value;
    bool valid;
  };
  const Case cases[] = {
      {Format::Email, "ana@example.com", true},   {Format::Email, "ana@", false},
      {Format::Email, "a b@example.com", false},  {Format::Slug, "compania-nandu", true},
      {Format::Slug, "-lead", false},             {Format::Slug, "double--dash", false},
      {Format::Slug, "Upper", false},             {Format::Phone, "+34600111222", true},
      {Format::Phone, "600111222", false},        {Format::TimeZone, "Europe/Madrid", true},
      {Format::TimeZone, "UTC", true},            {Format::TimeZone, "Mars/Olympus", false},
      {Format::TimeZone, "../etc/passwd", false}, {Format::TimeZone, "Europe/../../etc", false},
      {Format::HourMinute, "08:00", true},        {Format::HourMinute, "24:00", false},
  };
  for (const auto& c : cases) {
    const json body = {{"v", c.value}};
    // A new reader per case keeps one failure from marking later cases invalid.
    Fields f(body);
    f.requiredText("v", {.format = c.format});
    EXPECT_EQ(f.ok(), c.valid) << c.value;
  }
}
