#include "game/session.h"

#include <chrono>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <ctime>

#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "game/air_mission_state.h"
#include "game/land_combat.h"
#include "combat/naval_combat_step.h"
#include "countries/country_state.h"
#include "countries/delayed_entry_actions.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/us_entry.h"
#include "countries/us_entry_options.h"
#include "economy/resource_routes.h"
#include "countries/trade_agreement.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session_check.h"
#include "movement/move_search_scratch.h"
#include "movement/relocation_hexes.h"
#include "game/supply_tables.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "recordlog/grl_state.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "game/setup_units.h"
#include "tables/undo_data.h"
#include "units/broken_down_units.h"
#include "units/change_control_table.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/map_pictures.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// Inert services for a platform that leaves them out.
class InertTimers : public platform::Timers {
 public:
  void SetEnabled(platform::TimerId timer, bool enabled) override {
    enabled_[static_cast<int>(timer)] = enabled;
  }
  bool Enabled(platform::TimerId timer) const override { return enabled_[static_cast<int>(timer)]; }
  void SetCallback(platform::TimerId, std::function<void()>) override {}
  void SetInterval(platform::TimerId timer, int milliseconds) override {
    intervals_[static_cast<std::size_t>(timer)] = milliseconds;
  }
  int Interval(platform::TimerId timer) const override { return intervals_[static_cast<std::size_t>(timer)]; }

 private:
  bool enabled_[platform::kTimerCount] = {false, true, false, false, false, false};
  std::array<int, platform::kTimerCount> intervals_ = platform::kTimerIntervals;
};

// Without a screen: one monitor of the usual size and scale.
class OneMonitor : public platform::Monitors {
 public:
  std::vector<platform::MonitorRect> Rects() const override { return {{0, 0, 1920, 1080}}; }
  int PixelsPerInch() const override { return 96; }
};

class NoTransport : public platform::Transport {
 public:
  void SendGRL(std::string_view) override {}
};

// No web client: every request goes unanswered.
class NoHttp : public platform::Http {
 public:
  platform::HttpReply Get(std::string_view) override { return Unanswered(); }
  platform::HttpReply Post(std::string_view, std::string_view) override { return Unanswered(); }
  void StartGet(std::string_view, std::function<void(const platform::HttpReply&)> done) override {
    if (done) done(Unanswered());
  }
  void ClearCookies() override {}

 private:
  static platform::HttpReply Unanswered() {
    platform::HttpReply reply;
    reply.Error = "No web client";
    return reply;
  }
};

class NoViews : public platform::ViewNotifications {
 public:
  void RedrawHex(int, int) override {}
  void ChangeDisplayedCountry(int) override {}
  void EnableRecompute() override {}
};

class NoLoadStatus : public platform::LoadStatus {
 public:
  void SetLoadStatusLabel(std::string_view, int, int) override {}
};

// Without a screen: every character half as wide as the font is high.
class EstimatedTextMeasurer : public platform::TextMeasurer {
 public:
  int TextWidth(const platform::TextFont& font, std::string_view text) override {
    return static_cast<int>(text.size()) * font.size / 2;
  }
  int TextHeight(const platform::TextFont& font, std::string_view) override {
    return font.size * 3 / 2;
  }
};

std::optional<platform::LocalDateTime> LocalDateTimeOf(std::time_t time) {
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  return platform::LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_wday,        local.tm_hour,    local.tm_min,
                                 local.tm_sec};
}

// The standard library's clock, in the C locale's forms.
class StdClock : public platform::Clock {
 public:
  std::string ShortDateText() override { return Now("%x"); }
  std::string TimeText() override { return Now("%X"); }
  int MillisecondsOfDay() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(ms);
  }

  platform::LocalDateTime Now() override {
    return LocalDateTimeOf(std::time(nullptr)).value_or(platform::LocalDateTime{});
  }

 private:
  static std::string Now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
  }
};

