// Taking a unit's last move back on every computer: record 582 restores what
// the move of the phase (or digression) changed, gives the activity back and
// makes, on each computer alike, the records that follow from it.

#include "units/unit_undo_move.h"

#include <string>
#include <vector>

#include "units/combat_support_record_effects.h"
#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "game/naval_combat_hex.h"
#include "countries/activity_limits.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/flag_scope.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "units/unit_move_apply.h"
#include "game/phase_types.h"
#include "platform/messages.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_undo.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_record_effects.h"
#include "units/unit_selection.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/rail_hex_table.h"
#include "world/site.h"

namespace veltrana {

namespace {

using enum TPhase;
using MC = TMajorCountries;


// Covers both unloaded states, one unit landed or two. The abort undo uses it to tell cargo that
// must be loaded again from cargo that is still aboard.
bool HadUnloaded(const TUnit& U) {
  const TTransType t = U.TransType();
  return t == TTransType::trtyUnloaded1 || t == TTransType::trtyUnloaded2;
}

// The units a naval transport unloaded, read before any is loaded again.
std::vector<TUnit*> UnloadedCargo(const TUnit& T) {
  // Gathered into a separate list because callers then call LoadUnit on each entry, and a load
  // rewrites the links this loop reads. A transport in trtyUnloaded2 yields links 1 and 2, one in
  // trtyUnloaded1 only link 1, and any other state gives an empty list. Empty links are skipped,
  // so the list can be shorter than the count.
  std::vector<TUnit*> cargo;
  const int count = T.TransType() == TTransType::trtyUnloaded2 ? 2
                    : T.TransType() == TTransType::trtyUnloaded1 ? 1
                                                                 : 0;
  for (int link = 1; link <= count; ++link) {
    if (TUnit* c = T.GetTransLink(link)) cargo.push_back(c);
  }
  return cargo;
}

bool NotTransportedWhenSaved(const TUnit& U) {
  // A unit without an undo record gives false, so AirUnitHome leaves it alone instead of reading a
  // record that is not there.
  return U.UndoData && U.UndoData->UTransportedBy == kNoUnitID;
}

bool NavalAirSupportNow(const TKROVGame& game) {
  const auto sub = static_cast<TNavalCombatSubPhase>(game.FNCSubPhase);
  return sub == TNavalCombatSubPhase::NCspNavalAirSupportA ||
         sub == TNavalCombatSubPhase::NCspNavalAirSupportD;
}

TDigression DigressionNow(const TKROVGame& game) {
  return static_cast<TDigression>(game.CurrentDigression);
}

// The major power whose activities the move used: Vichy France's are its
// controller's.
TMajorCountry* ActingPower(const TKROVGame& game, const TUnit& U) {
  TMajorCountry* m = U.ControllingMajorPower();
  // Vichy France stays the acting power when it has no controller set. The result can also be
  // null, which the limit tests below treat as having unlimited activities.
  if (m != nullptr && m->Value == MC::mcVichyFrance && game.VichyFranceController != nullptr) {
    return game.VichyFranceController;
  }
  return m;
}

// The local major power's player is at this computer.
bool LocalPlayerHere(const TKROVGame& game) {
  const TMajorCountry* local = game.LocalMajorPower();
  return local != nullptr && local->Player != nullptr && local->Player->Local();
}

// The carrier in the unit's hex, in stack order, that can take the plane.
TUnit* FirstCarrierFor(Session& session, const TUnit& Plane) {
  // Null when there is no stack table, no stack in the hex, or no carrier in it that can load the
  // plane. The question to the player and the undo itself both use this search, so the carrier
  // named in the question is the one the undo flies to, provided the stack is unchanged in
  // between.
  const TUnitStacks* stacks = session.unitStacks.get();
  const TMapStack* here = stacks && stacks->UnitStackTable
                              ? stacks->UnitStackTable->GetItem(Plane.Column(), Plane.Row())
                              : nullptr;
  const TPhase phase = PhaseNow(session);
  const TAirSubPhase sub = AirSubPhaseNow(session);
  for (std::int32_t i = 0; here != nullptr && i < here->Count(); ++i) {
    TUnit* other = here->GetItem(i);
    if (other != nullptr && IsCarrierType(other->UnitType()) &&
        Plane.CanLoadOnto(phase, sub, other)) {
      return other;
    }
  }
  return nullptr;
}

// Taking the plane back would put more on its carrier than it can take.
bool CarrierWouldOverstack(const TUnit& Plane, const TUnit& Carrier) {
  // An empty carrier takes the plane without a class check, and one that already carries two
  // refuses it. With one aboard the air classes are added: class 2 aboard plus class 2 returning
  // is 4, too much for a limit of 3, while a sum equal to the limit still fits.
  const auto* naval = dynamic_cast<const TNavalUnit*>(&Carrier);
  const auto* air = dynamic_cast<const TAirUnit*>(&Plane);
  const std::uint8_t carried = Carrier.TransportingTotal();
  if (carried >= 2) return true;
  if (carried != 1 || naval == nullptr || air == nullptr) return false;
  const auto* aboard = dynamic_cast<const TAirUnit*>(Carrier.GetTransLink(1));
  const int classes = (aboard != nullptr ? aboard->AClass() : 0) + air->AClass();
  return classes > naval->CurrAirClass();
}

// --- The undo itself --------------------------------------------------------

class TUndoMove {
 public:
  // Everything about the unit that the undo will change is read here, before the first change: its
  // hex, sea area and whether it is flying. Finish and SeaAreaCombatMark need those old values
  // after the unit has moved. L is a copy of the saved location, while data refers into the unit's
  // own undo record and must not be read once that record is cleared. The unit must have an undo
  // record when this runs.
  TUndoMove(Session& session, TKROVGame& game, TUnit& U, bool UndoingAll)
      : s(session),
        game(game),
        u(U),
        data(*U.UndoData),
        L(U.UndoData->UUL),
        undoingAll(UndoingAll),
        M(ActingPower(game, U)),
        tempCarrierPlane(U.IsTempCarrierPlane()),
        factory(U.UnitType() == TUnitType::utFactory),
        wasFlying(U.Flying()),
        pCol(U.Column()),
        pRow(U.Row()),
        pAtSea(U.AtSea),
        pSeaArea(U.SeaArea()) {}

  void Run();

