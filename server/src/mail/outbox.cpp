#include "mail/outbox.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "util/clock.h"
#include "util/crypto.h"
#include "util/log.h"

namespace vorandell::mail {

namespace {

// Written under a hidden name and renamed, so a reader never sees part of a file.
void writeAtomically(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  const auto partial = folder / ("." + name + ".tmp");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write to the outbox " + folder.string());
  }
  std::filesystem::rename(partial, folder / name);
}

// The reader's file name reduced to characters safe in any file system; it never leaves the folder.
std::string safeName(const std::string& filename) {
  std::string out;
  for (const char c : filename) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain || (c == '.' && !out.empty()) ? c : '_';
  }
  if (out.empty()) out = "attachment";
  out = out.substr(0, 80);
  // A name ending in .json would read as a mail of its own.
  return out.ends_with(".json") ? out + ".bin" : out;
}

}  // namespace

Outbox::Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

std::filesystem::path Outbox::send(const Mail& mail) {
  const auto now = util::nowMillis();
  const std::string stem = std::to_string(now) + "-" + mail.kind + "-" + util::toHex(util::randomBytes(6));
  const std::string name = stem + ".json";
  const auto file = folder_ / name;
  const bool hasPreferences = !mail.preferencesLink.empty();
  const std::string unsubscribeLink = hasPreferences ? mail.preferencesLink + "&action=unsubscribe" : "";
  std::string text = mail.text;
  if (hasPreferences) {
    text += "\n\n--\nPreferencias de correo / Mail preferences: " + mail.preferencesLink +
            "\nDejar de recibir alertas y resúmenes / Stop alerts and digests: " + unsubscribeLink;
  }
  const auto linkOrNull = [&](const std::string& link) { return hasPreferences ? nlohmann::json(link) : nlohmann::json(nullptr); };
  auto attachments = nlohmann::json::array();
  for (std::size_t i = 0; i < mail.attachments.size(); ++i) {
    const auto& a = mail.attachments[i];
    const auto attachmentName = stem + "." + std::to_string(i + 1) + "-" + safeName(a.filename);
    writeAtomically(folder_, attachmentName, a.bytes);
    attachments.push_back(
        {{"filename", a.filename}, {"contentType", a.contentType}, {"sizeBytes", a.bytes.size()}, {"file", attachmentName}});
  }
  const nlohmann::json body{{"to", mail.to},
                            {"subject", mail.subject},
                            {"kind", mail.kind},
                            {"link", mail.link},
                            {"text", text},
                            {"preferencesLink", linkOrNull(mail.preferencesLink)},
                            {"unsubscribeLink", linkOrNull(unsubscribeLink)},
                            {"createdAt", util::isoFromMillis(now)},
                            {"attachments", std::move(attachments)}};
  writeAtomically(folder_, name, body.dump(2) + "\n");
  util::logLine("mail: " + file.string() + " " + mail.link);
  return file;
}

}  // namespace vorandell::mail
