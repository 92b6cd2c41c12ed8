// The file rules of attachments and the download header, as tables.
#include <gtest/gtest.h>

#include "storage/attachment_rules.h"
#include "storage/content_disposition.h"

using namespace vorandell::storage;

TEST(AttachmentRules, MediaTypesAreNormalisedAndOnlyTheAcceptedOnesPass) {
  EXPECT_EQ(normaliseMediaType(" Image/PNG ; q=1"), "image/png");
  EXPECT_EQ(normaliseMediaType("audio/webm;codecs=opus"), "audio/webm");
  EXPECT_EQ(normaliseMediaType(""), "");
  for (const char* type : {"image/jpeg", "image/png", "image/webp", "application/pdf", "text/csv", "text/plain",
                           "application/vnd.openxmlformats-officedocument.presentationml.presentation", "application/gzip",
                           "application/x-7z-compressed", "audio/mpeg", "audio/mp4", "audio/x-wav", "audio/webm"}) {
    EXPECT_TRUE(isAcceptedType(type)) << type;
  }
  for (const char* type : {"image/gif", "image/svg+xml", "text/html", "application/javascript", "application/octet-stream",
                           "audio/flac", "video/mp4", "IMAGE/PNG", ""}) {
    EXPECT_FALSE(isAcceptedType(type)) << type;
  }
}

TEST(AttachmentRules, TheExtensionIsTheTextAfterTheLastDotOfTheLastPathPart) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"photo.JPEG", "jpeg"}, {"archive.tar.gz", "gz"}, {".bashrc", ""}, {"README", ""}, {"dir.d/file", ""},
      {"C:\\Temp\\Setup.Exe", "exe"}, {"a/b\\c.Sh", "sh"}, {"trailing.", ""}, {"x/.hidden", ""}, {"..", ""},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(extensionOf(name), extension) << name;
}

TEST(AttachmentRules, FileNamesThatCannotBeStored) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Informe \"final\".pdf", true}, {"Ωmega – año.docx", true}, {".bashrc", true}, {std::string(255, 'n'), true},
      {"SETUP.EXE", false}, {"tool.ps1", false}, {"lib.so", false}, {"a\r\nb.pdf", false}, {"a\tb.pdf", false},
      {std::string("a\0b.pdf", 7), false}, {"  ", false}, {std::string(256, 'n'), false}, {"\xff.pdf", false},
  };
  for (const auto& [name, storable] : cases) EXPECT_EQ(!filenameProblem(name).has_value(), storable) << name;
}

TEST(ContentDisposition, NamesAreEncodedAndCannotBreakTheHeader) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"attachment", "report.pdf", "attachment; filename=\"report.pdf\"; filename*=UTF-8''report.pdf"},
      {"inline", "año 1.png", "inline; filename=\"a_o 1.png\"; filename*=UTF-8''a%C3%B1o%201.png"},
      {"attachment", "say \"hi\"\\.txt", "attachment; filename=\"say _hi__.txt\"; filename*=UTF-8''say%20%22hi%22%5C.txt"},
      {"attachment", "a\r\nSet-Cookie: x=1.txt",
       "attachment; filename=\"aSet-Cookie: x=1.txt\"; filename*=UTF-8''aSet-Cookie%3A%20x%3D1.txt"},
      {"attachment", "数据.csv", "attachment; filename=\"__.csv\"; filename*=UTF-8''%E6%95%B0%E6%8D%AE.csv"},
      {"attachment", "", "attachment"},
  };
  for (const auto& [type, name, header] : cases) {
    const auto got = contentDisposition(type, name);
    EXPECT_EQ(got, header) << name;
    EXPECT_EQ(got.find_first_of("\r\n"), std::string::npos);
  }
}