 private:
  // Building blocks.
  void RestoreLocation(bool WithSupply);
  void RestoreDisorganisation() { u.ChangeDisOrgStatus(data.UDisrupted, false); }
  void RestoreMovement() { u.SetMPUsed(data.UMPUsed); }
  void RestoreNavalState();
  // Kind is 0 for air, 1 for naval, 2 for rail and 3 for land activities, as the callers below use
  // it.
  void GiveActivity(std::uint8_t Kind, std::uint8_t Amount);
  void ReturnLandActivity();
  // Without an acting power there is nothing to give back, so a null M counts as unlimited and the
  // callers skip the return.
  bool LimitUnlimited(std::uint8_t Kind) const {
    return M == nullptr || LimitOfKind(M->CurrLimits(), Kind) == kUnlimitedActivities;
  }
  // Most callers read this before GiveActivity, so that it tells the limit as it stood before the
  // activity went back.
  bool LimitIsOne(std::uint8_t Kind) const {
    return M != nullptr && LimitOfKind(M->CurrLimits(), Kind) == 1;
  }
  bool CommunistChinese() const;
  void PathControl();
  void SeaAreaCombatMark();
  void CarriedUnitsTo(bool LastFirst);
  void LoadUnloadedCargo(bool ToL);
  void ReturnToSetup();

  // By phase and digression; false when the finish is skipped.
  bool ByDigression();
  // Only NavalMove, BackAboard and AirRebase can answer false. Run then leaves out Finish, so the
  // undo record is not cleared there and the unit's selectability is not recomputed.
  bool ByPhase();
  bool NavalMove();
  bool BackAboard(bool Invasion);
  void RailMove();
  void ShoreBombardment();
  void HQSupport();
  bool AirRebase();
  void LandCombatResolution();
  // The air undos.
  void AirRecords();
  void ReturnAirActivity();
  void GiveLandActivityTo(const TUnit& Cargo);
  void CarrierPlaneHome(bool Organised);
  void UnloadCarrierPlane();
  void AirFlight(bool GroundSupport);
  void AirTransport();
  void AirUnitHome(bool MoveCarried);
  bool NavalAirSupport() const;
  void Finish();

  Session& s;
  TKROVGame& game;
  TUnit& u;
  TUndoData& data;
  const TUnitLocation L;
  const bool undoingAll;
  TMajorCountry* const M;
  const bool tempCarrierPlane;
  const bool factory;
  const bool wasFlying;
  const std::uint16_t pCol;
  const std::uint16_t pRow;
  const bool pAtSea;
  const std::uint8_t pSeaArea;
  // Set by any step whose effect reaches beyond this unit. Finish reads it once at the end, so
  // several reasons still cost one recomputation of the whole map.
  bool recomputeSelectable = false;
};

void TUndoMove::RestoreLocation(bool WithSupply) {
  // A temporary carrier plane is not moved, because Finish removes it from play. Supply is worked
  // out for this one unit only, and not at all when the record says that all moves are being
  // undone.
  if (!tempCarrierPlane) u.MoveToLocationTop(L);
  if (WithSupply && !undoingAll) DetermineSupply(s, false, static_cast<std::int32_t>(u.ID));
}

void TUndoMove::RestoreNavalState() {
  // Forced abort and staying at sea come from the undo record, but the range used is set to 0.
  // Finish may afterwards write the saved range for a unit that ended up aboard a transport in an
  // abort.
  if (!u.IsNavalUnit()) return;
  u.SetForcedAbort(data.UForcedAbort);
  RecordStayAtSea(s, u, data.UStayingAtSea);
  u.SetRangeUsed(0);
}

bool TUndoMove::CommunistChinese() const {
  const CountryState* countries = s.countries.get();
  return countries != nullptr &&
         u.Country() ==
             countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)];
}

// The activity goes back on every computer; only the display is this
// computer's.
void TUndoMove::GiveActivity(std::uint8_t Kind, std::uint8_t Amount) {
  if (M == nullptr) return;
  // Communist China's activities are recorded under its own country number as well as the power's.
  // For other units that field is 0.
  RecordActivityLimit(s, true, M->Value, CommunistChinese() ? u.Country() : 0, Amount, Kind);
  s.Views().ShowActivities();
}

void TUndoMove::ReturnLandActivity() {
  // Nothing goes back for a unit that is not a land unit, that moves for free, or whose power has
  // no land limit, since none of these had a land activity to return.
  if (!u.IsLandUnit() || u.LandMovesForFree() || LimitUnlimited(3)) return;
  const bool one = LimitIsOne(3);
  GiveActivity(3, 1);
  if (LocalPlayerHere(game) && one) recomputeSelectable = true;
}

void TUndoMove::PathControl() {
  // One control record is made for each hex of the saved path. The first opens a new transaction
  // and the rest join it, so a path of three hexes gives New, Same, Same. Callers run this before
  // RestoreLocation, so the country and combat factors are read while the unit still stands where
  // its move ended. ApplyUndoHexControl carries the records out.
  if (!data.UPath) return;
  const TSmallPointTable& path = *data.UPath;
  for (std::int32_t i = 0; i < path.Count(); ++i) {
    TRL_UndoHexControl record;
    record.Hex = path.GetItem(i);
    record.CNum = u.ControllingHexCountry();
    record.AFactors = u.LandCombat();
    record.UAxisEnteredNEI = data.UAxisEnteredNEI;
    record.UChangedBessarabia = data.UChangedBessarabia;
    record.UChangedFinnishBorderlands = data.UChangedFinnishBorderlands;
    MakeGRLRecord(s, record, i == 0 ? TGRLTransaction::New : TGRLTransaction::Same, true);
  }
}

// Clears the combat mark of the sea area the unit was in before the undo, unless another unit
// still justifies it. It is called after RestoreLocation, so a unit moved out of the area no
// longer counts, while one whose move began and ended in the same area still holds the mark
// itself.
void TUndoMove::SeaAreaCombatMark() {
  if (!pAtSea) return;
  const TUnitTable* units = s.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* other = units->GetItem(i);
    if (other == nullptr || !other->OnMap || !other->AtSea || other->SeaArea() != pSeaArea ||
        other->UnitType() == TUnitType::utSubmarine) {
      continue;
    }
    // One other unit in the area that has an undo record or moved this impulse is enough to keep
    // the mark. Submarines were passed over above and do not hold it.
    if (other->UndoData || other->MovedThisImpulse()) return;
  }
  game.SeaAreaNavalCombats.reset(pSeaArea);
}

void TUndoMove::CarriedUnitsTo(bool LastFirst) {
  // The count is taken once, before the cargo is moved. With two aboard, LastFirst places link 2
  // and then link 1, so link 1 is put on top last; without it the order is 1, 2.
  const int total = u.TransportingTotal();
  for (int k = 0; k < total; ++k) {
    const int link = LastFirst ? total - k : k + 1;
    if (TUnit* cargo = u.GetTransLink(link)) cargo->MoveToLocationTop(L);
  }
}

