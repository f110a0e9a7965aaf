#include "game/supply_recompute.h"

#include <string>

#include "countries/country_state.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "movement/sea_area_supply.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "movement/supply_validation.h"
#include "movement/tertiary_sources.h"
#include "game/unit_supply_passes.h"
#include "recordlog/record_log_file.h"
#include "movement/supply_sources_form.h"

namespace veltrana {

namespace {

// When a step runs: always, with the sources changed, or under the network
// condition (read afresh before each step; no step changes the flags).
enum class TRunsWhen : std::uint8_t { Always, SourcesChanged, Network };

struct TSupplyStep {
  TRunsWhen when;
  // The load-status progress shown before the step; 0 for none.
  int progress;
  void (*run)(Session&);
};

// The network build and the unit searches, in their fixed order.
constexpr TSupplyStep kSteps[] = {
    {TRunsWhen::SourcesChanged, 0, [](Session& s) { BuildPrimarySupplySources(s); }},
    {TRunsWhen::SourcesChanged, 0, [](Session& s) { BuildMinorCountrySupplySources(s); }},
    {TRunsWhen::Network, 0, [](Session& s) { InitSeaAreaSupplyStatus(s); }},
    {TRunsWhen::Network, 10, [](Session& s) { IdentifyValidSecondary(s); }},
    {TRunsWhen::Network, 30, [](Session& s) { IdentifyAllValidTertiary(s, true, false, true); }},
    {TRunsWhen::Network, 40, [](Session& s) { IdentifyAllValidTertiary(s, true, false, false); }},
    {TRunsWhen::Network, 50,
     [](Session& s) { IdentifySeaAreasSupply(s, true, true, false, false); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifyOverseasSupplySources(s); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifySeaAreasSupply(s, true, true, false, true); }},
    {TRunsWhen::Network, 55, [](Session& s) { IdentifyOverseasSupplySources(s); }},
    {TRunsWhen::Network, 60, [](Session& s) { IdentifyOverseasSupplySources(s); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifyAllValidTertiary(s, true, true, true); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifyAllValidTertiary(s, true, true, false); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifyAllValidTertiary(s, false, false, true); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifyAllValidTertiary(s, false, false, false); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifySeaAreasSupply(s, true, true, true, true); }},
    {TRunsWhen::Network, 0, [](Session& s) { IdentifySeaAreasSupply(s, true, false, true, true); }},
    {TRunsWhen::Always, 0, [](Session& s) { FindSupplyForAllUnits(s, true); }},
    {TRunsWhen::Network, 65,
     [](Session& s) { IdentifySeaAreasSupply(s, false, true, false, true); }},
    {TRunsWhen::Network, 95,
     [](Session& s) { IdentifySeaAreasSupply(s, false, true, true, true); }},
    {TRunsWhen::Network, 0,
     [](Session& s) { IdentifySeaAreasSupply(s, false, false, true, true); }},
    {TRunsWhen::Always, 0, [](Session& s) { FindSupplyForAllUnits(s, false); }},
};

bool StepRuns(const TSupplyFlags& Flags, TRunsWhen When) {
  switch (When) {
    case TRunsWhen::Always:
      return true;
    case TRunsWhen::SourcesChanged:
      return Flags.SupplySourcesChanged();
    case TRunsWhen::Network:
      return Flags.NetworkCondition();
  }
  return false;
}

void RunBuild(Session& session, TSupplyTables& tables) {
  TSupplyFlags& flags = tables.Flags;
  platform::Clock& clock = session.Clock();
  const bool loading = session.control.CreatingNewGame || session.control.RestoringGame;
  TWaitCursor wait(session);
  // A record 40 per unit and pass: the log flushes them together at the end.
  TRecordLogBatch logBatch(session);
  // Map-wide answers are found once per recompute: no unit moves inside it.
  TSupplySearch& search = tables.Search();
  ForgetSupplySwedenScan(session);
  search.InRecompute = true;
  search.HexCache.Open();
  struct TLeave {
    TSupplySearch& search;
    ~TLeave() {
      search.InRecompute = false;
      search.HexCache.Close();
      search.SwedenStacksSeen = -1;
      search.SwedenOKAnswer = -1;
    }
  } leave{search};
  // Home countries do not change while supply is found: each is found once.
  const HomeCountryCacheScope homes(session.countries.get());
  const int start = clock.MillisecondsOfDay();
  MarkUnfoundPathsNoPower(tables);
  if (flags.SupplyAllChanged && tables.SupplyCountriesKept) {
    // A restored game's first recompute: the countries as the game saved
    // them.
    tables.SupplyCountriesKept = false;
  } else if (flags.SupplyAllChanged) {
    SelectSupplyCountries(session);
    if (tables.StepRecorder != nullptr) tables.StepRecorder->StepRan(0);
  }
  int last = clock.MillisecondsOfDay();
  std::string text = "Supply: " + std::to_string(last - start);
  int number = 0;
  for (const TSupplyStep& step : kSteps) {
    ++number;
    if (StepRuns(flags, step.when)) {
      if (step.progress != 0 && loading)
        session.LoadStatus().SetLoadStatusLabel("Determining Supply", 96, step.progress);
      step.run(session);
      if (tables.StepRecorder != nullptr) tables.StepRecorder->StepRan(number);
    }
    const int now = clock.MillisecondsOfDay();
    text += ", " + std::to_string(now - last);
    last = now;
  }
  // The connections that paths found again have left behind go.
  DropUnnamedConnections(tables);
  text += ", " + std::to_string(clock.MillisecondsOfDay() - start);
  tables.DebugText = std::move(text);
  flags.SupplyDetermined = true;
  flags.ClearSupplyChanged();
}

}  // namespace

void DetermineSupply(Session& session, bool ShowSources, std::int32_t UndoUnit) {
  // While the display of the sources is open it shows a snapshot, so the
  // recompute need not wait for it to close.
  if (session.Game() == nullptr || !session.supplyTables) return;
  TSupplyTables& tables = *session.supplyTables;
  TSupplyFlags& flags = tables.Flags;
  if (!flags.SupplyInitialized) return;
  flags.SupplyUndoUnit = UndoUnit;
  if (!flags.SupplyDetermined || !flags.SupplyUpToDate()) RunBuild(session, tables);
  if (ShowSources) ShowSupplySourcesDisplay(session);
  flags.SupplyDone = true;
}

void SetAllSupplyChanged(Session& session) {
  SupplyTables(session).Flags.SetAllSupplyChanged();
}

void DetermineSupplyAfterLoad(Session& session) {
  InitSupplyCountryFlags(session);
  SetAllSupplyChanged(session);
  SupplyTables(session).Flags.SupplyDetermined = false;
  DetermineSupply(session, false, -1);
}

void MarkSupplyChangedBothSides(Session& session) {
  TSupplyFlags& flags = SupplyTables(session).Flags;
  for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
    flags.Note(&TSupplyFlags::LandPathsLost, side);
    flags.Note(&TSupplyFlags::LandPathsGained, side);
    flags.Note(&TSupplyFlags::LandNetChanged, side);
  }
}

}  // namespace veltrana