class NoStandIns : public platform::StandIns {
 public:
  void PassedBy(std::string_view, std::vector<std::string>) override {}
};

// Files replaced whole, as every file the program writes.
class AtomicFileStore : public platform::FileStore {
 public:
  bool Replace(const std::string& path, std::string_view bytes, std::string& error) override {
    return platform::WriteFileAtomically(path, bytes, error);
  }
  bool CreateFolders(const std::string& path) override {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
  }
  std::optional<platform::LocalDateTime> ModifiedAt(const std::string& path) override {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    const auto system = std::chrono::file_clock::to_sys(written);
    return LocalDateTimeOf(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
  }
  std::vector<std::string> ListFiles(const std::string& folder,
                                     std::string_view extension) override {
    return platform::ListFilesOnDisk(folder, extension);
  }
};

class NoTrace : public platform::Trace {
 public:
  void Line(std::string_view) override {}
};

// No windows: the opening screen answers "quit".
class NoShell : public platform::Shell {
 public:
  void HideMainWindow() override {}
  void ShowMainFormEnableDone() override {}
  void EnableDone(bool) override {}
  void ShowPhase(bool) override {}
  void CloseMainWindow() override {}
  void SelectTheme(int) override {}
  void SetMainWindowOnTop(bool) override {}
  void FixFlags() override {}
  void Beep() override {}
  void ShowSwitchPlayer(const std::string&) override {}
  void ShowImpulse(const std::string&) override {}
  void ShowTurn(const std::string&) override {}
  void SetGameSaved(bool) override {}
  void EnableActivities(bool) override {}
  int ShowGameDialog(int) override { return -1; }
  void CloseGameDialogs() override {}
  OpeningChoice ShowOpeningScreen() override { return {}; }
  bool ShowStartForm() override { return false; }
  void RemoveGameShortcuts() override {}
  void ShowChatButton(bool) override {}
  void UpdateViewToggles(const TViewSettings&) override {}
  void ShowStatus(bool) override {}
  void EnableToolBar(bool) override {}
  void OfferSetupFiles(bool) override {}
  void HideSetupCommands() override {}
};

}  // namespace

Session::Session(platform::Platform platform)
    : platform_(std::move(platform)),
      grl_(std::make_unique<TGRLState>()),
      dice_(std::make_unique<TRandom>(TRandom::ClockSeed())) {
  unitStacks = std::make_unique<TUnitStacks>();
  changedTerrain = std::make_unique<TChangedTerrainTable>();
  filterInputs = std::make_unique<TUnitFilterInputs>();
  usEntryOptions = MakeUSEntryOptions(*this);
  if (!platform_.timers) platform_.timers = std::make_unique<InertTimers>();
  if (!platform_.transport) platform_.transport = std::make_unique<NoTransport>();
  if (!platform_.trace) platform_.trace = std::make_unique<NoTrace>();
  if (!platform_.shell) platform_.shell = std::make_unique<NoShell>();
  if (!platform_.loadStatus) platform_.loadStatus = std::make_unique<NoLoadStatus>();
  if (!platform_.views) platform_.views = std::make_unique<NoViews>();
  if (!platform_.clock) platform_.clock = std::make_unique<StdClock>();
  if (!platform_.monitors) platform_.monitors = std::make_unique<OneMonitor>();
  if (!platform_.standIns) platform_.standIns = std::make_unique<NoStandIns>();
  if (!platform_.files) platform_.files = std::make_unique<AtomicFileStore>();
  if (!platform_.textMeasurer) platform_.textMeasurer = std::make_unique<EstimatedTextMeasurer>();
  if (!platform_.http) platform_.http = std::make_unique<NoHttp>();
}

Session::~Session() {
  // The whole game goes with its session: nothing needs to forget a unit
  // one by one, and what a unit would tell may already be gone.
  control.FreeingGame = true;
  // The units first, while the game and the countries they leave still
  // stand; the combats that list them before.
  airToAir.reset();
  airToAirStorage.reset();
  antiAirCombat.reset();
  airMissions.reset();
  landCombats.reset();
  gameUnits.reset();
}

