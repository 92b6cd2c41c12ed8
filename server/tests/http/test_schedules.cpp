// Schedules on the service: every refusal of a save body, the next notice kept on each write and
// across daylight-saving changes, UNTIL as a local day, the settable clock, and search over the
// plain text of descriptions.
#include <gtest/gtest.h>

#include "http/work_support.h"
#include "store/db.h"
#include "util/clock.h"

using namespace vorandell::testing;

namespace {

// A fresh organisation on a service whose clock the test sets. The clock is set before signing up,
// so the session is issued at the test's "now".
struct Scheduling {
  // The order of the two members matters: they are built in the order declared, and the client
  // needs the base URL of a running service. The argument switches on the clock route that
  // setClock posts to.
  Service service{{.args = {"--test-clock"}}};
  Client owner{service.baseUrl()};

  explicit Scheduling(const char* now) {
    setClock(now);
    signUpAndSignIn(service, owner, "ana@example.com", "Acme");
  }

  // The route answers without a session, as the constructor calls this before anyone has signed
  // up. ASSERT_EQ needs a void function and leaves only this one, so after a refused time the
  // caller still goes on, with the failure recorded.
  void setClock(const char* now) {
    const auto r = owner.post("/api/v1/test/clock", {{"nowUtc", now}});
    ASSERT_EQ(r.status, 200) << r.body;
  }

  // Moves the clock by more than an access token lives, and signs in again.
  void moveClock(const char* now) {
    // The clock goes first, so that the new token is issued at the new time. Signing in before the
    // jump would leave a token that has already run out.
    setClock(now);
    signIn(owner, "ana@example.com");
  }

  // The stored next notice, which the service keeps for its notification scheduler and does not answer.
  Json nextNotice(const std::string& publicId) const {
    // Opens the service's own database file on a second connection while the service runs, so it
    // sees what finished requests have stored.
    vorandell::store::Database db(service.dataDir() / "vorandell.db");
    auto st = db.connection().query("SELECT next_notice_at FROM work_items WHERE public_id = ?", publicId);
    // A text instead of null, so a wrong id cannot pass a check that expects no pending notice.
    if (!st.step()) return "no such item";
    // The column holds seconds since the epoch, or NULL when nothing is pending. The seconds are
    // turned into the same ISO form the tests write, such as 2030-05-10T08:45:00Z.
    return st.isNull(0) ? Json(nullptr) : Json(vorandell::util::isoFromSeconds(st.i64(0)));
  }
};

// Fills in what a new reminder needs. Keys in extra win over these two, which is how a test picks
// another zone, such as America/New_York.
Json reminder(Json extra) {
  Json body = {{"title", "Pills"}, {"timezone", "Europe/Madrid"}};
  body.update(extra);
  return body;
}

}  // namespace

