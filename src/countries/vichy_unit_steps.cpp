/*
 * Carries out the unit side of the Vichy phase, one function for each kind of step. In the
 * movement sub-phases MoveVichyUnits has VichyMover test each unit on the unit stack table against
 * game.VichySubPhase, then looks at the stack the movers went to and starts a digression for it.
 * The later steps put lists of units to a player through AskUnits, which hands them over in
 * session.view.DialogUnitStack, where the callers find the selection afterwards. Computers that do
 * not decide wait on the flags and answers in session.control.vichy, which RecordVichyStepDone's
 * record feeds.
 */
#include "countries/vichy_unit_steps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/vichy_installation.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_units.h"
#include "game/main_form_services.h"
#include "game/message_pump.h"
#include "game/unit_dialog.h"
#include "units/country_unit_list.h"
#include "units/force_pool.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_special.h"
#include "units/unit_rules.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TVichySubPhase;

// The two French powers, looked up once per step and passed to the helpers. F asks who controls
// the unit; V is narrower and also looks at its country. A unit of another country controlled by
// France therefore passes F but fails V, and VichyMover relies on that difference.
struct TFrenchPowers {
  TMajorCountry* france = nullptr;
  TMajorCountry* vichy = nullptr;
  // Controlled by France or Vichy France.
  bool F(const TUnit& U) const {
    // A unit without a controlling major power counts as neither French nor Vichy French, even
    // when one of the two pointers is null.
    const TMajorCountry* c = U.ControllingMajorPower();
    return c != nullptr && (c == france || c == vichy);
  }
  // Vichy French, or French of France itself.
  bool V(const TUnit& U) const {
    const TMajorCountry* c = U.ControllingMajorPower();
    // France's ID is read only after c, which is not null here, has matched france, so the test
    // also works when france is null.
    return c != nullptr && (c == vichy || (c == france && U.Country() == france->ID));
  }
};

TFrenchPowers Powers(const Session& session) {
  return {session.countries->Major(MC::mcFrance), session.countries->Major(MC::mcVichyFrance)};
}

// Points change their source country where they lie instead of being sent to a stack as land and
// air units are.
bool IsPoints(const TUnit& U) {
  return U.UnitType() == TUnitType::utOilPoints || U.UnitType() == TUnitType::utBuildPoints;
}

bool LandOrAir(const TUnit& U) { return U.IsLandUnit() || U.IsAirUnit(); }

// False for a hex that no major power controls, so French units there are left where they are by
// the Axis sub-phases.
bool AxisOtherThanVichy(const TMajorCountry* H, const TFrenchPowers& p) {
  return H != nullptr && H != p.vichy && H->Side() == TSides::sdAxis;
}

bool AlliedOtherThanFrance(const TMajorCountry* H, const TFrenchPowers& p) {
  return H != nullptr && H != p.france && H->Side() == TSides::sdAllied;
}

