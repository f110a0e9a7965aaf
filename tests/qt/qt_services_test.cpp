// The Qt timers call what the window connected while they run, and the trace
// keeps its lines in its file.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "qt/qt_platform.h"
#include "qt/qt_view_notifications.h"
#include "support/game_fixture.h"
#include "ui/unit_cycling.h"

namespace veltrana::qt {
namespace {

using platform::TimerId;

TEST(QtTimers, ARunningTimerCallsItsCallbackAndAStoppedOneDoesNot) {
  QtTimers timers;
  EXPECT_EQ(timers.Interval(TimerId::MainKROVTimer), 10);
  EXPECT_EQ(timers.Interval(TimerId::GameDataControlTimer), 30);
  EXPECT_EQ(timers.Interval(TimerId::GameDataTimer), 50);
  EXPECT_FALSE(timers.Enabled(TimerId::MainKROVTimer));
  // This timer is on from the start and gets no callback here, so its ticks in the event loops
  // below must do without one.
  EXPECT_TRUE(timers.Enabled(TimerId::GameDataControlTimer));

  int steps = 0;
  int relays = 0;
  timers.SetCallback(TimerId::MainKROVTimer, [&] {
    ++steps;
    // The control step switches its own timer off, as it does when it waits.
    timers.SetEnabled(TimerId::MainKROVTimer, false);
  });
  // This timer has a callback but is never enabled, so the zero checked at the end shows that
  // connecting alone starts nothing.
  timers.SetCallback(TimerId::GameDataTimer, [&] { ++relays; });
  timers.SetEnabled(TimerId::MainKROVTimer, true);
  EXPECT_TRUE(timers.Enabled(TimerId::MainKROVTimer));

  // The clock limits the wait to two seconds, so a timer that never fires fails the test instead
  // of hanging it.
  QElapsedTimer clock;
  clock.start();
  while (steps == 0 && clock.elapsed() < 2000) QCoreApplication::processEvents();
  // Further rounds of events after the first tick give a wrongly pending second one the chance to
  // show itself.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(timers.Enabled(TimerId::MainKROVTimer));
  EXPECT_EQ(relays, 0);
}

TEST(QtClock, TellsTodayInTheLocalesShortFormAndTheTimeWithSeconds) {
  QtClock clock;
  EXPECT_EQ(clock.ShortDateText(),
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
  const std::string time = clock.TimeText();
  // Hours, minutes and seconds, and no time zone after them.
  EXPECT_EQ(std::count(time.begin(), time.end(), ':'), 2) << time;
  // The last character depends on the locale: "14:05:09" ends in a digit, "2:05:09 PM" in M. The
  // cast is needed because isdigit is undefined for negative char values.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time.back())) || time.back() == 'M') << time;
}

TEST(QtTrace, LinesAreAppendedToItsFile) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path folder =
      fs::temp_directory_path() / ("veltrana_qt_trace_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "Trace.log";
  {
    // The inner block closes this stream, so the earlier line is in the file before the trace
    // opens it. That line must survive, which proves appending and not overwriting.
    std::ofstream earlier(file, std::ios::binary);
    earlier << "[Earlier]: kept\n";
  }
  {
    // The trace is destroyed before the file is read back, so the check does not depend on when it
    // flushes.
    QtTrace trace(file.string());
    trace.Line("[UseGRL]: refused");
    trace.Line("[OpenRecordLog]: cannot open");
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Earlier]: kept\n[UseGRL]: refused\n[OpenRecordLog]: cannot open\n");
  // With an error code remove_all reports a failure there instead of throwing, so a failed
  // clean-up does not fail the test.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(QtViewNotifications, NoticesReachTheViewsThatListen) {
  QtViewNotifications views;
  std::vector<std::string> heard;
  // A lambda connected without a receiver runs directly inside the emitting call, so the notices
  // are heard in order and no event loop is needed.
  QObject::connect(&views, &QtViewNotifications::hexChanged, [&](int column, int row) {
    heard.push_back("hex " + std::to_string(column) + "," + std::to_string(row));
  });
  QObject::connect(&views, &QtViewNotifications::countryChanged,
                   [&](int id) { heard.push_back("country " + std::to_string(id)); });
  QObject::connect(&views, &QtViewNotifications::recomputeEnabled,
                   [&] { heard.push_back("recompute"); });
  // The calls go through the platform's interface, so the test covers the step from its virtual
  // methods to the Qt signals.
  platform::ViewNotifications& rules = views;
  rules.RedrawHex(124, 89);
  rules.ChangeDisplayedCountry(17);
  rules.EnableRecompute();
  EXPECT_EQ(heard, (std::vector<std::string>{"hex 124,89", "country 17", "recompute"}));
}

// The rules' notices about the selected hex and the Previous and Next
// commands reach the main window's operations of this session.
TEST(QtViewNotifications, SelectionNoticesReachTheSelectedHex) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  testing::BuildTwoPlayerGame(computer, 0);
  // Made after the computer and so destroyed before it, which keeps the attached session alive for
  // as long as the views exist.
  QtViewNotifications views;
  views.AttachSession(&computer.session);
  int fixed = 0;
  QObject::connect(&views, &QtViewNotifications::previousNextChanged, [&] { ++fixed; });
  platform::ViewNotifications& rules = views;
  rules.SelectHex(54, 21);
  EXPECT_EQ(CurrSelectedHex(computer.session), (TSmallPoint{54, 21}));
  // Set to true first, so that the false found afterwards can only come from FixPreviousNext
  // working it out anew.
  computer.session.view.previousNextEnabled = true;
  rules.FixPreviousNext();
  // No map window is selected: the commands are off.
  EXPECT_FALSE(computer.session.view.previousNextEnabled);
  // The counter was connected before SelectHex, so one means that selecting the hex did not send
  // this signal as well.
  EXPECT_EQ(fixed, 1);
}

}  // namespace
}  // namespace veltrana::qt