TEST(Schedules, EveryRefusedScheduleAnswers400WithTheFieldAndAMessage) {
  Scheduling s("2030-01-01T00:00:00Z");
  const Json due = {{"dueAtUtc", "2030-05-10T09:00:00Z"}};
  // Adds a valid due date, so that a case is refused for its own fault and not for a missing date.
  // The case "rule without a due date" leaves this helper out on purpose.
  const auto withDue = [&](Json extra) {
    extra.update(due);
    return extra;
  };
  const struct {
    const char* what;
    Json body;
    const char* field;
    const char* message;  // part of the field's message, which the answer's message repeats
  } cases[] = {
      {"custom notice without its instant", withDue({{"notifyOverride", true}, {"notifyAtUtc", nullptr}}),
       "notifyAtUtc", "is required while notifyOverride is on"},
      {"custom notice, instant not given", withDue({{"notifyOverride", true}}), "notifyAtUtc", "is required"},
      {"custom instant that is no instant", withDue({{"notifyOverride", true}, {"notifyAtUtc", "tomorrow"}}),
       "notifyAtUtc", "ISO 8601"},
      {"custom notice on a repeating item",
       withDue({{"recurrenceRule", "FREQ=DAILY"}, {"notifyOverride", true}, {"notifyAtUtc", "2030-05-10T08:00:00Z"}}),
       "notifyOverride", "lead time only"},
      {"fractional INTERVAL", withDue({{"recurrenceRule", "FREQ=DAILY;INTERVAL=2.5"}}), "recurrenceRule",
       "INTERVAL must be a whole number"},
      {"INTERVAL in exponent form", withDue({{"recurrenceRule", "FREQ=DAILY;INTERVAL=1e2"}}), "recurrenceRule",
       "INTERVAL must be a whole number"},
      {"INTERVAL zero", withDue({{"recurrenceRule", "FREQ=DAILY;INTERVAL=0"}}), "recurrenceRule",
       "INTERVAL must be a whole number"},
      {"hex COUNT", withDue({{"recurrenceRule", "FREQ=DAILY;COUNT=0x10"}}), "recurrenceRule",
       "COUNT must be a whole number"},
      {"non-calendar UNTIL", withDue({{"recurrenceRule", "FREQ=DAILY;UNTIL=20251399"}}), "recurrenceRule",
       "UNTIL must be a calendar date"},
      {"29 February of a common year", withDue({{"recurrenceRule", "FREQ=DAILY;UNTIL=20310229T235959Z"}}),
       "recurrenceRule", "UNTIL must be a calendar date"},
      {"UNTIL with COUNT", withDue({{"recurrenceRule", "FREQ=DAILY;UNTIL=20300601;COUNT=3"}}), "recurrenceRule",
       "UNTIL and COUNT"},
      {"sub-daily frequency", withDue({{"recurrenceRule", "FREQ=HOURLY"}}), "recurrenceRule", "FREQ must be"},
      {"trailing separator", withDue({{"recurrenceRule", "FREQ=DAILY;"}}), "recurrenceRule", "empty part"},
      {"key outside the subset", withDue({{"recurrenceRule", "FREQ=DAILY;BYHOUR=9"}}), "recurrenceRule",
       "BYHOUR is not supported"},
      {"BYMONTH out of range", withDue({{"recurrenceRule", "FREQ=YEARLY;BYMONTH=13"}}), "recurrenceRule",
       "BYMONTH must list months"},
      {"ordinal day in a weekly rule", withDue({{"recurrenceRule", "FREQ=WEEKLY;BYDAY=1MO"}}), "recurrenceRule",
       "only in monthly and yearly rules"},
      {"BYSETPOS alone", withDue({{"recurrenceRule", "FREQ=MONTHLY;BYSETPOS=-1"}}), "recurrenceRule",
       "BYSETPOS needs"},
      {"rule without a due date", {{"recurrenceRule", "FREQ=DAILY"}}, "recurrenceRule", "needs a due date"},
      {"negative lead", withDue({{"notifyLeadMinutes", -1}}), "notifyLeadMinutes", "from 0 to 525600"},
      {"lead over a year", withDue({{"notifyLeadMinutes", 525601}}), "notifyLeadMinutes", "from 0 to 525600"},
      {"fractional lead", withDue({{"notifyLeadMinutes", 2.5}}), "notifyLeadMinutes", "whole number"},
      {"repeat of zero", withDue({{"notifyRepeatMinutes", 0}}), "notifyRepeatMinutes", "from 1 to 525600"},
      {"repeat over a year", withDue({{"notifyRepeatMinutes", 525601}}), "notifyRepeatMinutes", "from 1 to 525600"},
      {"repeat as text", withDue({{"notifyRepeatMinutes", "5"}}), "notifyRepeatMinutes", "whole number"},
      {"unknown zone", withDue({{"timezone", "Nowhere/Special"}}), "timezone", "IANA time zone"},
      {"description over the limit", withDue({{"description", std::string(200001, 'x')}}), "description",
       "at most 200000"},
  };
  // Created with no due date and no rule, so a PATCH with a rule alone is refused just as a new
  // reminder is, and anything stored by mistake shows up after the loop.
  const auto task = create(s.owner, "/api/v1/tasks", {{"title", "Report"}, {"timezone", "Europe/Madrid"}});
  for (const auto& c : cases) {
    // Creating a reminder, and saving an existing task, answer alike.
    for (const auto& [method, path] : {std::pair{"POST", std::string("/api/v1/reminders")},
                                       std::pair{"PATCH", "/api/v1/tasks/" + task}}) {
      // A POST must be a whole reminder, so the case is laid over the defaults; a PATCH sends just
      // the case's own fields. Wrapping method in a string compares the text, where two char
      // pointers would compare addresses.
      const Json body = std::string(method) == "POST" ? reminder(c.body) : c.body;
      const auto r = s.owner.send(method, path, body.dump(), {"Content-Type: application/json"});
      // The body is cut to 300 characters to keep a failure readable, since one case sends a
      // description of 200001 characters.
      ASSERT_EQ(r.status, 400) << c.what << " via " << method << ": " << r.body.substr(0, 300);
      const auto answer = r.json();
      EXPECT_EQ(answer["errorCode"], "VALIDATION_ERROR") << c.what;
      // Must stop the test here when the field is missing: answer is const, and indexing a const
      // JSON object with an absent key is undefined.
      ASSERT_TRUE(answer["details"].contains(c.field)) << c.what << ": " << r.body.substr(0, 300);
      const std::string detail = answer["details"][c.field];
      EXPECT_NE(detail.find(c.message), std::string::npos) << c.what << ": " << detail;
      // Looks for the field's whole message, not just the part in the table, so a client that
      // shows the top-level message alone still tells the user what was wrong.
      EXPECT_NE(answer["message"].get<std::string>().find(detail), std::string::npos) << c.what << ": " << r.body;
    }
  }
  // Nothing refused was stored: the task is as it was created.
  const auto stored = itemIn(s.owner, "/api/v1/tasks/mine", task);
  EXPECT_EQ(stored["dueAtUtc"], nullptr);
  EXPECT_EQ(stored["recurrenceRule"], nullptr);
  // Covers the POST half of the loop: none of the refused bodies left a reminder behind.
  EXPECT_EQ(listOf(s.owner, "/api/v1/reminders/mine")["meta"]["totalItems"], 0);
}

