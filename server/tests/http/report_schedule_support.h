#pragma once
// Report schedules in tests: bodies, the mailed reports in the outbox, and their PDF's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_text.h"
#include "support/service.h"

namespace vorandell::testing {

inline Json scheduleBody(const std::string& name, const std::vector<std::string>& recipients, Json extra = Json::object()) {
  Json body = {{"name", name},
               {"reportType", "tasks"},
               {"frequency", "weekly"},
               {"hour", 8},
               {"dayOfWeek", 1},
               {"dayOfMonth", nullptr},
               {"recipients", recipients},
               {"timezone", "Europe/Madrid"},
               {"isActive", true}};
  body.update(extra);
  return body;
}

// The schedule as its owner's list shows it; null when absent.
inline Json listedSchedule(Client& owner, const std::string& id) {
  const Json list = owner.get("/api/v1/report-schedules").json()["data"];
  for (const auto& s : list) {
    if (s["publicId"] == id) return s;
  }
  return nullptr;
}

// The scheduled-report mails whose subject ends with the schedule's name, oldest first.
inline std::vector<Json> reportMails(const Service& service, const std::string& scheduleName) {
  std::vector<Json> out;
  for (const auto& mail : service.outbox()) {
    const std::string subject = mail.value("subject", "");
    if (mail["kind"] == "scheduled_report" && subject.ends_with(": " + scheduleName)) out.push_back(mail);
  }
  return out;
}

// The text of a mail's first attachment, read with pdftotext as a reader's tools would, with every
// run of white space made one space (table cells wrap, so a title may span lines).
inline std::string attachedPdfText(const Service& service, const Json& mail) {
  const auto file = service.dataDir() / "outbox" / mail["attachments"][0]["file"].get<std::string>();
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  const auto text = pdfFileText(file);
  std::string squeezed;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t';
    if (!space) squeezed += c;
    else if (!squeezed.empty() && squeezed.back() != ' ') squeezed += ' ';
  }
  return squeezed;
}

}  // namespace vorandell::testing