// The units a naval transport unloaded go back aboard it, each through its
// loading record, which every computer writes alike from the same undo.
// The undo restores the units' state itself: the load takes them as in
// supply.
void TUndoMove::LoadUnloadedCargo(bool ToL) {
  // Carriers are left out, as their planes go back through the air undos. ToL also moves each
  // reloaded unit to the saved location; callers that pass false only get the loading.
  if (!u.IsNavalUnit() || IsCarrierType(u.UnitType())) return;
  for (TUnit* cargo : UnloadedCargo(u)) {
    u.LoadUnit(*cargo, true);
    if (ToL) cargo->MoveToLocationTop(L);
  }
}

void TUndoMove::ReturnToSetup() {
  // Only a unit that was placed from the set-up tray during a setting-up phase goes back there.
  // For others this does nothing, and the finish still runs.
  if (!InSettingUpPhaseNow(s) || L.UnitPlace != TUnitPlacement::upSetup) return;
  RecordSupplyStatus(s, u, false, false, false);
  PlaceUnitInSetup(s, u);
  if (TSetupGroups* groups = s.setupGroups.get()) {
    const std::uint16_t group = u.SetupGroupIndex();
    TSetupForm* tray = groups->SetupForm.get();
    std::int32_t line = -1;
    for (std::size_t i = 0; i < groups->SetupStackTable.size(); ++i) {
      if (groups->SetupStackTable[i]->GroupID == group) line = static_cast<std::int32_t>(i);
    }
    // Group numbers start at 1 while the tables start at 0, so group 3 uses entry 2. Group 0 or a
    // number past the table would read outside it, and is left without a tray line.
    if (line < 0 && group >= 1 && group <= groups->SetupLocationTable.size()) {
      // The group's stack went when its last unit was placed: it comes back
      // as a new line of the tray.
      groups->SetupStackTable.push_back(
          std::make_unique<TSetupStack>(groups->SetupLocationTable[group - 1u], group));
      line = static_cast<std::int32_t>(groups->SetupStackTable.size()) - 1;
      if (tray != nullptr && group <= groups->SetupGroupCaptions.size()) {
        tray->Groups.push_back(groups->SetupGroupCaptions[group - 1u]);
      }
    }
    if (line >= 0) {
      // The unit is back in set-up already: the tray only lists it again,
      // with no record of its own, which the other computer, without the
      // tray, would not make.
      TSetupStack* stack = groups->SetupStackTable[static_cast<std::size_t>(line)].get();
      u.SetSetupGroupIndex(group);
      // Naming the base class calls its Add directly, so an override in TSetupStack is not used
      // and the unit is only put in the list.
      stack->TUnitStack::Add(&u);
      groups->CurrentSetupStack = stack;
      if (tray != nullptr) {
        tray->GroupsItemIndex = line;
        tray->SelectLocationGroup();
      }
    }
  }
  // Clears the undo record here for any unit, also a factory or temporary carrier plane, which
  // step F4 of the finish passes over. From here on data must not be read; the finish reads it
  // only during a digression, and this method is reached only outside one.
  u.UndoClear();
}

bool TUndoMove::ByDigression() {
  // While a digression is in progress it decides what is restored, and the phase under it is not
  // looked at. No case asks to skip the finish, so this returns true throughout.
  switch (DigressionNow(game)) {
    case TDigression::digRelocate:
      u.MoveToRelocateStack(false);
      RestoreLocation(true);
      break;
    case TDigression::digOverrun:
      RestoreLocation(true);
      RestoreDisorganisation();
      u.SetInterception(data.UInterception);
      RestoreMovement();
      RestoreNavalState();
      u.MoveToRebaseStack(false);
      break;
    case TDigression::digReturnToBase:
      if (u.IsNavalUnit()) {
        // The cargo is loaded before the ship is moved, and without its own move to the saved
        // location. The return to base phases in ByPhase do it the other way round: ship first,
        // then loading with a move for each unit.
        LoadUnloadedCargo(false);
        RestoreLocation(true);
        RestoreDisorganisation();
        u.SetInterception(data.UInterception);
        RestoreNavalState();
      } else {
        // Planes carried by the returning air unit's links are moved with it here; the abort and
        // the return to base phases pass false.
        AirUnitHome(true);
      }
      break;
    case TDigression::digNavalInterception: {
      RestoreLocation(true);
      RestoreDisorganisation();
      u.SetInterception(data.UInterception);
      const TUnitStacks* stacks = s.unitStacks.get();
      const bool moving = stacks != nullptr && stacks->MovingStack && stacks->MovingStack->Count() > 0;
      // The role and range records belong to air support in a naval combat, so they are made only
      // with a current combat, units in the moving stack and one of the two support subphases.
      if (CurrNavalCombat(s) != nullptr && moving && NavalAirSupport()) AirRecords();
      break;
    }
    case TDigression::digNavalCombatAbort:
      if (u.IsNavalUnit()) {
        const TTransType t = u.TransType();
        if (HadUnloaded(u)) {
          LoadUnloadedCargo(false);
        } else if (t == TTransType::trtyIng1 || t == TTransType::trtyIng2) {
          CarriedUnitsTo(true);
        }
        RestoreDisorganisation();
        u.SetInterception(data.UInterception);
        RestoreNavalState();
      } else {
        AirUnitHome(false);
      }
      break;
    case TDigression::digFixOverstacking:
      RestoreLocation(false);
      RestoreDisorganisation();
      break;
    default:
      break;
  }
  return true;
}

