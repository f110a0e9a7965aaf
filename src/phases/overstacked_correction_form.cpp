/*
 * Names the unit that has to leave an overstacked hex and runs the model of the dialog in which a
 * player destroys such units. The constructor lists the hexes once; ShowHex then rebuilds the
 * reason and the candidate units from the hex's live stack, and a destruction either shows the
 * same hex again or moves Over_Index forward to a later hex of a local power. An Over_Index of -1
 * means that nothing is left, and FormDestroy reads it to decide whether the digression ends.
 */
#include "phases/overstacked_correction_form.h"

#include <memory>
#include <utility>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "phases/phase_steps.h"
#include "platform/messages.h"
#include "standins/help.h"
#include "standins/phases.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TMoveResult;

// Null when the session has no stacks or no grid, so callers test the result before they use it.
TMapStack* OverstackedMapStack(Session& session, TSmallPoint Hex) {
  TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  return grid != nullptr ? grid->GetItem(Hex.x, Hex.y) : nullptr;
}

bool OverstackedFlyingBoat(const TUnit& U) {
  const auto* air = dynamic_cast<const TAirUnit*>(&U);
  return air != nullptr && air->FlyingBoat();
}

// The unit's major power has a player at this computer.
bool CorrectedHere(const TUnit* U) {
  const TMajorCountry* power = U != nullptr ? UnitMajorCountry(*U) : nullptr;
  return power != nullptr && power->Local();
}

}  // namespace

// An Index outside the list, such as the -1 of a finished dialog, gives null just like a hex with
// no unit to remove.
TUnit* OverstackedUnitToRemove(Session& session, const THexList& Hexes, std::int32_t Index) {
  if (Index < 0 || Index >= Hexes.Count()) return nullptr;
  return OverstackedUnitToRemoveAt(session, Hexes.GetItem(Index));
}

// Units are judged against the side that controls the hex, and the broken limit, asked once for
// the whole stack, picks the kind of unit. The first match in stack order is the answer.
TUnit* OverstackedUnitToRemoveAt(Session& session, TSmallPoint hex) {
  if (!session.map) return nullptr;
  TMapStack* stack = OverstackedMapStack(session, hex);
  if (stack == nullptr) return nullptr;
  const TSides side = session.map->GetHexControlSide(hex.x, hex.y);
  const TMoveResult result = stack->OverStackedResult(nullptr);
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* U = stack->GetItem(i);
    if (U == nullptr) continue;
    const bool ours = U->Side() == side;
    bool match = false;
    switch (result) {
      case mvStackingNoCoop:
      case mvStackingNaval:
        match = U->IsNavalUnit() && ours;
        break;
      case mvStackingLand: {
        const bool partisan = U->UnitType() == TUnitType::utPartisan;
        // Partisans count the other way round: an ordinary land unit matches when it is of the
        // controlling side, a partisan when it is not.
        match = U->IsLandUnit() && ((!partisan && ours) || (partisan && !ours));
        break;
      }
      case mvStackingAir:
        match = U->IsAirUnit() && ours;
        break;
      case mvStackingFlyingBoat:
        match = U->IsAirUnit() && ours && OverstackedFlyingBoat(*U);
        break;
      case mvStackingOil:
        // Points match whichever side they belong to, unlike the units above.
        match = U->UnitType() == TUnitType::utOilPoints;
        break;
      case mvStackingBuildPoints:
        match = U->UnitType() == TUnitType::utBuildPoints;
        break;
      default:
        return nullptr;
    }
    if (match) return U;
  }
  return nullptr;
}

TOverstackedCorrectionForm::TOverstackedCorrectionForm(Session& session) : session_(session) {
  AnyOverStackedHexes(session_, &FHexes);
  CenterLinked = session_.view.centerLinkedMap;
  Over_Index = 0;
  // A single hex is taken without asking whose it is; among several the first whose unit belongs
  // to a power played here is wanted.
  if (FHexes.Count() > 1) {
    for (std::int32_t i = 0; i < FHexes.Count(); ++i) {
      const TUnit* U = OverstackedUnitToRemove(session_, FHexes, i);
      if (U == nullptr) break;
      if (CorrectedHere(U)) {
        Over_Index = i;
        break;
      }
    }
  }
  EnableDone(session_, false);
}

TSmallPoint TOverstackedCorrectionForm::CurrentHex() const {
  if (Over_Index < 0 || Over_Index >= FHexes.Count()) return kNoHex;
  return FHexes.GetItem(Over_Index);
}

void TOverstackedCorrectionForm::FormShow() {
  ShowHex();
}

// The tick goes back to the session even without a hex to centre on, because the constructor reads
// its starting value there.
void TOverstackedCorrectionForm::CentreOn(TSmallPoint Hex) {
  session_.view.centerLinkedMap = CenterLinked;
  if (CenterLinked && Hex != kNoHex) session_.Views().CenterOnHex(Hex.x, Hex.y);
}

