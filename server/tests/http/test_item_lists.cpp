// The "mine" lists at scale and one item by id: order, offset paging, due-date windows, and a single
// GET that sees exactly what the list shows.
#include <gtest/gtest.h>

#include "work_support.h"

using namespace vorandell::testing;
using V = std::vector<std::string>;

namespace {
const std::string kBases[] = {"/api/v1/tasks", "/api/v1/reminders"};
}  // namespace

TEST(ItemLists, OpenItemsComeFirstThenPositionThenIdAndOffsetPagesThroughEveryItemOnce) {
  Organisations org;
  auto& m = org.member;
  for (const auto& base : kBases) {
    std::vector<std::string> ids;
    for (const char* title : {"1", "2", "3", "4", "5", "6"}) ids.push_back(create(m, base, taskBody(title)));
    for (const int done : {1, 4}) {
      EXPECT_EQ(m.post(base + "/" + ids[done] + "/complete", Json::object()).status, 200);
    }
    EXPECT_EQ(m.post(base + "/" + ids[2] + "/reorder", {{"position", 0.5}}).status, 200);
    // The same position as the first item: the older item stays ahead.
    EXPECT_EQ(m.post(base + "/" + ids[3] + "/reorder", {{"position", 1}}).status, 200);

    const V expected = {"3", "1", "4", "6", "2", "5"};
    EXPECT_EQ(titlesOf(listOf(m, base + "/mine")), expected) << base;
    const struct {
      std::string query;
      V titles;
    } pages[] = {
        {"limit=4", {"3", "1", "4", "6"}},
        {"limit=4&offset=4", {"2", "5"}},
        {"offset=2&limit=2", {"4", "6"}},
        {"offset=5", {"5"}},
        {"offset=6", {}},
        {"offset=1000", {}},
        {"offset=0&search=5", {"5"}},
    };
    for (const auto& page : pages) {
      const auto list = listOf(m, base + "/mine?" + page.query);
      EXPECT_EQ(titlesOf(list), page.titles) << base << "?" << page.query;
      EXPECT_EQ(list["meta"]["totalItems"], page.query.find("search") == std::string::npos ? 6 : 1) << page.query;
    }
  }
  for (const char* bad : {"offset=-1", "offset=one", "offset=1.5", "offset=", "offset=99999999999999999999",
                          "offset=1000000001", "limit=5&offset=%205"}) {
    const auto r = m.get(std::string("/api/v1/tasks/mine?") + bad);
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_TRUE(r.json()["details"].contains("offset")) << bad << " " << r.body;
  }
}

TEST(ItemLists, ASingleItemIsFoundExactlyWhenTheMineListShowsIt) {
  Organisations org;
  for (const auto& base : kBases) {
    const auto shared = create(org.manager, base, taskBody("Shared", {{"assigneeId", org.memberSession.userPublicId}}));
    const auto one = org.member.get(base + "/" + shared);
    ASSERT_EQ(one.status, 200) << one.body;
    EXPECT_EQ(one.json()["data"], itemIn(org.member, base + "/mine", shared)) << base;

    // Not taking part, another organisation and an id that exists nowhere all answer alike.
    const auto privateId = create(org.manager, base, taskBody("Private"));
    const auto unknown = org.member.get(base + "/00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(unknown.status, 404);
    for (auto* caller : {&org.member, &org.admin, &org.stranger}) {
      const auto r = caller->get(base + "/" + privateId);
      EXPECT_EQ(r.status, 404) << base << " " << r.body;
      EXPECT_EQ(r.json(), unknown.json()) << base;
      EXPECT_EQ(itemIn(*caller, base + "/mine", privateId), nullptr) << base;
    }
    EXPECT_EQ(org.stranger.get(base + "/" + shared).json(), unknown.json());
  }
  // A task is not a reminder.
  const auto task = create(org.member, "/api/v1/tasks", taskBody("Task"));
  EXPECT_EQ(org.member.get("/api/v1/reminders/" + task).status, 404);

  // Holding an assignment is taking part: the task opens by its link from then on.
  const auto assigned = create(org.manager, "/api/v1/tasks", taskBody("Inspect"));
  EXPECT_EQ(org.member.get("/api/v1/tasks/" + assigned).status, 404);
  ASSERT_EQ(org.manager.post("/api/v1/tasks/" + assigned + "/assignments", {{"assigneeId", org.memberSession.userPublicId}}).status,
            201);
  const auto opened = org.member.get("/api/v1/tasks/" + assigned);
  EXPECT_EQ(opened.status, 200);
  EXPECT_EQ(opened.json()["data"]["assigneeOnly"], true);
}

TEST(ItemLists, DueWindowsIncludeBothEndsAndLeaveUndatedItemsOut) {
  Organisations org;
  auto& m = org.member;
  for (const auto& base : kBases) {
    create(m, base, taskBody("New year", {{"dueAtUtc", "2030-01-01T00:00:00Z"}}));
    create(m, base, taskBody("Mid month", {{"dueAtUtc", "2030-01-15T12:00:00Z"}}));
    create(m, base, taskBody("Month end", {{"dueAtUtc", "2030-01-31T23:59:59Z"}}));
    create(m, base, taskBody("February", {{"dueAtUtc", "2030-02-01T00:00:00Z"}}));
    create(m, base, taskBody("Someday"));
    const struct {
      std::string query;
      V titles;
    } cases[] = {
        {"dueFrom=2030-01-01T00:00:00.000Z&dueTo=2030-01-31T23:59:59.000Z", {"New year", "Mid month", "Month end"}},
        {"dueFrom=2030-01-15T12:00:00Z", {"Mid month", "Month end", "February"}},
        {"dueTo=2030-01-01T00:00:00Z", {"New year"}},
        {"dueFrom=2030-01-15T12:00:00Z&dueTo=2030-01-15T12:00:00Z", {"Mid month"}},
        {"dueFrom=2030-01-15T13:00:00%2B01:00&dueTo=2030-01-15T12:00:00Z", {"Mid month"}},  // the same instant
        {"dueFrom=2030-01-15T12:00:01Z&dueTo=2030-01-31T23:59:58Z", {}},
        {"dueFrom=&dueTo=", {"New year", "Mid month", "Month end", "February", "Someday"}},
        {"dueFrom=2030-01-01T00:00:00Z&limit=1&offset=1", {"Mid month"}},
    };
    for (const auto& c : cases) {
      const auto list = listOf(m, base + "/mine?" + c.query);
      EXPECT_EQ(titlesOf(list), c.titles) << base << "?" << c.query;
      if (c.query.find("limit") == std::string::npos) {
        EXPECT_EQ(list["meta"]["totalItems"], c.titles.size()) << c.query;
      } else {
        EXPECT_EQ(list["meta"]["totalItems"], 4) << c.query;
      }
    }
  }
  const struct {
    std::string query;
    V fields;
  } bad[] = {
      {"dueFrom=tomorrow", {"dueFrom"}},
      {"dueTo=2030-02-30T00:00:00Z", {"dueTo"}},
      {"dueFrom=2030-01-01", {"dueFrom"}},
      {"dueFrom=2030-01-02T00:00:00Z&dueTo=2030-01-01T23:59:59Z", {"dueTo"}},
      {"dueFrom=soon&dueTo=later", {"dueFrom", "dueTo"}},
  };
  for (const auto& c : bad) {
    const auto r = m.get("/api/v1/reminders/mine?" + c.query);
    EXPECT_EQ(r.status, 400) << c.query;
    for (const auto& field : c.fields) EXPECT_TRUE(r.json()["details"].contains(field)) << c.query << " " << r.body;
  }
}
