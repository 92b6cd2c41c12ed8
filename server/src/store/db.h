#pragma once
// SQLite access: one connection per worker thread, statements with bound parameters only.
//
// Parameters: each `?` in a statement takes the next argument in order. Values may be integers,
// doubles, bools, strings, std::nullopt / nullptr (NULL) and std::optional of those.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorandell::store {

// How hard a commit waits for the disk (SQLite's `synchronous`, in WAL mode).
enum class Synchronous { Full, Normal };

class StoreError : public std::runtime_error {
 public:
  StoreError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  // The write lock could not be obtained in time; the request may be retried.
  bool busy() const { return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED; }
  bool constraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

 private:
  int code_;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Binds `args` to the anonymous parameters in order, skipping named ones such as `:tenant`.
  template <typename... Args>
  Statement& bindAll(Args&&... args) {
    [[maybe_unused]] int position = 0;
    (bindValue(nextPositional(position), std::forward<Args>(args)), ...);
    return *this;
  }
  // Index of a named parameter (":tenant"), or 0 when the statement has none.
  int namedIndex(const char* name) const;
  void bindValue(int index, std::int64_t v);
  void bindValue(int index, int v) { bindValue(index, static_cast<std::int64_t>(v)); }
  void bindValue(int index, unsigned v) { bindValue(index, static_cast<std::int64_t>(v)); }
  void bindValue(int index, long long v) { bindValue(index, static_cast<std::int64_t>(v)); }
  void bindValue(int index, bool v) { bindValue(index, static_cast<std::int64_t>(v ? 1 : 0)); }
  void bindValue(int index, double v);
  void bindValue(int index, std::string_view v);
  void bindValue(int index, const std::string& v) { bindValue(index, std::string_view(v)); }
  void bindValue(int index, const char* v) { bindValue(index, std::string_view(v)); }
  void bindValue(int index, std::nullopt_t);
  void bindValue(int index, std::nullptr_t) { bindValue(index, std::nullopt); }
  template <typename T>
  void bindValue(int index, const std::optional<T>& v) {
    if (v) bindValue(index, *v);
    else bindValue(index, std::nullopt);
  }

  // Advances to the next row; false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  bool isNull(int column) const;
  std::int64_t i64(int column) const;
  double real(int column) const;
  bool boolean(int column) const { return i64(column) != 0; }
  std::string text(int column) const;
  std::optional<std::string> optText(int column) const;
  std::optional<std::int64_t> optI64(int column) const;

 private:
  int nextPositional(int& position) const;
  void check(int rc) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  explicit Connection(const std::filesystem::path& file, Synchronous synchronous = Synchronous::Full);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  template <typename... Args>
  Statement query(std::string_view sql, Args&&... args) {
    Statement st(db_, sql);
    st.bindAll(std::forward<Args>(args)...);
    return st;
  }
  // Runs a statement and returns the number of rows it changed.
  template <typename... Args>
  int run(std::string_view sql, Args&&... args) {
    query(sql, std::forward<Args>(args)...).run();
    return changes();
  }
  // Runs a script of several statements without parameters (migrations).
  void execScript(const std::string& sql);
  std::int64_t lastInsertId() const;
  int changes() const;
  bool inTransaction() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A write transaction: committed by commit(), rolled back if left uncommitted (an exception or an
// early return). Nested use becomes a savepoint, so helpers can open their own safely.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  std::string savepoint_;
  bool done_ = false;
};

// The database file; hands each thread its own connection.
class Database {
 public:
  explicit Database(std::filesystem::path file, Synchronous synchronous = Synchronous::Full);
  Connection& connection();
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  Synchronous synchronous_;
};

}  // namespace vorandell::store
