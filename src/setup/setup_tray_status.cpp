// The set-up status of the tray's units, the units in hand and the air
// slots. A status is the tray's own (a byte of the unit that no saved game
// or digest holds); what the tray does to the game travels as records:
// pilots (39), pools (38).

#include <algorithm>
#include <cstdio>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "units/unit_location_text.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using UT = TUnitType;

// The statuses.
constexpr std::uint8_t kUndecided = 1;
constexpr std::uint8_t kNoCarrier = 2;
// Reached when a control click takes a carrier air unit from ready (4). GatherUnitsInHand picks up
// only status 5, so a unit with this status is not gathered into the hand.
constexpr std::uint8_t kNoCarrierInHand = 3;
constexpr std::uint8_t kReady = 4;
constexpr std::uint8_t kInHand = 5;
// Given to a unit sent to either pool: the air reserve when the Pilots option is on, the force
// pool otherwise. BringBackAirUnits finds the units it may return by this status.
constexpr std::uint8_t kReserve = 6;
// The highest status. ChangeStatus refuses anything above it before indexing kChange, whose rows
// have eight columns for 0 to 7, so a new status needs a wider table too.
constexpr std::uint8_t kOnMap = 7;

// The order of the kinds is the first index of kChange; reordering them means reordering the
// table's blocks.
enum class TKind { CarrierAir, Air, Carrier, Other };

// Carrier air is tested before the general air test, so it gets its own kind whatever IsAirType
// answers for it.
TKind KindOf(const TUnit& U) {
  const UT t = U.UnitType();
  if (t == UT::utCarrierAir) return TKind::CarrierAir;
  if (IsAirType(t)) return TKind::Air;
  if (IsCarrierType(t)) return TKind::Carrier;
  return TKind::Other;
}

// The new status of one click, by kind, path (click 0, control 1) and old
// status 1 to 7; 0 for the control path's own entry (status 5 always takes
// the control path).
constexpr std::uint8_t kChange[4][2][8] = {
    // carrier air
    {{0, 2, 5, 4, 5, 0, 1, 7}, {0, 1, 1, 2, 3, 2, 1, 2}},
    // other air
    {{0, 4, 4, 4, 5, 0, 4, 7}, {0, 1, 1, 1, 1, 4, 1, 4}},
    // carrier
    {{0, 5, 5, 5, 5, 0, 5, 7}, {0, 1, 1, 1, 1, 1, 1, 1}},
    // other land and naval
    {{0, 4, 4, 4, 5, 0, 4, 7}, {0, 4, 4, 4, 4, 4, 4, 4}},
};

const TAirUnit* AsAir(const TUnit& U) {
  return dynamic_cast<const TAirUnit*>(&U);
}

// The result indexes AirUnitType, the free slots of a group by kind. A unit that is not a TAirUnit
// gives 0, so callers that touch the slots check first that the unit is an air unit.
std::uint8_t AirKind(const TUnit& U) {
  const TAirUnit* air = AsAir(U);
  return air != nullptr ? static_cast<std::uint8_t>(air->SetupAirUnitType()) : 0;
}

const char* AirAbbreviation(UT Type) {
  switch (Type) {
    case UT::utFighter:
      return "F";
    case UT::utCarrierAir:
      return "CP";
    case UT::utNavalAir:
      return "N";
    case UT::utLandAir:
      return "L";
    case UT::utAirTransport:
      return "A";
    case UT::utVWeapon:
      return "V";
    case UT::utABomb:
      return "AB";
    default:
      return "";
  }
}

// "F3": the air abbreviation and the cost.
std::string TypeLabel(const TUnit& U) {
  return AirAbbreviation(U.UnitType()) + std::to_string(U.Cost());
}

bool InSetupPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pSetup;
}

TMovingStack* TrayMovingStack(Session& session) {
  return session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
}

