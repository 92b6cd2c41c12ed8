#include <gtest/gtest.h>

#include "util/case_fold.h"

using vorandell::util::foldCase;

TEST(CaseFold, LowersCapitalsOfTheScriptsNamesAreWrittenIn) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"URGENTE", "urgente"},
      {"Ñandú ÁÉÍÓÚ Ü Ç", "ñandú áéíóú ü ç"},
      {"ÀÞ × ß ÿ", "àþ × ß ÿ"},          // the multiplication sign and sharp s have no capital here
      {"ŸĀĂĄĆČĎĘĚĞĪĮİĲĹĽŁŃŇŊŌŐŒŘŚŞŠŢŤŮŰŲŴŶŹŻŽ", "ÿāăąćčďęěğīįiĳĺľłńňŋōőœřśşšţťůűųŵŷźżž"},
      {"ĸŉı", "ĸŉı"},                     // letters without a capital pair stay
      {"ΑΒΓ ΣΩ ΪΫ", "αβγ σω ϊϋ"},
      {"ЁЖИК ЇЎЏ", "ёжик їўџ"},
      {"already lower 123 -_", "already lower 123 -_"},
      {"漢字 😀", "漢字 😀"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(foldCase(c.text), c.folded) << c.text;
}