bool TUndoMove::NavalMove() {
  // A unit that is aboard a transport is not undone on its own during naval movement, and the
  // finish is skipped too, so its undo record stays.
  if (u.AboardTransport()) return false;
  if (u.IsNavalUnit() && !IsCarrierType(u.UnitType())) {
    const int total = u.TransportingTotal();
    // The count is read before the loop, because unloading changes what the transport carries. The
    // links are visited from the highest down.
    for (int link = total; link >= 1; --link) {
      TUnit* cargo = u.GetTransLink(link);
      if (cargo == nullptr) continue;
      // Cargo with an undo record of its own goes back to its own starting place, with its own
      // saved state. Cargo without one was simply carried, and goes to where the ship began.
      if (cargo->UndoData) {
        const TUnitLocation own = cargo->UndoData->UUL;
        // Only cargo that started on a land or coastal hex of the map leaves the ship. Cargo that
        // started in a sea box stays aboard and is only placed at its saved location.
        if (own.UnitPlace == TUnitPlacement::upOnMap && s.map &&
            !s.map->GetHexSeaBox(own.Column, own.Row)) {
          u.UnloadUnit(*cargo);
        }
        cargo->ChangeDisOrgStatus(cargo->UndoData->UDisrupted, false);
        cargo->SetMPUsed(cargo->UndoData->UMPUsed);
        cargo->SetMovedInImpulse(false);
        cargo->SetMovedInTurn(false);
        cargo->MoveToLocationTop(own);
      } else {
        cargo->MoveToLocationTop(L);
      }
    }
    const std::vector<TUnit*> unloaded = UnloadedCargo(u);
    for (TUnit* cargo : unloaded) {
      // Units this ship had put ashore go back aboard and then to the ship's starting place. The
      // list was made beforehand, so the loads cannot disturb it.
      u.LoadUnit(*cargo, true);
      if (cargo->UndoData) cargo->ChangeDisOrgStatus(cargo->UndoData->UDisrupted, false);
      cargo->MoveToLocationTop(L);
    }
  }
  auto* naval = dynamic_cast<TNavalUnit*>(&u);
  // A unit that is not naval has nothing more to restore here, but it still goes through the
  // finish.
  if (naval == nullptr) return true;
  RestoreLocation(true);
  // Must follow RestoreLocation: the ship being undone would otherwise still be found in the area
  // and keep the mark for itself.
  SeaAreaCombatMark();
  if (IsCarrierType(u.UnitType())) CarriedUnitsTo(true);
  RestoreDisorganisation();
  u.SetInterception(data.UInterception);
  u.SetForcedAbort(data.UForcedAbort);
  RecordStayAtSea(s, u, data.UStayingAtSea);
  u.SetMPUsed(0);
  u.SetRangeUsed(0);
  u.SetMovedInImpulse(false);
  u.SetMovedInTurn(data.UMovedInTurn);
  // Frogmen skip the whole return of the naval activity, and so does a unit without an acting
  // power.
  if (u.UnitType() != TUnitType::utFrogmen && M != nullptr) {
    TSubStartingHexList& starts = game.SubStartingHexes[static_cast<std::size_t>(M->Value)];
    const bool sub = u.UnitType() == TUnitType::utSubmarine;
    // The submarine's own starting hex is taken out first, so that the Find further down asks
    // about an entry left by another submarine and not about this one.
    if (!LimitUnlimited(1) && sub) starts.Delete(L.Column, L.Row);
    const bool moved = !(pCol == L.Column && pRow == L.Row && u.UnitPlace() == L.UnitPlace);
    if (moved && !LimitUnlimited(1)) {
      bool shared = false;
      if (!M->NeutralNavalMoves()) {
        const TUnitStacks* stacks = s.unitStacks.get();
        const TMapStack* p = stacks && stacks->UnitStackTable
                                 ? stacks->UnitStackTable->GetItem(pCol, pRow)
                                 : nullptr;
        // Ships of one power that share a move number used one naval activity together. Say two
        // ships with number 3 ended in this hex: undoing the first finds the second and gives
        // nothing back, and undoing the second finds no partner, so number 3 is released and one
        // activity returns. Powers with neutral naval moves skip this search.
        for (std::int32_t i = 0; p != nullptr && i < p->Count(); ++i) {
          const auto* other = dynamic_cast<const TNavalUnit*>(p->GetItem(i));
          if (other != nullptr && other != naval &&
              other->ControllingMajorPower() == u.ControllingMajorPower() &&
              other->NavalMoveNumber() == naval->NavalMoveNumber()) {
            shared = true;
          }
        }
        // A submarine also counts as sharing when another starting entry for the same hex remains,
        // even if no ship with its number is in the hex where it ended.
        if (sub && starts.Find(L.Column, L.Row)) shared = true;
      }
      if (!shared) {
        ReleaseNavalMoveNumber(s, M->Value, naval->NavalMoveNumber());
        const bool one = LimitIsOne(1);
        GiveActivity(1, 1);
        if (LocalPlayerHere(game) && one) recomputeSelectable = true;
      }
    }
  }
  // Cleared last, since both the search for partners and the release above need the old number.
  naval->SetNavalMoveNumber(0);
  return true;
}

// A land unit unloaded from its transport, or landed from it in an
// invasion, goes back aboard; with no transport it was aboard the undo stops
// here.
bool TUndoMove::BackAboard(bool Invasion) {
  // False skips the finish, so the unit keeps its undo record and nothing about it changes.
  TUnit* transport = u.WasAboardWhom();
  if (transport == nullptr) return false;
  // The other unit the transport landed, read before the load rewrites its
  // links.
  TUnit* other = nullptr;
  for (int link : {1, 2}) {
    TUnit* landed = transport->GetTransLink(link);
    if (landed != nullptr && landed != &u) other = landed;
  }
  // The load comes before the state changes below because the test on the transport counts what is
  // aboard after it.
  transport->LoadUnit(u, true);
  u.ChangeDisOrgStatus(false, false);
  ReturnLandActivity();
  u.SetMPUsed(0);
  if (!Invasion) {
    transport->ChangeDisOrgStatus(false, false);
  } else {
    // The transport stays disorganised while the other unit it landed is
    // still invading.
    transport->ChangeDisOrgStatus(
        transport->TransportingTotal() == 1 && other != nullptr && other->Invading(), false);
    TRL_LADl record;
    record.UNum = static_cast<std::int32_t>(u.ID);
    record.OutOfSupply = false;
    record.DeleteInvading = true;
    MakeGRLRecord(s, record, TGRLTransaction::New, false);
    u.SetSeaInvading(false);
    u.SetInvading(false);
    u.SetNoAdjacentZOC(false);
    RecordUnitSelected(s, u, false);
  }
  recomputeSelectable = true;
  return true;
}

void TUndoMove::RailMove() {
  RestoreLocation(true);
  u.ChangeDisOrgStatus(false, false);
  u.SetMPUsed(0);
  const TStraitsUndoTable* table = s.straitsUndo.get();
  TMap* map = s.map.get();
  // UStraitsUsed is an index into the table of straits crossings, and -1 means the move crossed
  // none. An index outside the table is ignored.
  if (data.UStraitsUsed != -1 && table != nullptr && map != nullptr && data.UStraitsUsed >= 0 &&
      data.UStraitsUsed < table->Count()) {
    // Each rail hex keeps one byte of used straits per side: index 1 for the Allies, 0 for any
    // other side.
    const std::size_t side = u.Side() == TSides::sdAllied ? 1 : 0;
    if (const TStraitsUndo* list = table->GetItem(data.UStraitsUsed)) {
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TStraitsUndoRecord entry = list->GetItem(i);
        // The byte holds one bit for each hexside from 0 to 7, so a higher number has no bit to
        // clear.
        if (entry.SHexside > 7) continue;
        if (TRailHexData* node = map->GetRailHexData(entry.SHex.x, entry.SHex.y)) {
          // Clears only the bit of the crossed hexside: hexside 3 gives the mask 0xF7, which
          // leaves the other seven as they were. The cast keeps the inverted value, an int after
          // promotion, within the byte.
          node->RStraitsUsed[side] &= static_cast<std::uint8_t>(~(1u << entry.SHexside));
        }
      }
    }
  }
  // The number of rail activities returned is the UMPUsed of the undo record: 2 gives two back in
  // a single record, and 0 makes no record.
  if (!LimitUnlimited(2) && data.UMPUsed > 0) GiveActivity(2, data.UMPUsed);
  if (M != nullptr && M == game.LocalMajorPower()) {
    const TUnitType t = u.UnitType();
    const bool communistOne = CommunistChinese() && game.CommunistChinaCurrLimits.RailMoves == 1;
    if (IsHQType(t) || t == TUnitType::utRailwayGun || LimitIsOne(2) || communistOne) {
      recomputeSelectable = true;
    }
  }
}