// The hex of a territorial's home, which the map shows when it is picked.
TSmallPoint TerritorialHomeHex(Session& session, const TUnit& U) {
  // Three home countries are mapped to a fixed city, AOI borrows the capital of Ethiopia, and
  // other countries give their capital only if they are minor countries. Whatever cannot be found
  // ends as kNoHex, on which GatherUnitsInHand leaves the map where it is.
  const TCountryTable& all = session.countries->AllCountries;
  const TGovernedArea* country = all.GetItem(U.Country());
  if (country == nullptr || session.map == nullptr) return kNoHex;
  const auto city = [&session](const char* Name, const char* Country) {
    std::int32_t column = 0, row = 0;
    const TGovernedArea* in = session.countries->AllCountries.FindData(Country);
    if (session.map->FindCityInCountry(Name, in != nullptr ? in->ID : kNoCountryID, column, row,
                                       false)) {
      return TSmallPoint{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
    }
    return kNoHex;
  };
  const std::string& name = country->GetName();
  if (name == "New Caledonia") return city("Noumea", "New Caledonia");
  if (name == "British Somaliland") return city("Berbera", "British Somaliland");
  if (name == "Northern Ireland") return city("Belfast", "Northern Ireland");
  const TGovernedArea* capitalOf = name == "AOI" ? all.FindData("Ethiopia") : country;
  const TMinorCountry* minor = capitalOf != nullptr ? capitalOf->AsMinorCountry() : nullptr;
  return minor != nullptr ? minor->Capital() : kNoHex;
}

}  // namespace

// Works the status out afresh from the unit's pilot, transport and movement, ignoring the status
// it had. MoveCancelled relies on this to put units back after a move that did not happen.
void TSetupForm::SetUnitSetupStatus(TUnit& U) const {
  const bool pilots = OptionOn(session, TOptionalRule::Pilots);
  const TAirUnit* air = AsAir(U);
  std::uint8_t status = kReady;
  switch (KindOf(U)) {
    case TKind::CarrierAir:
      // Without a pilot, or without the Pilots option, the unit has no claim to a slot yet and
      // must compete for one as undecided.
      if (air == nullptr || !air->Pilot() || !pilots) {
        status = kUndecided;
      } else {
        // Being aboard something is not enough: only a transport of a carrier type makes the unit
        // assigned. Aboard anything else it counts as having no carrier.
        const TUnit* transport = U.NotAboardTransport() ? nullptr : U.TransportedByWhom();
        if (transport != nullptr && IsCarrierType(transport->UnitType())) {
          status = U.OnTheMove ? kInHand : kReady;
        } else {
          status = U.OnTheMove ? kNoCarrierInHand : kNoCarrier;
        }
      }
      break;
    case TKind::Air:
      if (air == nullptr || !air->Pilot() || !pilots) {
        status = kUndecided;
      } else {
        status = U.OnTheMove ? kInHand : kReady;
      }
      break;
    case TKind::Carrier:
      if (U.OnTheMove) {
        status = kInHand;
      } else if (!OptionOn(session, TOptionalRule::CarrierPlanes)) {
        status = kReady;
      } else {
        // With carrier planes in play an empty carrier stays undecided, shown as "No Planes",
        // until something is aboard.
        status = U.TransportingTotal() == 0 ? kUndecided : kReady;
      }
      break;
    case TKind::Other:
      status = U.OnTheMove ? kInHand : kReady;
      break;
  }
  U.SetSetupStatus(status);
}

// Gives the free slots of the unit's kind in the selected group and the number of listed units of
// that kind still undecided, the unit itself included if it is. With no group selected the slots
// are 0. Callers compare the two to see whether there is still a choice to make.
std::pair<std::int32_t, std::int32_t> TSetupForm::AirSlotCounts(const TUnit& U) const {
  const TSetupStack* group = SelectedGroup();
  const std::uint8_t kind = AirKind(U);
  const std::int32_t slots = group != nullptr ? group->AirUnitType[kind] : 0;
  std::int32_t undecided = 0;
  for (std::int32_t i = 0; i < AirViewer.Stack.Count(); ++i) {
    const TUnit* listed = AirViewer.Stack.GetItem(i);
    if (listed != nullptr && AsAir(*listed) != nullptr && AirKind(*listed) == kind &&
        listed->SetupStatus() == kUndecided) {
      ++undecided;
    }
  }
  return {slots, undecided};
}

