/*
 * Connects the storage addresses to the code that serves them. A picture upload takes two
 * requests: a presign route registers the object and returns an address, then the client PUTs the
 * bytes to /objects/{key}. The handlers hold the context's object store by reference, so it must
 * outlive the router.
 */
#include "storage/routes.h"

#include "api/validate.h"
#include "storage/file_manager.h"
#include "storage/maintenance.h"
#include "storage/object_store.h"
#include "storage/quota.h"

namespace vorandell::storage {

namespace {
// Avatars and logos are small pictures; the client scales them before upload.
constexpr std::int64_t kPictureMaxBytes = 5 << 20;

api::Response presignPicture(api::Request& request, ObjectStore& objects, ObjectPurpose purpose) {
  api::Fields f(request.json());
  const auto contentType = f.requiredText("contentType", {.max = 100});
  // The type is tested only while the field has no problem yet, so a faulty contentType is not
  // reported twice.
  if (f.ok() && !ObjectStore::isImageType(contentType)) {
    f.problem("contentType", "must be image/png, image/jpeg, image/webp or image/gif");
  }
  f.check();
  const auto& user = request.user();
  // The empty binding says the upload is made for no record. The final true makes the object
  // public, without which publicUrl would have no meaning. The size limit is 5 << 20, or 5242880
  // bytes.
  const auto upload = objects.presignUpload(request.db(), {user.tenantId, user.userId, {}, purpose}, contentType, kPictureMaxBytes, true);
  return api::Response::ok({{"uploadUrl", upload.uploadUrl}, {"publicUrl", upload.publicUrl}, {"key", upload.key}});
}
}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  ObjectStore& objects = context.objects;
  // Access to these two routes is decided by the address and not by a login, so the router has to
  // let them through.
  const api::RouteOptions open{.access = api::Access::Public};
  router.raw("PUT", "/objects/{key}", [&objects](api::Request& r) { return objects.put(r); }, open);
  router.raw("GET", "/objects/{key}", [&objects](api::Request& r) { return objects.get(r); }, open);
  router.post("/me/avatar/presign", [&objects](api::Request& r) { return presignPicture(r, objects, ObjectPurpose::Avatar); });
  router.post("/tenant/logo/presign", [&objects](api::Request& r) {
    // A logo stands for the whole organisation, so the role is tested before the request goes any
    // further.
    r.requireAnyRole({"tenant_owner", "admin"});
    return presignPicture(r, objects, ObjectPurpose::Logo);
  });
  // Handlers run after this function has returned, so the local limit is captured by value. It is
  // only the fallback: storageSummary uses the limit source's answer when there is one.
  const StorageLimit limit{.baseMb = context.settings.storageBaseMb};
  router.get("/me/storage", [limit](api::Request& r) {
    auto scope = r.tenant();
    return api::Response::ok(storageSummary(scope, limit));
  });
  router.get("/me/storage/attachments", [](api::Request& r) { return api::Response::ok(listFiles(r)); });
  router.post("/me/storage/purge", [&objects](api::Request& r) { return api::Response::ok(purgeFiles(r, objects)); });
  router.post("/me/storage/reconcile",
              [&objects](api::Request& r) { return api::Response::ok(reconcileUsage(r, objects)); });
  router.post("/me/storage/cleanup-orphans",
              [&objects](api::Request& r) { return api::Response::ok(cleanupOrphans(r, objects)); });
}

}  // namespace vorandell::storage