// One unit's test in the current movement sub-phase.
bool VichyMover(Session& session, TUnit& U, const TFrenchPowers& p) {
  // Units off the map and units aboard a transport are not judged on their own account.
  if (!U.OnMap || U.AboardTransport()) return false;
  const TMajorCountry* H = session.map->GetHexControlMajorCountry(U.Column(), U.Row());
  const bool partisan = U.UnitType() == TUnitType::utPartisan;
  switch (session.Game()->VichySubPhase) {
    case vspMoveNonFrenchLandAir:
      if (H != p.vichy) return false;
      // This change and the next come before the movement test, so they take effect even when the
      // function then returns false. The return value tells only whether the unit was moved away,
      // not whether something about it changed.
      if (IsPoints(U)) RecordUnitSourceCountryChange(session, U, p.vichy->ID, false);
      if (U.UnitType() == TUnitType::utSynthOil) RecordUnitCountryChange(session, U, p.vichy->ID, false);
      // Units that pass V may stay in Vichy hexes, and partisans are left for
      // vspMoveFrenchLandAirAxis.
      if (!LandOrAir(U) || !U.OnLand() || partisan || p.V(U)) return false;
      // V has already failed, so a unit passing F here is controlled by France but belongs to
      // another country. It goes to the conquered pool, while units of other powers get a place to
      // relocate to.
      if (p.F(U)) {
        U.MoveToConqueredPool();
      } else {
        U.MoveToRelocateStack(true);
      }
      return true;
    case vspMoveNonFrenchNaval:
      if (!U.IsNavalUnit() || !U.OnLand() || H != p.vichy || p.F(U)) return false;
      U.MoveToRebaseStack(true);
      return true;
    case vspMoveFrenchAtSea:
      // Whose hex it is does not matter here: a unit at sea under French or Vichy control goes
      // back to base. Its sentry state is cleared before it joins the stack.
      if (!U.AtSea || !p.F(U)) return false;
      U.SetSentry(false);
      U.MoveToReturnToBaseStack(true);
      return true;
    case vspMoveFrenchLandAirAxis: {
      // Partisans in Vichy hexes are settled on the spot. If their country is a sub-country with
      // red partisans and a power to control them, they pass to that power; in the other cases
      // they are removed and deleted. No relocation follows, hence the false.
      if (partisan && H == p.vichy) {
        const TGovernedArea* area = U.CountryObject();
        TSubCountry* country =
            area != nullptr ? const_cast<TGovernedArea*>(area)->AsSubCountry() : nullptr;
        TMajorCountry* red = country != nullptr && country->RedPartisans()
                                 ? country->ControllingPartisanCountry()
                                 : nullptr;
        if (red != nullptr) {
          RecordUnitCountryChange(session, U, red->ID, false);
        } else {
          PlaceUnitRemoved(session, U);
          RecordUnitDeleted(session, U);
        }
        return false;
      }
      // From here on only units under French or Vichy control in a hex of an Axis power other than
      // Vichy France matter. Points and synthetic oil pass to the power holding the hex, and land
      // and air units relocate.
      if (!p.F(U) || !AxisOtherThanVichy(H, p)) return false;
      if (IsPoints(U)) RecordUnitSourceCountryChange(session, U, H->ID, false);
      if (U.UnitType() == TUnitType::utSynthOil) RecordUnitCountryChange(session, U, H->ID, false);
      if (!LandOrAir(U) || partisan) return false;
      U.MoveToRelocateStack(true);
      return true;
    }
    case vspMoveFrenchNavalAxis:
      if (!U.IsNavalUnit() || !p.F(U) || !AxisOtherThanVichy(H, p)) return false;
      U.MoveToRebaseStack(true);
      return true;
    case vspMoveFrenchLandAirAllied:
      // Unlike the Axis case, points and synthetic oil in Allied hexes keep their countries; only
      // units that can relocate are touched.
      if (!LandOrAir(U) || !p.F(U) || !AlliedOtherThanFrance(H, p)) return false;
      U.MoveToRelocateStack(true);
      return true;
    case vspMoveFrenchNavalAllied:
      if (!U.IsNavalUnit() || !p.F(U) || !AlliedOtherThanFrance(H, p)) return false;
      U.MoveToRebaseStack(true);
      return true;
    default:
      // The remaining sub-phases have steps of their own and move nothing through this test.
      return false;
  }
}

// Shows the units of DialogUnitStack; true on OK.
bool AskUnits(Session& session, std::vector<TUnit*> Units, TUnitDialog& dialog) {
  // The dialog's units replace whatever the stack held before. After a dialog that selects, the
  // callers read the chosen units back from the same stack, so it must be read before another
  // dialog is shown.
  session.view.DialogUnitStack = std::move(Units);
  const bool ok = dialog.Execute() && !dialog.Cancelled();
  return ok;
}

// Flag is the answer the other computers receive. True lets the phase go on; false, sent only by
// DestroyFrenchUnits, says that a power destroyed the French units and that its step ends there.
void RecordVichyStepDone(Session& session, bool Flag) { RecordWaitForVichy(session, Flag); }