namespace {

// What drawing the line of an undecided air unit makes of it.
std::uint8_t SettledStatus(const TUnit& U, std::int32_t Slots, std::int32_t Undecided) {
  // Only computes, so that SetupStatusText can show the settled status without storing it while
  // SettleSetupStatus stores it. A unit already decided keeps its status.
  if (U.SetupStatus() != kUndecided) return U.SetupStatus();
  switch (KindOf(U)) {
    case TKind::CarrierAir:
      // Carrier air settles only at exactly one slot for one undecided unit, and then still lacks
      // a carrier. At 2/2 it stays undecided.
      return Slots == 1 && Undecided == 1 ? kNoCarrier : kUndecided;
    case TKind::Air:
      // Once there are slots enough for the undecided units there is nothing left to choose. 2
      // slots for 2 units gives ready; 2 slots for 3, or no slot at all, stays undecided.
      return Slots < 1 || Slots < Undecided ? kUndecided : kReady;
    default:
      return kUndecided;
  }
}

}  // namespace

void TSetupForm::SettleSetupStatus(TUnit& U) const {
  if (U.SetupStatus() != kUndecided || !U.IsAirUnit()) return;
  // Outside the set-up phase slots are not counted. The pair 1/1 makes an undecided air unit
  // settle at once: carrier air to no carrier, other air to ready.
  const auto [slots, undecided] =
      InSetupPhase(session) ? AirSlotCounts(U) : std::pair<std::int32_t, std::int32_t>{1, 1};
  U.SetSetupStatus(SettledStatus(U, slots, undecided));
}

std::string TSetupForm::SetupStatusText(const TUnit& U) const {
  std::int32_t slots = 1;
  std::int32_t undecided = 1;
  // For an undecided unit the counts become part of the text. A fighter of cost 3 with two free
  // slots and three undecided fighters reads "F3 2/3"; carrier air leaves out the cost, as in "CP
  // 2/3".
  if (InSetupPhase(session) && U.IsAirUnit()) std::tie(slots, undecided) = AirSlotCounts(U);
  const std::uint8_t status = SettledStatus(U, slots, undecided);
  const auto common = [status]() -> std::string {
    switch (status) {
      case kInHand:
        return "In Stack";
      case kOnMap:
        return "On Map";
      default:
        return "";
    }
  };
  char buffer[64];
  switch (KindOf(U)) {
    case TKind::Carrier:
      if (status == kUndecided) return "No Planes";
      // Status 2 has another meaning for a carrier than for the air units, which is why each kind
      // reads the number through its own case.
      if (status == kNoCarrier) return "Some Planes";
      if (status == kReady) return "Ready";
      return common();
    case TKind::Other:
      return status == kReady ? "Ready" : common();
    case TKind::CarrierAir:
      switch (status) {
        case kUndecided:
          std::snprintf(buffer, sizeof buffer, "%s %d/%d", AirAbbreviation(U.UnitType()), slots,
                        undecided);
          return buffer;
        case kNoCarrier:
          return "No Carrier";
        case kNoCarrierInHand:
          return "In Stack";
        case kReady:
          return "Assigned";
        case kReserve:
          return "Air Reserve";
        default:
          return common();
      }
    case TKind::Air:
      switch (status) {
        case kUndecided:
          std::snprintf(buffer, sizeof buffer, "%s%d %d/%d", AirAbbreviation(U.UnitType()),
                        static_cast<int>(U.Cost()), slots, undecided);
          return buffer;
        case kReady:
          return "Ready";
        case kReserve:
          return "Air Reserve";
        default:
          return common();
      }
  }
  return "";
}