TEST(Schedules, ACustomNoticeIsKeptByEditsThatDoNotTouchIt) {
  Scheduling s("2030-01-01T00:00:00Z");
  const auto id = create(s.owner, "/api/v1/reminders",
                         reminder({{"dueAtUtc", "2030-05-10T09:00:00Z"}, {"notifyOverride", true},
                                   {"notifyAtUtc", "2030-05-09T18:00:00Z"}}));
  EXPECT_EQ(s.owner.patch("/api/v1/reminders/" + id, {{"title", "Pills, twice"}}).status, 200);
  EXPECT_EQ(itemIn(s.owner, "/api/v1/reminders/mine", id)["notifyAtUtc"], "2030-05-09T18:00:00Z");
  // Tells a kept custom notice from a recomputed one: with no lead set, a notice worked out from
  // the due date would be 2030-05-10T09:00:00Z.
  EXPECT_EQ(s.nextNotice(id), "2030-05-09T18:00:00Z");
}

// One reminder goes through all the steps, so each expectation builds on the writes before it and
// the order cannot be changed. Until moveClock the service's time stays near the start of 1 May,
// ahead of every notice expected.
TEST(Schedules, TheNextNoticeIsKeptOnEveryWriteThatMovesIt) {
  Scheduling s("2030-05-01T00:00:00Z");
  auto& c = s.owner;
  const auto id = create(c, "/api/v1/reminders",
                         reminder({{"dueAtUtc", "2030-05-10T09:00:00Z"}, {"notifyLeadMinutes", 15}}));
  const std::string path = "/api/v1/reminders/" + id;
  EXPECT_EQ(s.nextNotice(id), "2030-05-10T08:45:00Z") << "save: due − lead";

  // Null clears the lead. The repeat set here has no effect while the due instant lies ahead; it
  // comes into play after the clock moves.
  EXPECT_EQ(c.patch(path, {{"notifyLeadMinutes", nullptr}, {"notifyRepeatMinutes", 10}}).status, 200);
  EXPECT_EQ(s.nextNotice(id), "2030-05-10T09:00:00Z") << "no lead: at the due instant";

  EXPECT_EQ(c.patch(path, {{"notifyOverride", true}, {"notifyAtUtc", "2030-05-09T20:00:00Z"}}).status, 200);
  EXPECT_EQ(s.nextNotice(id), "2030-05-09T20:00:00Z") << "the custom instant";
  // Hands the notice back to the due date. The snooze below depends on this, as it expects the
  // notice to follow the new due date.
  EXPECT_EQ(c.patch(path, {{"notifyOverride", false}}).status, 200);

  EXPECT_EQ(c.patch(path, {{"dueAtUtc", "2030-05-11T09:00:00Z"}}).status, 200);
  EXPECT_EQ(s.nextNotice(id), "2030-05-11T09:00:00Z") << "snooze";

  EXPECT_EQ(c.post(path + "/reorder", {{"position", 2}, {"dueAtUtc", "2030-05-12T09:00:00Z"}}).status, 200);
  EXPECT_EQ(s.nextNotice(id), "2030-05-12T09:00:00Z") << "a drop on another day";

  EXPECT_EQ(c.post(path + "/complete", Json::object()).status, 200);
  EXPECT_EQ(s.nextNotice(id), nullptr) << "complete: nothing until done, and it is done";

  EXPECT_EQ(c.post(path + "/reopen", Json::object()).status, 200);
  // Completing had cleared the stored notice, so reopening has to work it out again from the due
  // date, which the reorder had set to 12 May.
  EXPECT_EQ(s.nextNotice(id), "2030-05-12T09:00:00Z") << "reopen";

  // Past the due instant the re-notices go on every ten minutes; a position-only reorder keeps it.
  s.moveClock("2030-05-12T09:25:00Z");
  EXPECT_EQ(c.post(path + "/reorder", {{"position", 3}}).status, 200);
  // Re-notices count from the due instant, not from the time of the write: from 09:00 in steps of
  // ten minutes, 09:10 and 09:20 are past at 09:25, so 09:30 is next. Counting from the write
  // would give 09:35.
  EXPECT_EQ(s.nextNotice(id), "2030-05-12T09:30:00Z") << "reorder, after the clock moved";

  // Without re-notices, a notice already past leaves nothing pending.
  EXPECT_EQ(c.patch(path, {{"notifyRepeatMinutes", nullptr}}).status, 200);
  EXPECT_EQ(s.nextNotice(id), nullptr);
}

