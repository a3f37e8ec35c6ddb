// The login's one deadline, the failed login a client repeats at once, and the keys of a
// connection string the driver does not know: on fixed points in time, without waiting.
#include "Connection.h"
#include "ConnectionKeys.h"
#include "Deadline.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kesto::odbc {
namespace {

using std::chrono::milliseconds;
// Each test measures time from this fixed instant, the clock's epoch, so deadlines are checked
// against chosen points instead of real waiting.
const Clock::time_point t0{};

// Traced for a 2 s limit started at t0: 2000 ms are left at t0 and 500 ms at 1500 ms. At 2600 ms
// the value is 0 but still limited, which keeps "used up" apart from "no limit". passed turns true
// exactly at 2000 ms, not at 1999.
TEST(Deadline, EachStepGetsWhatIsLeftAndNothingOnceItPassed) {
  const Deadline d(Timeout::of(2), t0);
  EXPECT_EQ(d.left(t0).ms, 2000u);
  EXPECT_EQ(d.left(t0 + milliseconds(1500)).ms, 500u) << "the handshake after a slow connect";
  EXPECT_FALSE(d.passed(t0 + milliseconds(1999)));
  EXPECT_TRUE(d.passed(t0 + milliseconds(2000)));
  EXPECT_EQ(d.left(t0 + milliseconds(2600)).ms, 0u) << "the login after a handshake that used it all";
  EXPECT_FALSE(d.left(t0 + milliseconds(2600)).unlimited);
  // slice caps one step's own wait at what remains: asked for 200 ms at 1900 ms it gets 100, at t0
  // the full 200.
  EXPECT_EQ(d.slice(200, t0 + milliseconds(1900)), 100);
  EXPECT_EQ(d.slice(200, t0), 200);
}

// With Timeout::none the remaining time is marked unlimited even after five hours, and slice
// returns the requested 200 unchanged.
TEST(Deadline, WithoutALimitEveryStepWaitsWithoutOne) {
  const Deadline d(Timeout::none(), t0);
  EXPECT_TRUE(d.left(t0 + std::chrono::hours(5)).unlimited);
  EXPECT_FALSE(d.passed(t0 + std::chrono::hours(5)));
  EXPECT_EQ(d.slice(200, t0), 200);
}

TEST(FailedLogin, TheSameStringTriedAgainAtOnceGetsTheAnswerOnce) {
  struct Case {
    const char* what;
    std::u16string again;
    milliseconds after;
    bool repeated;
  };
  // Each case remembers the same failure at t0 in a fresh FailedLogin. Only the identical string
  // inside kRetryWindow gets it back; the window's end itself no longer counts.
  const std::vector<Case> cases = {
      {"the same string at once", u"DSN=a;UID=x", milliseconds(3), true},
      {"just inside the window", u"DSN=a;UID=x", FailedLogin::kRetryWindow - milliseconds(1), true},
      {"after the window", u"DSN=a;UID=x", FailedLogin::kRetryWindow, false},
      {"another string", u"DSN=b;UID=x", milliseconds(3), false},
  };
  for (const auto& c : cases) {
    FailedLogin held;
    held.remember(u"DSN=a;UID=x", {450, "Login timeout expired"}, t0);
    const auto answer = held.repeatedBy(c.again, t0 + c.after);
    EXPECT_EQ(answer.code, c.repeated ? 450 : 0) << c.what;
    EXPECT_EQ(answer.text, c.repeated ? "Login timeout expired" : "") << c.what;
    // The second query comes back empty in every case, so a remembered failure is handed out at
    // most once.
    EXPECT_EQ(held.repeatedBy(c.again, t0 + c.after).code, 0) << c.what << ": answered once only";
  }
}

// ofThread gives each thread its own record: the failure kept here is not seen by the new thread,
// and this thread still gets it afterwards.
TEST(FailedLogin, AnotherThreadsFirstAttemptIsNotAnsweredByIt) {
  FailedLogin::ofThread().remember(u"DSN=a;UID=x", {400, "too many connections"}, Clock::now());
  std::thread([] {
    EXPECT_EQ(FailedLogin::ofThread().repeatedBy(u"DSN=a;UID=x", Clock::now()).code, 0);
  }).join();
  EXPECT_EQ(FailedLogin::ofThread().repeatedBy(u"DSN=a;UID=x", Clock::now()).code, 400);
}

TEST(ConnectionKeys, AnUnknownKeyIsNamedWithTheKeyItResembles) {
  struct Case {
    std::u16string key;
    std::u16string_view resembles;
  };
  // Lower-case and padded spellings, synonyms and one-letter misspellings each map to a known key;
  // words unlike any key give an empty view.
  const std::vector<Case> cases = {
      {u"dsn", u"DSN"},          {u"uid", u"UID"},           {u"Pwd", u"PWD"},     {u" SERVER ", u"SERVER"},
      {u"user", u"UID"},         {u"password", u"PWD"},      {u"host", u"SERVER"}, {u"Servr", u"SERVER"},
      {u"DATABSE", u"DATABASE"}, {u"ClientId", u"CLIENTID"}, {u"Farbe", u""},      {u"XYZ", u""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(isKnownConnectionKey(c.key));
    EXPECT_EQ(resembledConnectionKey(c.key), c.resembles);
  }
  // "codepage" is known in lower case while "dsn" is not, so case matters for some keys and not
  // for others.
  for (const std::u16string_view known : {u"DSN", u"UID", u"PWD", u"SERVER", u"APP", u"codepage"})
    EXPECT_TRUE(isKnownConnectionKey(known));
}

TEST(ConnectionKeys, ParsedKeysInAnotherCaseAreKeptAsUnknownAndNotUsed) {
  Connection c(nullptr);
  // dsn and pwd are set aside and leave their fields empty, CodePage is accepted, and a bare Farbe
  // without '=' still counts as an unknown key.
  c.parseConnectionString(u"dsn=Kesto;UID=DEMO;pwd=demo;APP=x;CodePage=1252;Farbe");
  EXPECT_TRUE(c.dsn.empty());
  EXPECT_TRUE(c.password.empty());
  EXPECT_EQ(c.user, u"DEMO");
  EXPECT_EQ(c.unknownKeys, (std::vector<std::u16string>{u"dsn", u"pwd", u"Farbe"}));
  const std::string text = unknownKeysText(c.unknownKeys);
  // The names are joined with commas and a final "and", and a suggestion is added only where one
  // exists.
  EXPECT_NE(text.find("\"dsn\" (meant \"DSN\"?), \"pwd\" (meant \"PWD\"?) and \"Farbe\" are not"),
            std::string::npos)
      << text;
  // A second parse replaces the earlier list instead of adding to it.
  c.parseConnectionString(u"DSN=Kesto;UID=DEMO;PWD=demo");
  EXPECT_TRUE(c.unknownKeys.empty());
  EXPECT_EQ(unknownKeysText(c.unknownKeys), "");
}

TEST(ConnectionKeys, ConnectingWithoutAServerNamesThePassedOverKeyInsteadOfTheLink) {
  Connection c(nullptr);
  c.parseConnectionString(u"dsn=Kesto;UID=DEMO;PWD=demo");
  // Because "dsn" was not used, the connect fails with 08001, and the pending detail names that
  // key with its suggestion.
  EXPECT_EQ(c.connect(), SQL_ERROR);
  EXPECT_EQ(sqlStateOf(c.errorCode), "08001");
  EXPECT_NE(c.pendingDetail().find("\"dsn\" (meant \"DSN\"?)"), std::string::npos) << c.pendingDetail();
}

}  // namespace
}  // namespace kesto::odbc