// Returns false only when the player refuses to use up the last air slot; nothing has changed then
// and the click handlers skip their refresh. A status outside 1 to 7 is left alone and still
// counts as handled.
bool TSetupForm::ChangeStatus(TUnit& U, bool ControlClick) {
  const std::uint8_t old = U.SetupStatus();
  if (old < 1 || old > kOnMap) return true;
  const TKind kind = KindOf(U);
  // A plain click on a unit in hand lets it go, so it is treated as a control click.
  const bool control = ControlClick || old == kInHand;
  // Example for a fighter: a plain click takes 1 to 4 and a second one takes 4 to 5, in hand. A
  // third is forced onto the control row, where 5 goes back to 4.
  std::uint8_t next = kChange[static_cast<int>(kind)][control ? 1 : 0][old];
  // Without carrier planes in play a carrier air unit needs no carrier, so the step that would
  // leave it waiting for one makes it ready.
  if (kind == TKind::CarrierAir && next == kNoCarrier &&
      !OptionOn(session, TOptionalRule::CarrierPlanes)) {
    next = kReady;
  }
  if (!control) {
    // The slot is taken before the new status is stored: a refusal must leave the unit undecided,
    // and ConfirmLastAirSlot still counts it among the undecided.
    if (U.IsAirUnit() && old == kUndecided && !TakeAirSlot(U)) return false;
    U.SetSetupStatus(next);
    // The hand is rebuilt from the units whose status is in hand, so the status has to be stored
    // before this call.
    if (next == kInHand) GatherUnitsInHand(false, false);
    return true;
  }
  U.SetSetupStatus(next);
  // These are the steps back to undecided that give up a pilot and a slot. A fighter let go from
  // the hand goes from 5 to 4 and keeps both. The status is already undecided here, so the unit
  // competes again with those brought back.
  if ((kind == TKind::CarrierAir && old == kNoCarrier) || (kind == TKind::Air && old == kReady)) {
    ReleaseAirSlot(U, true);
  }
  if (old == kInHand) MovingStackRemoval(U, true);
  if (old == kOnMap) MapRemovalToSetup(U);
  return true;
}

void TSetupForm::MapRemovalToSetup(TUnit& /*U*/) {}

void TSetupForm::ClearMovingStack() {
  TrayUnitsInHand.Clear();
  TMovingStack* moving = TrayMovingStack(session);
  if (moving == nullptr || moving->Count() == 0) return;
  moving->SetUpdating(true);
  // Runs backwards because units leave the stack during the loop. The removal is told not to
  // refresh, as the update bracket and the stack values are handled once here for the whole stack.
  for (std::int32_t i = moving->Count() - 1; i >= 0; --i) {
    if (TUnit* unit = moving->GetItem(i)) MovingStackRemoval(*unit, false);
  }
  moving->SetStackValues(false, false);
  moving->SetUpdating(false);
}

// MSUFlag is true for a single unit, when this method must bracket the update, recompute the stack
// values and drop the unit from TrayUnitsInHand itself. ClearMovingStack passes false because it
// does that work for the whole stack.
void TSetupForm::MovingStackRemoval(TUnit& U, bool MSUFlag) {
  const TSetupGroups* groups = session.setupGroups.get();
  TMovingStack* moving = TrayMovingStack(session);
  if (groups == nullptr || groups->SetupStackTable.empty() || moving == nullptr) return;
  if (MSUFlag) moving->SetUpdating(true);
  U.MoveToSetup();
  if (MSUFlag) {
    moving->SetStackValues(false, false);
    moving->SetUpdating(false);
    TrayUnitsInHand.DeleteUnit(&U);
  }
  // Other tray units may still be in hand, so the flag follows what is left in the stack.
  SetupStackMoving = moving->Count() > 0;
}