TEST(Schedules, EachOccurrenceIsNotifiedAtItsLeadAcrossTheSpringChange) {
  Scheduling s("2030-03-29T12:00:00Z");
  auto& c = s.owner;
  // 09:00 in Madrid, daily, three times over the change to summer time (2030-03-31), an hour ahead.
  const auto id = create(c, "/api/v1/reminders",
                         reminder({{"dueAtLocal", "2030-03-30T09:00:00"}, {"recurrenceRule", "FREQ=DAILY;COUNT=3"},
                                   {"notifyLeadMinutes", 60}}));
  const std::string path = "/api/v1/reminders/" + id;
  // Madrid is still one hour ahead of UTC on 30 March: 09:00 local is 08:00 UTC, less the 60
  // minutes of lead.
  EXPECT_EQ(s.nextNotice(id), "2030-03-30T07:00:00Z");
  EXPECT_EQ(c.post(path + "/complete", Json::object()).status, 200);
  // The series keeps the local time: 09:00 is 07:00 UTC once summer time has begun. Adding 24
  // hours to the first due instant would give 08:00 UTC, which is 10:00 in Madrid.
  EXPECT_EQ(itemIn(c, "/api/v1/reminders/mine", id)["dueAtUtc"], "2030-03-31T07:00:00Z");
  EXPECT_EQ(s.nextNotice(id), "2030-03-31T06:00:00Z") << "08:00 summer time";
  EXPECT_EQ(c.post(path + "/complete", Json::object()).status, 200);
  EXPECT_EQ(s.nextNotice(id), "2030-04-01T06:00:00Z");
  // The third completion uses up COUNT=3, so there is no date left to move to and the reminder
  // itself becomes completed.
  EXPECT_EQ(c.post(path + "/complete", Json::object()).status, 200);
  EXPECT_EQ(itemIn(c, "/api/v1/reminders/mine", id)["status"], "completed");
  EXPECT_EQ(s.nextNotice(id), nullptr);
}