// The units a transport carries, last loaded first.
std::vector<TUnit*> Carried(const TUnit& Transport) {
  std::vector<TUnit*> carried;
  const TMapStack* stack = TMap::MapStack(Transport.Column(), Transport.Row());
  // A hex without a stack starts the index at -1 and yields an empty list. Otherwise the stack is
  // read from its last unit down to the first.
  for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
    TUnit* U = stack->GetItem(i);
    if (U->TransportedByWhom() == &Transport) carried.push_back(U);
  }
  return carried;
}

void DestroyFrench(Session& session, TUnit& U, const std::string& By) {
  // The text names both the unit and the power given in By. With the Pilots option an air unit
  // also costs its pilot, which is recorded separately, after the move and in the same
  // transaction.
  U.MoveToDestroyStack("  The French unit (" + U.ViewName() + ") was destroyed by " + By + ".", true,
                       true);
  if (U.IsAirUnit() && OptionOn(session, TOptionalRule::Pilots)) {
    TRL_PDie record;
    record.UNum = static_cast<std::uint16_t>(U.ID);
    MakeGRLRecord(session, record, TGRLTransaction::Same, true);
  }
}

// A French unit as Vichy France takes French production over.
void SettleFrenchUnit(Session& session, TUnit& U, const TFrenchPowers& p) {
  const CountryState& cs = *session.countries;
  const TKROVGame& game = *session.Game();
  // The order of the branches matters, since the first that settles a unit returns. Militia and
  // reserves of France or its colonies come first, then other non-naval units in French
  // production, and last naval units in Vichy hexes. A unit matching none of them is left as it
  // is.
  const bool frenchSource = U.SourceCountry() == p.france->ID;
  if (frenchSource || cs.FrenchColonies.test(U.Country())) {
    // The cast gives null for a unit that is not a land unit, and reserve is then false.
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    const bool reserve = land != nullptr && (land->Reserve() == TLandReserve::lrReserve ||
                                             land->Reserve() == TLandReserve::lrWar ||
                                             land->Reserve() == TLandReserve::lrCBV);
    // Only units still controlled by France itself are taken back here, not those already under
    // Vichy France.
    if (U.ControllingMajorPower() == p.france &&
        (U.UnitType() == TUnitType::utMilitia || reserve)) {
      const TSmallPoint city = U.UnitCity();
      const TMajorCountry* holder =
          TMap::LegalHex(city.x, city.y) ? session.map->GetHexControlMajorCountry(city.x, city.y) : nullptr;
      // The unit's city decides its place. With no legal city hex, or a city held by France or
      // Vichy France, it goes to the force pool. If Germany holds the city, the hex is legal and
      // the holder matches neither power, so the unit goes to the reserve; the same happens when
      // nobody holds it.
      if (!TMap::LegalHex(city.x, city.y) || holder == p.france || holder == p.vichy) {
        PlaceUnitInForcePool(session, U);
      } else {
        PlaceUnitInReserve(session, U);
      }
      return;
    }
  }
  // Naval units in production are passed over here and keep their source country in this branch.
  if (frenchSource && U.InProduction && !U.IsNavalUnit()) {
    switch (U.UnitType()) {
      case TUnitType::utTerritorial:
      case TUnitType::utFactory:
        return;
      case TUnitType::utPilot:
        // Pilot units in production are deleted rather than handed over. AssignFrenchPilots has
        // counted them by now, because it runs before the units are settled.
        PlaceUnitRemoved(session, U);
        RecordUnitDeleted(session, U);
        return;
      case TUnitType::utOilRepair:
        // Oil repair changes its source country but stays in production, so it is not sent to
        // set-up like the units below.
        RecordUnitSourceCountryChange(session, U, p.vichy->ID, false);
        return;
      default:
        break;
    }
    // Tested before the change of source, so that the leader goes to the force pool without
    // becoming Vichy French.
    if (ufilter::IsFreeFrenchLeaderHQ(U)) {
      PlaceUnitInForcePool(session, U);
      return;
    }
    RecordUnitSourceCountryChange(session, U, p.vichy->ID, false);
    PlaceUnitInSetup(session, U);
    return;
  }
  // What decides is who controls the hex the ship is in; its source country is not asked.
  if (U.IsNavalUnit() && U.OnMap &&
      session.map->GetHexControlMajorCountry(U.Column(), U.Row()) == p.vichy) {
    RecordUnitCountryChange(session, U, p.vichy->ID, false);
  }
  (void)game;
}