// Rebuilds the hand from scratch: it empties the moving stack, then picks up the listed units
// whose status is in hand. With Release those units get a resting status instead and the hand
// stays empty. Safe to call repeatedly, since nothing depends on what was in hand before.
void TSetupForm::GatherUnitsInHand(bool Release, bool Pop) {
  const TSetupGroups* groups = session.setupGroups.get();
  TMovingStack* moving = TrayMovingStack(session);
  if (groups == nullptr || groups->SetupStackTable.empty()) return;
  if (moving != nullptr) moving->SetUpdating(true);
  ClearMovingStack();
  TrayUnitsInHand.Clear();
  SetupStackMoving = false;
  if (Pop) PopButtons();
  // Supply is not recomputed while a new game is being created.
  const bool recompute = !session.control.CreatingNewGame;
  const auto pick = [this](TTrayList& List, std::int32_t Line, TUnit& U) {
    // The selection flags can be shorter than the list, so they are brought to its length before
    // the line is marked.
    List.Selected.resize(static_cast<std::size_t>(List.Count()), false);
    List.Selected[static_cast<std::size_t>(Line)] = true;
    U.MoveToMovingStack(false);
    TrayUnitsInHand.Add(&U);
  };
  if (AirViewer.Count() > 0) {
    for (std::int32_t i = 0; i < AirViewer.Count(); ++i) {
      TUnit* unit = AirViewer.Unit(i);
      if (unit == nullptr || unit->SetupStatus() != kInHand) continue;
      if (Release) {
        unit->SetSetupStatus(kUndecided);
      } else {
        pick(AirViewer, i, *unit);
      }
    }
    if (recompute) DetermineSupply(session);
  }
  const TUnit* firstTerritorial = nullptr;
  if (LandNavalViewer.Count() > 0) {
    for (std::int32_t i = 0; i < LandNavalViewer.Count(); ++i) {
      TUnit* unit = LandNavalViewer.Unit(i);
      if (unit == nullptr || unit->SetupStatus() != kInHand) continue;
      if (Release) {
        // A carrier goes back to undecided, since whether it has planes is open again; other units
        // here are simply ready.
        unit->SetSetupStatus(IsCarrierType(unit->UnitType()) ? kUndecided : kReady);
      } else {
        pick(LandNavalViewer, i, *unit);
        if (firstTerritorial == nullptr && unit->UnitType() == UT::utTerritorial) {
          firstTerritorial = unit;
        }
      }
    }
    if (recompute) DetermineSupply(session);
  }
  if (!Release && moving != nullptr) {
    // Marks the hand as coming from the tray. HandHoldsOtherUnits tests this place to tell the
    // tray's own units from units picked up elsewhere, which block further picking.
    moving->PickUpPoint = ExpandUnitLocation({TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb});
    moving->SetStackValues(false, false);
  }
  // UnitsDropped and MoveCancelled do nothing unless this is set, so drops and cancellations of
  // other moves leave the tray alone.
  SetupStackMoving = !Release;
  if (moving != nullptr) moving->SetUpdating(false);
  UpdateAirStrings();
  UpdateLandNavalStrings();
  if (firstTerritorial != nullptr) {
    // The map goes to the territorial's home unless the selected map
    // window shows it.
    const TSmallPoint home = TerritorialHomeHex(session, *firstTerritorial);
    if (home != kNoHex) session.Views().CenterSelectedMapOn(home.x, home.y);
  }
}

// --- Air slots ------------------------------------------------------------------------

bool TSetupForm::TakeAirSlot(TUnit& U) {
  // The question comes before the count goes down because it tests the slots still free. With one
  // slot left the player is asked, the rivals go to a pool, and only then does the count fall to
  // 0.
  if (!ConfirmLastAirSlot(U)) return false;
  if (TSetupStack* group = SelectedGroup()) {
    std::uint8_t& free = group->AirUnitType[AirKind(U)];
    // The count is an unsigned byte; lowering it from 0 would wrap round to 255.
    if (free > 0) --free;
  }
  RecordPilotAssigned(session, U, true);
  UpdateAirStrings();
  return true;
}

// Takes the unit out of the tray's lists and the selected group only. Where the unit goes is
// decided by the caller, which has already placed it in a pool.
void TSetupForm::RemoveFromSelectedGroup(TUnit& U, bool FromAirStack) {
  AirViewer.DeleteUnit(&U);
  if (FromAirStack) AirStack.DeleteUnit(&U);
  if (TSetupStack* group = SelectedGroup()) group->DeleteUnit(&U);
}

bool TSetupForm::ConfirmLastAirSlot(TUnit& U) {
  TSetupStack* group = SelectedGroup();
  const std::uint8_t kind = AirKind(U);
  // With two or more slots free, taking one leaves room for others and nothing needs asking.
  if (group == nullptr || group->AirUnitType[kind] >= 2) return true;
  const bool pilots = OptionOn(session, TOptionalRule::Pilots);
  const std::string question =
      "This uses the last available slot for air units of type '" + TypeLabel(U) +
      "'.  If you confirm selecting this unit, the rest will be moved to the " +
      (pilots ? "air reserve" : "force") + " pool.";
  // While Restoring, the question is skipped and the choice counts as confirmed, so the rivals
  // still go to their pool.
  if (!Restoring && !AskNoYes(session, "setup.last_air_slot", question)) return false;
  // Backwards, because RemoveFromSelectedGroup deletes the line just handled.
  for (std::int32_t i = AirViewer.Count() - 1; i >= 0; --i) {
    TUnit* other = AirViewer.Unit(i);
    if (other == nullptr || other->ID == U.ID) continue;
    // The unit being chosen is still undecided and keeps the counts above the single slot. With it
    // and two rivals they go 1/3, then 1/2, so neither rival settles as ready and both are moved.
    SettleSetupStatus(*other);
    if (AirKind(*other) != kind || other->SetupStatus() != kUndecided) continue;
    other->SetSetupStatus(kReserve);
    if (pilots) {
      PlaceUnitInReserve(session, *other);
    } else {
      PlaceUnitInForcePool(session, *other);
    }
    RemoveFromSelectedGroup(*other, true);
  }
  // The line is looked up again because the removals above it have shifted it.
  AirViewer.SelectOnly(AirViewer.LineOf(&U));
  for (std::int32_t i = group->Count() - 1; i >= 0; --i) {
    const TUnit* unit = group->GetItem(i);
    if (unit != nullptr && (unit->InReservePool || unit->InForcePool)) group->DeleteUnit(unit);
  }
  return true;
}

