#pragma once
// The figures per space and per member behind the printed overview (server/README.md, "The
// dashboard"). The period is the open items now plus the completions of the last kDoneDays days.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "dashboard/days.h"
#include "dashboard/records.h"

namespace vorandell::dashboard {

// {summary, spaces, members, upcoming}.
nlohmann::json breakdownJson(const Records& records, const Days& days, std::int64_t now);

}  // namespace vorandell::dashboard
