// The time-zone service: the platform's own offset from UTC, and a fixed one for --tz.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/services.h"

namespace tav {
namespace {

// Sets TZ for the test's length, as a player's system would.
class ZoneOf {
 public:
  explicit ZoneOf(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneOf() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeZone, TheSystemZoneGivesTheOffsetOfTheMomentAskedAbout) {
  // Central European time in POSIX form: +01:00, and +02:00 in summer (last Sunday of March to
  // the last Sunday of October).
  ZoneOf zone("CET-1CEST,M3.5.0,M10.5.0/3");
  SystemTimeZone system;
  const UtcTime winter{std::chrono::seconds{1798000000}};  // 2026-12-23
  const UtcTime summer{std::chrono::seconds{1784000000}};  // 2026-07-14
  EXPECT_EQ(system.UtcOffsetMinutes(winter), 60);
  EXPECT_EQ(system.UtcOffsetMinutes(summer), 120);
  ZoneOf india("IST-5:30");
  EXPECT_EQ(system.UtcOffsetMinutes(winter), 330);
  ZoneOf newfoundland("NST3:30");
  EXPECT_EQ(system.UtcOffsetMinutes(winter), -210);
}

TEST(TimeZone, TzFixesTheOffsetAndRefusesWhatIsNoOffset) {
  struct Case {
    const char* arg;
    std::optional<int> minutes;
  };
  const Case cases[] = {{"+02:00", 120}, {"-05:30", -330}, {"Z", 0}, {"+14:00", 840}, {"+18:00", 1080},
                        {"-18:00", -1080}, {"+19:00", std::nullopt}, {"2", std::nullopt}, {"+2:00", std::nullopt},
                        {"+02:75", std::nullopt}, {"", std::nullopt}, {"+02:00x", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string error;
    std::optional<Options> o = ParseOptions({"--tz", c.arg}, error);
    if (c.minutes) {
      ASSERT_TRUE(o) << error;
      EXPECT_EQ(o->tz, c.minutes);
      FixedTimeZone fixed(*o->tz);
      EXPECT_EQ(fixed.UtcOffsetMinutes(UtcTime{}), *c.minutes);
    } else {
      EXPECT_FALSE(o);
      EXPECT_NE(error.find("--tz"), std::string::npos);
    }
  }
  std::string error;
  EXPECT_FALSE(ParseOptions({"--tz"}, error));
}

}  // namespace
}  // namespace tav