void AssignFrenchPilots(Session& session, const TFrenchPowers& p) {
  std::vector<TUnit*> planes;
  std::int32_t pilots = 0;
  const TCountryUnitList& units = p.france->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* U = units.GetItem(i);
    // Pilots count only while in production, but planes count in production and in reserve alike.
    if (U->UnitType() == TUnitType::utPilot && U->InProduction) ++pilots;
    if (U->IsAirUnit() && (U->InProduction || U->UnitPlace() == TUnitPlacement::upReserve)) planes.push_back(U);
  }
  // With a pilot for each plane there is nothing to choose, and SettleFrenchUnit deals with the
  // planes in production. Otherwise exactly as many planes as pilots must be picked: with 2 pilots
  // and 5 planes, 2 go to set-up and 3 to the force pool. With no pilots, all the planes go to the
  // force pool.
  if (pilots >= static_cast<std::int32_t>(planes.size())) return;
  TUnitDialog dialog(session);
  dialog.Id = "vichy.french_air_units";
  dialog.Caption = "Assign pilots to French air units.";
  dialog.Prompt =
      "Assign pilots to French air units.; Select the French air units to place on the map.  The "
      "others will be returned to the force pool.";
  // Without a Cancel the player has to give a selection, and the equal minimum and maximum below
  // fix its size.
  dialog.NoCancel = true;
  dialog.SetSelectCountMin(pilots);
  dialog.SetSelectCountMax(pilots);
  dialog.OnUnitSelected = [&dialog](TUnitDialog& Sender, TUnit* Unit, bool IsSelected) {
    dialog.MoveFrenchAirUnitSelected(Sender, Unit, IsSelected);
  };
  dialog.HlpTextIndex = 133;
  AskUnits(session, planes, dialog);
  // A copy, so the loop below does not depend on what later happens to the view's stack.
  const std::vector<TUnit*> chosen = session.view.DialogUnitStack;
  for (TUnit* U : planes) {
    if (std::find(chosen.begin(), chosen.end(), U) != chosen.end()) {
      // A chosen plane gets its pilot, then Vichy France as its source country, and only then its
      // place in set-up.
      RecordPilotAssigned(session, *U, true);
      RecordUnitSourceCountryChange(session, *U, p.vichy->ID, false);
      PlaceUnitInSetup(session, *U);
    } else {
      PlaceUnitInForcePool(session, *U);
    }
  }
  // Closes the step by recording how many pilots France has available after the assignments.
  TRL_Pil record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcFrance);
  record.AvailablePilots = p.france->AvailablePilots;
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

}  // namespace

bool MarkVichyMovers(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  // This can be called before a map or unit stacks exist; it then changes nothing and reports that
  // nothing moved.
  if (stacks == nullptr || !stacks->UnitStackTable || session.map == nullptr) return false;
  const TFrenchPowers p = Powers(session);
  if (p.france == nullptr || p.vichy == nullptr) return false;
  // VichyMover may move or delete the unit it is visiting, which is why the walk runs in reverse.
  const std::int32_t moved =
      stacks->UnitStackTable->CountEachUnitReverse([&](TUnit& U) { return VichyMover(session, U, p); });
  // Supply is marked for recomputing only when units were moved, not for mere changes of country
  // or source.
  if (moved > 0) SetAllSupplyChanged(session);
  return moved > 0;
}

