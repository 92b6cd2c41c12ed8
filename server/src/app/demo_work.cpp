#include "app/demo_work.h"

#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/target.h"
#include "auth/sessions.h"
#include "billing/demo.h"
#include "billing/periods.h"
#include "work/schedule.h"
#include "notes/sample_files.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/log.h"

namespace vorandell::app {

namespace {

using nlohmann::json;

constexpr std::int64_t kDay = 24 * 3600;
constexpr const char* kZone = "Europe/Madrid";

// Calls routes as one demo user, exactly as a client would with that user's access token.
class DemoClient {
 public:
  DemoClient(const Context& context, const api::Router& router, const std::string& email) : router_(router) {
    auto& db = context.database.connection();
    {
      // Finished before the session is written: a statement left open would pin an old snapshot,
      // and the write would fail once another thread (a scheduler) has committed since.
      auto user = db.query("SELECT id FROM users WHERE email = ?", email);
      if (!user.step()) throw std::runtime_error("demo: no user " + email);
      userId_ = user.i64(0);
    }
    const auto session = auth::startSession(context, db, userId_);
    token_ = json::parse(session.body)["data"]["accessToken"].get<std::string>();
    database_ = &context.database;
  }

  json call(const std::string& method, const std::string& path, const json& body = json::object()) const {
    return callWithText(method, path, body.dump());
  }
  // With the body's JSON text as given, for members whose key order matters (view configurations).
  json callWithText(const std::string& method, const std::string& path, const std::string& body) const {
    api::Request request;
    request.method = method;
    request.path = std::string(api::kApiPrefix) + path;
    request.headers = {{"authorization", "Bearer " + token_}, {"content-type", "application/json"}};
    if (method != "GET" && method != "DELETE") request.body = body;
    request.remoteAddress = "127.0.0.1";
    request.database = database_;
    const auto response = router_.dispatch(request);
    if (!response || response->status >= 300) {
      throw std::runtime_error("demo: " + method + " " + path + " answered " +
                               (response ? std::to_string(response->status) + " " + response->body : "nothing"));
    }
    return json::parse(response->body)["data"];
  }

  // Sends a file to a presigned upload address, as a browser would: without the session.
  void upload(const std::string& uploadUrl, const std::string& contentType, const std::string& bytes) const {
    api::Request request;
    request.method = "PUT";
    api::readTarget(uploadUrl.substr(uploadUrl.find("/objects/")), request);
    request.headers = {{"content-type", contentType}};
    request.body = bytes;
    request.remoteAddress = "127.0.0.1";
    request.database = database_;
    const auto response = router_.dispatch(request);
    if (!response || response->status != 200) throw std::runtime_error("demo: an upload was refused");
  }

  // A note on `ownerPath` ("/tasks/…") with one file, uploaded the way the client does it.
  void noteWithFile(const std::string& ownerPath, const std::string& body, const std::string& filename,
                    const std::string& contentType, const std::string& bytes) const {
    const auto size = static_cast<std::int64_t>(bytes.size());
    const auto presigned = call("POST", ownerPath + "/notes/attachments/presign",
                                {{"filename", filename}, {"contentType", contentType}, {"sizeBytes", size}});
    upload(presigned["uploadUrl"], contentType, bytes);
    call("POST", ownerPath + "/notes",
         {{"body", body},
          {"attachments", json::array({{{"key", presigned["key"]}, {"filename", filename}, {"contentType", contentType},
                                        {"sizeBytes", size}}})}});
  }

  std::int64_t userId() const { return userId_; }

