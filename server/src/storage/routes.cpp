#include "storage/routes.h"

#include "api/validate.h"
#include "storage/object_store.h"

namespace vorandell::storage {

namespace {
// Avatars and logos are small pictures; the client scales them before upload.
constexpr std::int64_t kPictureMaxBytes = 5 << 20;

api::Response presignPicture(api::Request& request, ObjectStore& objects) {
  api::Fields f(request.json());
  const auto contentType = f.requiredText("contentType", {.max = 100});
  if (f.ok() && !ObjectStore::isImageType(contentType)) {
    f.problem("contentType", "must be image/png, image/jpeg, image/webp or image/gif");
  }
  f.check();
  const auto& user = request.user();
  const auto upload = objects.presignUpload(request.db(), {user.tenantId, user.userId}, contentType, kPictureMaxBytes, true);
  return api::Response::ok({{"uploadUrl", upload.uploadUrl}, {"publicUrl", upload.publicUrl}, {"key", upload.key}});
}
}  // namespace

void registerRoutes(api::Router& router, app::Context& context) {
  ObjectStore& objects = context.objects;
  const api::RouteOptions open{.access = api::Access::Public};
  router.raw("PUT", "/objects/{key}", [&objects](api::Request& r) { return objects.put(r); }, open);
  router.raw("GET", "/objects/{key}", [&objects](api::Request& r) { return objects.get(r); }, open);
  router.post("/me/avatar/presign", [&objects](api::Request& r) { return presignPicture(r, objects); });
  router.post("/tenant/logo/presign", [&objects](api::Request& r) {
    r.requireAnyRole({"tenant_owner", "admin"});
    return presignPicture(r, objects);
  });
}

}  // namespace vorandell::storage
