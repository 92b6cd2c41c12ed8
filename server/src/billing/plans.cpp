/*
 * Builds the list of plans on offer, from fixed values or from a JSON document, and answers
 * lookups and cost estimates from it. fromFile parses the text and hands it to fromJson, which
 * checks each plan, converts its prices to minor units, sorts the list and settles which plan is
 * the default. Lookups by code scan that sorted list, and planOr falls back to the default plan.
 * fixStorage changes the plans in place, so it has to run after the catalogue is built.
 */
#include "billing/plans.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "billing/money.h"

namespace vorandell::billing {

namespace {

using nlohmann::json;

std::invalid_argument bad(const std::string& what) { return std::invalid_argument("plans file: " + what); }

// A price member as minor units: a decimal string ("9.90") or a JSON number (9.9).
std::int64_t priceOf(const json& plan, const char* name, const std::string& currency, std::optional<std::int64_t> fallback) {
  // Only a missing member takes the fallback; a member that is present but malformed is refused
  // below. Passing std::nullopt makes the price mandatory.
  if (!plan.contains(name)) {
    if (fallback) return *fallback;
    throw bad(std::string("plan ") + plan.value("code", "?") + ": " + name + " is required");
  }
  const auto& value = plan[name];
  std::optional<std::int64_t> minor;
  // A JSON number is turned back into text, so 9.9 goes through the same decimal parser as "9.9"
  // and is not scaled here in floating point.
  if (value.is_string()) minor = parseMinor(value.get<std::string>(), currency);
  else if (value.is_number()) minor = parseMinor(value.dump(), currency);
  // A value that is neither string nor number leaves minor empty and is refused here, together
  // with unparsable and negative amounts.
  if (!minor || *minor < 0) {
    throw bad(std::string("plan ") + plan.value("code", "?") + ": " + name + " must be an amount of at least 0 with at most " +
              std::to_string(currencyExponent(currency)) + " decimals");
  }
  return *minor;
}

// The type check accepts only JSON integers, so 3.0 and "3" are refused. Callers pass a minimum of
// -1 where -1 stands for unlimited.
std::int64_t wholeOf(const json& object, const char* name, std::int64_t min) {
  if (!object.contains(name) || !object[name].is_number_integer() || object[name].get<std::int64_t>() < min) {
    throw bad(std::string(name) + " must be a whole number of at least " + std::to_string(min));
  }
  return object[name].get<std::int64_t>();
}

// The code breaks ties between equal prices, which makes the order independent of the order in the
// source. fromJson relies on this sort when it picks a default.
void sortPlans(std::vector<Plan>& plans) {
  std::sort(plans.begin(), plans.end(), [](const Plan& a, const Plan& b) {
    return a.priceMinor != b.priceMinor ? a.priceMinor < b.priceMinor : a.code < b.code;
  });
}

}  // namespace

// Seats below the included number must not lower the price, hence the floor of 0. The starter plan
// with 5 seats costs 990 + 400 × 2 = 1790 minor units.
std::int64_t estimatedCost(const Plan& plan, std::int64_t seats) {
  return plan.priceMinor + plan.perUserMinor * std::max<std::int64_t>(0, seats - plan.includedUsers);
}

// Prices go out through moneyJson with the plan's currency, while limits go out raw, so a reader
// sees -1 for unlimited. Block prices and storageFixed are left out.
json planJson(const Plan& plan) {
  return {{"code", plan.code},
          {"name", plan.name},
          {"currency", plan.currency},
          {"isFreemium", plan.isFreemium},
          {"priceMonthly", moneyJson(plan.priceMinor, plan.currency)},
          {"includedUsers", plan.includedUsers},
          {"pricePerUserMonthly", moneyJson(plan.perUserMinor, plan.currency)},
          {"limits",
           {{"storageMb", plan.limits.storageMb},
            {"maxGroups", plan.limits.maxGroups},
            {"reminders", plan.limits.reminders},
            {"inboundEmailsPerMonth", plan.limits.inboundEmailsPerMonth},
            {"outboundEmailsPerMonth", plan.limits.outboundEmailsPerMonth}}}};
}

Catalogue Catalogue::builtIn(std::int64_t freeStorageMb) {
  Catalogue c;
  // The limits are positional: storage, groups, reminders, inbound emails, outbound emails.
  // Reordering the fields of PlanLimits would silently shift these numbers.
  c.plans_ = {
      {.code = "free", .name = "Free", .isFreemium = true, .priceMinor = 0, .includedUsers = 3, .perUserMinor = 0,
       .limits = {freeStorageMb, 3, 100, 100, 200}, .storageBlockMinor = 200, .emailBlockMinor = 100},
      {.code = "starter", .name = "Starter", .priceMinor = 990, .includedUsers = 3, .perUserMinor = 400,
       .limits = {5120, 10, 1000, 1000, 2000}, .storageBlockMinor = 200, .emailBlockMinor = 100},
      {.code = "pro", .name = "Pro", .priceMinor = 2990, .includedUsers = 5, .perUserMinor = 500,
       .limits = {20480, 50, -1, 5000, 10000}, .storageBlockMinor = 200, .emailBlockMinor = 100},
      {.code = "business", .name = "Business", .priceMinor = 7990, .includedUsers = 10, .perUserMinor = 450,
       .limits = {-1, -1, -1, -1, 50000}, .storageBlockMinor = 200, .emailBlockMinor = 100},
  };
  sortPlans(c.plans_);
  c.defaultCode_ = "free";
  return c;
}

Catalogue Catalogue::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw bad("cannot read " + file.string());
  json document;
  try {
    document = json::parse(in);
  } catch (const json::exception& e) {
    // Rethrown as the same exception type as the other catalogue errors, with the file name added.
    throw bad(file.string() + " is not JSON: " + e.what());
  }
  return fromJson(document);
}