TKROVGame& Session::CreateGame() {
  game_ = std::make_unique<TKROVGame>();
  view.startingSeed = dice_->Seed();
  tradeAgreements = std::make_unique<TTradeAgreementTable>();
  CreateChangeControlTable(*this);
  CreateDelayedEntryActions(*this);
  CreateUSEntry(*this);
  CreateSurpriseHexes(*this);
  CreateLandCombats(*this);
  return *game_;
}

void Session::FreeGame() {
  // A game left for a new one keeps its units (and the stacks they stand
  // in), whose counter pictures the new units take over; left for a new
  // game or a restore it keeps the map, with the countries the map refers to.
  const bool keepUnits = control.LeavingForNewGame;
  const bool keepMap = control.LeavingForNewGame || control.LeavingForRestore;
  if (view.gameFreed) view.gameFreed(*this);
  if (view.unitPanelsGameFreed) view.unitPanelsGameFreed(*this);
  view.temporaryCarrierPlane.reset();
  view.DialogUnitStack.clear();
  view.airReservesForm.reset();
  view.laioScriptsForm.reset();
  decisionMaker.reset();
  standingOrders.reset();
  brokenDownUnits.reset();
  gameFilterData.reset();
  view.savedFileName.clear();
  saving.SavedCurrentGame = false;
  control.AwaitingGameStart = false;
  // The set-up tray lists the game's units and stands on screen: it goes
  // with its game, before the units.
  FreeSetupTray(*this);
  // The combats list units: they go before the units do.
  FreeLandCombats(*this);
  airMissions.reset();
  // The whole game goes: its units need not be taken out of what goes too.
  // The map's and the pools' stacks go first, while the units they hold
  // are still there, so that no unit looks for itself in them as it goes.
  if (!keepUnits) {
    FreeUnitStacks(*this);
    const bool freeing = control.FreeingGame;
    control.FreeingGame = true;
    FreeUnitTable(*this);
    control.FreeingGame = freeing;
  }
  FreeSurpriseHexes(*this);
  antiAirCombat.reset();
  navalCombats.reset();
  navalCombatSteps.reset();
  airToAir.reset();
  airToAirStorage.reset();
  avoidedCombatHexes.reset();
  interceptedBombingHexes.reset();
  game_.reset();
  // The agreements and pacts name countries; they go first.
  tradeAgreements.reset();
  neutralityPacts.reset();
  FreeChangeControlTable(*this);
  FreeDelayedEntryActions(*this);
  FreeUSEntry(*this);
  view.entryPoolForm.reset();
  view.usEntryOptionsForm.reset();
  view.usEntryActionForm.reset();
  if (keepMap && countries) {
    // The kept countries must not point at the players, who go.
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      if (TMajorCountry* power = countries->Major(static_cast<TMajorCountries>(mp))) {
        power->Player = nullptr;
      }
    }
  }
  players.reset();
  supplyTables.reset();
  if (keepMap) return;
  // The map's sites and hexes refer to the countries.
  map.reset();
  countries.reset();
}

namespace session_detail {

constinit thread_local Session* gCurrentSession = nullptr;

void NoCurrentSession() {
  std::fputs("veltrana: no current session\n", stderr);
  std::abort();
}

}  // namespace session_detail

void RequireCurrentSession(const Session& session) {
  if (session_detail::gCurrentSession != nullptr && session_detail::gCurrentSession != &session) {
    throw EWrongSession("A session's record is applied while another session is current");
  }
}

SessionScope::SessionScope(Session& session) : previous_(session_detail::gCurrentSession) {
  session_detail::gCurrentSession = &session;
}

SessionScope::~SessionScope() {
  session_detail::gCurrentSession = previous_;
}

}  // namespace veltrana