bool MoveVichyUnits(Session& session) {
  TKROVGame& game = *session.Game();
  EnableDone(session, false);
  const TFrenchPowers p = Powers(session);
  if (game.VichySubPhase == vspMoveNonFrenchLandAir && p.france != nullptr && p.vichy != nullptr) {
    p.vichy->RedoFTC(false);
    p.france->RedoFTC(false);
  }
  {
    // Every computer makes these changes alike.
    const TSendGRLScope quiet(session, false);
    MarkVichyMovers(session);
  }
  TUnitStacks& stacks = UnitStacks(session);
  // These starting values serve the three naval sub-phases, which fall through to the default
  // below: their ships go to the rebase stack and are moved by the overrun digression.
  TDigression kind = TDigression::digOverrun;
  const TUnitStack* stack = &stacks.RebaseStack;
  switch (game.VichySubPhase) {
    case vspMoveNonFrenchLandAir:
    case vspMoveFrenchLandAirAxis:
    case vspMoveFrenchLandAirAllied:
      kind = TDigression::digRelocate;
      stack = &stacks.RelocateStack;
      break;
    case vspMoveFrenchAtSea:
      kind = TDigression::digReturnToBase;
      stack = &stacks.ReturnToBaseStack;
      break;
    default:
      break;
  }
  // The stack decides, not the result of MarkVichyMovers. That result also counts units sent to
  // the conquered pool, which need no player to move them, so it can be true while the stack is
  // empty.
  if (stack->Count() == 0) return false;
  // Only the master computer starts the digression, but each computer returns true and so knows
  // that one is due.
  if (IsMasterComputer(session)) StartDigression(session, kind, TDigressionReturns::drVichy);
  return true;
}

std::vector<TMajorCountries> DestroyAskOrder(Session& session) {
  std::vector<TMajorCountries> order;
  const CountryState* cs = session.countries.get();
  // Starts just past Vichy France in the order of TMajorCountries. Without country state the list
  // stays empty.
  for (auto i = static_cast<int>(MC::mcVichyFrance) + 1; cs != nullptr && i <= static_cast<int>(MC::mcUSSR);
       ++i) {
    const auto value = static_cast<MC>(i);
    const TMajorCountry* M = cs->Major(value);
    // A power nobody plays has no computer to answer for it.
    if (value == MC::mcFrance || M == nullptr || M->Player == nullptr ||
        !InMajorSet(session.setup.legalMajorCountries, value)) {
      continue;
    }
    order.push_back(value);
  }
  return order;
}

void MarkVichySubPhaseDone(Session& session, TVichySubPhase SubPhase) {
  // The set-up flag lives in the game itself and the other three in the session's Vichy phase
  // state. Sub-phases without a flag are ignored.
  TVichyPhaseState& v = session.control.vichy;
  switch (SubPhase) {
    case TVichySubPhase::vspProduction:
      v.ProductionDone = true;
      break;
    case TVichySubPhase::vspSetup:
      if (TKROVGame* game = session.Game()) game->VichySetupDone = true;
      break;
    case TVichySubPhase::vspMoveFrenchVichyOffMap:
      v.FreeFranceDone = true;
      break;
    case TVichySubPhase::vspUnitControl:
      v.UnitControlDone = true;
      break;
    default:
      break;
  }
}

void WaitForVichyAnswers(Session& session, const std::vector<bool>& Answers, std::size_t Count,
                         std::string_view Name) {
  TVichyPhaseState& v = session.control.vichy;
  // Answers is a reference to a list that grows while this waits. Count 2 needs three answers: if
  // one is there, the loop waits for at least one arrival and checks the size again.
  while (Answers.size() <= Count) {
    // Cleared before each wait, so that an arrival already dealt with does not end the next one.
    v.Arrived = false;
    WaitUntilSet(session, v.Arrived, Name);
  }
}