TEST(Schedules, AnOccurrenceAtATimeTheClocksSkipIsDueWhenAnUnmovedClockWouldShowIt) {
  Scheduling s("2030-03-01T12:00:00Z");
  // Daily at 02:30 in New York; that time does not exist on 10 March and is read as 03:30 summer time.
  const auto id = create(s.owner, "/api/v1/reminders",
                         reminder({{"timezone", "America/New_York"}, {"dueAtLocal", "2030-03-09T02:30:00"},
                                   {"recurrenceRule", "FREQ=DAILY"}, {"notifyLeadMinutes", 30}}));
  // Worked out while 9 March is still the due date. The skipped 02:30 is read with the winter
  // offset of five hours, giving 07:30 UTC, which the clocks there show as 03:30.
  EXPECT_EQ(itemIn(s.owner, "/api/v1/reminders/mine", id)["nextOccurrenceUtc"], "2030-03-10T07:30:00Z");
  EXPECT_EQ(s.nextNotice(id), "2030-03-09T07:00:00Z");
  EXPECT_EQ(s.owner.post("/api/v1/reminders/" + id + "/complete", Json::object()).status, 200);
  const auto item = itemIn(s.owner, "/api/v1/reminders/mine", id);
  EXPECT_EQ(item["dueAtUtc"], "2030-03-10T07:30:00Z");
  // The following date is taken from the original 02:30 and not from the shifted 03:30, which
  // would give 07:30 UTC here and leave the series an hour late from then on.
  EXPECT_EQ(item["nextOccurrenceUtc"], "2030-03-11T06:30:00Z") << "back to 02:30, now summer time";
  // The lead is taken off the instant, not the local clock: 07:30 less 30 minutes is 07:00 UTC,
  // the moment the clocks jump to 03:00.
  EXPECT_EQ(s.nextNotice(id), "2030-03-10T07:00:00Z");
}

TEST(Schedules, UntilRunsToTheEndOfThatDayInTheItemsZone) {
  Scheduling s("2030-02-01T00:00:00Z");
  // The zones lie on either side of UTC, so a limit read as 3 March 23:59:59 UTC would fail both
  // cases: Mexico City would lose its last date, 4 March 02:00 UTC, and Madrid would gain one at 3
  // March 23:30 UTC.
  const struct {
    const char* zone;
    const char* dueLocal;
    std::vector<const char*> dues;  // the occurrences, the first included
  } cases[] = {
      // 20:00 on 3 March in Mexico City is already 4 March in UTC, and still in the series.
      {"America/Mexico_City", "2030-03-01T20:00:00",
       {"2030-03-02T02:00:00Z", "2030-03-03T02:00:00Z", "2030-03-04T02:00:00Z"}},
      // 00:30 on 4 March in Madrid is still 3 March in UTC, and already out of it.
      {"Europe/Madrid", "2030-03-02T00:30:00", {"2030-03-01T23:30:00Z", "2030-03-02T23:30:00Z"}},
  };
  for (const auto& c : cases) {
    const auto id = create(s.owner, "/api/v1/reminders",
                           reminder({{"timezone", c.zone}, {"dueAtLocal", c.dueLocal},
                                     {"recurrenceRule", "FREQ=DAILY;UNTIL=20300303T235959Z"}}));
    const std::string path = "/api/v1/reminders/" + id;
    // Each turn checks the current occurrence and then completes it, which moves the reminder to
    // the next. The clock stays in February, so occurrences are completed ahead of time.
    for (std::size_t i = 0; i < c.dues.size(); ++i) {
      const auto item = itemIn(s.owner, "/api/v1/reminders/mine", id);
      EXPECT_EQ(item["status"], "pending") << c.zone;
      EXPECT_EQ(item["dueAtUtc"], c.dues[i]) << c.zone;
      // The last occurrence must already announce that nothing follows, before it is completed.
      EXPECT_EQ(item["nextOccurrenceUtc"], i + 1 < c.dues.size() ? Json(c.dues[i + 1]) : Json(nullptr)) << c.zone;
      EXPECT_EQ(s.owner.post(path + "/complete", Json::object()).status, 200);
    }
    // Reached after as many completions as there are dates listed, so the series is neither
    // shorter nor longer than the table says.
    EXPECT_EQ(itemIn(s.owner, "/api/v1/reminders/mine", id)["status"], "completed") << c.zone;
  }
}

TEST(TestClock, TheRouteExistsOnlyWithTheFlag) {
  // Default options carry no clock argument, unlike the service inside Scheduling.
  Service plain;
  Client client(plain.baseUrl());
  const auto r = client.post("/api/v1/test/clock", {{"nowUtc", "2030-01-01T00:00:00Z"}});
  EXPECT_EQ(r.status, 404) << r.body;
}

