#pragma once
// The rows a scope's statistics are computed from, read in one pass: its open items, its
// completions since a given instant, and the members it reports on. Every figure is then counted
// from these in memory, so all of them describe the same moment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/scope.h"
#include "store/tenant_scope.h"

namespace vorandell::dashboard {

// A space or member as a figure's row names it.
struct Ref {
  std::string key;  // public id
  std::string name;
  std::optional<std::string> look;  // a space's colour, a member's avatar address
};

struct OpenItem {
  bool task = false;
  std::string publicId, title, status, priority;
  std::optional<std::int64_t> dueAt;
  std::optional<Ref> space, assignee;
};

struct Done {
  bool task = false;
  std::int64_t completedAt = 0;
  std::optional<std::int64_t> dueAt;  // of the occurrence completed
  std::optional<Ref> space, assignee;  // as they were at completion
};

struct Records {
  std::vector<OpenItem> open;
  std::vector<Done> done;  // completed from `since` up to `until`
  std::vector<Ref> members;  // by name
  std::int64_t spaces = 0;  // the organisation's spaces
};

Records readRecords(store::TenantScope& scope, Scope which, std::int64_t viewer, std::int64_t since, std::int64_t until);

}  // namespace vorandell::dashboard