void DestroyFrenchUnits(Session& session) {
  TKROVGame& game = *session.Game();
  CountryState& cs = *session.countries;
  TVichyPhaseState& v = session.control.vichy;
  const TFrenchPowers p = Powers(session);
  const std::vector<MC> order = DestroyAskOrder(session);
  for (std::size_t n = 0; n < order.size(); ++n) {
    const MC value = order[n];
    // Powers before the one stored in VichyCountry have been dealt with, but the stored one is
    // taken up again. The index n still counts those skipped, so it keeps matching the positions
    // in DestroyAnswers.
    if (static_cast<int>(value) < static_cast<int>(game.VichyCountry)) continue;
    TMajorCountry* M = cs.Major(value);
    game.VichyCountry = value;
    std::vector<TUnit*> french;
    // Each computer gathers this list, including those that will not be asked, because it settles
    // below who the decider is.
    session.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
      if (U.OnLand() && U.UnitType() != TUnitType::utPartisan && p.F(U) &&
          session.map->GetHexControlMajorCountry(U.Column(), U.Row()) == M) {
        french.push_back(&U);
      }
    });
    // A power with French units to decide on decides alone, on every
    // computer alike.
    if (!french.empty()) {
      game.ForceDeciderMP = true;
      SetDeciderMajorPower(session, M);
    }
    // An answer may have arrived before this computer reached the power. It is used at once, and a
    // false one ends the step here just as it did where it was given.
    if (v.DestroyAnswers.size() > n) {
      if (!v.DestroyAnswers[n]) return;
      continue;
    }
    if (!M->Local()) {
      WaitForVichyAnswers(session, v.DestroyAnswers, n, "the Vichy destruction decision");
      if (!v.DestroyAnswers[n]) return;
      continue;
    }
    if (french.empty()) {
      // A power with no French units in its hexes still sends an answer, because the other
      // computers wait for one at this position.
      RecordVichyStepDone(session, true);
      continue;
    }
    TUnitDialog dialog(session);
    dialog.Id = "vichy.destroy_french";
    dialog.Caption = CurrCountryCaption(session, "Destroy French Units");
    dialog.Prompt =
        "Destroy French Units; If you click on OK, then all these French units will be destroyed and "
        "Vichy will be hostile to the current major power.  If you click on Cancel you will destroy "
        "none of these units and the relationship between Vichy and the current major power will be "
        "unaffected.";
    dialog.ShowMap = true;
    dialog.AutoSelect = false;
    dialog.HlpTextIndex = 132;
    // Cancel counts as sparing the units: the answer is true and the next power is asked.
    if (!AskUnits(session, french, dialog)) {
      RecordVichyStepDone(session, true);
      continue;
    }
    for (TUnit* U : french) {
      // The cargo is looked up while the transport is still in its hex, because Carried searches
      // the stack at the transport's position.
      for (TUnit* carried : Carried(*U)) {
        const TMajorCountry* owner = carried->ControllingMajorPower();
        DestroyFrench(session, *carried, owner != nullptr ? owner->Name() : M->Name());
      }
      DestroyFrench(session, *U, M->Name());
    }
    // The answer tells every computer that the step ended here and that
    // Vichy France is now hostile to M.
    RecordVichyStepDone(session, false);
    return;
  }
}

