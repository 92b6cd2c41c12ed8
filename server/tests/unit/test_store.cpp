// Store mechanics: migrations, transactions, tenant scoping.
#include <gtest/gtest.h>

#include "scratch_database.h"
#include "store/migrations.h"
#include "store/tenant_scope.h"

using namespace vorandell::store;

namespace {
// Starts each test with no migration applied, because the tests run migrate themselves, often with
// their own list, and check what it returns.
class StoreTest : public vorandell::testing::ScratchDatabaseTest {
 protected:
  void SetUp() override { openDatabase(false); }
};

// Version 2 is listed before version 1, so position in the list is not version order. The items
// table has the tenant_id and public_id columns that the TenantScope test needs.
const std::vector<Migration> kTwo = {{2, "002_items", "CREATE TABLE items (id INTEGER PRIMARY KEY, tenant_id INTEGER, public_id TEXT, name TEXT);"},
                                     {1, "001_base", "CREATE TABLE base (id INTEGER);"}};
}  // namespace

TEST_F(StoreTest, MigrationsRunOnceInOrder) {
  EXPECT_EQ(migrate(*db_, kTwo), 2);
  // migrate returns how many migrations it applied. Both versions are now recorded in
  // schema_migrations, so the second run has nothing left to do.
  EXPECT_EQ(migrate(*db_, kTwo), 0);
  auto st = db_->query("SELECT group_concat(version) FROM (SELECT version FROM schema_migrations ORDER BY applied_at, version)");
  st.step();
  EXPECT_EQ(st.text(0), "1,2");
}

TEST_F(StoreTest, AFailedMigrationLeavesNothingAndADatabaseFromANewerBuildIsRefused) {
  // Version 2 fails in its second statement, after its CREATE TABLE. The table half must vanish
  // with it, while base, from the migration before, stays: each migration is undone as a unit.
  const std::vector<Migration> broken = {{1, "001_base", "CREATE TABLE base (id INTEGER);"},
                                         {2, "002_bad", "CREATE TABLE half (id INTEGER); SELECT no_such_function();"}};
  EXPECT_THROW(migrate(*db_, broken), StoreError);
  EXPECT_FALSE(db_->query("SELECT 1 FROM sqlite_master WHERE name = 'half'").step());
  EXPECT_TRUE(db_->query("SELECT 1 FROM sqlite_master WHERE name = 'base'").step());
  // Version 99 is recorded in the database but is not in kTwo, which is how a database from a
  // newer build looks to migrate.
  db_->run("INSERT INTO schema_migrations (version, name, applied_at) VALUES (99, '099_future', 0)");
  EXPECT_THROW(migrate(*db_, kTwo), StoreError);
}

TEST_F(StoreTest, TheEmbeddedMigrationsApplyToAnEmptyDatabase) {
  // Only more than zero is asked for, so adding an embedded migration does not break the test.
  EXPECT_GT(migrate(*db_), 0);
  EXPECT_TRUE(db_->query("SELECT 1 FROM sqlite_master WHERE name = 'users'").step());
}

TEST_F(StoreTest, AnUncommittedTransactionIsRolledBackAndNestedOnesAreSavepoints) {
  migrate(*db_, kTwo);
  {
    // Work is kept only through commit(); a Transaction destroyed without it rolls back. The inner
    // one opens while outer is active and undoes just its own insert, so 1 survives and 2 does
    // not. The abandoned one below takes 3 with it.
    Transaction outer(*db_);
    db_->run("INSERT INTO base (id) VALUES (1)");
    {
      Transaction inner(*db_);
      db_->run("INSERT INTO base (id) VALUES (2)");
    }  // inner rolled back
    outer.commit();
  }
  {
    Transaction abandoned(*db_);
    db_->run("INSERT INTO base (id) VALUES (3)");
  }
  auto st = db_->query("SELECT group_concat(id) FROM base");
  st.step();
  EXPECT_EQ(st.text(0), "1");
}