void TUndoMove::ShoreBombardment() {
  u.ChangeDisOrgStatus(false, false);
  TLandCombatHexList* combats = s.landCombats.get();
  auto* naval = dynamic_cast<TNavalUnit*>(&u);
  std::int32_t index = -1;
  TLandCombatHex* combat = nullptr;
  const TSmallPoint hex{static_cast<std::int16_t>(L.Column), static_cast<std::int16_t>(L.Row)};
  // Without a land combat in that hex only the ship's organisation and the selectability change,
  // as there is no support to take back.
  if (combats != nullptr && naval != nullptr && combats->Search(hex, index, combat) && combat) {
    const auto n =
        static_cast<double>(ShoreSupportTenThousandths(naval->GetBombardmentHex(L.Column, L.Row)));
    double& support =
        PhaseNow(s) == pShoreBombardmentD ? combat->DShoreSupport : combat->AShoreSupport;
    // The ship's share comes in ten-thousandths, so the support is scaled to the same unit before
    // subtracting. A support of 0.75 less a share of 2500 is 7500 - 2500 = 5000, or 0.5.
    support = (support * 10000.0 - n) / 10000.0;
    // Only the attacker's ships are taken out of the combat's unit list here. The index is checked
    // because the ship may not be in it.
    if (PhaseNow(s) == pShoreBombardmentA) {
      const std::int32_t at = combat->AllAttUnits.IndexOf(&u);
      if (at >= 0) combat->AllAttUnits.Delete(at);
    }
  }
  recomputeSelectable = true;
}

void TUndoMove::HQSupport() {
  TLandCombatHexList* combats = s.landCombats.get();
  // The combat the headquarters supported is not saved, so every land combat is searched, on both
  // the attacking and the defending side. Only the combats it leaves are redrawn.
  for (std::int32_t i = 0; combats != nullptr && i < combats->Count(); ++i) {
    TLandCombatHex* combat = combats->GetItem(i);
    if (combat == nullptr) continue;
    bool changed = false;
    if (combat->HQA != nullptr && combat->HQA == &u) {
      combat->HQA = nullptr;
      changed = true;
    }
    if (combat->HQD != nullptr && combat->HQD == &u) {
      combat->HQD = nullptr;
      changed = true;
    }
    if (changed) s.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
  }
}

bool TUndoMove::AirRebase() {
  TUnit* parent = u.UnitType() == TUnitType::utCarrierAir ? u.ParentCarrier() : nullptr;
  // The same test as in UndoCarrierQuestion, made again because each computer carries out the
  // record for itself. For units other than carrier planes parent is null and the normal path
  // below is taken.
  if (parent != nullptr && CarrierWouldOverstack(u, *parent)) {
    // The player agreed before the record to rebase to the first carrier
    // of the hex that can take the plane; with none the undo stops here and
    // the plane keeps its undo record. Either way it stays where it is.
    TUnit* carrier = FirstCarrierFor(s, u);
    if (carrier == nullptr) return false;
    // The plane leaves whatever carries it now before it is recorded on the new carrier, so that
    // it is not listed on two.
    if (TUnit* transport = u.TransportedByWhom()) transport->UnloadUnit(u);
    RecordFlyOnCarrier(s, u, *carrier);
    u.SetWorking8Bits(0);
    return true;
  }
  RestoreLocation(true);
  // Compares the hex before the undo with the saved one. A rebase that ended in the hex it began
  // in gives no air activity back.
  const bool moved = !(pCol == L.Column && pRow == L.Row);
  if (moved && !LimitUnlimited(0)) {
    const bool one = LimitIsOne(0);
    GiveActivity(0, 1);
    if (LocalPlayerHere(game) && one) recomputeSelectable = true;
  }
  // The plane may still be linked to the carrier it rebased to. That link is undone before it
  // flies back to its parent.
  if (u.UnitType() == TUnitType::utCarrierAir && u.AboardTransport()) {
    if (TUnit* transport = u.TransportedByWhom()) transport->UnloadUnit(u);
  }
  if (parent != nullptr) {
    RecordFlyOnCarrier(s, u, *parent);
  } else if (s.map && s.map->GetHexSeaBox(L.Column, L.Row) &&
             data.UTransportedBy != kNoUnitID) {
    // A unit that flew from a transport at sea goes back aboard, and the
    // transport's own move is taken back too.
    TUnitTable* units = s.gameUnits.get();
    TUnit* transport = units != nullptr && data.UTransportedBy < units->Count()
                           ? units->GetItem(data.UTransportedBy)
                           : nullptr;
    if (transport != nullptr) {
      // The unit is loaded first, so that it is already cargo when the transport's own undo runs.
      transport->LoadUnit(u, true);
      transport->Undo();
      transport->ChangeDisOrgStatus(false, false);
    }
  }
  u.SetWorking8Bits(0);
  return true;
}

// --- Air --------------------------------------------------------------------

// Not the active unit, its extended flight as saved, and its role.
void TUndoMove::AirRecords() {
  RecordUnitSelected(s, u, false);
  RecordExtendedRange(s, u, data.UFlyingExtended);
  if (u.IsAirUnit()) RecordFighterOrBomber(s, u, static_cast<std::uint8_t>(data.URole));
}

void TUndoMove::ReturnAirActivity() {
  // Gives nothing back unless this is an air unit that is flying at the moment of the call and its
  // power has a limited number of air activities.
  if (!u.IsAirUnit() || !u.Flying() || LimitUnlimited(0)) return;
  const bool one = LimitIsOne(0);
  GiveActivity(0, 1);
  if (LocalPlayerHere(game) && one) recomputeSelectable = true;
}

// A land activity back to the power of a unit that flew as cargo.
void TUndoMove::GiveLandActivityTo(const TUnit& Cargo) {
  // Looks up the power from the cargo and not from the aircraft, because the two may belong to
  // different powers. For that reason the helpers that work on M cannot be used here.
  TMajorCountry* power = ActingPower(game, Cargo);
  if (power == nullptr || !Cargo.IsLandUnit() || Cargo.LandMovesForFree() ||
      LimitOfKind(power->CurrLimits(), 3) == kUnlimitedActivities) {
    return;
  }
  const bool one = LimitOfKind(power->CurrLimits(), 3) == 1;
  const CountryState* countries = s.countries.get();
  const bool communist =
      countries != nullptr &&
      Cargo.Country() ==
          countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)];
  RecordActivityLimit(s, true, power->Value, communist ? Cargo.Country() : 0, 1, 3);
  s.Views().ShowActivities();
  if (LocalPlayerHere(game) && one) recomputeSelectable = true;
}

