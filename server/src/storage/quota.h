#pragma once
// An organisation's storage: the sum of its registered attachments against its limit. Uploads that
// were never registered (a batch that failed half-way) do not count, so a retry is never refused
// for space the user cannot see or free.
#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "store/tenant_scope.h"

namespace vorandell::storage {

struct StorageLimit {
  std::int64_t baseMb = 0;  // negative: unlimited
  std::int64_t addonMb = 0;
  std::int64_t effectiveMb() const { return baseMb < 0 ? -1 : baseMb + addonMb; }
  bool unlimited() const { return baseMb < 0; }
  std::int64_t bytes() const { return effectiveMb() * 1048576; }
};

std::int64_t usedBytes(store::TenantScope& scope);

// Where an organisation's limit comes from when its subscription decides it (plan plus purchased
// blocks); set once at start. Without a source, or when it has no answer, the given limit holds.
using LimitSource = std::function<std::optional<StorageLimit>(store::TenantScope&)>;
void setLimitSource(LimitSource source);
StorageLimit limitOf(store::TenantScope& scope, const StorageLimit& fallback);

// Throws 413 STORAGE_QUOTA_EXCEEDED with details {usedBytes, limitBytes, requiredBytes} when
// `adding` more bytes would take the organisation past its limit (requiredBytes: the excess).
void requireRoom(store::TenantScope& scope, const StorageLimit& limit, std::int64_t adding);

// {usedBytes, effectiveMb, baseMb, addonMb, attachmentCount, breakdown: [{entityType, bytes, count}]}
// where entityType is the record the files belong to: task, reminder, task_assignment (through
// their notes) or task_checklist_item.
nlohmann::json storageSummary(store::TenantScope& scope, const StorageLimit& limit);

}  // namespace vorandell::storage