TEST(TestClock, SettingTheClockMovesTheServicesNowAndBadValuesAreRefused) {
  Scheduling s("2030-05-10T08:00:00Z");
  const auto task = s.owner.post("/api/v1/tasks", {{"title", "Report"}, {"timezone", "UTC"}});
  ASSERT_EQ(task.status, 201);
  // The first 16 characters run up to the minute, so seconds that pass between setting the clock
  // and creating the task do not matter.
  EXPECT_EQ(task.json()["data"]["createdAt"].get<std::string>().substr(0, 16), "2030-05-10T08:00");

  const auto set = s.owner.post("/api/v1/test/clock", {{"nowUtc", "2031-01-02T03:04:05Z"}});
  EXPECT_EQ(set.json()["data"]["nowUtc"].get<std::string>().substr(0, 16), "2031-01-02T03:04");
  // Covers a missing value, text that is no instant, years too early and too late, and a number.
  // In the last body the null is fine by itself, as the reset below shows, so it is the extra key
  // that must be refused.
  for (const Json& body : {Json::object(), Json{{"nowUtc", "soon"}}, Json{{"nowUtc", "1999-12-31T23:59:59Z"}},
                           Json{{"nowUtc", "2101-01-01T00:00:00Z"}}, Json{{"nowUtc", 5}},
                           Json{{"nowUtc", nullptr}, {"frozen", true}}}) {
    const auto r = s.owner.post("/api/v1/test/clock", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    // The details must name the key at fault: frozen for the last body, nowUtc for the others,
    // including the empty one.
    EXPECT_TRUE(r.json()["details"].contains(body.contains("frozen") ? "frozen" : "nowUtc")) << r.body;
  }
  // Back to the system clock.
  const auto back = s.owner.post("/api/v1/test/clock", {{"nowUtc", nullptr}});
  EXPECT_EQ(back.status, 200);
  // ISO times sort as text in time order, so the 2031 time set above would fail this. It holds
  // while the machine's own clock is before 2031.
  EXPECT_LT(back.json()["data"]["nowUtc"].get<std::string>(), "2031");
}

TEST(Search, MatchesTheTextOfDescriptionsNotTheirMarkup) {
  Scheduling s("2030-01-01T00:00:00Z");
  // Stored with an entity, so "amp" is in the markup while the text reads "Tom & Jerry". The
  // titles in this test contain none of the searched texts, so a title cannot explain a hit.
  create(s.owner, "/api/v1/tasks", {{"title", "Cartoon"}, {"timezone", "UTC"}, {"description", "<p>Tom &amp; Jerry</p>"}});
  // "loud voice" has to match across the closing strong tag and without regard to case, while
  // "strong" itself must find nothing.
  create(s.owner, "/api/v1/tasks",
         {{"title", "Shout"}, {"timezone", "UTC"}, {"description", "<p><strong>Loud</strong> voice</p><p>second line</p>"}});
  create(s.owner, "/api/v1/tasks", {{"title", "Maths"}, {"timezone", "UTC"}, {"description", "1 &lt; 2"}});
  const struct {
    const char* search;
    std::vector<std::string> titles;
  } cases[] = {
      {"amp", {}},
      {"strong", {}},
      {"<p>", {}},
      {"Tom & Jerry", {"Cartoon"}},
      {"loud voice", {"Shout"}},
      {"second", {"Shout"}},
      {"1 < 2", {"Maths"}},
      {"lt", {}},
  };
  for (const auto& c : cases) {
    std::string query;
    // Encodes every byte, so that characters such as & and < cannot break the query string: "<p>"
    // becomes %3C%70%3E. The unsigned type matters, because a negative char would be widened and
    // print more than two digits.
    for (unsigned char ch : std::string(c.search)) {
      // Room for the percent sign, two digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      query += hex;
    }
    // Compares the whole list of titles, so an extra hit fails as well as a missing one, and an
    // empty list means no task may match.
    EXPECT_EQ(titlesOf(listOf(s.owner, "/api/v1/tasks/mine?search=" + query)), c.titles) << c.search;
  }
}