void TOverstackedCorrectionForm::ShowHex() {
  const TSmallPoint hex = CurrentHex();
  // The old pointers go first, so a hex without a stack ends with an empty list and no chosen
  // unit.
  Units.clear();
  VUnit = nullptr;
  CentreOn(hex);
  TMapStack* stack = hex != kNoHex ? OverstackedMapStack(session_, hex) : nullptr;
  if (stack != nullptr && session_.map) {
    const TMap& map = *session_.map;
    const TSides side = map.GetHexControlSide(hex.x, hex.y);
    const bool lake = map.GetWeatherTerrain(hex.x, hex.y) == TTerrainTypes::teLake;
    const bool coastal = map.WeatherCoastalHex(hex.x, hex.y);
    const TMoveResult result = stack->OverStackedResult(nullptr);
    auto listIf = [&](auto&& wanted) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* U = stack->GetItem(i);
        if (U != nullptr && wanted(*U, U->Side() == side)) Units.push_back(U);
      }
    };
    switch (result) {
      case mvStackingNoCoop:
        WhyOverstacked = "Units in the hex do not cooperate.";
        listIf([](const TUnit& U, bool ours) { return U.IsNavalUnit() && ours; });
        break;
      case mvStackingLand:
        WhyOverstacked = lake ? "Land units in lake hex." : "Land units are overstacked.";
        // In a lake hex the land units of both sides are listed; elsewhere those of the
        // controlling side alone.
        listIf([lake](const TUnit& U, bool ours) { return U.IsLandUnit() && (ours || lake); });
        break;
      case mvStackingAir:
        WhyOverstacked = lake ? "Air units in lake hex." : "Air units are overstacked.";
        listIf([lake](const TUnit& U, bool ours) { return U.IsAirUnit() && (ours || lake); });
        break;
      case mvStackingFlyingBoat: {
        // A hex that is neither coastal nor lake in the present weather counts as a frozen lake,
        // and then flying boats of either side are listed.
        const bool open = coastal || lake;
        WhyOverstacked = open ? "Flying boats are overstacked." : "Flying boats in frozen lake.";
        listIf([open](const TUnit& U, bool ours) {
          return U.IsAirUnit() && OverstackedFlyingBoat(U) && (ours || !open);
        });
        break;
      }
      case mvStackingNaval:
        WhyOverstacked = "Naval units are overstacked.";
        listIf([](const TUnit& U, bool ours) { return U.IsNavalUnit() && ours; });
        break;
      case mvStackingOil:
        WhyOverstacked = "Oil points are overstacked.";
        PendingOverstackedPointsSplit("TOverstackedCorrectionForm (oil points)");
      case mvStackingBuildPoints:
        WhyOverstacked = "Build points are overstacked.";
        PendingOverstackedPointsSplit("TOverstackedCorrectionForm (build points)");
      default:
        break;
    }
  }
  // With nothing to pick, OK must open or the player could not leave; otherwise the first unit is
  // preselected and OK stays shut.
  if (Units.empty()) {
    OKEnabled = true;
  } else {
    VUnit = Units.front();
    DestroyEnabled = true;
    OKEnabled = false;
  }
  Notify();
}

void TOverstackedCorrectionForm::SelectUnit(TUnit* U) {
  // The argument is compared with the list and not dereferenced, so a unit that is no longer
  // listed is ignored.
  for (TUnit* listed : Units) {
    if (listed == U) {
      VUnit = U;
      Notify();
      return;
    }
  }
}

void TOverstackedCorrectionForm::DestroyOverButClick() {
  if (VUnit == nullptr || !DestroyEnabled) return;
  TUnit& U = *VUnit;
  // Cleared before the unit goes, so a repeated click finds nothing chosen until ShowHex picks
  // again.
  VUnit = nullptr;
  if (OptionOn(session_, TOptionalRule::Pilots) && U.IsAirUnit()) RecordUnitDestroyed(session_, U);
  const TMajorCountry* power = UnitMajorCountry(U);
  const std::string name = U.ViewName();
  U.MoveToDestroyStack("  " + name + ", belonging to " +
                           (power != nullptr ? power->GetName() : std::string()) +
                           ", was destroyed due to overstacking.",
                       true, true);
  session_.Messages().Show(platform::MessageKind::Information, "overstacked.destroyed",
                           name + " destroyed.");
  std::erase(Units, &U);
  TMapStack* stack = OverstackedMapStack(session_, CurrentHex());
  if (stack == nullptr) {
    Notify();
    return;
  }
  // The hex may still break a limit, perhaps another one, so the reason and the list are built
  // afresh from what remains.
  if (stack->CheckOverStacked(nullptr)) {
    ShowHex();
    DestroyEnabled = true;
    Notify();
    return;
  }
  // The search goes forward only. With four hexes and Over_Index 1, a hex 2 that belongs to a
  // power played elsewhere is passed over and a local hex 3 is shown next.
  for (std::int32_t i = Over_Index + 1; i < FHexes.Count(); ++i) {
    if (CorrectedHere(OverstackedUnitToRemove(session_, FHexes, i))) {
      Over_Index = i;
      ShowHex();
      DestroyEnabled = true;
      OKEnabled = false;
      EnableDone(session_, false);
      Notify();
      return;
    }
  }
  DestroyEnabled = false;
  OKEnabled = true;
  Over_Index = -1;
  Notify();
}

bool TOverstackedCorrectionForm::OKButClick() {
  if (!OKEnabled || Closed()) return false;
  Close();
  // This takes the session's hold on the dialog away, so no member may be touched after it
  // returns.
  FormDestroy();
  return true;
}

void TOverstackedCorrectionForm::CenterClick(bool Checked) {
  CenterLinked = Checked;
  // This centres on the first hex of the list, not on the one being corrected.
  CentreOn(FHexes.Count() > 0 ? FHexes.GetItem(0) : kNoHex);
  Notify();
}

void TOverstackedCorrectionForm::OverStackedHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

void TOverstackedCorrectionForm::FormDestroy() {
  Session& session = session_;
  const bool done = FHexes.Count() == 0 || Over_Index == -1;
  // The session lets go of the dialog; this call keeps it until it returns.
  const std::shared_ptr<TOverstackedCorrectionForm> keep =
      std::move(session.view.overstackedCorrection);
  // By now the session's pointer to the dialog is empty, so the digression ends with no dialog on
  // show.
  if (done) EndFixOverstackingDigression(session);
}

}  // namespace veltrana