TEST_F(StoreTest, TenantScopeBindsTheTenantAndRefusesUnscopedStatements) {
  migrate(*db_, kTwo);
  db_->run("INSERT INTO items (tenant_id, public_id, name) VALUES (1, 'a', 'mine'), (2, 'b', 'theirs')");
  TenantScope one(*db_, 1);
  // The scope fills :tenant itself, and the arguments passed go to the plain ? placeholders.
  // SQLite numbers parameters in order of appearance, so :tenant is the second here and the first
  // in the next query; binding has to work for both.
  auto st = one.query("SELECT name FROM items WHERE public_id = ? AND tenant_id = :tenant", "b");
  EXPECT_FALSE(st.step());
  auto mine = one.query("SELECT name FROM items WHERE tenant_id = :tenant AND public_id = ?", "a");
  ASSERT_TRUE(mine.step());
  EXPECT_EQ(mine.text(0), "mine");
  // The row exists but belongs to tenant 2, and the answer is the same as for an id that does not
  // exist.
  EXPECT_EQ(one.idOf("items", "b"), std::nullopt);
  EXPECT_TRUE(one.idOf("items", "a"));
  EXPECT_THROW(one.query("SELECT name FROM items WHERE public_id = ?", "b"), StoreError);
  // SQL cannot bind a table name as a parameter, so this argument has to be checked instead, and
  // the call throws.
  EXPECT_THROW(one.idOf("items; DROP TABLE items", "a"), StoreError);
  // run returns the number of changed rows: 1, because the row of tenant 2 is left alone.
  EXPECT_EQ(one.run("UPDATE items SET name = ? WHERE tenant_id = :tenant", "renamed"), 1);
}

TEST_F(StoreTest, ValuesAreBoundNeverSpliced) {
  migrate(*db_, kTwo);
  const std::string hostile = "x'); DROP TABLE items; --";
  db_->run("INSERT INTO items (tenant_id, public_id, name) VALUES (?, ?, ?)", 1, "p", hostile);
  // Finding the row shows two things at once: the quote and the statement after it were stored as
  // text, and the table still exists.
  auto st = db_->query("SELECT name FROM items WHERE name = ?", hostile);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.text(0), hostile);
}

TEST_F(StoreTest, CommitsWaitForTheDiskUnlessToldOtherwise) {
  const auto level = [](Connection& connection) {
    auto st = connection.query("PRAGMA synchronous");
    st.step();
    return st.i64(0);
  };
  EXPECT_EQ(level(*db_), 2);  // FULL
  // In SQLite this level belongs to the connection and is not stored in the file, so two
  // connections to one path can differ. Database must ask for the full level on its own connection
  // too.
  Connection relaxed(root_ / "db.sqlite", Synchronous::Normal);
  EXPECT_EQ(level(relaxed), 1);
  Database database(root_ / "db.sqlite");
  EXPECT_EQ(level(database.connection()), 2);
}

TEST_F(StoreTest, DescriptionsStoredBeforeThePlainTextColumnGetItsTextWhenItIsAdded) {
  std::vector<Migration> before, all = embeddedMigrations();
  // Holds back versions 101 to 199 and applies the rest. The later migrate call therefore has to
  // fill in versions below ones already recorded, so continuing from the highest would not do.
  std::copy_if(all.begin(), all.end(), std::back_inserter(before), [](const Migration& m) {
    return m.version < 101 || m.version >= 200;
  });
  migrate(*db_, before);
  db_->run("INSERT INTO tenants (id, public_id, name, slug, created_at) VALUES (1, 't', 'Acme', 'acme', 0)");
  db_->run("INSERT INTO users (id, public_id, tenant_id, email, name, password_hash, created_at, updated_at) "
           "VALUES (1, 'u', 1, 'a@example.com', 'Ana', 'x', 0, 0)");
  const char* insert =
      "INSERT INTO work_items (public_id, tenant_id, kind, title, description, status, priority, timezone, "
      "created_by, created_at, updated_at) VALUES (?, 1, 'task', 'T', ?, 'todo', 'low', 'UTC', 1, 0, 0)";
  db_->run(insert, std::string("rich"), std::optional<std::string>("<p>Tom &amp; Jerry</p><p>again</p>"));
  // An empty optional is stored as NULL. The migration must leave its text NULL as well, not make
  // it an empty string.
  db_->run(insert, std::string("none"), std::optional<std::string>());
  EXPECT_GT(migrate(*db_), 0);
  auto st = db_->query("SELECT public_id, description_text FROM work_items ORDER BY public_id");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.text(0), "none");
  EXPECT_TRUE(st.isNull(1));
  ASSERT_TRUE(st.step());
  // The markup is gone, &amp; has become a plain ampersand, and the paragraph break has become a
  // newline.
  EXPECT_EQ(st.optText(1), "Tom & Jerry\nagain");
}