Catalogue Catalogue::fromJson(const json& document) {
  // An object without "plans" yields null, which the array check then refuses. The reference keeps
  // the resulting temporary alive for the whole function.
  const json& list = document.is_object() ? document.value("plans", json()) : document;
  if (!list.is_array() || list.empty()) throw bad("must hold a non-empty array of plans (or {\"plans\": [...]})");
  Catalogue c;
  std::set<std::string> codes;
  for (const auto& p : list) {
    if (!p.is_object()) throw bad("every plan must be an object");
    Plan plan;
    plan.code = p.value("code", "");
    plan.name = p.value("name", "");
    if (plan.code.empty() || plan.code.size() > 40 || plan.name.empty()) throw bad("every plan needs a code and a name");
    // Codes must be unique because find returns the first match, which would hide a second plan
    // with the same code.
    if (!codes.insert(plan.code).second) throw bad("the code " + plan.code + " is used twice");
    plan.currency = p.value("currency", "USD");
    if (!isCurrencyCode(plan.currency)) throw bad("plan " + plan.code + ": unknown currency " + plan.currency);
    plan.isFreemium = p.value("isFreemium", false);
    plan.priceMinor = priceOf(p, "priceMonthly", plan.currency, std::nullopt);
    if (plan.isFreemium && plan.priceMinor != 0) throw bad("plan " + plan.code + ": a free plan costs 0");
    plan.includedUsers = wholeOf(p, "includedUsers", 0);
    plan.perUserMinor = priceOf(p, "pricePerUserMonthly", plan.currency, 0);
    // One whole unit of the currency in minor units: with 2 decimals the loop gives 100, so the
    // default block prices become 200 and 100, as in the built-in plans.
    const auto unit = [&] {
      std::int64_t u = 1;
      for (int i = 0; i < currencyExponent(plan.currency); ++i) u *= 10;
      return u;
    }();
    plan.storageBlockMinor = priceOf(p, "storageBlockPriceMonthly", plan.currency, 2 * unit);
    plan.emailBlockMinor = priceOf(p, "emailBlockPriceMonthly", plan.currency, unit);
    // Leaving out limits does not mean unlimited: the empty object fails at the first wholeOf call
    // below, since each of the five limits is required.
    const auto& limits = p.value("limits", json::object());
    if (!limits.is_object()) throw bad("plan " + plan.code + ": limits must be an object");
    plan.limits = {wholeOf(limits, "storageMb", -1), wholeOf(limits, "maxGroups", -1), wholeOf(limits, "reminders", -1),
                   wholeOf(limits, "inboundEmailsPerMonth", -1), wholeOf(limits, "outboundEmailsPerMonth", -1)};
    c.plans_.push_back(std::move(plan));
  }
  sortPlans(c.plans_);
  if (document.is_object() && document.contains("defaultPlan")) {
    c.defaultCode_ = document.value("defaultPlan", "");
    if (!c.find(c.defaultCode_)) throw bad("defaultPlan " + c.defaultCode_ + " is not one of the plans");
  } else {
    // Without a named default the first free plan in sorted order is taken, or else the plan with
    // the lowest price.
    const auto freePlan = std::find_if(c.plans_.begin(), c.plans_.end(), [](const Plan& p) { return p.isFreemium; });
    c.defaultCode_ = freePlan != c.plans_.end() ? freePlan->code : c.plans_.front().code;
  }
  return c;
}

// The pointer refers into plans_, so it is valid only as long as this catalogue and its list are.
// An unknown code gives nullptr.
const Plan* Catalogue::find(const std::string& code) const {
  const auto it = std::find_if(plans_.begin(), plans_.end(), [&](const Plan& p) { return p.code == code; });
  return it == plans_.end() ? nullptr : &*it;
}

const Plan& Catalogue::planOr(const std::string& code) const {
  const auto* plan = find(code);
  return plan ? *plan : defaultPlan();
}

// Dereferences without a check, because builtIn and fromJson both set defaultCode_ to the code of
// a plan in the list.
const Plan& Catalogue::defaultPlan() const { return *find(defaultCode_); }

// Overwrites the storage limit of each plan, so the earlier values are gone. The flag records that
// the limit is fixed for code that would otherwise add storage blocks.
void Catalogue::fixStorage(std::int64_t storageMb) {
  for (auto& plan : plans_) {
    plan.limits.storageMb = storageMb;
    plan.storageFixed = true;
  }
}

}  // namespace vorandell::billing