// Takes the pilot back and frees the slot. With BringBack it also returns units of the same kind
// from the pool, since there is a choice again; callers that are sending this unit to the pool
// pass false, or units would come straight back.
void TSetupForm::ReleaseAirSlot(TUnit& U, bool BringBack) {
  RecordPilotAssigned(session, U, false);
  TSetupStack* group = SelectedGroup();
  const std::uint8_t kind = AirKind(U);
  // A free count never rises above what U's own group started with.
  const TSetupStack* start = SetupGroups(session).StartingStackOf(U.SetupGroupIndex());
  // If the group started with 2 slots and has 1 free, a release makes it 2; a further release
  // leaves it at 2.
  if (group != nullptr && start != nullptr && group->AirUnitType[kind] < start->AirUnitType[kind]) {
    ++group->AirUnitType[kind];
  }
  if (!BringBack || group == nullptr || group->AirUnitType[kind] == 0) return;
  AirViewer.Updating = true;
  const bool back = BringBackAirUnits(kind, GroupsItemIndex);
  AirViewer.Updating = false;
  if (!back) return;
  ShowSimpleMessage(
      session, "setup.air_units_back",
      "Air units of the '" + TypeLabel(U) + "' type were moved back to the setup list.");
  // The lists were extended behind the display, so the air units are refreshed before the first
  // line is selected.
  RefreshAirUnits();
  AirViewer.SelectOnly(AirViewer.Count() > 0 ? 0 : -1);
}

// Searches the group as it was built, because units sent to a pool have been deleted from the
// present group. Returns whether at least one came back, and false for a line outside the table.
bool TSetupForm::BringBackAirUnits(std::uint8_t Kind, std::int32_t Group) {
  TSetupGroups& groups = SetupGroups(session);
  if (Group < 0 || static_cast<std::size_t>(Group) >= groups.SetupStackTable.size()) return false;
  // Group is the tray's line: once a group above it has been emptied and
  // dropped, the line is no longer the group's position among the groups as
  // built, so the built group is the one of the line's id.
  TSetupStack& group = *groups.SetupStackTable[static_cast<std::size_t>(Group)];
  const TSetupStack* start = groups.StartingStackOf(group.GroupID);
  if (start == nullptr) return false;
  bool any = false;
  for (std::int32_t i = 0; i < start->Count(); ++i) {
    TUnit* unit = start->GetItem(i);
    // Units the player sent away with the reserve button carry the same status and come back too.
    if (unit == nullptr || !unit->IsAirUnit() || AirKind(*unit) != Kind ||
        unit->SetupStatus() != kReserve) {
      continue;
    }
    // The unit went to its pool through a record: it comes back through one.
    PlaceUnitInSetup(session, *unit);
    // The unit starts over as undecided and is tied to the present group's id, by which
    // ReleaseAirSlot later finds the starting slots.
    unit->SetSetupStatus(kUndecided);
    unit->SetSetupGroupIndex(group.GroupID);
    AirViewer.Stack.Add(unit);
    AirStack.Add(unit);
    // The qualified name calls the base class's Add directly, whatever TSetupStack itself defines
    // under that name.
    group.TUnitStack::Add(unit);
    any = true;
  }
  return any;
}

// --- Clicks ---------------------------------------------------------------------------