void VichyProductionStep(Session& session) {
  TKROVGame& game = *session.Game();
  TVichyPhaseState& v = session.control.vichy;
  // Only the computer of Vichy France's controller makes the changes. The others wait here for the
  // flag that MarkVichySubPhaseDone sets.
  if (game.LocalMajorPower() != game.VichyFranceController) {
    WaitUntilSet(session, v.ProductionDone, "the French production step");
    return;
  }
  const TFrenchPowers p = Powers(session);
  // Must come before the units are settled, which deletes the pilots in production and moves
  // planes out of it; afterwards there would be nothing left to count or choose from.
  if (OptionOn(session, TOptionalRule::Pilots)) AssignFrenchPilots(session, p);
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, game.VichyFranceController);
  for (std::int32_t column = 0; column < kMapColumns; ++column) {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      const TMapStack* stack = TMap::MapStack(column, row);
      // Settling can take units out of the stack, so the index runs downwards. The check against
      // Count covers the case where more than one has gone since the loop began.
      for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
        if (i < stack->Count()) SettleFrenchUnit(session, *stack->GetItem(i), p);
      }
    }
  }
  // The off-map units are listed first and settled afterwards, so that France's own list is not
  // being walked while its units change place or country.
  std::vector<TUnit*> offMap;
  const TCountryUnitList& units = p.france->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (!units.GetItem(i)->OnMap) offMap.push_back(units.GetItem(i));
  }
  for (TUnit* U : offMap) SettleFrenchUnit(session, *U, p);
  // Sets the flag on this computer before the record tells the others that they may go on.
  MarkVichySubPhaseDone(session, TVichySubPhase::vspProduction);
  RecordVichyStepDone(session, true);
}

void MoveFrenchUnitsToFreeFrance(Session& session) {
  TKROVGame& game = *session.Game();
  const TFrenchPowers p = Powers(session);
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, game.VichyFranceController);
  // Stops at vgOther, so units in vgNone are not offered, and groups not marked in VichyControl
  // are passed over.
  for (auto g = static_cast<int>(TVichyGroup::vgVichyFrance); g <= static_cast<int>(TVichyGroup::vgOther);
       ++g) {
    const auto group = static_cast<TVichyGroup>(g);
    if (!game.VichyControl[static_cast<std::size_t>(g)]) continue;
    std::vector<TUnit*> units;
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* U = session.gameUnits->GetItem(i);
      if (U == nullptr || !p.F(*U) || !LandOrAir(*U) || U->UnitType() == TUnitType::utPartisan ||
          U->AboardTransport() || U->VichyGroup() != group) {
        continue;
      }
      units.push_back(U);
    }
    if (units.empty()) continue;
    const auto n = static_cast<std::int32_t>(units.size());
    TUnitDialog dialog(session);
    dialog.Id = "vichy.move_french_units";
    dialog.Caption = "Move French units to force pool";
    dialog.Prompt = "Move French units to force pool; Select the French units in " + VichyGroupName(group) +
                    " to move to the Free France force pool.  Units not selected remain on the map "
                    "as Vichy French.";
    dialog.ShowMap = true;
    dialog.NoCancel = true;
    // Half the units, rounded up, and the same number as minimum and maximum: 5 units give (5 + 1)
    // / 2 = 3, 4 give 2, and a single unit must go.
    dialog.SetSelectCountMax((n + 1) / 2);
    dialog.SetSelectCountMin((n + 1) / 2);
    dialog.OnUnitSelected = [&dialog](TUnitDialog& Sender, TUnit* Unit, bool IsSelected) {
      dialog.MoveFrenchUnitsUnitSelected(Sender, Unit, IsSelected);
    };
    dialog.HlpTextIndex = 134;
    AskUnits(session, units, dialog);
    const std::vector<TUnit*> chosen = session.view.DialogUnitStack;
    // Only the chosen units change place; the rest need no action to stay on the map.
    for (TUnit* U : chosen) PlaceUnitInForcePool(session, *U);
  }
}

