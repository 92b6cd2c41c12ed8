/*
 * Wraps the SQLite C API so that failing result codes become StoreError and destructors release
 * the handles. A Database gives the calling thread its Connection, which prepares Statements, and
 * a Transaction issues its commands on that same Connection. Connections are opened without
 * SQLite's own mutex, so a Connection and its Statements must not be used by two threads at once.
 */
#include "store/db.h"

#include <atomic>
#include <map>
#include <memory>

#include "util/plain_text.h"

namespace vorandell::store {

namespace {
// sqlite3_errmsg describes the latest call on the handle, so this must run before any other call
// on it.
[[noreturn]] void fail(sqlite3* db, int rc, std::string_view context) {
  throw StoreError(rc, std::string(context) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// plain_text(html): util::plainText in SQL, so a migration can fill a plain-text column from the
// stored rich text with the same conversion the service writes it with.
void plainTextFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  if (!text) return sqlite3_result_null(context);
  // The length is asked for after the text, because converting a value to text can change its
  // size.
  const auto plain = util::plainText({text, static_cast<std::size_t>(sqlite3_value_bytes(args[0]))});
  // SQLITE_TRANSIENT makes SQLite copy the result, as `plain` is gone on return.
  sqlite3_result_text(context, plain.data(), static_cast<int>(plain.size()), SQLITE_TRANSIENT);
}

// SQL functions belong to one connection, so each new Connection registers them before running any
// script.
void registerFunctions(sqlite3* db) {
  sqlite3_create_function_v2(db, "plain_text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, plainTextFunction,
                             nullptr, nullptr, nullptr);
}
}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // Only the first statement in `sql` is compiled; scripts of several go through execScript.
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), 0, &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(db_, rc, "prepare");
}

// The source gives up its handle, so it is finalized once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const {
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

// `position` holds the last index used, 0 at the start. In "tenant_id = :tenant AND public_id = ?"
// index 1 is named and skipped, so the first argument goes to index 2.
int Statement::nextPositional(int& position) const {
  const int count = sqlite3_bind_parameter_count(stmt_);
  while (++position <= count) {
    const char* name = sqlite3_bind_parameter_name(stmt_, position);
    if (name == nullptr || name[0] == '?') return position;
  }
  throw StoreError(SQLITE_RANGE, "more arguments than parameters in statement");
}

int Statement::namedIndex(const char* name) const { return sqlite3_bind_parameter_index(stmt_, name); }

void Statement::bindValue(int index, std::int64_t v) { check(sqlite3_bind_int64(stmt_, index, v)); }
void Statement::bindValue(int index, double v) { check(sqlite3_bind_double(stmt_, index, v)); }
void Statement::bindValue(int index, std::string_view v) {
  // The text is copied because the caller's string may be gone by the time the statement is
  // stepped.
  check(sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
}
void Statement::bindValue(int index, std::nullopt_t) { check(sqlite3_bind_null(stmt_, index)); }

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, rc, "step");
}

void Statement::run() {
  while (step()) {
  }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t Statement::i64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }
std::string Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // SQLite owns the text and may free it at the next step, hence the copy. Taking the length from
  // SQLite keeps embedded zero bytes. NULL reads as an empty string here; optText tells the two
  // apart.
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}
std::optional<std::string> Statement::optText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}
std::optional<std::int64_t> Statement::optI64(int column) const {
  if (isNull(column)) return std::nullopt;
  return i64(column);
}

Connection::Connection(const std::filesystem::path& file, Synchronous synchronous) {
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, and the destructor does not run when a constructor
    // throws. The message is therefore copied first and the handle closed here.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(rc, "open " + file.string() + ": " + message);
  }
  // Extended codes keep the basic code in the low byte, which is why StoreError masks with 0xff: a
  // unique violation is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
  sqlite3_extended_result_codes(db_, 1);
  // A blocked lock is retried for up to 5000 ms before SQLITE_BUSY is reported.
  sqlite3_busy_timeout(db_, 5000);
  registerFunctions(db_);
  // WAL mode is stored in the file, but foreign_keys and synchronous hold for one connection and
  // must be set on each.
  execScript(std::string("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=") +
             (synchronous == Synchronous::Full ? "FULL;" : "NORMAL;"));
}

// With close_v2 the real close waits until the last Statement is finalized.
Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::execScript(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw StoreError(rc, message);
  }
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }
bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

Transaction::Transaction(Connection& connection) : connection_(connection) {
  // SQLite refuses a BEGIN inside a transaction, so a nested one uses a savepoint. The counter is
  // shared by all threads and gives each savepoint its own name.
  if (connection_.inTransaction()) {
    static std::atomic<unsigned> counter{0};
    savepoint_ = "sp" + std::to_string(++counter);
    connection_.execScript("SAVEPOINT " + savepoint_);
  } else {
    // IMMEDIATE takes the write lock up front, so a read-then-write never fails half-way on a lock upgrade.
    connection_.execScript("BEGIN IMMEDIATE");
  }
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow to remove
    // it.
    connection_.execScript(savepoint_.empty() ? "ROLLBACK" : "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
  } catch (const StoreError&) {
    // The transaction is already gone (SQLite rolls back by itself on some errors).
  }
}

void Transaction::commit() {
  // Releasing a nested savepoint only hands its changes to the enclosing transaction, which can
  // still roll them back. done_ is set last, so a commit that throws is rolled back by the
  // destructor.
  connection_.execScript(savepoint_.empty() ? "COMMIT" : "RELEASE " + savepoint_);
  done_ = true;
}

Database::Database(std::filesystem::path file, Synchronous synchronous)
    : file_(std::move(file)), synchronous_(synchronous) {}

Connection& Database::connection() {
  // Worker threads live as long as the process and serve one database, so a connection per
  // thread needs no pool and no locking.
  thread_local std::map<std::string, std::unique_ptr<Connection>> connections;
  auto& slot = connections[file_.string()];
  if (!slot) slot = std::make_unique<Connection>(file_, synchronous_);
  return *slot;
}

}  // namespace vorandell::store