bool TSetupForm::HandHoldsOtherUnits() const {
  const TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  // An empty hand, or one picked up from the tray, does not stand in the way; only units picked up
  // elsewhere bring the message and make the click handlers give up.
  if (moving == nullptr || moving->Count() == 0 ||
      moving->PickUpPoint.UnitPlace == TUnitPlacement::upSetup) {
    return false;
  }
  ShowInformativeMessage(session, "setup.drop_units_in_hand_first",
                         "You must drop the units in hand, before selecting more units from the "
                         "setup tray.");
  return true;
}

void TSetupForm::AirViewerClick(std::int32_t Line, bool Ctrl) {
  TUnit* unit = AirViewer.Unit(Line);
  if (unit == nullptr || HandHoldsOtherUnits()) return;
  AirViewer.ItemIndex = Line;
  if (ChangeStatus(*unit, Ctrl)) UpdateAirStrings();
}

void TSetupForm::LandNavalViewerClick(std::int32_t Line, bool Ctrl) {
  TUnit* unit = LandNavalViewer.Unit(Line);
  if (unit == nullptr || HandHoldsOtherUnits()) return;
  LandNavalViewer.ItemIndex = Line;
  if (ChangeStatus(*unit, Ctrl)) UpdateLandNavalStrings();
}

// Puts the whole naval list in hand at once. It sets the status directly instead of going through
// kChange, so a carrier without planes is taken along as well.
void TSetupForm::LandNavalViewerDblClick(bool Ctrl) {
  if (Ctrl || !ShowNavalUnits || HandHoldsOtherUnits()) return;
  for (std::int32_t i = 0; i < LandNavalViewer.Count(); ++i) {
    TUnit* unit = LandNavalViewer.Unit(i);
    if (unit == nullptr || unit->SetupStatus() == kInHand) continue;
    unit->SetSetupStatus(kInHand);
    GatherUnitsInHand(false, false);
  }
  UpdateLandNavalStrings();
}

