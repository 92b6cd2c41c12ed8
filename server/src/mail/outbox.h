#pragma once
// Outgoing e-mail. This service does not deliver mail: every message is written to DATA/outbox/ as
// <unix-ms>-<kind>-<random>.json holding { to, subject, kind, link, text, preferencesLink,
// unsubscribeLink, createdAt, attachments }, and the file and its link are logged so a person or a
// test can follow it. Each attachment is a file beside the JSON, <unix-ms>-<kind>-<random>.<n>-<name>,
// listed as { filename, contentType, sizeBytes, file } (`file`: its name in the outbox folder).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorandell::mail {

struct Attachment {
  std::string filename;  // as the reader sees it
  std::string contentType;
  std::string bytes;
};

struct Mail {
  std::string to;
  std::string subject;
  std::string kind;  // verification, magic_link, invitation, …
  std::string link;  // the address the mail asks the reader to open (may be empty)
  std::string text;
  // The recipient's mail-preference page (mail/preference_tokens.h); empty for an address without
  // an account. The unsubscribe form is derived from it, and both are added to the text.
  std::string preferencesLink;
  std::vector<Attachment> attachments;
};

class Outbox {
 public:
  explicit Outbox(std::filesystem::path folder);
  // Returns the file written. The file appears complete or not at all, and only once its
  // attachments are all in place.
  std::filesystem::path send(const Mail& mail);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace vorandell::mail
