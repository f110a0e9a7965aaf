// Moves between the off-map pools, the return to the force pool, and the
// stacks of units that wait for an action of their owner.

#include <vector>

#include "countries/carrier_loss_points.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "world/resource_amounts.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_stack_phase.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Tells MoveToForcePool how to make a change: directly on the unit while the flag is set, or
// through a new record while it is clear.
bool Effect(Session& session) {
  return session.GRL().GRLEffect;
}

// Falls back to kNoCountryID both when no countries are loaded and when the power is not among
// them, so a missing power is not dereferenced.
TCountryID MajorID(TMajorCountries mc) {
  if (!HasCountries()) return kNoCountryID;
  const TMajorCountry* major = Countries().Major(mc);
  return major != nullptr ? major->ID : kNoCountryID;
}

// The record of a unit waiting for an action, sent to the others and
// applied here.
template <class R>
void RecordWaiting(const TUnit& U) {
  Session& session = U.GameSession();
  R record;
  // The scope must open before MakeGRLRecord, so that sending is on when the record is made; it
  // ends with the function.
  const TSendGRLScope sending(session, true);
  record.UNum = static_cast<std::uint16_t>(U.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void DisableDone(Session& session) {
  EnableDone(session, false);
}

}  // namespace

// --- Pool moves ------------------------------------------------------------------

void TUnit::MoveToBreakDownPool() {
  // The pool moves below all pass the same tJanFeb, so the turn says nothing about when a unit
  // moved; only the placement tells them apart.
  MoveIntoPool(TUnitPlacement::upBrokenDown, TTurn::tJanFeb);
}
void TUnit::MoveToConqueredPool() {
  MoveIntoPool(TUnitPlacement::upConquered, TTurn::tJanFeb);
}
void TUnit::MoveToConstructionPool() {
  MoveIntoPool(TUnitPlacement::upConstruction, TTurn::tJanFeb);
}
void TUnit::MoveToDestroyedPool() {
  // Cleared before the move, so the unit no longer has emergency supply when MoveIntoPool runs.
  SetEmergencySupply(false);
  MoveIntoPool(TUnitPlacement::upDestroyed, TTurn::tJanFeb);
}
void TUnit::MoveToFutureForcePool() {
  if (!InFutureForcePool) MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
}
void TUnit::MoveIntoForcePool() {
  MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
}
void TUnit::MoveToLendLeasePool() {
  MoveIntoPool(TUnitPlacement::upLendLeasePool, TTurn::tJanFeb);
}
void TUnit::MoveToInternmentPool() {
  MoveIntoPool(TUnitPlacement::upInternment, TTurn::tJanFeb);
}
void TUnit::MoveToRemovedPool() {
  MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
}
void TUnit::MoveToRepairPool() {
  MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
}
void TUnit::MoveToReservePool() {
  MoveIntoPool(TUnitPlacement::upReserve, TTurn::tJanFeb);
}
void TUnit::MoveToScrapPool() {
  MoveIntoPool(TUnitPlacement::upScrapped, TTurn::tJanFeb);
}
void TUnit::MoveToTransferPool() {
  MoveIntoPool(TUnitPlacement::upTransferPool, TTurn::tJanFeb);
}
void TUnit::MoveToSetup() {
  // The scope covers GRLEffect, the flag that Effect() reads, for as long as MoveIntoPool runs,
  // and ends with the function.
  TGRLEffectScope effect(GameSession().GRL().GRLEffect);
  MoveIntoPool(TUnitPlacement::upSetup, TTurn::tJanFeb);
}

// --- Recorded pool moves --------------------------------------------------------------

void TUnit::MoveFutureForcePoolToForcePool() {
  if (InFutureForcePool) PlaceUnitInForcePool(GameSession(), *this);
}

// Takes the arrival as a number of turns ahead, while MoveToProduction below names the turn and
// year themselves.
void TUnit::MoveToProductionAhead(std::uint8_t Turns, std::uint8_t Cost, bool FaceDown) {
  RecordBuildUnit(GameSession(), *this, Turns, Cost, FaceDown);
}

void TUnit::MoveToProduction(TTurn Turn, std::uint16_t ArrivalYear, bool FaceDown) {
  RecordBuildUnitDue(GameSession(), *this, Turn, ArrivalYear, FaceDown);
}

void TUnit::Scrap() {
  Session& session = GameSession();
  TRL_UScp record;
  record.CNum = Country();
  record.UNum = static_cast<std::uint16_t>(ID);
  // Read before the record is made, since carrying out the record may change where the unit is.
  // Unlike MoveToScrapPool, this method does not call MoveIntoPool itself.
  record.OldLoc = GetUnitLocation();
  record.NewLoc = {TUnitPlacement::upScrapped, 0, 0, TTurn::tJanFeb};
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// --- Back to the force pool ----------------------------------------------------------

void TUnit::MoveToForcePool() {
  // Cuts the unit's ties to stacks, cargo and transport, then tries a list of reasons for it to
  // end elsewhere: the removed, reserve, future or conquered pool. The order matters, since the
  // first test that returns decides; a unit that passes them all reaches the plain
  // MoveIntoForcePool at the end.
  Session& session = GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  const TPhase phase = GamePhase(GameSession());
  // Both stacks are cleared before the InForcePool test, so even a unit that is already in the
  // pool stops waiting in them.
  if (stacks.DestroyedStack) stacks.DestroyedStack->DeleteUnit(this);
  stacks.RelocateStack.DeleteUnit(this);
  if (InForcePool) return;

  // Read before the unit changes country or place; the convoy redraw and the city tests below rely
  // on this earlier owner.
  const TMajorCountry* owner = ControllingMajorPower();
  // What it carries goes first, the last loaded first.
  RemoveSecondTransport();
  SetDoubled(false);
  // The cargo is collected before any of it moves, because each carried unit unloads itself from
  // this one and may change the links. With two aboard the list holds link 2, then link 1; with
  // one aboard, link 2 is skipped because 2 > 1.
  std::vector<TUnit*> cargo;
  for (int link : {2, 1}) {
    if (link > TransportingTotal()) continue;
    if (TUnit* carried = GetTransLink(link)) cargo.push_back(carried);
  }
  // Each carried unit runs this whole method, so it may end in a different pool from its carrier.
  for (TUnit* carried : cargo) carried->MoveToForcePool();
  if (AboardTransport()) {
    if (TUnit* transport = TransportedByWhom()) transport->UnloadUnit(*this);
  }
  if (auto* ship = dynamic_cast<TNavalUnit*>(this))
    ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
  if (IsAirUnit()) SetRole(TAirRole::rUndecided);
  // Called ahead of the pool moves below, and so also for units that are about to leave the game.
  AddCarrierLossVictoryPoints(GameSession(), *this);

  // A counter without a force pool leaves the game. The game's table keeps
  // its units for the whole game, so "deleted" is the removed pool.
  if (!CanMoveBackToForcePool()) {
    const TUnitStacks& all = UnitStacks(session);
    // Worked out while the unit still has its place. A convoy being moved counts as well if it was
    // picked up at sea, which its PickUpPoint still shows.
    const bool convoyAtSea =
        UnitType() == TUnitType::utConvoy &&
        (AtSea || (OnTheMove && all.MovingStack && all.MovingStack->PickUpPoint.AtSea));
    if (Effect(GameSession())) {
      if (UnitType() == TUnitType::utFort) PlaceUnitRemoved(session, *this);
      if (UnitType() == TUnitType::utOilPoints || UnitType() == TUnitType::utBuildPoints) {
        RemoveSavedPointsResources(session, *this);
      }
    } else {
      // Recorded, the unit leaves play on every computer.
      RecordUnitDeleted(session, *this);
      PlaceUnitRemoved(session, *this);
    }
    // Both branches end here, so the unit goes to the removed pool whether or not a record is
    // being carried out. The redraw follows the move so that the map is drawn after the convoy has
    // left.
    MoveToRemovedPool();
    if (convoyAtSea && owner != nullptr) {
      session.Views().RedrawConvoyMap(static_cast<int>(owner->Value));
    }
    return;
  }

  const bool haveCountries = HasCountries();
  // Outside setup and production, a Vichy unit gets France as its source country, which the side
  // test further down reads. Without haveCountries a unit with no country would match too, since
  // MajorID then answers kNoCountryID.
  if (phase != TPhase::pSetup && phase != TPhase::pProduction && haveCountries &&
      Country() == MajorID(TMajorCountries::mcVichyFrance)) {
    const TCountryID france = MajorID(TMajorCountries::mcFrance);
    if (Effect(GameSession())) {
      SetSourceCountry(france);
    } else {
      RecordUnitSourceCountryChange(session, *this, france, false);
    }
  }

  const TUnitType type = UnitType();
  TGovernedArea* homeArea = haveCountries && HomeCountry() != kNoCountryID
                                ? Countries().AllCountries.GetItem(HomeCountry())
                                : nullptr;
  TMinorCountry* home = homeArea != nullptr ? homeArea->AsMinorCountry() : nullptr;
  // A conquered home alone is not enough: the conquest must be complete, or the unit must be on
  // the map and out of supply. A supplied unit on the map whose home is conquered but not
  // completely goes on to the tests below.
  if (phase != TPhase::pSetup && phase != TPhase::pDeclareWar && phase != TPhase::pVichy &&
      type != TUnitType::utTerritorial && type != TUnitType::utWarlord && home != nullptr &&
      home->Conquered() && (home->CompletelyConquered || (OnMap && OutOfSupply()))) {
    if (phase != TPhase::pNone) {
      // Shown before the removal, because the text names the place where the unit still stands.
      session.Messages().Show(platform::MessageKind::Information, "units.removed_from_game",
                              "This unit has been removed from the game.  Location: " +
                                  UnitLocationText(GetUnitLocation()) + ".");
      PlaceUnitRemoved(session, *this);
    } else {
      MoveToRemovedPool();
    }
    // The result is tested, not assumed: a unit that is not marked as removed goes on through the
    // remaining tests.
    if (BeenRemoved) return;
  }

  const TMap* map = session.map.get();
  if (const auto* land = dynamic_cast<const TLandUnit*>(this);
      land != nullptr && land->Reserve() == TLandReserve::lrCBV &&
      OptionOn(TOptionalRule::CityBasedVolunteers)) {
    // A missing owner, a missing map or an illegal city hex counts as not held, and the unit then
    // waits in the reserve pool.
    const bool cityHeld =
        owner != nullptr && map != nullptr && TMap::LegalHex(land->CityColumn(), land->CityRow()) &&
        map->GetHexControlMajorCountry(land->CityColumn(), land->CityRow()) == owner;
    if (!cityHeld) {
      MoveToReservePool();
      return;
    }
  }
  if (type == TUnitType::utMilitia && phase != TPhase::pSetup && map != nullptr) {
    const TSmallPoint city = map->FindCityInCountry(Name(), HomeCountry());
    // Militia whose city is not found goes on as usual. A city that is found but held by nobody,
    // or by a power other than the owner, sends it to the future force pool.
    if (city != kNoHex) {
      const TMajorCountry* holder = map->GetHexControlMajorCountry(city.x, city.y);
      if (holder == nullptr || owner == nullptr || holder != owner) {
        MoveToFutureForcePool();
        return;
      }
    }
  }
  if (type == TUnitType::utConvoy) {
    // Only restoring or creating a game lets a convoy go on to the force pool; at other times it
    // leaves play here.
    if (!session.control.RestoringGame && !session.control.CreatingNewGame) {
      MoveToRemovedPool();
      return;
    }
  }
  TGovernedArea* source = haveCountries && SourceCountry() != kNoCountryID
                              ? Countries().AllCountries.GetItem(SourceCountry())
                              : nullptr;
  const TMajorCountry* sourceMajor = source != nullptr ? source->ControllingMajorPower() : nullptr;
  // The source country is now controlled by the other side, so the unit goes back to that country.
  // The country changes before MoveIntoForcePool, so that the unit enters the pool under its
  // source.
  if (sourceMajor != nullptr && sourceMajor->Side() != Side() && phase != TPhase::pSetup &&
      phase != TPhase::pProduction && type != TUnitType::utWarlord) {
    if (Effect(GameSession()) || session.control.CreatingNewGame) {
      SetCountry(SourceCountry());
    } else {
      RecordUnitCountryChange(session, *this, SourceCountry(),
                              !session.control.RestoringGame && phase != TPhase::pReinforcement);
    }
    MoveIntoForcePool();
    const bool factory = dynamic_cast<const TFactoryUnit*>(this) != nullptr;
    // The unit passes through the force pool first and then moves on if its home is conquered.
    // That home was looked up before the country changed, so it is the home the unit came with.
    if (type != TUnitType::utTerritorial && type != TUnitType::utWarlord && !factory &&
        home != nullptr && home->Conquered()) {
      MoveToConqueredPool();
    }
    return;
  }
  MoveIntoForcePool();
}

// --- Waiting stacks ----------------------------------------------------------------------

void TUnit::MoveToDestroyStack(const std::string& Reason, bool SendGRL, bool ShowMessage) {
  // A second call for a waiting unit makes no record, so its Reason is dropped. SendGRL governs
  // only the sending; the record is made in either case.
  Session& session = GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  if (stacks.DestroyedStack && stacks.DestroyedStack->UnitInStack(this)) return;
  TRL_UDes record;
  const TSendGRLScope sending(session, SendGRL);
  record.CNum = Country();
  record.UNum = static_cast<std::uint16_t>(ID);
  record.Reason = Reason;
  record.ShowMess = ShowMessage;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// The four waiting moves share one pattern: a unit already in the stack is left alone, LocalOnly
// adds it on this computer alone, and otherwise a record is made.
void TUnit::MoveToRelocateStack(bool LocalOnly) {
  TUnitStacks& stacks = UnitStacks();
  if (stacks.RelocateStack.UnitInStack(this)) return;
  DisableDone(GameSession());
  if (LocalOnly) {
    stacks.RelocateStack.Add(this);
  } else {
    RecordWaiting<TRL_URel>(*this);
  }
}

void TUnit::MoveToRebaseStack(bool LocalOnly) {
  TUnitStacks& stacks = UnitStacks();
  if (stacks.RebaseStack.UnitInStack(this)) return;
  DisableDone(GameSession());
  if (LocalOnly) {
    // The undo data is dropped as the unit joins the stack, so its earlier state cannot be
    // restored from it afterwards.
    UndoData.reset();
    stacks.RebaseStack.Add(this);
  } else {
    RecordWaiting<TRL_URbs>(*this);
  }
}

// Unlike the other three waiting moves, this one leaves the Done control as it is.
void TUnit::MoveToRetreatStack(bool LocalOnly) {
  TUnitStacks& stacks = UnitStacks();
  if (stacks.RetreatStack.UnitInStack(this)) return;
  if (LocalOnly) {
    // Headquarters go to the front and other units to the end. If A waits and then headquarters H1
    // and H2 arrive, the order becomes H2, H1, A.
    if (IsHQType(UnitType())) {
      stacks.RetreatStack.Insert(0, this);
    } else {
      stacks.RetreatStack.Add(this);
    }
  } else {
    RecordWaiting<TRL_URet>(*this);
  }
}

void TUnit::MoveToReturnToBaseStack(bool LocalOnly) {
  TUnitStacks& stacks = UnitStacks();
  if (stacks.ReturnToBaseStack.UnitInStack(this)) return;
  DisableDone(GameSession());
  if (LocalOnly) {
    stacks.ReturnToBaseStack.Add(this);
  } else {
    RecordWaiting<TRL_URTB>(*this);
  }
}

}  // namespace veltrana