// The button has three effects: with no air units left it finishes the group, with control it
// brings units back from the pool, and otherwise it sends the selected air units there.
void TSetupForm::ButReserveMouseDown(bool Ctrl) {
  Control(TTrayControl::ButReserve).Down = true;
  TSetupStack* group = SelectedGroup();
  // An emptied group loses its line; a group that still has units only gets its buttons reset.
  const auto finishGroup = [this, group] {
    if (group != nullptr && group->Count() == 0) {
      DeleteGroupLine(GroupsItemIndex);
    } else {
      PopButtons();
    }
  };
  if (AirStack.Count() == 0) {
    finishGroup();
    return;
  }
  if (Ctrl) {
    // Kinds are gathered before anything is brought back, since that adds lines to the list being
    // read, and each kind is kept once.
    std::vector<std::uint8_t> kinds;
    for (std::int32_t i = 0; i < AirViewer.Count(); ++i) {
      const TUnit* unit = AirViewer.Unit(i);
      if (unit == nullptr) continue;
      const std::uint8_t kind = AirKind(*unit);
      if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    bool any = false;
    for (std::uint8_t kind : kinds) {
      if (group != nullptr && group->AirUnitType[kind] > 0) {
        // The call stands before the "or" so that it runs for every kind with a free slot; the
        // other way round, the first success would skip the rest.
        any = BringBackAirUnits(kind, GroupsItemIndex) || any;
      }
    }
    if (any) RefreshAirUnits();
    AirViewer.SelectOnly(AirViewer.Count() > 0 ? 0 : -1);
    TellView();
    return;
  }
  // The chosen units are copied out first because the loop below deletes lines, which would shift
  // the selection it was reading.
  std::vector<TUnit*> chosen;
  for (std::int32_t i = 0; i < AirViewer.Count(); ++i) {
    if (static_cast<std::size_t>(i) < AirViewer.Selected.size() &&
        AirViewer.Selected[static_cast<std::size_t>(i)]) {
      chosen.push_back(AirViewer.Unit(i));
    }
  }
  const bool pilots = OptionOn(session, TOptionalRule::Pilots);
  for (TUnit* unit : chosen) {
    if (unit == nullptr) continue;
    // Counted anew for each unit, as the units already moved change both numbers.
    const auto [slots, undecided] = AirSlotCounts(*unit);
    // At 2/2 both undecided units are needed to fill the slots, so giving one up needs a
    // confirmation. At 2/3 one can be spared, and a question comes only if the unit already has a
    // pilot.
    if (slots >= undecided) {
      if (!AskNoYes(session, "setup.required_air_unit_to_reserve",
                    "This air unit is required for setup.  Do you want to place it in the Air "
                    "Reserve Pool anyway, thereby saving a pilot for next turn?")) {
        // A refusal ends the whole action: units moved earlier in the loop stay in the pool and
        // the remaining ones are not considered.
        TellView();
        return;
      }
      // Only a decided unit holds a pilot and a slot to give back; this has to happen before its
      // status becomes reserve.
      if (unit->SetupStatus() != kUndecided) ReleaseAirSlot(*unit, false);
    } else if (unit->SetupStatus() != kUndecided) {
      if (!AskNoYes(session, "setup.deassign_pilot_first",
                    "Before placing the air unit in the Air Reserve, the pilot must be "
                    "deassigned.  Is that what you want?")) {
        TellView();
        return;
      }
      ReleaseAirSlot(*unit, false);
    }
    unit->SetSetupStatus(kReserve);
    unit->SetPicked(false);
    unit->SetSelectable(false);
    if (pilots) {
      PlaceUnitInReserve(session, *unit);
    } else {
      PlaceUnitInForcePool(session, *unit);
    }
    RemoveFromSelectedGroup(*unit, true);
    AirViewer.ItemIndex = AirViewer.Count() > 0 ? 0 : -1;
  }
  finishGroup();
  AirViewer.SelectOnly(AirViewer.Count() > 0 ? 0 : -1);
  TellView();
}

// --- The drop -------------------------------------------------------------------------

void TSetupForm::UnitsDropped(const std::vector<TUnit*>& Placed) {
  // Drops that did not start from the tray are ignored.
  if (!SetupStackMoving) return;
  TSetupStack* group = SelectedGroup();
  for (std::int32_t i = 0; i < TrayUnitsInHand.Count(); ++i) {
    TUnit* unit = TrayUnitsInHand.GetItem(i);
    if (unit == nullptr || unit->SetupStatus() == kOnMap) continue;
    // Placed can be a part of the hand. A tray unit missing from it keeps its status and its place
    // in the group.
    if (std::find(Placed.begin(), Placed.end(), unit) == Placed.end()) continue;
    unit->SetSetupStatus(kOnMap);
    unit->SetPicked(false);
    unit->SetSelectable(true);
    if (group != nullptr) group->DeleteUnit(unit);
    if (unit->IsAirUnit()) {
      AirViewer.DeleteUnit(unit);
      AirStack.DeleteUnit(unit);
    } else {
      LandNavalViewer.DeleteUnit(unit);
      (unit->IsNavalUnit() ? NavalStack : LandStack).DeleteUnit(unit);
    }
  }
  UpdateAirStrings();
  UpdateLandNavalStrings();
  TrayUnitsInHand.Clear();
  SetupStackMoving = false;
  // The last unit placed closes the group; otherwise the buttons are reset for the units still to
  // be set up.
  if (group != nullptr && group->Count() > 0) {
    PopButtons();
  } else {
    DeleteGroupLine(GroupsItemIndex);
  }
  TellView();
}

// Leaves the group's lists as they are, because units in hand are taken out of them only by
// UnitsDropped. What has to be restored is the status and, for air units, the slot.
void TSetupForm::MoveCancelled(const std::vector<TUnit*>& Units) {
  const TSetupGroups* groups = session.setupGroups.get();
  if (!SetupStackMoving || groups == nullptr || groups->SetupStackTable.empty()) return;
  TrayUnitsInHand.Clear();
  SetupStackMoving = false;
  for (TUnit* unit : Units) {
    if (unit == nullptr) continue;
    // The new status must be worked out first, since the slot is given back only if the unit ends
    // up undecided.
    SetUnitSetupStatus(*unit);
    // An air unit in hand had taken a slot of its group; back undecided
    // (no pilot kept for it) it gives the slot back, as letting it go by a
    // control click does, or every cancelled move would cost the group one.
    if (unit->IsAirUnit() && unit->SetupStatus() == kUndecided) ReleaseAirSlot(*unit, true);
  }
  UpdateAirStrings();
  UpdateLandNavalStrings();
  TellView();
}

}  // namespace veltrana
