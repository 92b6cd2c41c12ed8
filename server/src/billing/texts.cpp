/*
 * Turns the keys of receipt lines, document labels and statuses into Spanish or English text. Each
 * public function looks its key up in its own constant table and picks one side of the pair; line
 * descriptions then have their {name} slots filled from JSON parameters. An unknown key comes back
 * unchanged instead of failing, so a missing entry shows as the raw key on the receipt.
 */
#include "billing/texts.h"

#include <map>
#include <utility>

namespace vorandell::billing {

namespace {

using Pair = std::pair<const char*, const char*>;  // {Spanish, English}

// Spanish is the fallback: any language other than exactly "en" gets it, including an empty one or
// "en-US".
std::string pick(const Pair& texts, const std::string& language) { return language == "en" ? texts.second : texts.first; }

// "{name}" in `text` replaced by the string or number parameter of that name.
std::string fill(std::string text, const nlohmann::json& params) {
  for (const auto& [name, value] : params.items()) {
    const std::string slot = "{" + name + "}";
    // dump() would put quotes around a string, so strings are taken as they are and only other
    // values are dumped: 5 becomes "5".
    const std::string with = value.is_string() ? value.get<std::string>() : value.dump();
    // The search resumes after the inserted value, so a note whose own text is "{note}" is not
    // replaced again without end. A slot with no parameter of its name stays in the text.
    for (auto at = text.find(slot); at != std::string::npos; at = text.find(slot, at + with.size())) {
      text.replace(at, slot.size(), with);
    }
  }
  return text;
}

}  // namespace

std::string lineText(const std::string& key, const nlohmann::json& params, const std::string& language) {
  // Built once, on the first call, and only read afterwards. A slot name here must match the
  // parameter name the line was stored with.
  static const std::map<std::string, Pair> texts = {
      {"plan", {"Plan {plan} ({included} usuarios incluidos)", "{plan} plan ({included} users included)"}},
      {"extra_users", {"Usuarios adicionales", "Extra users"}},
      {"storage_blocks", {"Almacenamiento adicional (bloques de {size})", "Additional storage ({size} blocks)"}},
      {"email_blocks", {"Correos adicionales (bloques de {count})", "Additional emails ({count} blocks)"}},
      {"storage_prorated",
       {"Almacenamiento adicional (bloques de {size}), prorrateado {from} – {to}",
        "Additional storage ({size} blocks), prorated {from} – {to}"}},
      {"email_prorated",
       {"Correos adicionales (bloques de {count}), prorrateado {from} – {to}",
        "Additional emails ({count} blocks), prorated {from} – {to}"}},
      {"plan_order", {"Suscripción al plan {plan}", "{plan} plan subscription"}},
      {"payment", {"Pago registrado", "Recorded payment"}},
      {"payment_note", {"Pago registrado: {note}", "Recorded payment: {note}"}},
  };
  const auto it = texts.find(key);
  // With key "email_blocks", count 1000 and language "en" this gives "Additional emails (1000
  // blocks)". The parameters are ignored for an unknown key.
  return it == texts.end() ? key : fill(pick(it->second, language), params);
}

std::string label(const std::string& key, const std::string& language) {
  static const std::map<std::string, Pair> labels = {
      {"title", {"Comprobante de pago", "Payment receipt"}},
      {"organisation", {"Organización", "Organization"}},
      {"receipt", {"Comprobante", "Receipt"}},
      {"transaction", {"Transacción", "Transaction"}},
      {"issued", {"Fecha de emisión", "Issue date"}},
      {"period", {"Periodo", "Period"}},
      {"plan", {"Plan", "Plan"}},
      {"note", {"Nota", "Note"}},
      {"status", {"Estado", "Status"}},
      {"currency", {"Moneda", "Currency"}},
      {"lines", {"Conceptos", "Items"}},
      {"description", {"Descripción", "Description"}},
      {"quantity", {"Cantidad", "Quantity"}},
      {"unit", {"Precio unitario", "Unit price"}},
      {"amount", {"Importe", "Amount"}},
      {"total", {"Total", "Total"}},
      {"paid", {"Pagado", "Paid"}},
      {"balance", {"Saldo pendiente", "Balance due"}},
      {"none", {"—", "—"}},
  };
  const auto it = labels.find(key);
  return it == labels.end() ? key : pick(it->second, language);
}

std::string statusText(const std::string& status, const std::string& language) {
  static const std::map<std::string, Pair> statuses = {
      {"pending", {"Pendiente", "Pending"}}, {"paid", {"Pagado", "Paid"}}, {"void", {"Anulado", "Void"}}};
  const auto it = statuses.find(status);
  // A status without an entry is shown as stored.
  return it == statuses.end() ? status : pick(it->second, language);
}

}  // namespace vorandell::billing