// A carrier plane is undecided again and back on its carrier; a temporary
// one only empties it (the finish removes the plane itself).
void TUndoMove::CarrierPlaneHome(bool Organised) {
  if (!u.IsCarrierPlane()) return;
  // The role is reset even for a plane without a parent carrier; only the flight back depends on
  // having one.
  RecordFighterOrBomber(s, u, static_cast<std::uint8_t>(TAirRole::rUndecided));
  TUnit* parent = u.ParentCarrier();
  if (parent == nullptr) return;
  if (tempCarrierPlane) {
    RecordCarrierEmptied(s, *parent);
  } else {
    RecordFlyOnCarrier(s, u, *parent);
    if (Organised) u.ChangeDisOrgStatus(false, false);
  }
}

void TUndoMove::UnloadCarrierPlane() {
  // Used when a return flight is undone: the plane had landed on a carrier and must be off it to
  // be back in the air. It does nothing for other aircraft or for a plane that is not aboard.
  if (!u.IsCarrierPlane()) return;
  if (TUnit* carrier = u.TransportedByWhom()) carrier->UnloadUnit(u);
}

// The flight of an air mission taken back, by the air subphase. Ground
// support's defending flight counts as the mission's and gives no air
// activity back.
void TUndoMove::AirFlight(bool GroundSupport) {
  const bool portAttack = game.Phase() == pPortAttack;
  switch (AirSubPhaseNow(s)) {
    // Outside ground support a defending flight is not an undo of this kind, so only the finish
    // acts on it.
    case TAirSubPhase::AspFlyD:
      if (!GroundSupport) break;
      [[fallthrough]];
    case TAirSubPhase::AspFlyA:
      RestoreMovement();
      RecordExtendedRange(s, u, data.UFlyingExtended);
      if (u.Bomber() && !GroundSupport) ReturnAirActivity();
      RestoreLocation(true);
      RecordUnitSelected(s, u, false);
      CarrierPlaneHome(portAttack);
      break;
    case TAirSubPhase::AspCAP:
    case TAirSubPhase::AspInterceptD:
    case TAirSubPhase::AspInterceptA:
      // Patrol and interception flights get only their location back. Movement points, range and
      // air activity are left as they are.
      RestoreLocation(true);
      RecordUnitSelected(s, u, false);
      CarrierPlaneHome(portAttack);
      break;
    case TAirSubPhase::AspReturnA:
    case TAirSubPhase::AspReturnD:
      u.ChangeDisOrgStatus(false, false);
      RestoreLocation(true);
      // Before its return flight the aircraft stood in the target hex, selected and with its role
      // chosen, so both are recorded again. The other flights above end with the unit not
      // selected.
      RecordUnitSelected(s, u, true);
      if (u.IsAirUnit()) RecordFighterOrBomber(s, u, static_cast<std::uint8_t>(data.URole));
      UnloadCarrierPlane();
      break;
    default:
      break;
  }
}

// The flight of an air transport or a paradrop taken back, with its cargo.
void TUndoMove::AirTransport() {
  const bool paradrop = game.Phase() == pParadrop;
  // The list is taken before anything moves, because the flight out ends with UnloadAll, which
  // empties the links.
  std::vector<TUnit*> cargo;
  for (int link = 1; link <= u.TransportingTotal(); ++link) {
    if (TUnit* c = u.GetTransLink(link)) cargo.push_back(c);
  }
  switch (AirSubPhaseNow(s)) {
    case TAirSubPhase::AspFlyA:
      RestoreMovement();
      RecordExtendedRange(s, u, data.UFlyingExtended);
      RestoreLocation(true);
      // Handled last link first, so link 1 is placed on top last.
      for (auto it = cargo.rbegin(); it != cargo.rend(); ++it) {
        TUnit& c = **it;
        c.SetLanding(false);
        RecordUnitSelected(s, c, false);
        // Paratroops go back to the hex the aircraft flew from. Air-transported units return to
        // the place in their own undo record, and without such a record they are neither moved nor
        // given an activity.
        if (paradrop) {
          c.MoveToLocationTop(L);
          GiveLandActivityTo(c);
        } else if (c.UndoData) {
          c.MoveToLocationTop(c.UndoData->UUL);
          GiveLandActivityTo(c);
        }
      }
      if (u.Bomber()) {
        ReturnAirActivity();
        u.UnloadAll();
      }
      RecordUnitSelected(s, u, false);
      CarrierPlaneHome(false);
      break;
    case TAirSubPhase::AspReturnA:
    case TAirSubPhase::AspReturnD:
      u.ChangeDisOrgStatus(false, false);
      RestoreLocation(true);
      for (TUnit* c : cargo) {
        c->SetLanding(false);
        // Undoing the return flight puts transported cargo back with the aircraft. Paradropped
        // units stay where they were dropped, and no land activity is given back, as that belongs
        // to undoing the flight out.
        if (!paradrop) c->MoveToLocationTop(L);
      }
      RecordUnitSelected(s, u, u.IsAirUnit());
      if (u.IsAirUnit()) RecordFighterOrBomber(s, u, static_cast<std::uint8_t>(data.URole));
      UnloadCarrierPlane();
      break;
    case TAirSubPhase::AspCAP:
    case TAirSubPhase::AspInterceptD:
    case TAirSubPhase::AspInterceptA:
      RestoreLocation(true);
      RecordUnitSelected(s, u, false);
      CarrierPlaneHome(false);
      break;
    default:
      break;
  }
}

// An air unit that was not aboard anything when its move began goes back
// from its return to base (or its abort).
void TUndoMove::AirUnitHome(bool MoveCarried) {
  // If this does not hold nothing is restored here, but the caller still goes on to the finish.
  if (!u.IsAirUnit() || !NotTransportedWhenSaved(u)) return;
  RestoreLocation(true);
  RestoreDisorganisation();
  u.SetInterception(data.UInterception);
  RestoreMovement();
  RecordExtendedRange(s, u, data.UFlyingExtended);
  const TUnit* transport = u.TransportedByWhom();
  const bool onCarrier = transport != nullptr && IsCarrierType(transport->UnitType());
  // A unit that is back at sea without a carrier under it is marked as selected again; one on a
  // carrier is not.
  if (u.AtSea && !onCarrier) RecordUnitSelected(s, u, true);
  if (MoveCarried) CarriedUnitsTo(true);
}

bool TUndoMove::NavalAirSupport() const { return NavalAirSupportNow(game); }

