#pragma once
// The plan catalogue: built in, or read from a JSON file (--plans-file). Prices are minor units of
// the plan's currency; a negative limit means unlimited.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorandell::billing {

// Usage blocks sold on top of a plan.
inline constexpr std::int64_t kStorageBlockMb = 5120;
inline constexpr std::int64_t kEmailBlockCount = 1000;

struct PlanLimits {
  std::int64_t storageMb = 0;
  std::int64_t maxGroups = 0;
  std::int64_t reminders = 0;
  std::int64_t inboundEmailsPerMonth = 0;
  std::int64_t outboundEmailsPerMonth = 0;
};

struct Plan {
  std::string code;
  std::string name;
  std::string currency = "USD";
  bool isFreemium = false;
  std::int64_t priceMinor = 0;
  std::int64_t includedUsers = 1;
  std::int64_t perUserMinor = 0;
  PlanLimits limits;
  std::int64_t storageBlockMinor = 0;  // per kStorageBlockMb, monthly
  std::int64_t emailBlockMinor = 0;    // per kEmailBlockCount, monthly
  // The operator fixed every organisation's storage: storage blocks add nothing to it.
  bool storageFixed = false;
};

// Monthly cost of `plan` for `seats` users: base price + per-user price × users beyond the included.
std::int64_t estimatedCost(const Plan& plan, std::int64_t seats);

nlohmann::json planJson(const Plan& plan);

class Catalogue {
 public:
  // The built-in plans; the free plan's storage is `freeStorageMb` (the service's base storage).
  static Catalogue builtIn(std::int64_t freeStorageMb);
  // Throws std::invalid_argument naming the problem (meant for the person starting the service).
  static Catalogue fromFile(const std::filesystem::path& file);
  static Catalogue fromJson(const nlohmann::json& document);

  const Plan* find(const std::string& code) const;
  // A plan no longer offered (a catalogue changed under stored subscriptions) reads as the default.
  const Plan& planOr(const std::string& code) const;
  const Plan& defaultPlan() const;
  // Every organisation gets `storageMb` (-1: unlimited), whatever its plan and blocks.
  void fixStorage(std::int64_t storageMb);
  // By price, then code.
  const std::vector<Plan>& plans() const { return plans_; }

 private:
  std::vector<Plan> plans_;
  std::string defaultCode_;
};

}  // namespace vorandell::billing
