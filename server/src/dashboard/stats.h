#pragma once
// The dashboard's figures, counted from a scope's records (see server/README.md, "The dashboard",
// for the definition of each).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "dashboard/days.h"
#include "dashboard/records.h"

namespace vorandell::dashboard {

// Done work and punctuality look back this many local days (today included); activity this many.
constexpr int kDoneDays = 30;
constexpr int kActivityDays = 14;
constexpr std::size_t kUpcoming = 8;

bool isOverdue(const OpenItem& item, std::int64_t now);
// round(part ÷ whole × 100), halves up; 0 when whole is 0.
std::int64_t percent(std::int64_t part, std::int64_t whole);
// Completed no later than its due instant.
bool onTime(const Done& done);

// {timezone, summary, activity, priority, load, upcoming}; `days` spans kDoneDays days.
nlohmann::json statsJson(const Records& records, Scope scope, const Days& days, std::int64_t now,
                         const std::string& zone);

// Open items due from the start of today, soonest first (then by id), at most kUpcoming.
std::vector<const OpenItem*> upcoming(const Records& records, const Days& days);

}  // namespace vorandell::dashboard