void VichyUnitControl(Session& session) {
  TKROVGame& game = *session.Game();
  const TFrenchPowers p = Powers(session);
  // French units become Vichy France's.
  {
    // Copied first, since changing a source country while walking France's own list could disturb
    // it.
    std::vector<TUnit*> units;
    const TCountryUnitList& own = p.france->CUnits();
    for (std::int32_t i = 0; i < own.Count(); ++i) units.push_back(own.GetItem(i));
    for (TUnit* U : units) {
      const bool inVichyHex =
          U->OnMap && session.map->GetHexControlMajorCountry(U->Column(), U->Row()) == p.vichy;
      // A unit outside Vichy hexes changes only while it is in production, under repair or being
      // built. Others, such as those already in the force pool, stay French, and the halving below
      // draws on them.
      if (!inVichyHex && !U->InProduction && !U->NeedsRepair && !U->InConstruction) continue;
      RecordUnitSourceCountryChange(session, *U, p.vichy->ID, false);
      if (U->OnMap) session.Views().RedrawHex(U->Column(), U->Row());
    }
  }
  // Half of each French force pool kind, rounded up, leaves the game.
  std::vector<TUnit*> removed;
  for (int f = 0; f < kForcePoolCount; ++f) {
    const auto pool = static_cast<TForcePool>(f);
    // Territorial units are spared, as are kinds of pool not legal in this game.
    if (pool == TForcePool::fpTerritorial || !ForcePoolLegal(session, pool)) continue;
    std::int32_t count = 0;
    const TCountryUnitList& own = p.france->CUnits();
    for (std::int32_t i = 0; i < own.Count(); ++i) {
      const TUnit* U = own.GetItem(i);
      count += U->InForcePool && U->Legal() && U->ForcePool() == pool;
    }
    // The count is taken before units are drawn, so the bound does not shrink as they leave. With
    // 5 units (5 + 1) / 2 = 3 go; with none, 1 / 2 = 0 and nothing is drawn.
    for (std::int32_t n = 0; n < (count + 1) / 2; ++n) {
      TUnit* U = PickUnitForcePool(session, *p.france, pool);
      // Ends this pool early if no unit can be drawn; the other pools still follow.
      if (U == nullptr) break;
      PlaceUnitRemoved(session, *U);
      removed.push_back(U);
    }
  }
  if (!removed.empty()) {
    TUnitDialog dialog(session);
    dialog.Id = "vichy.remove_french_units";
    dialog.Caption = "Remove French Units";
    dialog.Prompt =
        "Remove French Units.  The displayed units are the half of the units from the French force "
        "pool (not including territorial units) that have been removed from the game.  Click on the "
        "OK button to continue.";
    dialog.NoCancel = true;
    // The units are already out of the game, so the dialog only shows them and its result is not
    // used.
    dialog.SetReadOnly(true);
    dialog.AutoSelect = false;
    dialog.HlpTextIndex = 136;
    AskUnits(session, removed, dialog);
  }
  // The Free French leader.
  TUnit* leader = nullptr;
  // Vichy France's units are searched as well, because the change of source above may have reached
  // the leader too.
  for (const TMajorCountry* owner : {p.france, p.vichy}) {
    const TCountryUnitList& own = owner->CUnits();
    for (std::int32_t i = 0; i < own.Count() && leader == nullptr; ++i) {
      if (ufilter::IsFreeFrenchLeaderHQ(*own.GetItem(i))) leader = own.GetItem(i);
    }
    if (leader != nullptr) break;
  }
  if (leader == nullptr) {
    session.Trace().Line("[VichyUnitControl]: no Free French leader to place");
    return;
  }
  const bool safe = !leader->OnMap ||
                    session.map->GetHexControlMajorCountry(leader->Column(), leader->Row()) == p.france;
  // Nothing is left to do when he is already in the force pool and his source is not Vichy France.
  // Otherwise he gets France back as his source before going there.
  if (safe && leader->SourceCountry() != p.vichy->ID && leader->InForcePool) return;
  RecordUnitSourceCountryChange(session, *leader, p.france->ID, false);
  PlaceUnitInForcePool(session, *leader);
  (void)game;
}

void ConquerFrance(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* france = session.countries->Major(MC::mcFrance);
  // France is spared if it has a new home country, and nothing happens while Vichy France has no
  // controller.
  if (france == nullptr || game.VichyFranceController == nullptr || france->NewHomeCountry != nullptr) return;
  game.VichyFranceController->ConquerCountry(*france, true, false, false, true);
}

}  // namespace veltrana