// Tag links that named tags by public id alone, before tags were records, become real tags of the
// item's organisation.
TEST_F(StoreTest, LegacyTagLinksBecomeTagsOfTheirOrganisation) {
  std::vector<Migration> before;
  // What a database had before tags became records.
  for (const auto& m : embeddedMigrations()) {
    if (m.version <= 101 || m.version == 200) before.push_back(m);
  }
  migrate(*db_, before);
  for (int tenant : {1, 2}) {
    db_->run("INSERT INTO tenants (id, public_id, name, slug, created_at) VALUES (?, ?, 'T', ?, 0)", tenant,
             "tenant-" + std::to_string(tenant), "t" + std::to_string(tenant));
    db_->run("INSERT INTO users (id, public_id, tenant_id, email, name, created_at, updated_at) VALUES (?, ?, ?, ?, 'U', 0, 0)",
             tenant, "user-" + std::to_string(tenant), tenant, "u" + std::to_string(tenant) + "@example.com");
  }
  // Items 1 and 2 belong to organisation 1, item 3 to organisation 2.
  for (int item : {1, 2, 3}) {
    const int tenant = item < 3 ? 1 : 2;
    db_->run("INSERT INTO work_items (id, public_id, tenant_id, kind, title, status, priority, timezone, created_by, "
             "created_at, updated_at) VALUES (?, ?, ?, 'task', 'T', 'todo', 'low', 'UTC', ?, 0, 0)",
             item, "item-" + std::to_string(item), tenant, tenant);
  }
  for (const auto& [item, tag] : std::vector<std::pair<int, std::string>>{
           {1, "red"}, {1, "Blue"}, {2, "blue"}, {2, "red"}, {3, "red"}}) {
    // Before the migration a link holds the tag's public id as text; afterwards the queries below
    // reach the tag through tag_id.
    db_->run("INSERT INTO work_item_tags (work_item_id, tag_public_id) VALUES (?, ?)", item, tag);
  }
  migrate(*db_);

  const auto text = [&](const std::string& sql) {
    auto st = db_->query(sql);
    st.step();
    return st.text(0);
  };
  // Organisation 1: "Blue" and "blue" are one tag; organisation 2's "red" is a tag of its own with a fresh id.
  EXPECT_EQ(text("SELECT group_concat(public_id || '=' || name, ' ') FROM (SELECT * FROM tags WHERE tenant_id = 1 ORDER BY name_key)"),
            "Blue=Blue red=red");
  // The id red already belongs to organisation 1's tag. The comparison yields 1 when true, so the
  // result reads: name red, a different id, 36 characters long.
  EXPECT_EQ(text("SELECT name || ' ' || (public_id <> 'red') || ' ' || length(public_id) FROM tags WHERE tenant_id = 2"),
            "red 1 36");
  EXPECT_EQ(text("SELECT group_concat(x.work_item_id || ':' || t.tenant_id || ':' || t.name, ' ') FROM "
                 "(SELECT * FROM work_item_tags ORDER BY work_item_id, tag_id) x JOIN tags t ON t.id = x.tag_id"),
            "1:1:Blue 1:1:red 2:1:Blue 2:1:red 3:2:red");
  // Links now go with their tag.
  db_->run("DELETE FROM tags WHERE tenant_id = 1 AND name = 'red'");
  // Of the five links, the deleted tag takes those of items 1 and 2 with it. Left are Blue on both
  // items and organisation 2's own red on item 3.
  EXPECT_EQ(text("SELECT COUNT(*) FROM work_item_tags"), "3");
}