void TUndoMove::LandCombatResolution() {
  switch (LandCombatSubPhaseNow(s)) {
    case TLandCombatResSubPhase::LCRspRetreats:
      // Control of the path goes back first, while the unit still stands at the end of its move
      // and its values can be read there.
      PathControl();
      RestoreLocation(true);
      RestoreDisorganisation();
      RestoreMovement();
      break;
    case TLandCombatResSubPhase::LCRspAdvanceAfterCombat: {
      PathControl();
      RestoreLocation(true);
      RestoreDisorganisation();
      // An advance leaves the unit with no movement used, whatever the undo record says, unlike
      // the retreat above.
      u.SetMPUsed(0);
      if (IsHQType(u.UnitType())) u.SetHQMovedOffRail(data.UHQMovedOffRailRoad);
      // The unit may advance again, as an attacker of the combat.
      TUnitStack& advance = UnitStacks(s).AdvanceStack;
      // Each of the three lists is checked before adding, so the unit cannot be entered twice. The
      // combat's lists are touched only while there is a current combat.
      if (!advance.UnitInStack(&u)) advance.Add(&u);
      if (TLandCombatHex* combat = CurrLandCombat(s)) {
        if (!combat->CombatHexUnits.UnitInStack(&u)) combat->CombatHexUnits.Add(&u);
        if (!combat->AllAttUnits.UnitInStack(&u)) combat->AllAttUnits.Add(&u);
      }
      break;
    }
    default:
      break;
  }
}

bool TUndoMove::ByPhase() {
  // Phases without a case restore nothing but still go through the finish.
  switch (game.Phase()) {
    case pSetup:
    case pPartisan:
    case pReinforcement:
    case pDeclareWar:
    case pVichy:
      ReturnToSetup();
      break;
    case pNavalMovement:
      return NavalMove();
    case pNavalCombatA:
    case pNavalCombatD:
      RestoreLocation(true);
      RestoreDisorganisation();
      RestoreMovement();
      if (NavalAirSupport()) AirRecords();
      break;
    case pNavalAir:
      RestoreLocation(true);
      ReturnAirActivity();
      SeaAreaCombatMark();
      RecordExtendedRange(s, u, data.UFlyingExtended);
      RestoreDisorganisation();
      RestoreMovement();
      RecordUnitSelected(s, u, false);
      break;
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirReorganization:
      AirFlight(false);
      break;
    case pGroundSupport:
      AirFlight(true);
      break;
    case pAirTransport:
    case pParadrop:
      AirTransport();
      break;
    case pRailMovement:
      RailMove();
      break;
    case pUnloadLandUnits:
      return BackAboard(false);
    case pInvasion:
      return BackAboard(true);
    case pLandMovement: {
      PathControl();
      RestoreLocation(true);
      RestoreDisorganisation();
      RestoreMovement();
      if (IsHQType(u.UnitType())) u.SetHQMovedOffRail(data.UHQMovedOffRailRoad);
      const TMajorCountry* owner = u.ControllingMajorPower();
      const bool partisanOfConquered =
          u.UnitType() == TUnitType::utPartisan && owner != nullptr && owner->CompletelyConquered;
      // A partisan of a completely conquered power gets no land activity back, only a new look at
      // what can be selected.
      if (partisanOfConquered) {
        recomputeSelectable = true;
        break;
      }
      const bool one = LimitIsOne(3);
      // UMPUsed holds the movement spent before the undone move. With 0 this was the unit's first
      // move and its activity returns; with 2 the unit had already moved, and that earlier move
      // still needs the activity.
      if (data.UMPUsed == 0) ReturnLandActivity();
      if (one || (CommunistChinese() && game.CommunistChinaCurrLimits.LandMoves == 1)) {
        recomputeSelectable = true;
      }
      break;
    }
    case pLandCombatDeclaration: {
      // The scope covers only the record made in this case. A declaration does not move the unit,
      // so no location is restored, and the finish skips its redraws in this phase.
      TSendGRLScope sending(s, true);
      TRL_LADl record;
      record.UNum = static_cast<std::int32_t>(u.ID);
      record.OutOfSupply = false;
      record.DeleteInvading = false;
      MakeGRLRecord(s, record, TGRLTransaction::New, true);
      break;
    }
    case pIgnoreNotional:
      RestoreLocation(true);
      break;
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      ShoreBombardment();
      break;
    case pHQSupportD:
    case pHQSupportA:
      HQSupport();
      break;
    case pLandCombatResolution:
      LandCombatResolution();
      break;
    case pAirRebase:
      return AirRebase();
    case pHQReorganization:
    case pTRSSupply:
      RestoreDisorganisation();
      break;
    case pStayAtSeaA:
    case pStayAtSeaD:
      RestoreDisorganisation();
      // The two flags are kept opposite: a unit not staying at sea is marked as returning to base.
      u.SetReturningToBase(!u.StayingAtSea());
      break;
    case pReturnToBaseA:
    case pReturnToBaseD:
      if (u.IsNavalUnit()) {
        RestoreLocation(true);
        LoadUnloadedCargo(true);
        // Runs after the loading, so the total it reads includes the units that have just gone
        // back aboard.
        CarriedUnitsTo(false);
        RestoreDisorganisation();
        u.SetInterception(data.UInterception);
        RestoreNavalState();
      } else {
        AirUnitHome(false);
      }
      break;
    case pBreakDown:
    case pReform:
      RestoreLocation(false);
      RestoreDisorganisation();
      break;
    case pConquest:
    case pMutualPeace:
    case pLiberation:
    case pSurrender:
      RestoreLocation(false);
      break;
    default:
      break;
  }
  return true;
}

