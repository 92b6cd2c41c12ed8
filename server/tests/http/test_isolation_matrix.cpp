// Two organisations, driven by the service's own route table: B, as its own owner, calls every route
// that takes an id with A's ids (in the path, in bodies and queries, and A's organisation in
// x-tenant-id). Every answer must equal the answer for an id that exists nowhere, and A's data must
// be unchanged afterwards. A route with a parameter this file cannot fill fails the test, so a new
// route is covered as soon as its ids are named in kIdKinds.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <random>
#include <set>

#include "http/route_records.h"
#include "http/work_support.h"

using namespace vorandell::testing;

namespace {

// The declared size is that of kPng, the same bytes that call() uploads, so the description fits a
// real upload.
Json presignBody() { return {{"filename", "photo.png"}, {"contentType", "image/png"}, {"sizeBytes", kPng.size()}}; }
// A registration body naming the object `key`.
Json uploadRefs(const std::string& key) {
  // Builds a list of exactly one attachment. Callers either send the object whole or take its
  // "attachments" member to put beside a note's body.
  return {{"attachments", Json::array({Json{{"key", key}, {"filename", "photo.png"}, {"contentType", "image/png"},
                                            {"sizeBytes", kPng.size()}}})}};
}

// A valid body for each changing route with an id, so the answer comes from looking the id up and
// not from validation. `own` are the caller's (B's) records.
const std::map<std::string, std::function<Json(const Records& own)>> kBodies = {
    {"PATCH /api/v1/groups/{id}", [](const Records&) { return Json{{"name", "Taken"}}; }},
    {"PATCH /api/v1/report-schedules/{id}", [](const Records&) { return Json{{"isActive", false}}; }},
    {"POST /api/v1/report-schedules/{id}/run", [](const Records&) { return Json::object(); }},
    {"PATCH /api/v1/teams/{id}", [](const Records&) { return Json{{"name", "Taken"}}; }},
    {"PATCH /api/v1/users/{id}", [](const Records&) { return Json{{"name", "Taken"}}; }},
    {"POST /api/v1/teams/{id}/members", [](const Records& own) { return Json{{"userId", own.at("user")}}; }},
    {"PATCH /api/v1/tasks/{id}", [](const Records&) { return Json{{"title", "Taken"}}; }},
    {"POST /api/v1/notifications/{id}/read", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/me/subscription/invoices/{publicId}/pay", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/inbox/{entityType}/{entityPublicId}/acknowledge", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/inbox/{entityType}/{entityPublicId}/snooze", [](const Records&) { return Json{{"minutes", 60}}; }},
    {"POST /api/v1/tasks/{id}/reorder", [](const Records&) { return Json{{"position", 5}}; }},
    {"POST /api/v1/tasks/{id}/complete", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/tasks/{id}/reopen", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/tasks/{id}/checklist", [](const Records&) { return Json{{"title", "Step"}}; }},
    {"POST /api/v1/tasks/{id}/checklist/reorder",
     [](const Records& own) { return Json{{"itemId", own.at("checklistItem")}, {"position", 1}}; }},
    {"PATCH /api/v1/tasks/{id}/checklist/{itemId}", [](const Records&) { return Json{{"title", "Taken"}}; }},
    {"POST /api/v1/tasks/{id}/assignments", [](const Records& own) { return Json{{"assigneeId", own.at("user")}}; }},
    {"PATCH /api/v1/assignments/{assignmentId}", [](const Records&) { return Json{{"status", "accepted"}}; }},
    {"PATCH /api/v1/reminders/{id}", [](const Records&) { return Json{{"title", "Taken"}}; }},
    {"POST /api/v1/reminders/{id}/reorder", [](const Records&) { return Json{{"position", 5}}; }},
    {"POST /api/v1/reminders/{id}/complete", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/reminders/{id}/reopen", [](const Records&) { return Json::object(); }},
    {"PATCH /api/v1/tags/{id}", [](const Records&) { return Json{{"name", "Taken"}, {"color", nullptr}}; }},
    {"PATCH /api/v1/views/{id}", [](const Records&) { return Json{{"name", "Taken"}}; }},
    {"POST /api/v1/views/{id}/default", [](const Records&) { return Json::object(); }},
    {"POST /api/v1/tasks/{id}/notes", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/tasks/{id}/notes/attachments/presign", [](const Records&) { return presignBody(); }},
    {"PATCH /api/v1/tasks/{id}/notes/{noteId}", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/tasks/{id}/notes/{noteId}/attachments", [](const Records& own) { return uploadRefs(own.at("object")); }},
    {"POST /api/v1/reminders/{id}/notes", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/reminders/{id}/notes/attachments/presign", [](const Records&) { return presignBody(); }},
    {"PATCH /api/v1/reminders/{id}/notes/{noteId}", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/reminders/{id}/notes/{noteId}/attachments", [](const Records& own) { return uploadRefs(own.at("object")); }},
    {"POST /api/v1/assignments/{id}/notes", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/assignments/{id}/notes/attachments/presign", [](const Records&) { return presignBody(); }},
    {"PATCH /api/v1/assignments/{id}/notes/{noteId}", [](const Records&) { return Json{{"body", "<p>Taken</p>"}}; }},
    {"POST /api/v1/assignments/{id}/notes/{noteId}/attachments", [](const Records& own) { return uploadRefs(own.at("object")); }},
    {"POST /api/v1/tasks/{id}/checklist/{itemId}/attachments", [](const Records& own) { return uploadRefs(own.at("object")); }},
    {"POST /api/v1/tasks/{id}/checklist/{itemId}/attachments/presign", [](const Records&) { return presignBody(); }},
};

// Ids carried in a body or a query rather than the path. In `path`, {id} is the carried id and
// any other {kind} the caller's own record of that kind.
struct CarriedId {
  std::string method;
  std::string path;
  // The key under which the carried id is looked up, first in A's records and then in the unknown
  // ones.
  std::string kind;
  // Builds the request body around the id. It is empty for the GET entries, whose id is in the
  // query, and the request then has no body.
  std::function<Json(const std::string& id)> body;

  // Fills the placeholders from left to right. For "/api/v1/tasks/mine?tagIds={id}" and the id
  // "abc", open is 26 and close 29, the name is "id", and the four characters from 26 become
  // "abc". A path without {id}, such as "/api/v1/tasks", comes back without the id, which then
  // travels in the body.
  std::string target(const Records& own, const std::string& id) const {
    std::string out = path;
    for (auto open = out.find('{'); open != std::string::npos; open = out.find('{', open)) {
      const auto close = out.find('}', open);
      const std::string name = out.substr(open + 1, close - open - 1);
      const std::string value = name == "id" ? id : own.at(name);
      out.replace(open, close - open + 1, value);
      // Continues behind the inserted text, whose length can differ from the placeholder's. The
      // search therefore does not read an inserted value as a template.
      open += value.size();
    }
    return out;
  }
};

// A list holding one pair that starts with a string becomes a JSON object, so field("groupId",
// "x") gives {"groupId": "x"}. Values that must be lists are passed as Json::array, so that a
// single id still arrives as an array.
Json field(const std::string& name, const Json& value) { return {{name, value}}; }

// Each entry carries one foreign id, so a route that accepts several kinds appears once per kind,
// and a difference points at one field. The other ids in the path are B's own, which lets the
// request get as far as looking at the carried one.
const std::vector<CarriedId> kCarriedIds = {
    {"POST", "/api/v1/tasks", "space", [](auto& id) { return taskBody("T", field("groupId", id)); }},
    {"POST", "/api/v1/tasks", "team", [](auto& id) { return taskBody("T", field("teamId", id)); }},
    {"POST", "/api/v1/tasks", "user", [](auto& id) { return taskBody("T", field("assigneeId", id)); }},
    {"POST", "/api/v1/tasks", "tag", [](auto& id) { return taskBody("T", field("tagIds", Json::array({id}))); }},
    {"POST", "/api/v1/reminders", "space", [](auto& id) { return taskBody("R", field("groupId", id)); }},
    {"POST", "/api/v1/reminders", "tag", [](auto& id) { return taskBody("R", field("tagIds", Json::array({id}))); }},
    {"PATCH", "/api/v1/tasks/{task}", "space", [](auto& id) { return field("groupId", id); }},
    {"PATCH", "/api/v1/tasks/{task}", "tag", [](auto& id) { return field("tagIds", Json::array({id})); }},
    {"PATCH", "/api/v1/reminders/{reminder}", "tag", [](auto& id) { return field("tagIds", Json::array({id})); }},
    {"PATCH", "/api/v1/tasks/{task}", "user", [](auto& id) { return field("assigneeId", id); }},
    {"PATCH", "/api/v1/tasks/{task}/checklist/{checklistItem}", "user",
     [](auto& id) { return field("assigneeIds", Json::array({id})); }},
    {"PATCH", "/api/v1/tasks/{task}/checklist/{checklistItem}", "checklistItem",
     [](auto& id) { return field("dependsOn", Json::array({id})); }},
    {"POST", "/api/v1/tasks/{task}/checklist/reorder", "checklistItem",
     [](auto& id) { return Json{{"itemId", id}, {"position", 1}}; }},
    {"POST", "/api/v1/tasks/{task}/assignments", "user", [](auto& id) { return field("assigneeId", id); }},
    {"POST", "/api/v1/teams/{team}/members", "user", [](auto& id) { return field("userId", id); }},
    {"POST", "/api/v1/tasks/{task}/notes", "object",
     [](auto& id) { return Json{{"body", "<p>x</p>"}, {"attachments", uploadRefs(id)["attachments"]}}; }},
    {"POST", "/api/v1/tasks/{task}/notes/{taskNote}/attachments", "object", [](auto& id) { return uploadRefs(id); }},
    {"POST", "/api/v1/tasks/{task}/checklist/{checklistItem}/attachments", "object", [](auto& id) { return uploadRefs(id); }},
    {"POST", "/api/v1/me/storage/purge", "taskFile", [](auto& id) { return Json{{"attachmentIds", Json::array({id})}}; }},
    {"POST", "/api/v1/me/storage/purge", "checklistFile", [](auto& id) { return Json{{"attachmentIds", Json::array({id})}}; }},
    {"GET", "/api/v1/tasks/mine?groupId={id}", "space", nullptr},
    {"GET", "/api/v1/tasks/mine?teamId={id}", "team", nullptr},
    {"GET", "/api/v1/tasks/mine?assigneeId={id}", "user", nullptr},
    {"GET", "/api/v1/tasks/mine?tagIds={id}", "tag", nullptr},
    {"GET", "/api/v1/reminders/mine?groupId={id}", "space", nullptr},
    {"GET", "/api/v1/reminders/mine?tagIds={id}", "tag", nullptr},
};

// What a caller can learn from an answer: status and the whole body for failures; for successes
// the body's shape (keys, types, list lengths), since new records carry new ids and instants.
Json shapeOf(const Json& j) {
  // Recurses into objects and arrays and replaces each plain value by its type name. {"id": "a1",
  // "tags": ["x", "y"], "n": 3} becomes {"id": "string", "tags": ["string", "string"], "n":
  // "number"}.
  if (j.is_object()) {
    // Starts as an explicit object, because a default Json is null and an empty object would then
    // look like a null value.
    Json out = Json::object();
    for (const auto& [k, v] : j.items()) out[k] = shapeOf(v);
    return out;
  }
  if (j.is_array()) {
    // Array length is kept on purpose: a filter that finds one of A's tasks gives a list of one,
    // while an unknown id gives an empty list.
    Json out = Json::array();
    for (const auto& v : j) out.push_back(shapeOf(v));
    return out;
  }
  // Null has a type name of its own, so a field that is null in one answer and filled in the other
  // still counts as a difference.
  return j.type_name();
}

Json observable(const HttpResponse& r) {
  // Failures are compared word for word, so an error text that repeats the requested id makes the
  // two answers differ. Error bodies have to stay free of such details for the matrix to pass.
  return {{"status", r.status}, {"body", r.status >= 400 ? r.json() : shapeOf(r.json())}};
}

// Everything A can read about its own records.
Json stateOf(Client& owner, const Records& a) {
  Json state;
  // A change to A's data is noticed only if it shows in one of these answers, so a new kind of
  // record needs its list added here.
  const std::vector<std::string> paths = {"/api/v1/me", "/api/v1/tenant", "/api/v1/tenant/settings", "/api/v1/groups",
                                          "/api/v1/teams", "/api/v1/users/directory", "/api/v1/users", "/api/v1/tasks/mine",
                                          "/api/v1/reminders/mine", "/api/v1/tasks/" + a.at("task") + "/checklist",
                                          "/api/v1/tasks/" + a.at("task") + "/assignments", "/api/v1/tags",
                                          "/api/v1/views?scope=tasks", "/api/v1/views?scope=reminders",
                                          "/api/v1/notifications", "/api/v1/inbox?bucket=all", "/api/v1/inbox/counts",
                                          "/api/v1/dashboard/stats?scope=global&breakdown=1",
                                          "/api/v1/tasks/" + a.at("task") + "/notes", "/api/v1/reminders/" + a.at("reminder") + "/notes",
                                          "/api/v1/assignments/" + a.at("assignment") + "/notes", "/api/v1/me/storage",
                                          "/api/v1/me/storage/attachments?limit=100"};
  for (const auto& path : paths) {
    const auto r = owner.get(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one. The remaining paths are still read after a failure.
    EXPECT_EQ(r.status, 200) << path << " " << r.body;
    state[path] = r.json();
  }
  // Keeps only whether the stored bytes still equal the upload. Raw image bytes need not be valid
  // UTF-8, which JSON text requires when a mismatch is printed.
  state["object"] = owner.send("GET", "/objects/" + a.at("object"), "", {}, true).body == kPng;
  return state;
}

// Joins method and pattern with one space, the exact form of the kBodies keys, such as "PATCH
// /api/v1/tags/{id}". A key spelled differently there is not found.
std::string routeKey(const std::string& method, const Route& route) { return method + " " + route.pattern; }

// Sends requests as one fixed caller. call() turns a route and its ids into a single request, and
// expectAlike() runs such a request twice and compares the answers. It holds references only, so
// the client and the records must outlive it.
class Matrix {
 public:
  Matrix(Client& caller, const Records& own) : caller_(caller), own_(own) {}

  // The method is separate from the route because a GET route is also called with HEAD. The values
  // fill the path's parameters in order.
  HttpResponse call(const Route& route, const std::string& method, const std::vector<std::string>& values,
                    std::vector<std::string> headers = {}) {
    std::string path = route.path(values);
    if (!route.jsonBody) {
      // Object storage: the caller presents the only signature it has, one made for its own key.
      const std::string body = method == "PUT" ? kPng : "";
      // The signature fits neither A's key nor the unknown one, so both have to be refused alike.
      // Extra headers are not passed on in this branch.
      return caller_.send(method, path + "?" + own_.at("uploadQuery"), body, {"Content-Type: image/png"}, true);
    }
    // Looked up by the route's own method. A HEAD call therefore searches under GET, which has no
    // entries, and goes out without a body.
    const auto body = kBodies.find(routeKey(route.method, route));
    const bool bodiless = method == "GET" || method == "HEAD" || method == "DELETE";
    // A listed body wins. Otherwise GET, HEAD and DELETE send nothing and other methods send "{}",
    // which is enough for routes without ids, since they are called only to be refused for their
    // x-tenant-id.
    return caller_.send(method, path, body != kBodies.end() ? body->second(own_).dump() : bodiless ? "" : "{}", headers);
  }

  // Calls once with `theirs` and once with `unknown`, and expects the same observable answer.
  void expectAlike(const std::string& what, const std::function<HttpResponse(const Records&)>& send, const Records& theirs,
                   const Records& unknown, bool mustFail, bool may501 = false) {
    // Two statements fix the order: A's record first, then the unknown one. A request that
    // succeeds takes effect twice on B's side, so neither call may depend on the other having
    // failed.
    const auto withTheirs = send(theirs);
    const auto withUnknown = send(unknown);
    // A 501 is excused only where the route is declared as not implemented. The comparison below
    // still applies, so the unknown id has to get 501 too.
    if (!(may501 && withTheirs.status == 501)) {
      // Without this check a route that breaks on both ids would pass, since two equal server
      // errors compare as alike.
      EXPECT_LT(withTheirs.status, 500) << what << " -> " << withTheirs.body;
    }
    // Equality alone would also accept two successes, so routes that must refuse are checked for
    // it. Checking one answer is enough, because the statuses are compared below.
    if (mustFail) {
      EXPECT_GE(withTheirs.status, 400) << what << " succeeded on another organisation's record";
    }
    EXPECT_EQ(observable(withTheirs), observable(withUnknown)) << what;
  }

 private:
  Client& caller_;
  const Records& own_;
};

// Runs each GET route a second time as HEAD, whose status alone could reveal that a record exists.
std::vector<std::string> methodsOf(const Route& route) {
  if (route.method == "GET") return {"GET", "HEAD"};
  return {route.method};
}

}  // namespace

TEST(IsolationMatrix, AnotherOrganisationsIdsAnswerAsIdsThatExistNowhereOnEveryRoute) {
  // With the test clock on, so its route is among those covered (it takes no ids and reads none).
  Service service({.args = {"--test-clock"}});
  // A fixed seed starts the generator for the unknown ids in the same state on each run, which
  // helps to repeat a failure.
  std::mt19937 random(20261215);
  Client alice(service.baseUrl()), bob(service.baseUrl());
  const auto aliceSession = signUpAndSignIn(service, alice, "alice@example.com", "Acme");
  const auto bobSession = signUpAndSignIn(service, bob, "bob@example.org", "Globex");
  const Records a = seedRecords(alice, aliceSession);
  const Records b = seedRecords(bob, bobSession);
  const Records unknown = unknownRecords(random);
  // Taken after both organisations are filled and before B's first call, so any later difference
  // comes from the calls in between.
  const Json before = stateOf(alice, a);
  Matrix matrix(bob, b);

  // Needs the same flag as the service above, or the table and the running service would disagree
  // about the routes.
  const auto routes = serviceRoutes({"--test-clock"});
  // Record what the loop meets, so that entries of kIdKinds and kBodies without a route can be
  // found afterwards.
  std::set<std::string> patternsSeen, bodiesSeen;
  int withIds = 0, underTenantHeader = 0, carried = 0;
  for (const auto& route : routes) {
    // Noted before anything can skip the route, so that one with a failure below is not also
    // reported as gone.
    patternsSeen.insert(route.pattern);
    const auto params = route.params();
    for (const auto& method : methodsOf(route)) {
      const std::string what = routeKey(method, route);
      const auto aIds = pathIds(route, a);
      if (!aIds) {
        // Not fatal, so one run lists all the routes that still need an entry.
        ADD_FAILURE() << what << " takes ids but kIdKinds (http/route_records.cpp) does not say what they name";
        continue;
      }
      if (route.signedIn) {
        // A's organisation named in x-tenant-id is refused exactly like an organisation that does not exist.
        matrix.expectAlike(
            what + " with x-tenant-id",
            [&](const Records& r) { return matrix.call(route, method, *aIds, {"x-tenant-id: " + r.at("tenant")}); }, a,
            unknown, true);
        ++underTenantHeader;
      }
      // Routes without ids have had their header check by now and offer nothing else to compare.
      if (params.empty()) continue;
      // Holds one kind per path parameter, in the same order, so kinds[i] belongs to params[i].
      const auto& kinds = kIdKinds.at(route.pattern);
      const bool changes = method == "POST" || method == "PUT" || method == "PATCH";
      if (changes && route.jsonBody) {
        // Without a valid body, both calls could stop at the same validation error and look alike
        // although the id was never looked up.
        if (!kBodies.count(what)) ADD_FAILURE() << what << " needs a valid body in kBodies";
        // Reached only by routes with ids, so a kBodies entry for a route without any is reported
        // as stale below.
        bodiesSeen.insert(what);
      }
      // The first `own` parameters name B's own records (B's team, A's user), the rest A's or nobody's.
      for (std::size_t own = 0; own < params.size(); ++own) {
        // With two parameters, the round own = 0 takes both ids from the records under test, and
        // own = 1 takes B's first id and a foreign second one. The second round gets past the
        // parent's check and tests the child's. Since own stays below the number of parameters, at
        // least one id is foreign in each round.
        const auto values = [&](const Records& theirs) {
          std::vector<std::string> v;
          // The kind "none" is looked up like the others, so the records need a value under that
          // key too.
          for (std::size_t i = 0; i < params.size(); ++i) v.push_back((i < own ? b : theirs).at(kinds[i]));
          return v;
        };
        // A parameter of kind "none" names no record, so the call may succeed and only the
        // sameness of the answers is required.
        const bool record = kinds[own] != "none";
        matrix.expectAlike(what + " with " + std::to_string(own) + " own id(s) first",
                           [&](const Records& r) { return matrix.call(route, method, values(r)); }, a, unknown, record,
                           answersNotImplemented(route.pattern));
      }
      // Counted per method, so a GET route with ids adds two.
      ++withIds;
    }
  }
  for (const auto& [pattern, kinds] : kIdKinds) {
    EXPECT_TRUE(patternsSeen.count(pattern)) << pattern << " is no longer a route: remove it from kIdKinds";
  }
  // The reverse of the check for missing bodies: together they keep kBodies in step with the
  // routes that need one.
  for (const auto& [key, body] : kBodies) {
    EXPECT_TRUE(bodiesSeen.count(key)) << key << " is no longer a route: remove it from kBodies";
  }

  for (const auto& c : kCarriedIds) {
    // Success is allowed here, because a list filtered by a foreign id may properly answer with an
    // empty list. What matters is that A's id and the unknown one give the same shape.
    matrix.expectAlike(
        c.method + " " + c.path + " carrying a " + c.kind + " id",
        [&](const Records& r) {
          const std::string& id = r.at(c.kind);
          // The other placeholders are filled from B's records in both calls, so the carried id is
          // the only thing that changes.
          return bob.send(c.method, c.target(b, id), c.body ? c.body(id).dump() : "", {});
        },
        a, unknown, false);
    ++carried;
  }

  // Has to stay behind the last call made as B. It catches a write that went through although its
  // answer looked like a refusal.
  EXPECT_EQ(stateOf(alice, a), before) << "B's calls changed A's records";
  std::cout << "[ isolation ] " << routes.size() << " routes; " << withIds << " routes x methods with ids in the path, "
            << underTenantHeader << " under A's x-tenant-id, " << carried << " ids carried in bodies and queries\n";
  // Puts the counts into the test report as well, where a drop in coverage shows without reading
  // the console output.
  RecordProperty("routesWithIds", withIds);
  RecordProperty("routesUnderTenantHeader", underTenantHeader);
  // Guards against a route table without ids, for which the loop above would have compared
  // nothing.
  EXPECT_GT(withIds, 0);
}