 private:
  const api::Router& router_;
  store::Database* database_ = nullptr;
  std::int64_t userId_ = 0;
  std::string token_;
};

// An instant `days` from today at `hour`:`minute` UTC (Madrid is one or two hours ahead).
std::string dayAt(std::int64_t today, int days, int hour, int minute = 0) {
  return util::isoFromSeconds(today + days * kDay + hour * 3600 + minute * 60);
}

struct Item {
  const char* kind;  // "tasks" or "reminders"
  const char* author;
  json body;  // a save body, with "tags" holding tag names in place of "tagIds"
  const char* finalStatus = nullptr;  // "done" completes it; other task statuses are set by update
  std::string snoozedTo = {};  // a reminder snoozed after it was saved
};

// A view as the client saves it: the configuration's members in the client's own order, since the
// client compares configurations by their text.
std::string viewBody(const char* scope, const char* name, bool isDefault, const char* type, const char* groupBy) {
  using ordered = nlohmann::ordered_json;
  const ordered config = {{"type", type},
                          {"groupBy", groupBy},
                          {"sort", {{"field", "dueAtUtc"}, {"direction", "asc"}}},
                          {"filters", ordered::object()},
                          {"columns", ordered::array()}};
  return ordered{{"scope", scope}, {"name", name}, {"isDefault", isDefault}, {"config", config}}.dump();
}

// Three weeks of finished work and some left behind, so the dashboard's charts have a shape: each
// day some items were closed (a few a day late), and some overdue items are still open. Items are
// completed through the routes, then their logged completion is moved back to the day it happened.
void seedHistory(const Context& context, const std::vector<const DemoClient*>& people, const std::vector<std::string>& spaces,
                 const std::vector<std::string>& teams, const std::function<std::string(int, int, int)>& at) {
  static const char* const kTitles[] = {"Conciliar los pagos a proveedores", "Revisar las incidencias del almacén",
                                        "Actualizar el registro de visitas", "Enviar el resumen semanal a dirección",
                                        "Comprobar el stock de recambios", "Archivar los albaranes firmados",
                                        "Responder a las consultas de clientes", "Validar las hojas de horas"};
  static const char* const kPriorities[] = {"low", "medium", "high", "medium", "urgent", "low", "medium"};
  // Completions per day, from 21 days ago to yesterday: busier lately.
  static const int kClosedPerDay[] = {1, 2, 0, 1, 2, 1, 0, 2, 1, 3, 1, 2, 0, 1, 3, 2, 4, 2, 1, 3, 2};
  constexpr int kDays = static_cast<int>(std::size(kClosedPerDay));
  auto& db = context.database.connection();
  const auto id = [](const json& record) { return record["publicId"].get<std::string>(); };
  int n = 0;
  for (int ago = kDays; ago >= 1; --ago) {
    for (int k = 0; k < kClosedPerDay[kDays - ago]; ++k, ++n) {
      const auto& who = *people[n % people.size()];
      const bool task = n % 3 != 2;
      const std::string kind = task ? "tasks" : "reminders";
      // Closed in the afternoon before its evening deadline, except every fifth, due the day before.
      const bool late = n % 5 == 4;
      json body = {{"title", kTitles[n % std::size(kTitles)]}, {"timezone", kZone}, {"dueAtUtc", at(-ago - (late ? 1 : 0), 18 + k % 3, 0)},
                   {"priority", kPriorities[n % std::size(kPriorities)]}, {"groupId", spaces[n % spaces.size()]},
                   {"assigneeId", id(who.call("GET", "/me"))}};
      if (task) body["teamId"] = teams[n % people.size()];
      const auto created = id(who.call("POST", "/" + kind, body));
      who.call("POST", "/" + kind + "/" + created + "/complete");
      const auto closedAt = util::nowSeconds() / kDay * kDay - ago * kDay + (15 + k % 3) * 3600;
      db.run("UPDATE work_item_completions SET completed_at = ? WHERE work_item_id = (SELECT id FROM work_items WHERE public_id = ?)",
             closedAt, created);
      db.run("UPDATE work_items SET completed_at = ? WHERE public_id = ?", closedAt, created);
    }
  }
  // Still open, left behind on earlier days.
  for (const int ago : {5, 9, 12, 16}) {
    const auto& who = *people[ago % people.size()];
    who.call("POST", "/tasks", {{"title", std::string("Pendiente: ") + kTitles[ago % std::size(kTitles)]}, {"timezone", kZone},
                                {"dueAtUtc", at(-ago, 10, 0)}, {"priority", "high"}, {"groupId", spaces[ago % spaces.size()]},
                                {"teamId", teams[ago % people.size()]}, {"assigneeId", id(who.call("GET", "/me"))}});
  }
}

}  // namespace

void seedDemoWork(const Context& context, const api::Router& router) {
  const DemoClient owner(context, router, "owner@example.com");
  const DemoClient admin(context, router, "admin@example.com");
  const DemoClient manager(context, router, "manager@example.com");
  const DemoClient member(context, router, "member@example.com");
  const auto id = [](const json& record) { return record["publicId"].get<std::string>(); };
  const auto userId = [&](const DemoClient& who) { return id(who.call("GET", "/me")); };
  const std::string ownerId = userId(owner), adminId = userId(admin), managerId = userId(manager),
                    memberId = userId(member);

  const auto operations = id(owner.call("POST", "/groups", {{"name", "Operaciones"}, {"description", "Logística, flota y proveedores"}, {"color", "#0b6bcb"}}));
  const auto sales = id(owner.call("POST", "/groups", {{"name", "Comercial"}, {"description", "Clientes, ofertas y renovaciones"}, {"color", "#2e7d32"}}));
  const auto people = id(owner.call("POST", "/groups", {{"name", "Personas"}, {"description", "Nóminas, formación y altas"}, {"color", "#8e24aa"}}));

  const auto support = id(manager.call("POST", "/teams", {{"name", "Soporte"}, {"description", "Atención a clientes"}, {"color", "#ef6c00"}}));
  const auto salesTeam = id(admin.call("POST", "/teams", {{"name", "Ventas"}, {"color", "#00897b"}}));
  const auto board = id(owner.call("POST", "/teams", {{"name", "Dirección"}, {"color", "#5e35b1"}}));
  for (const auto& [team, who] : std::vector<std::pair<std::string, std::string>>{
           {support, managerId}, {support, memberId}, {salesTeam, adminId}, {salesTeam, memberId}, {board, ownerId}, {board, adminId}}) {
    owner.call("POST", "/teams/" + team + "/members", {{"userId", who}});
  }

  std::map<std::string, std::string> tagIds;
  for (const auto& [name, color] : std::vector<std::pair<std::string, json>>{
           {"Cliente", "#0b6bcb"}, {"Urgente", "#d6336c"}, {"Flota", "#e8710a"}, {"Fiscal", "#3b52c4"},
           {"Formación", "#2f9e6f"}, {"Interno", nullptr}}) {
    tagIds[name] = id(admin.call("POST", "/tags", {{"name", name}, {"color", color}}));
  }

  const std::int64_t today = util::nowSeconds() / kDay * kDay;
  const auto at = [today](int days, int hour, int minute = 0) { return dayAt(today, days, hour, minute); };
  const json none = nullptr;
  std::vector<Item> items = {
      {"tasks", "owner@example.com", {{"title", "Cerrar el presupuesto del primer trimestre"}, {"tags", {"Fiscal", "Urgente"}}, {"description", "Revisar las partidas de flota y formación antes de enviarlo a dirección."}, {"dueAtUtc", at(-3, 16)}, {"priority", "urgent"}, {"groupId", operations}, {"teamId", board}, {"assigneeId", adminId}}},
      {"tasks", "manager@example.com", {{"title", "Responder las incidencias abiertas de soporte"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(-1, 9)}, {"priority", "high"}, {"groupId", operations}, {"teamId", support}, {"assigneeId", memberId}, {"status", "in_progress"}}},
      {"tasks", "manager@example.com", {{"title", "Preparar la demostración para Construcciones Ribera"}, {"tags", {"Cliente", "Urgente"}}, {"description", "Incluir el tablero de tareas y el informe semanal."}, {"dueAtUtc", at(0, 15)}, {"priority", "high"}, {"groupId", sales}, {"teamId", salesTeam}, {"assigneeId", managerId}}},
      {"tasks", "owner@example.com", {{"title", "Revisar el contrato de mantenimiento de la flota"}, {"tags", {"Flota"}}, {"dueAtUtc", at(0, 11, 30)}, {"priority", "medium"}, {"groupId", operations}, {"assigneeId", ownerId}, {"checklistMode", "sequential"}}},
      {"tasks", "admin@example.com", {{"title", "Reunión semanal de seguimiento"}, {"description", "Estado de cada equipo, bloqueos y próximos pasos."}, {"dueAtUtc", at(1, 8)}, {"priority", "medium"}, {"teamId", board}, {"recurrenceRule", "FREQ=WEEKLY"}, {"notifyLeadMinutes", 15}}},
      {"tasks", "manager@example.com", {{"title", "Actualizar la lista de precios 2027"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(2, 12)}, {"priority", "low"}, {"groupId", sales}, {"teamId", salesTeam}, {"assigneeId", memberId}}},
      {"tasks", "admin@example.com", {{"title", "Plan de formación en prevención de riesgos"}, {"tags", {"Formación"}}, {"dueAtUtc", at(5, 9)}, {"priority", "medium"}, {"groupId", people}, {"assigneeId", managerId}}},
      {"tasks", "owner@example.com", {{"title", "Auditoría interna de inventario"}, {"tags", {"Flota", "Interno"}}, {"dueAtUtc", at(9, 8)}, {"priority", "high"}, {"groupId", operations}, {"teamId", support}, {"assigneeId", managerId}}},
      {"tasks", "member@example.com", {{"title", "Ideas para el boletín de clientes"}, {"tags", {"Cliente"}}, {"description", "Casos de éxito, novedades del producto y un consejo práctico."}, {"dueAtUtc", none}, {"priority", "low"}, {"groupId", sales}}},
      {"tasks", "manager@example.com", {{"title", "Alta de la nueva técnica de soporte"}, {"tags", {"Formación"}}, {"dueAtUtc", at(-6, 10)}, {"priority", "medium"}, {"groupId", people}, {"teamId", support}, {"assigneeId", managerId}}, "done"},
      {"tasks", "admin@example.com", {{"title", "Migrar las facturas antiguas al archivo"}, {"tags", {"Fiscal"}}, {"dueAtUtc", at(-10, 10)}, {"priority", "low"}, {"groupId", operations}, {"assigneeId", adminId}}, "cancelled"},
      {"tasks", "owner@example.com", {{"title", "Renovar la póliza de responsabilidad civil"}, {"tags", {"Fiscal"}}, {"dueAtUtc", at(-14, 9)}, {"priority", "high"}, {"groupId", operations}, {"assigneeId", ownerId}}, "done"},
      {"reminders", "owner@example.com", {{"title", "Llamar a la gestoría por el modelo 303"}, {"tags", {"Fiscal"}}, {"dueAtUtc", at(0, 10)}, {"priority", "high"}, {"groupId", operations}, {"notifyLeadMinutes", 30}}},
      {"reminders", "member@example.com", {{"title", "Revisar la bandeja de incidencias"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(0, 7, 30)}, {"priority", "medium"}, {"teamId", support}, {"recurrenceRule", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"}, {"notifyLeadMinutes", 5}}},
      {"reminders", "admin@example.com", {{"title", "Cerrar el mes en contabilidad"}, {"tags", {"Fiscal"}}, {"description", "<p>Conciliar bancos &amp; tarjetas antes del cierre:</p><ul><li>Facturas emitidas</li><li>Gastos de la flota</li></ul>"}, {"dueAtUtc", at(6, 9)}, {"priority", "high"}, {"groupId", operations}, {"recurrenceRule", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"}, {"notifyLeadMinutes", 60}, {"notifyRepeatMinutes", 30}}},
      {"reminders", "owner@example.com", {{"title", "Presentar el modelo 111"}, {"tags", {"Fiscal", "Urgente"}}, {"dueAtUtc", at(7, 12)}, {"priority", "high"}, {"groupId", operations}, {"notifyOverride", true}, {"notifyAtUtc", at(6, 17)}}},
      {"reminders", "admin@example.com", {{"title", "Pagar las nóminas"}, {"tags", {"Interno"}}, {"dueAtUtc", at(3, 8)}, {"priority", "urgent"}, {"groupId", people}, {"recurrenceRule", "FREQ=MONTHLY"}, {"notifyLeadMinutes", 1440}}},
      {"reminders", "manager@example.com", {{"title", "Enviar el informe de ventas de la semana"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(-2, 16)}, {"priority", "medium"}, {"groupId", sales}, {"teamId", salesTeam}}},
      {"reminders", "member@example.com", {{"title", "Pedir cita para la ITV de la furgoneta"}, {"tags", {"Flota"}}, {"dueAtUtc", at(4, 9)}, {"priority", "low"}, {"groupId", operations}}},
      {"reminders", "owner@example.com", {{"title", "Felicitar a Lucía por su aniversario en la empresa"}, {"dueAtUtc", at(1, 9)}, {"priority", "low"}, {"groupId", people}}},
      {"reminders", "manager@example.com", {{"title", "Confirmar la reserva de la sala de formación"}, {"tags", {"Formación"}}, {"dueAtUtc", at(-4, 12)}, {"priority", "medium"}, {"groupId", people}}, "done"},
      // Enough more, over every status, priority and tag, for the lists, boards and calendar to fill.
      {"tasks", "admin@example.com", {{"title", "Renovar el dominio y los certificados de la web"}, {"tags", {"Interno"}}, {"dueAtUtc", at(4, 9)}, {"priority", "medium"}, {"groupId", operations}, {"assigneeId", adminId}}},
      {"tasks", "manager@example.com", {{"title", "Enviar la oferta a Transportes Mendoza"}, {"tags", {"Cliente", "Urgente"}}, {"dueAtUtc", at(1, 10)}, {"priority", "high"}, {"groupId", sales}, {"teamId", salesTeam}, {"assigneeId", memberId}}},
      {"tasks", "owner@example.com", {{"title", "Revisar las horas extra del mes"}, {"tags", {"Interno"}}, {"dueAtUtc", at(-2, 12)}, {"priority", "medium"}, {"groupId", people}, {"assigneeId", adminId}}, "in_progress"},
      {"tasks", "member@example.com", {{"title", "Organizar la cena de fin de año"}, {"tags", {"Interno"}}, {"priority", "low"}, {"groupId", people}}},
      {"tasks", "manager@example.com", {{"title", "Cambiar los neumáticos de la furgoneta 3"}, {"tags", {"Flota"}}, {"dueAtUtc", at(3, 8)}, {"priority", "medium"}, {"groupId", operations}, {"teamId", support}, {"assigneeId", memberId}}},
      {"tasks", "owner@example.com", {{"title", "Preparar la declaración trimestral del IVA"}, {"tags", {"Fiscal", "Urgente"}}, {"dueAtUtc", at(8, 10)}, {"priority", "urgent"}, {"groupId", operations}, {"assigneeId", ownerId}}},
      {"tasks", "admin@example.com", {{"title", "Llamar a los clientes con facturas vencidas"}, {"tags", {"Cliente", "Fiscal"}}, {"dueAtUtc", at(-1, 16)}, {"priority", "high"}, {"groupId", sales}, {"teamId", salesTeam}, {"assigneeId", memberId}}, "in_progress"},
      {"tasks", "admin@example.com", {{"title", "Actualizar el manual de bienvenida"}, {"tags", {"Formación"}}, {"dueAtUtc", at(12, 9)}, {"priority", "low"}, {"groupId", people}, {"assigneeId", managerId}}},
      {"tasks", "owner@example.com", {{"title", "Revisar el seguro de la flota"}, {"tags", {"Flota", "Fiscal"}}, {"dueAtUtc", at(-8, 9)}, {"priority", "medium"}, {"groupId", operations}, {"assigneeId", ownerId}}, "done"},
      {"tasks", "manager@example.com", {{"title", "Publicar la encuesta de satisfacción"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(6, 11)}, {"priority", "medium"}, {"groupId", sales}, {"teamId", support}, {"assigneeId", memberId}}},
      {"tasks", "member@example.com", {{"title", "Apuntarse al curso de primeros auxilios"}, {"tags", {"Formación"}}, {"dueAtUtc", at(20, 9)}, {"priority", "low"}, {"groupId", people}}},
      {"tasks", "manager@example.com", {{"title", "Inventario de herramientas del taller"}, {"tags", {"Flota"}}, {"priority", "medium"}, {"groupId", operations}, {"assigneeId", managerId}}, "archived"},
      {"tasks", "admin@example.com", {{"title", "Presentar los resultados del trimestre a dirección"}, {"tags", {"Interno"}}, {"dueAtUtc", at(10, 15)}, {"priority", "high"}, {"teamId", board}, {"assigneeId", ownerId}}},
      {"tasks", "member@example.com", {{"title", "Corregir los datos fiscales de un cliente"}, {"tags", {"Cliente", "Fiscal"}}, {"dueAtUtc", at(-5, 10)}, {"priority", "high"}, {"groupId", sales}}, "done"},
      {"tasks", "member@example.com", {{"title", "Pedir presupuesto para el aire acondicionado"}, {"tags", {"Interno"}}, {"dueAtUtc", at(2, 10)}, {"priority", "low"}, {"groupId", operations}}, "in_progress"},
      {"reminders", "member@example.com", {{"title", "Revisar el correo de proveedores"}, {"tags", {"Interno"}}, {"dueAtUtc", at(0, 12)}, {"priority", "low"}, {"groupId", operations}}},
      {"reminders", "owner@example.com", {{"title", "Pagar la cuota de autónomos"}, {"tags", {"Fiscal"}}, {"dueAtUtc", at(5, 8)}, {"priority", "high"}, {"groupId", people}, {"recurrenceRule", "FREQ=MONTHLY"}}},
      {"reminders", "manager@example.com", {{"title", "Confirmar la visita a Construcciones Ribera"}, {"tags", {"Cliente", "Urgente"}}, {"dueAtUtc", at(1, 15)}, {"priority", "high"}, {"groupId", sales}, {"teamId", salesTeam}}},
      {"reminders", "member@example.com", {{"title", "Renovar el abono de transporte"}, {"dueAtUtc", at(-3, 9)}, {"priority", "low"}, {"groupId", people}}, "done"},
      {"reminders", "admin@example.com", {{"title", "Enviar la felicitación de fin de año a clientes"}, {"tags", {"Cliente"}}, {"dueAtUtc", at(9, 10)}, {"priority", "medium"}, {"groupId", sales}}},
      {"reminders", "member@example.com", {{"title", "Llamar al taller por el presupuesto"}, {"tags", {"Flota"}}, {"dueAtUtc", at(0, 9)}, {"priority", "medium"}, {"groupId", operations}}, nullptr, at(0, 17)},
      {"reminders", "member@example.com", {{"title", "Cambiar el aceite de la furgoneta 1"}, {"tags", {"Flota"}}, {"dueAtUtc", at(14, 9)}, {"priority", "medium"}, {"groupId", operations}}},
      {"reminders", "admin@example.com", {{"title", "Comprobar la copia de seguridad"}, {"tags", {"Interno"}}, {"dueAtUtc", at(-1, 8)}, {"priority", "medium"}, {"groupId", operations}}},
      {"reminders", "owner@example.com", {{"title", "Reservar los billetes para la feria"}, {"tags", {"Cliente"}}, {"priority", "low"}, {"groupId", sales}}},
      {"reminders", "owner@example.com", {{"title", "Presentar el modelo 130"}, {"tags", {"Fiscal", "Urgente"}}, {"dueAtUtc", at(11, 12)}, {"priority", "urgent"}, {"groupId", operations}}},
  };

  const auto clientOf = [&](const std::string& email) -> const DemoClient& {
    if (email == "owner@example.com") return owner;
    if (email == "admin@example.com") return admin;
    if (email == "manager@example.com") return manager;
    return member;
  };
  std::vector<std::string> taskIds;
  std::map<std::string, std::string> pathByTitle;
  for (auto& item : items) {
    item.body["timezone"] = kZone;
    if (item.body.contains("tags")) {
      json ids = json::array();
      for (const auto& name : item.body["tags"]) ids.push_back(tagIds.at(name.get<std::string>()));
      item.body.erase("tags");
      item.body["tagIds"] = ids;
    }
    const auto& author = clientOf(item.author);
    const auto created = id(author.call("POST", std::string("/") + item.kind, item.body));
    const auto path = std::string("/") + item.kind + "/" + created;
    if (item.finalStatus && std::string(item.finalStatus) == "done") author.call("POST", path + "/complete");
    else if (item.finalStatus) author.call("PATCH", path, {{"status", item.finalStatus}});
    if (!item.snoozedTo.empty()) author.call("PATCH", path, {{"dueAtUtc", item.snoozedTo}});
    if (std::string(item.kind) == "tasks") taskIds.push_back(created);
    pathByTitle[item.body["title"].get<std::string>()] = path;
  }

  seedHistory(context, {&owner, &admin, &manager, &member}, {operations, sales, people}, {board, salesTeam, support, support}, at);

  // The fleet contract review has a step-by-step checklist, the first step done.
  const auto& review = taskIds.at(3);
  std::vector<std::string> steps;
  for (const char* title : {"Reunir las facturas del último año", "Comparar con dos ofertas alternativas", "Proponer la decisión a dirección"}) {
    steps.push_back(id(owner.call("POST", "/tasks/" + review + "/checklist", {{"title", title}})));
  }
  owner.call("PATCH", "/tasks/" + review + "/checklist/" + steps[0], {{"done", true}});
  owner.call("PATCH", "/tasks/" + review + "/checklist/" + steps[1], {{"assigneeIds", json::array({managerId})}});

  // The year-end dinner's checklist is free: any step in any order.
  const auto dinner = pathByTitle.at("Organizar la cena de fin de año") + "/checklist";
  std::vector<std::string> dinnerSteps;
  for (const char* title : {"Elegir el restaurante", "Confirmar los asistentes", "Encargar el menú"}) {
    dinnerSteps.push_back(id(member.call("POST", dinner, {{"title", title}})));
  }
  member.call("PATCH", dinner + "/" + dinnerSteps[1], {{"done", true}});

  // The inventory audit follows a pattern: reconciling waits for both counts.
  const auto audit = pathByTitle.at("Auditoría interna de inventario");
  owner.call("PATCH", audit, {{"checklistMode", "custom"}});
  std::vector<std::string> counts;
  for (const char* title : {"Contar el almacén", "Contar el taller", "Cuadrar con contabilidad"}) {
    counts.push_back(id(owner.call("POST", audit + "/checklist", {{"title", title}})));
  }
  owner.call("PATCH", audit + "/checklist/" + counts[2], {{"dependsOn", json::array({counts[0], counts[1]})}});
  owner.call("PATCH", audit + "/checklist/" + counts[0], {{"assigneeIds", json::array({managerId})}});

  // Assignments in every state of their flow, each move by whoever makes it.
  const auto assign = [&](const std::string& title, const std::string& note,
                          const std::vector<std::pair<const DemoClient*, json>>& moves) {
    const auto assignment =
        id(manager.call("POST", pathByTitle.at(title) + "/assignments", {{"assigneeId", memberId}}));
    for (const auto& [who, body] : moves) {
      if (body["status"] == "submitted") member.call("POST", "/assignments/" + assignment + "/notes", {{"body", note}});
      who->call("PATCH", "/assignments/" + assignment, body);
    }
    return assignment;
  };
  const json accept = {{"status", "accepted"}}, start = {{"status", "in_progress"}}, submit = {{"status", "submitted"}};
  assign("Actualizar la lista de precios 2027", "", {});
  assign("Publicar la encuesta de satisfacción", "", {{&member, accept}});
  assign("Enviar la oferta a Transportes Mendoza", "<p>Oferta enviada; adjunto el resumen en el correo.</p>",
         {{&member, accept}, {&member, start}, {&member, submit}});
  assign("Cambiar los neumáticos de la furgoneta 3", "<p>Neumáticos cambiados, factura del taller guardada.</p>",
         {{&member, accept}, {&member, start}, {&member, submit}, {&manager, {{"status", "approved"}, {"comment", "Perfecto, gracias."}}}});
  assign("Llamar a los clientes con facturas vencidas", "<p>Llamados cinco de los ocho clientes.</p>",
         {{&member, accept}, {&member, start}, {&member, submit},
          {&manager, {{"status", "rejected"}, {"comment", "Faltan tres clientes por llamar."}}}});

  // The demonstration is assigned out and already accepted and under way.
  const auto assignment = assign("Preparar la demostración para Construcciones Ribera", "",
                                 {{&member, {{"status", "accepted"}, {"comment", "Preparo las diapositivas esta mañana."}}}, {&member, start}});

  // Notes with evidence: a photo from the workshop, a quote as PDF, a voice note, and plain notes.
  const auto& tyres = pathByTitle.at("Cambiar los neumáticos de la furgoneta 3");
  member.noteWithFile(tyres, "<p>Foto del desgaste de las ruedas delanteras: hay que cambiarlas <strong>esta semana</strong>.</p>",
                      "ruedas-delanteras.png", "image/png", notes::samplePng(160, 120));
  manager.call("POST", tyres + "/notes", {{"body", "<p>De acuerdo, pide cita en el taller de siempre.</p>"}});
  owner.noteWithFile("/tasks/" + review, "<p>Oferta alternativa del taller, para comparar.</p>", "oferta-taller.pdf",
                     "application/pdf", notes::samplePdf("Oferta de mantenimiento de la flota - 2027"));
  member.noteWithFile(pathByTitle.at("Llamar al taller por el presupuesto"), "",
                      "voice-note-" + std::to_string(util::nowSeconds() * 1000) + ".wav", "audio/wav",
                      notes::sampleWav(1500));
  member.call("POST", "/assignments/" + assignment + "/notes",
              {{"body", "<p>Las diapositivas del tablero ya están; falta el informe semanal.</p>"}});

  // Saved views: the owner's board by status (the default) and list by tag, the member's reminder
  // calendar, the manager's table by priority.
  owner.callWithText("POST", "/views", viewBody("tasks", "Tablero por estado", true, "board", "status"));
  owner.callWithText("POST", "/views", viewBody("tasks", "Por etiqueta", false, "list", "tag"));
  member.callWithText("POST", "/views", viewBody("reminders", "Calendario", true, "calendar", "date"));
  manager.callWithText("POST", "/views", viewBody("tasks", "Tabla por prioridad", false, "table", "priority"));

  // Report schedules: the owner's Monday overview for the management, the manager's monthly tasks.
  owner.call("POST", "/report-schedules", {{"name", "Resumen semanal de dirección"}, {"reportType", "overview"}, {"scope", "global"},
                                            {"frequency", "weekly"}, {"hour", 8}, {"dayOfWeek", 1}, {"dayOfMonth", none},
                                            {"recipients", {"owner@example.com", "admin@example.com"}}, {"timezone", kZone}, {"isActive", true}});
  manager.call("POST", "/report-schedules", {{"name", "Mis tareas del mes"}, {"reportType", "tasks"}, {"frequency", "monthly"},
                                              {"hour", 9}, {"dayOfWeek", none}, {"dayOfMonth", 1}, {"recipients", {"manager@example.com"}},
                                              {"timezone", kZone}, {"isActive", true}});

  // The users page shows an invitation still waiting and a former member. Nobody signs in as the
  // former member, so their password is random rather than one more to know.
  admin.call("POST", "/users/invite", {{"email", "invited@example.com"}, {"name", "Inés Invitada"}, {"role", "member"}});
  const auto former = admin.call("POST", "/users", {{"email", "former@example.com"},
                                                    {"name", "Fernando Former"},
                                                    {"role", "member"},
                                                    {"password", util::randomToken(24) + "-Aa1"}});
  admin.call("DELETE", "/users/" + id(former));

  // The seeding told people about assignments and completions: each has read the oldest of it.
  for (const DemoClient* who : {&owner, &admin, &manager, &member}) {
    const auto newestFirst = who->call("GET", "/notifications");
    if (newestFirst.size() > 1) who->call("POST", "/notifications/" + id(newestFirst.back()) + "/read");
  }

  // Billing: three months on the Pro plan. The operator (a super administrator, no seat) recorded
  // the payments of the earlier periods; the current receipt is still pending and carries the
  // prorated storage block the owner bought today.
  auto& db = context.database.connection();
  if (auto* billing = billing::installed()) {
    const auto tenantId = [&] {
      auto st = db.query("SELECT tenant_id FROM users WHERE id = ?", owner.userId());
      st.step();
      return st.i64(0);
    }();
    billing::startDemoHistory(db, *billing, tenantId, "pro", 3);
    const DemoClient ops(context, router, "ops@example.com");
    const auto receipts = ops.call("GET", "/me/subscription/invoices")["items"];
    for (std::size_t i = 1; i < receipts.size(); ++i) {  // newest first: all but the current one
      const auto& receipt = receipts[i];
      const auto date = [&](const char* name) {
        return billing::localDate(*work::parseInstant(receipt[name].get<std::string>()), kZone);
      };
      ops.call("POST", "/me/subscription/invoices",
               {{"amount", receipt["amount"]}, {"currency", receipt["currency"]}, {"periodStart", date("periodStart")},
                {"periodEnd", date("periodEnd")}, {"note", "Transferencia bancaria"}});
    }
    owner.call("POST", "/me/subscription/usage-addons", {{"metric", "storage"}, {"units", 1}});
    auth::revokeSessions(db, ops.userId(), 0, "demo seed");
    db.run("UPDATE users SET last_login_at = NULL WHERE id = ?", ops.userId());
  }

  // The sessions above were only the seeder's hands: no demo user is signed in or shown online.
  for (const DemoClient* who : {&owner, &admin, &manager, &member}) {
    auth::revokeSessions(db, who->userId(), 0, "demo seed");
    db.run("UPDATE users SET last_login_at = NULL WHERE id = ?", who->userId());
  }
  util::logLine("demo: seeded 3 spaces, 3 teams, " + std::to_string(tagIds.size()) + " tags, " +
                std::to_string(items.size()) + " tasks and reminders, 8 notes, 4 saved views, 2 report schedules");
}

}  // namespace vorandell::app