void TUndoMove::Finish() {
  // F1: a unit put aboard in an abort keeps the movement of its own move.
  if (game.DigressionInProgress && DigressionNow(game) == TDigression::digNavalCombatAbort &&
      u.AboardTransport() && data.UTransportedBy == kNoUnitID) {
    u.SetAborting(true);
    u.SetMPUsed(data.UMPUsed);
    u.SetRangeUsed(data.URangeUsed);
  }
  // F2.
  const auto id = static_cast<std::uint16_t>(u.ID);
  // Other units' undo records may list this one as affected by their move. Its number is taken
  // out, and a list that becomes empty is dropped: from 5 and 9, undoing 9 leaves 5, and undoing 5
  // then removes the list.
  if (const TUnitStacks* stacks = s.unitStacks.get(); stacks && stacks->UnitStackTable) {
    stacks->UnitStackTable->ProcessEachUnit([id](TUnit& other) {
      if (!other.UndoData || !other.UndoData->UAffected) return;
      other.UndoData->DeleteAffectedItem(id);
      if (other.UndoData->UAffected->Count() == 0) other.UndoData->UAffected.reset();
    });
  }
  // F3.
  if (u.IsAirUnit()) {
    // Compares flying before and after the undo. A unit that the undo puts back in the air is
    // deleted for L, and one that was on the ground both times and is not aboard anything is
    // added. A unit that was flying before the undo changes neither.
    if (u.Flying() && !wasFlying) {
      u.FTCDelete(L);
    } else if (!u.Flying() && !u.AboardTransport() && !wasFlying) {
      u.FTCAdd(L);
    }
  }
  // F4.
  if (!tempCarrierPlane && !factory) u.UndoClear();
  // F5.
  if (!factory) {
    u.FixDoubled();
    u.SetSelectableCleared(false);
    ComputeUnitSelectable(u, TSides::sdNone);
    if (game.Phase() != pLandCombatDeclaration) {
      if (game.Phase() != pHQSupportD && game.Phase() != pHQSupportA) {
        // The hex the unit has left is drawn as well as the one it is back in. In the headquarters
        // support phases HQSupport has already redrawn the combat hexes, so this first redraw is
        // left out.
        s.Views().RedrawHex(pCol, pRow);
      }
      if (u.OnMap) s.Views().RedrawHex(u.Column(), u.Row());
    }
  }
  // F6.
  EnableDoneConditionally(s);
  // F7.
  if (tempCarrierPlane) {
    // The parent carrier is looked up before the plane is deleted, as the link to it is read from
    // the plane.
    if (TUnit* carrier = u.ParentCarrier()) {
      if (IsAirMissionPhase(game.Phase())) carrier->ChangeDisOrgStatus(false, false);
      RecordUnitSelected(s, *carrier, false);
      ComputeUnitSelectable(*carrier, TSides::sdNone);
    }
    RecordUnitDeleted(s, u);
    PlaceUnitRemoved(s, u);
    recomputeSelectable = true;
  }
  // F8: the factory goes back to its hex on every computer.
  if (factory) {
    if (OnlinePlay(s.GRL())) {
      // Online only the master builds the record; the others receive it.
      const TMajorCountry* local = game.LocalMajorPower();
      // The record is made on one computer only. If each made it, the factory would be returned
      // more than once.
      if (local != nullptr && local->MasterKROV()) {
        TRL_RaiA record;
        record.CNum = local->ID;
        record.ToHex = {static_cast<std::int16_t>(L.Column), static_cast<std::int16_t>(L.Row)};
        // For a permanent factory both hexes are the same, otherwise FromHex is kNoHex. This
        // carries the same distinction that the offline branch makes between BlueFact and
        // GreenFact.
        record.FromHex = u.Permanent() ? record.ToHex : kNoHex;
        const TSendGRLScope sending(s, true);
        MakeGRLRecord(s, record, TGRLTransaction::New, true);
      }
    } else if (TMap* map = s.map.get()) {
      // Offline the count is raised directly. A hex that is not in the factory list is left
      // uncounted, but the unit is still removed below.
      if (TFactoryHex* hex = map->FFactoryList.Search(L.Column, L.Row)) {
        if (u.Permanent()) {
          ++hex->BlueFact;
        } else {
          ++hex->GreenFact;
        }
      }
    }
    RecordUnitDeleted(s, u);
    PlaceUnitRemoved(s, u);
    recomputeSelectable = true;
  }
  // F9.
  if (recomputeSelectable && !s.control.UndoingAllMoves && s.unitStacks &&
      s.unitStacks->UnitStackTable) {
    s.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

void TUndoMove::Run() {
  // Holds for the restoring and the finish alike, so that code called from either can tell an undo
  // is under way.
  const TFlagScope undoing(s.control.UndoInProgress, true);
  u.SetSentry(data.USentry);
  // An overrun during land movement, for example, is undone by its digression and not as a land
  // move.
  const bool finish = game.DigressionInProgress ? ByDigression() : ByPhase();
  if (finish) Finish();
}

}  // namespace


bool UndoCarrierQuestion(Session& session, const TUnit& U) {
  // True means the undo may go ahead. The question concerns only a carrier plane with an undo
  // record in the air rebase phase whose parent carrier would be overstacked, so other undos pass
  // without a message.
  if (PhaseNow(session) != pAirRebase || U.UnitType() != TUnitType::utCarrierAir || !U.UndoData) {
    return true;
  }
  const TUnit* parent = U.ParentCarrier();
  if (parent == nullptr || !CarrierWouldOverstack(U, *parent)) return true;
  const TUnit* carrier = FirstCarrierFor(session, U);
  // With no other carrier in the hex the player is only informed. False keeps the caller from
  // going on to an undo that AirRebase would stop anyway.
  if (carrier == nullptr) {
    session.Messages().Show(platform::MessageKind::Information, "undo.carrier_full",
                            "Cancelling the move would cause overstacking on the carrier.  "
                            "Undoing the move is not possible.");
    return false;
  }
  return session.Messages().AskYesNo(
      "undo.carrier_rebase",
      "Cancelling the move would cause overstacking on the carrier.  Do you want to rebase to " +
          carrier->Name() + "?");
}

void ApplyUnDo(Session& session, const TRL_UnDo& record) {
  // Only the low 16 bits of UNum name the unit, so 0x10005 means unit 5.
  TUnit* unit = RecordedUnit(session, record.UNum & 0xFFFF, "UnDo");
  TKROVGame* game = session.Game();
  // The check on UndoData must stay before the construction below, because the constructor
  // dereferences the record in its initialisers.
  if (unit == nullptr || game == nullptr || !unit->UndoData) return;
  // Every computer makes what follows from the record itself: no line of it
  // leaves this computer.
  const TFlagScope linesStayHere(session.GRL().NetPlayActive, false);
  TUndoMove(session, *game, *unit, record.UndoingAll).Run();
}

void ApplyUndoHexControl(Session& session, const TRL_UndoHexControl& record) {
  TChangeControlTable* table = session.hexControlChanges.get();
  if (table == nullptr || session.countries == nullptr ||
      !TMap::LegalHex(record.Hex.x, record.Hex.y)) {
    return;
  }
  // Both lookups can fail, for a number with no area or an area that is not a sub-country. The
  // record then has no effect.
  TGovernedArea* area = session.countries->AllCountries.GetItem(record.CNum);
  TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
  if (country == nullptr) return;
  // Set here too, because these records can be applied outside TUndoMove::Run, where the flag
  // would not be set.
  const TFlagScope undoing(session.control.UndoInProgress, true);
  // Removes the change of control that the move entered for this hex. The three flags come from
  // the undo record of the move, passed on unchanged by PathControl.
  table->Delete(static_cast<std::uint16_t>(record.Hex.x), static_cast<std::uint16_t>(record.Hex.y),
                country, static_cast<std::uint16_t>(record.AFactors), record.UAxisEnteredNEI,
                record.UChangedBessarabia, record.UChangedFinnishBorderlands);
}

}  // namespace veltrana
