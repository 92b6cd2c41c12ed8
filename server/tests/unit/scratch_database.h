#pragma once
// A fixture with a database file in a folder of its own, removed after each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "store/db.h"
#include "store/migrations.h"

namespace vorandell::testing {

class ScratchDatabaseTest : public ::testing::Test {
 protected:
  // `migrated`: the schema is applied, as the service does at start.
  void openDatabase(bool migrated = true) {
    char pattern[] = "/tmp/vorandell-unit-XXXXXX";
    root_ = mkdtemp(pattern);
    db_ = std::make_unique<store::Connection>(root_ / "db.sqlite");
    if (migrated) store::migrate(*db_);
  }
  void SetUp() override { openDatabase(); }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
  std::unique_ptr<store::Connection> db_;
};

}  // namespace vorandell::testing
