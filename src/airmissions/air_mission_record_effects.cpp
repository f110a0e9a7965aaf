// The record effects of the air missions, attached to their kinds. Every
// effect runs on every computer; what one makes of further records is made
// and kept by each computer alike and never sent, but for the closing
// records of a bombed hex (241, 251), which only the master makes and which
// travel as any record does.

#include <cstdio>
#include <string>
#include <vector>

#include "airmissions/air_attack_form.h"
#include "airmissions/air_mission_effects.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/port_attack.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_step.h"
#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "game/supply_recompute.h"
#include "units/unit_location_text.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_missions.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_units.h"
#include "tables/numbers.h"
#include "tables/text_utils.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_placement_points.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

// Turns a unit number from a record into the unit. The answer is null when the unit table is
// absent or the number lies past its end, so callers test it before use and a record naming no
// unit then changes nothing.
TUnit* EffectUnit(Session& session, std::uint16_t Id) {
  TUnitTable* units = session.gameUnits.get();
  return units != nullptr && Id < units->Count() ? units->GetItem(Id) : nullptr;
}

// Builds one results line. Format must hold a %d and then a %s, in that order, as Count and the
// chosen wording are passed that way. Counted("%d %s destroyed.", 1, "unit was", "units were")
// gives "1 unit was destroyed."; with 3 it gives "3 units were destroyed.". Text beyond the buffer
// is cut off.
std::string Counted(const char* Format, int Count, std::string_view Singular,
                    std::string_view Plural) {
  char line[256];
  std::snprintf(line, sizeof line, Format, Count,
                SingularOrPlural(Singular, Plural, Count).c_str());
  return line;
}

using mission_helpers::StackAt;

void RedrawAt(Session& session, TSmallPoint Hex) {
  session.Views().RedrawHex(Hex.x, Hex.y);
}

// The hex is done: the mission's flag is set again, the results dialog
// shows the lines, and the phase may go on.
void HexDone(Session& session, TAirMission Mission, bool Reopen) {
  // Shared ending of the strategic bombing, carpet bombing, air transport and paradrop hexes.
  // Ground strike and ground support have their own endings, because they must send bombarding
  // land units home between the dialog and the last flags.
  TAirMissionState& st = AirMissions(session);
  st.SetPending(Mission, true);
  if (Reopen) ReopenAirMissionDialog(session);
  // The game is asked for again after the dialog, as it may be gone by the time the dialog
  // returns; the flags below matter only to a running game.
  if (session.Game() == nullptr) return;
  st.HexResultsShown = true;
  st.SetProcessing(Mission, false);
  SetIdleCheckOn(session);
}

// A loss report of the bombing (228 to 235, 237): made and kept by each
// computer as it applies the roll.
template <class R>
void ReportLoss(Session& session, const TMajorCountry* Power, TSmallPoint Hex, int Count) {
  // R must have the fields MajPow, Hex and Count. The roll's effect adds the loss to the power's
  // own counters itself, so this record only reports it and must not be made to apply the loss a
  // second time.
  R record;
  // A hex without a controlling power still needs a value in this byte, and Germany fills it; a
  // reader can't tell that case from a real German loss.
  record.MajPow = static_cast<std::uint8_t>(Power != nullptr ? Power->Value : TMajorCountries::mcGermany);
  record.Hex = Hex;
  record.Count = static_cast<std::uint8_t>(Count);
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
}

// An effect that does nothing, for kinds that are only kept in the log. The loss reports need it
// because the roll's effect has already taken the losses when it makes them.
template <class R>
void ReportOnly(Session& /*session*/, const R& /*record*/) {}

}  // namespace

// --- Carrier planes ------------------------------------------------------------------------

void ApplyFlyOnCarrier(Session& session, const TRL_FyOn& record) {
  // UNum3 names the carrier and UNum2 the plane that lands on it. The plane is first taken out of
  // the carrier's links, then entered again on both sides, and last moved to the carrier's
  // location with the carrier's state copied to it.
  TUnit* carrier = EffectUnit(session, record.UNum3);
  if (carrier == nullptr) {
    session.Trace().Line("[UseGRL]: FyOn names no carrier");
    return;
  }
  // Records made by the calls below stay on this computer until the scope ends; the other
  // computers make their own as they apply the same landing.
  TSendGRLScope quiet(session, false);
  // With 10000 in the plane's field the record lands nothing and only clears the carrier's
  // transport type.
  if (record.UNum2 == 10000) {
    carrier->SetTransType(TTransType::trtyNone);
  } else {
    TUnit* plane = EffectUnit(session, record.UNum2);
    if (plane == nullptr) return;
    // Out of the carrier's links first.
    if (carrier->TransType() == TTransType::trtyIng1 && carrier->GetTransLink(1) == plane) {
      carrier->SetTransType(TTransType::trtyNone);
      carrier->SetTransLink(1, nullptr);
      carrier->SetTransLink(2, nullptr);
    } else if (carrier->TransType() == TTransType::trtyIng2) {
      if (carrier->GetTransLink(1) == plane) {
        carrier->SetTransType(TTransType::trtyIng1);
        carrier->SetTransLink(1, carrier->GetTransLink(2));
        carrier->SetTransLink(2, nullptr);
      } else if (carrier->GetTransLink(2) == plane) {
        carrier->SetTransType(TTransType::trtyIng1);
        carrier->SetTransLink(2, nullptr);
      }
    }
    // Without the carrier planes rule no plane is kept aboard, so the carrier's transport type is
    // cleared and the plane itself is left untouched.
    if (!OptionOn(session, TOptionalRule::CarrierPlanes)) {
      carrier->SetTransType(TTransType::trtyNone);
    } else {
      // The type tells how many links are filled and must change together with them. With one
      // plane aboard the new one takes link 2; an empty carrier takes it in link 1.
      if (carrier->TransType() == TTransType::trtyIng1) {
        carrier->SetTransType(TTransType::trtyIng2);
        carrier->SetTransLink(2, plane);
      } else {
        carrier->SetTransType(TTransType::trtyIng1);
        carrier->SetTransLink(1, plane);
        carrier->SetTransLink(2, nullptr);
      }
      // The other half of the pair: the plane must point back at its carrier, or code that starts
      // from the plane would not find what carries it.
      plane->SetTransType(TTransType::trtyBy1);
      plane->SetTransLink(1, carrier);
      plane->SetSentry(carrier->Sentry());
      plane->UndoClear();
      const TKROVGame* game = session.Game();
      const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
      const auto sub = game != nullptr ? static_cast<TAirSubPhase>(game->FAirSubPhase)
                                       : TAirSubPhase::AspNone;
      using enum TAirSubPhase;
      if (IsAirMissionPhase(phase) &&
          (sub == AspAirAir || sub == AspAntiAirD || sub == AspAntiAirA || sub == AspReturnA ||
           sub == AspReturnD)) {
        plane->SetDisrupted(true);
      }
      // The old hex and the map flag are read before the move, since afterwards the plane reports
      // the carrier's place and its old hex could no longer be redrawn.
      const TSmallPoint from = plane->Hex();
      const bool wasOnMap = plane->OnMap;
      plane->MoveToLocation(carrier->GetUnitLocation());
      plane->SetActiveUnit(false);
      // The plane has reached its base by landing, so it no longer waits among the units still to
      // return.
      UnitStacks(session).ReturnToBaseStack.DeleteUnitObject(plane);
      // A landing leaves the plane disrupted except in the air rebase phase and the two naval
      // combat phases. Setup is not excepted here; the test for it further down takes the mark off
      // again.
      if (phase != TPhase::pAirRebase && phase != TPhase::pNavalCombatA &&
          phase != TPhase::pNavalCombatD) {
        plane->SetDisrupted(true);
      }
      plane->SetParentCarrierSeaArea(static_cast<std::uint8_t>(carrier->SeaArea()));
      plane->SetParentCarrierSection(carrier->Section());
      plane->SetRole(TAirRole::rUndecided);
      if (phase == TPhase::pSetup) {
        plane->SetDisrupted(false);
        plane->CheckSelectable();
      }
      if (wasOnMap) RedrawAt(session, from);
      if (carrier->OnMap) RedrawAt(session, carrier->Hex());
      plane->SetSupplyStatus(carrier->SupplyStatus());
    }
  }
}

// Value tells which procedure was waiting for the landings: 3 is the air-to-air combat, 4 the
// naval combat. Other values need no follow-up and are ignored.
void ApplyFlyOnDone(Session& session, const TRL_FyDo& record) {
  switch (record.Value) {
    case 3: {
      // The air-to-air combat goes on once its carrier planes have landed.
      const TAirToAirStep* step = session.airToAir.get();
      // The report is accepted only while a combat step exists and still counts returns to come. A
      // stray or repeated one would otherwise push the combat on too early, so it is refused with
      // a line saying why.
      if (step == nullptr || step->ReturnsOutstanding == 0) {
        RefuseA2ALine(session, "a carrier landing report that no air-to-air combat waits for");
        return;
      }
      ReturnFromOneSideReturnedToBase(session);
      return;
    }
    case 4: {
      TKROVGame* game = session.Game();
      if (game == nullptr) return;
      // The control step is released on every computer, but only the master names the next naval
      // subphase; the others turn their idle check on instead.
      session.control.ControlStepBusy = false;
      if (IsMasterComputer(session)) {
        game->SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA));
      } else {
        SetIdleCheckOn(session);
      }
      return;
    }
    default:
      return;
  }
}

// --- Mission marks ------------------------------------------------------------------------

namespace {

// Shared ending of the three mark effects below. A mark may alter whether the unit can be
// selected, so that is worked out after the mark is set, and the hex is redrawn only for a unit on
// the map.
void MarkChanged(Session& session, TUnit& U) {
  U.CheckSelectable();
  if (U.OnMap) RedrawAt(session, U.Hex());
}

}  // namespace

// The record carries the new value and not a toggle, so applying it twice gives the same result as
// applying it once.
void ApplyNightMission(Session& session, const TRL_Nght& record) {
  TUnit* U = EffectUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetNightMission(record.Value);
  MarkChanged(session, *U);
}

void ApplyExtendedRange(Session& session, const TRL_Extd& record) {
  TUnit* U = EffectUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetFlyingExtended(record.Value);
  MarkChanged(session, *U);
}

void ApplyForcedExtendedRange(Session& session, const TRL_ExtF& record) {
  TUnit* U = EffectUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetForceExtended(record.Value);
  // Taking the force away also ends the extended flight it caused. Setting the force does not
  // touch the flying mark, so the two are not mirror images.
  if (!record.Value) U->SetFlyingExtended(false);
  MarkChanged(session, *U);
}

// --- Strategic bombing ---------------------------------------------------------------------

void ApplyStrategicBombingRoll(Session& session, const TRL_SBRo& record) {
  // Two budgets are spent in a fixed order. The points n go to production, synthetic oil, oil,
  // saved oil and saved build points, each taking what it can and leaving the rest. The hits h go
  // to factories, synthetic oil plants and oil installations. With n = 5, 3 target production and
  // 1 oil, production takes 3, oil takes 1, and 1 is left for saved points.
  TAirMissionState& st = AirMissions(session);
  TMap* map = session.map.get();
  const TSmallPoint hex = record.Hex;
  int n = record.ResultPoints;
  int h = record.ResultHits;
  char line[256];
  std::snprintf(line, sizeof line, "Strategic Bombing factors applied = %d.",
                static_cast<int>(record.Factors));
  st.AirMissionResults.emplace_back(line);
  std::snprintf(line, sizeof line,
                "Strategic Bombing roll = %d (unmodified roll of %d + modification of %d).",
                static_cast<int>(record.Roll) + record.Modification, static_cast<int>(record.Roll),
                record.Modification);
  st.AirMissionResults.emplace_back(line);
  // Stays false when the roll gave neither points nor hits, or when the hex held nothing they
  // could take; the results then say "No effect.".
  bool happened = false;
  if (map != nullptr && (n > 0 || h > 0)) {
    // Every computer works out the same losses from the same roll, so the records made in this
    // block are kept and not sent; sending them would apply them twice elsewhere.
    TSendGRLScope quiet(session, false);
    TFactoryHex* factory = map->FFactoryList.Search(hex.x, hex.y);
    TMajorCountry* power = map->FFactoryList.GetFactoryHexControl(hex.x, hex.y);
    // The top bit of both counts is masked off, so P and T lie between 0 and 127. P later caps the
    // factories destroyed, while T caps the production points lost.
    const int P = map->FFactoryList.GetFactoryProductionCount(hex.x, hex.y) & 0x7F;
    const int T = map->FFactoryList.GetFactoryTargetProductionCount(hex.x, hex.y) & 0x7F;
    TMapStack* stack = StackAt(session, hex);
    const bool synthRule = OptionOn(session, TOptionalRule::SyntheticOilPlants);
    const bool factoryRule = OptionOn(session, TOptionalRule::FactoryConstruction);
    const auto count = [&](std::uint8_t& field, int add) {
      field = static_cast<std::uint8_t>(field + add);
    };
    // Production.
    if (n > 0 && T > 0) {
      const int x = std::min(T, n);
      // The loss is booked in two places: on the factory under its owner, and in the total of the
      // power controlling the hex. The two are looked up separately and need not be the same
      // power, so neither entry can stand in for the other.
      if (factory != nullptr && factory->Owner() != nullptr) {
        auto& lost = factory->ProductionLost[static_cast<std::size_t>(factory->Owner()->Value)];
        lost = static_cast<std::uint8_t>(lost + x);
      }
      if (power != nullptr) count(power->ProductionLost, x);
      st.AirMissionResults.push_back(Counted("%d production %s lost.", x, "point was", "points were"));
      ReportLoss<TRL_SBPL>(session, power, hex, x);
      n -= x;
      happened = true;
    }
    // Synthetic oil.
    if (synthRule && n > 0 && stack != nullptr) {
      // Each turn of the loop costs one point, marks one plant unit and marks one synthetic oil
      // resource of the hex, which keeps units and resources in step. A marked plant no longer
      // passes the search, so the loop ends when the plants or the points run out.
      int y = 0;
      while (n > 0) {
        TUnit* plant = stack->FindUnit([](const TUnit& U) {
          return U.UnitType() == TUnitType::utSynthOil && !U.SynthOilLost();
        });
        if (plant == nullptr) break;
        plant->SetSynthOilLost(true);
        for (TGameRes* r : map->FResourceList.ResourcesIn(hex)) {
          auto* synth = dynamic_cast<TSynthOilResource*>(r);
          if (synth != nullptr && !synth->ProductionLost) {
            synth->ProductionLost = true;
            break;
          }
        }
        ++y;
        --n;
      }
      if (y > 0) {
        if (power != nullptr) count(power->SynthOilLost, y);
        st.AirMissionResults.push_back(Counted("%d synth oil %s lost.", y, "resource was", "resources were"));
        ReportLoss<TRL_SBSL>(session, power, hex, y);
        happened = true;
      }
    }
    // Oil.
    const int o = map->GetOilProduction(hex.x, hex.y);
    if (n > 0 && o > 0) {
      // Oil already lost in this hex can't be lost again. With production 4, 1 already lost and 5
      // points left, x is 3 and 2 points go on to the saved oil. When all of it is already lost, x
      // is 0 and nothing is reported.
      const int x = std::min(o - map->GetOilProductionLost(hex.x, hex.y), n);
      if (x > 0) {
        map->FResourceList.LoseProduction(hex.x, hex.y, static_cast<std::uint8_t>(x));
        if (power != nullptr) count(power->OilLost, x);
        st.AirMissionResults.push_back(Counted("%d oil %s lost.", x, "resource was", "resources were"));
        ReportLoss<TRL_SBOL>(session, power, hex, x);
        n -= x;
        happened = true;
      }
    }
    // Saved oil and saved build points, over a copy of the hex's units.
    // The stack is looked up again: points used up may have emptied it.
    const auto savedPoints = [&](bool Oil) {
      TMapStack* here = StackAt(session, hex);
      if (here == nullptr) return;
      TUnitStack copy;
      here->CopyTo(copy);
      int total = 0;
      while (n > 0) {
        TUnit* points = Oil ? copy.OilPointsUnit() : copy.BuildPointsUnit();
        if (points == nullptr) break;
        const int x = std::min<int>(points->Points(), n);
        if (power != nullptr) count(Oil ? power->SavedOilLost : power->BuildPointsLost, x);
        st.AirMissionResults.push_back(Counted(Oil ? "%d saved oil %s lost." : "%d saved build %s lost.",
                                               x, "point was", "points were"));
        // A unit used up whole leaves the copy before its points are taken, so the next turn finds
        // another unit. With units of 2 and 3 points and n = 4, the first gives 2 and leaves the
        // copy, the second gives 2 and keeps 1, and n reaches 0.
        if (x == points->Points()) copy.DeleteUnitObject(points);
        if (Oil) {
          ChangeUnitPoints(session, false, *points, static_cast<std::uint8_t>(x));
        } else {
          ChangeUnitPointsInPlace(session, false, *points, static_cast<std::uint8_t>(x));
        }
        n -= x;
        total += x;
        if (x == 0) break;
      }
      copy.Clear();
      // The results get one line for each unit drawn on, but the log gets a single record with the
      // sum.
      if (total > 0) {
        if (Oil) {
          ReportLoss<TRL_SBOS>(session, power, hex, total);
        } else {
          ReportLoss<TRL_SBBS>(session, power, hex, total);
        }
        happened = true;
      }
    };
    // Both calls spend the same n, which the lambda holds by reference: build points are lost only
    // from what the saved oil has left over.
    savedPoints(true);
    savedPoints(false);
    // Factories: at most min(production count, hits), green, then blue, then red.
    if (factoryRule && P > 0 && h > 0 && factory != nullptr) {
      // The cap covers all three colours together, counted in j. With P = 3 and 5 hits, at most 3
      // factories fall. The hits used here are not taken from h, so the synthetic oil plants below
      // still face all 5.
      const int m = std::min(P, h);
      int j = 0;
      int green = 0;
      while (map->FFactoryList.GetFactoryHexControlled(hex.x, hex.y) && factory->GreenFact > 0 &&
             j < m) {
        // Green factories are a plain count without slots, so the loss is taken directly from the
        // field; blue and red ones lie in slots 0 to 2 and go through RecordFactoryDestroyed.
        --factory->GreenFact;
        factory->GreenDestroyed = true;
        ++green;
        ++j;
      }
      if (green > 0) ReportLoss<TRL_SBGF>(session, power, hex, green);
      // The next slot from the one after the last destroyed that passes.
      int last = -1;
      const auto nextSlot = [&](bool BlueOnly) {
        // Damaged slots are passed over. The blue search accepts only blue slots, the other
        // accepts any slot that is not empty. The answer -1 means that no slot is left, and the
        // caller's loop must stop on it even if its count says otherwise.
        for (int slot = last + 1; slot <= 2; ++slot) {
          if (factory->Damaged(slot)) continue;
          if (BlueOnly && factory->SingleType(slot) != TSingleFactoryTypes::ftBlue) continue;
          if (!BlueOnly && factory->SingleType(slot) == TSingleFactoryTypes::ftNone) continue;
          return slot;
        }
        return -1;
      };
      int blue = 0;
      while (map->FFactoryList.GetFactoryHexControlled(hex.x, hex.y) &&
             factory->BlueFact - factory->BlueDamaged > 0 && j < m) {
        const int slot = nextSlot(true);
        if (slot < 0) break;
        last = slot;
        TSendGRLScope kept(session, false);
        RecordFactoryDestroyed(session, hex.x, hex.y, static_cast<std::uint8_t>(slot));
        ++blue;
        ++j;
      }
      if (blue > 0) ReportLoss<TRL_SBBF>(session, power, hex, blue);
      int red = 0;
      while (factory->RedFact - factory->RedDamaged > 0 && j < m) {
        const int slot = nextSlot(false);
        if (slot < 0) break;
        last = slot;
        // One record is made for each slot destroyed, and like the others it is not sent.
        // ReportLoss then adds one report with the number of that colour.
        TSendGRLScope kept(session, false);
        RecordFactoryDestroyed(session, hex.x, hex.y, static_cast<std::uint8_t>(slot));
        ++red;
        ++j;
      }
      if (red > 0) ReportLoss<TRL_SBRF>(session, power, hex, red);
      RedrawAt(session, hex);
      if (power != nullptr) count(power->FactoriesDestroyed, j);
      st.AirMissionResults.push_back(Counted("%d %s destroyed.", j, "factory was", "factories were"));
      happened = true;
    }
    // Synthetic oil plants, from the full hits.
    // The hex's map stack goes when its last unit leaves: it is looked up
    // again for every plant.
    if (factoryRule && synthRule && h > 0) {
      int y = 0;
      // Unlike the production loss above, this search does not ask whether the plant's oil is
      // already lost, so the same plant can lose its output and then be destroyed by one roll.
      // With h = 3 and 2 plants, h falls to 1 for the oil installations.
      while (h > 0) {
        TMapStack* here = StackAt(session, hex);
        TUnit* plant = here == nullptr ? nullptr : here->FindUnit([](const TUnit& U) {
          return U.UnitType() == TUnitType::utSynthOil;
        });
        if (plant == nullptr) break;
        TSendGRLScope kept(session, false);
        PlaceUnitInForcePool(session, *plant);
        ++y;
        --h;
      }
      if (y > 0) {
        RedrawAt(session, hex);
        if (power != nullptr) count(power->SynthOilDestroyed, y);
        st.AirMissionResults.push_back(Counted("%d synth oil %s destroyed.", y, "unit was", "units were"));
        TRL_SBSO so;
        so.MajPow = static_cast<std::uint8_t>(power != nullptr ? power->Value : TMajorCountries::mcGermany);
        so.Hex = hex;
        MakeGRLRecord(session, so, TGRLTransaction::Same, false);
        happened = true;
      }
    }
    // Oil installations, with what the plants left.
    if (factoryRule && h > 0) {
      const int oil = map->GetOilProduction(hex.x, hex.y);
      if (oil > 0) {
        // OilDamage is called once for every installation hit, so the loop length is the damage.
        // With oil 2 and h = 1, one call is made.
        const int x = std::min(oil, h);
        for (int i = 0; i < x; ++i) map->OilDamage(hex.x, hex.y);
        RedrawAt(session, hex);
        if (power != nullptr) count(power->OilDestroyed, x);
        st.AirMissionResults.push_back(Counted("%d oil %s destroyed.", x, "resource was", "resources were"));
        TRL_SBOH report;
        report.MajPow = static_cast<std::uint8_t>(power != nullptr ? power->Value : TMajorCountries::mcGermany);
        report.Hex = hex;
        report.Count = static_cast<std::uint8_t>(x);
        MakeGRLRecord(session, report, TGRLTransaction::Same, true);
        happened = true;
      }
    }
  }
  if (!happened) st.AirMissionResults.emplace_back("No effect.");
  // Only the master closes the hex. It drops the target stack and makes the closing record, whose
  // effect is ApplyStrategicBombingDone; the other computers reach that effect through the record
  // they receive.
  if (IsMasterComputer(session)) {
    st.TargetStack.reset();
    MakeGRLRecord(session, TRL_SBDo{}, TGRLTransaction::Same, true);
  } else {
    SetIdleCheckOn(session);
  }
}

void ApplyStrategicBombingDone(Session& session, const TRL_SBDo& /*record*/) {
  HexDone(session, TAirMission::amStrategicBombing, true);
}

// --- Carpet bombing ------------------------------------------------------------------------

void ApplyCarpetBombingRoll(Session& session, const TRL_CBRo& record) {
  // Writes the result lines only. The destroyed units have records of their own, applied by
  // ApplyCarpetBombingUnitDestroyed, so this effect must not remove units itself.
  TAirMissionState& st = AirMissions(session);
  char line[256];
  std::snprintf(line, sizeof line, "Carpet Bombing factors applied = %d.",
                static_cast<int>(record.Factors));
  st.AirMissionResults.emplace_back(line);
  std::snprintf(line, sizeof line,
                "Carpet Bombing roll = %d (unmodified roll of %d + modification of %d).",
                record.Roll + record.Modification, static_cast<int>(record.Roll),
                static_cast<int>(record.Modification));
  st.AirMissionResults.emplace_back(line);
  st.AirMissionResults.push_back(
      Counted("%d %s destroyed.", record.UnitsDestroyed, "unit was", "units were"));
  if (record.UnitsDestroyed == 0) {
    st.AirMissionResults.emplace_back("No effect.");
    // The hex ends on every computer at once, with no record.
    ApplyCarpetBombingDone(session, TRL_CBDo{});
    return;
  }
  if (IsMasterComputer(session)) {
    st.TargetStack.reset();
    MakeGRLRecord(session, TRL_CBDo{}, TGRLTransaction::Same, false);
  }
}

// The unit's name, pilot and controlling power are all used while it is still in place; the move
// to the destroy stack comes last.
void ApplyCarpetBombingUnitDestroyed(Session& session, const TRL_CBUX& record) {
  TUnit* U = EffectUnit(session, record.UNum);
  if (U == nullptr) return;
  TSendGRLScope quiet(session, false);
  U->SetDestroyType(TDestroyUnitType::duDestroy);
  char line[256];
  if (OptionOn(session, TOptionalRule::Pilots) && U->IsAirUnit()) {
    // The pilot is taken off the unit before it is destroyed and counts as lost this turn for the
    // controlling power. A unit without such a power is destroyed all the same, but no loss is
    // counted.
    RecordPilotAssigned(session, *U, false);
    std::snprintf(line, sizeof line, "%s was destroyed with its pilot.", U->GetName().c_str());
    if (TMajorCountry* power = U->ControllingMajorPower()) ++power->Pilots_Lost_This_Turn;
  } else {
    std::snprintf(line, sizeof line, "%s was destroyed.", U->GetName().c_str());
  }
  AddAirMissionResult(session, line);
  U->MoveToDestroyStack("", false, false);
}

void ApplyCarpetBombingDone(Session& session, const TRL_CBDo& /*record*/) {
  HexDone(session, TAirMission::amCarpetBombing, true);
}

// --- Ground strike --------------------------------------------------------------------------

void ApplyGroundStrikeRoll(Session& session, const TRL_riRo& record) {
  BeginHexResults(session);
  TUnit* attacker = EffectUnit(session, record.AttackerUNum);
  TUnit* target = EffectUnit(session, record.TargetUNum);
  // A target that is already disrupted gives neither a line nor a count. If two attackers hit the
  // same unit, DisorganizedCount goes up once, so the total in ApplyGroundStrikeDone counts units
  // and not hits.
  if (target == nullptr || target->Disrupted()) return;
  // A missing attacker does not stop the strike: the target is still rolled against, and the line
  // just lacks the name.
  const std::string attackerName = attacker != nullptr ? attacker->GetName() : std::string();
  const std::string targetName = target->GetName();
  char line[256];
  if (record.Success) {
    target->SetDisrupted(true);
    ++AirMissions(session).DisorganizedCount;
    std::snprintf(line, sizeof line, "%s die roll %d disorganized %s.", attackerName.c_str(),
                  static_cast<int>(record.Roll), targetName.c_str());
  } else {
    std::snprintf(line, sizeof line, "%s die roll %d failed to disorganize %s.",
                  attackerName.c_str(), static_cast<int>(record.Roll), targetName.c_str());
  }
  AddAirMissionResult(session, line);
}

// Works in a strict order: gather the bombarding units, show the dialog, send the units home, then
// recompute supply and let the phase go on. Gathering later would find no marks.
void ApplyGroundStrikeDone(Session& session, const TRL_riDo& /*record*/) {
  BeginHexResults(session);
  TAirMissionState& st = AirMissions(session);
  st.SetPending(TAirMission::amGroundStrike, true);
  if (st.DisorganizedCount == 0) st.AirMissionResults.emplace_back("No effect.");
  st.AirMissionResults.push_back(
      Counted("%d %s disorganized.", st.DisorganizedCount, "unit was", "units were"));
  // The phasing side's land units that bombarded from a neighbouring hex,
  // found in the hex's map stack before the dialog clears their marks: every
  // computer holds them alike and sends them home itself.
  std::vector<TUnit*> home;
  const TKROVGame* before = session.Game();
  if (TMapStack* stack = before != nullptr ? StackAt(session, CurrentAirAttackHex(session)) : nullptr) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* U = stack->GetItem(i);
      // Only the phasing side's units are taken here, whereas ground support sends home those of
      // both sides.
      if (U != nullptr && U->IsLandUnit() && U->Bombarding() &&
          U->Side() == before->FPhasingSide) {
        home.push_back(U);
      }
    }
  }
  ReopenAirMissionDialog(session);
  if (session.Game() == nullptr) return;
  {
    TSendGRLScope quiet(session, false);
    for (TUnit* U : home) {
      // The present location is copied and only its column and row are replaced by those the unit
      // came from. A unit that bombarded 12,8 from 12,7 is put back on 12,7, and pays for the
      // bombardment by being disrupted.
      TUnitLocation from = U->GetUnitLocation();
      from.Column = U->FromColumn();
      from.Row = U->FromRow();
      U->MoveToLocationTop(from);
      U->SetDisrupted(true);
    }
  }
  st.TargetStack.reset();
  // Supply is worked out after the units have gone home, since their positions and state have just
  // changed.
  DetermineSupply(session);
  st.HexResultsShown = true;
  st.SetProcessing(TAirMission::amGroundStrike, false);
  SetIdleCheckOn(session);
}

// --- Air transport and paradrop -----------------------------------------------------------

void ApplyAirTransportDebark(Session& session, const TRL_ADeb& record) {
  TUnit* cargo = EffectUnit(session, record.UNum);
  TUnit* transport = EffectUnit(session, record.Transport);
  if (cargo == nullptr || transport == nullptr) return;
  BeginHexResults(session);
  // The mark goes because the unit has landed; what still carries it at the closing record is
  // counted as not landed.
  cargo->SetLanding(false);
  TSendGRLScope quiet(session, false);
  const TAirTransport capacity = transport->CurrAirTransport();
  // An armoured paratroop or supply unit may be shared by two transports of these capacities. The
  // one not named in the record is found through the cargo's two links and unloaded first, or it
  // would go on carrying a unit that is on the ground.
  if ((cargo->UnitType() == TUnitType::utArmoredParatroop ||
       cargo->UnitType() == TUnitType::utSupply) &&
      (capacity == TAirTransport::atrNoPara || capacity == TAirTransport::atrNormal)) {
    TUnit* other = cargo->GetTransLink(1);
    if (other == transport) other = cargo->GetTransLink(2);
    if (other != nullptr) other->UnloadUnit(*cargo);
  }
  transport->UnloadUnit(*cargo);
  ++AirMissions(session).AirTransportedCount;
  cargo->SetActiveUnit(false);
  // Night comes from the record here, whereas a paradrop reads it from the carrying plane.
  if (record.Night) cargo->SetDisrupted(true);
}

// Turns the counts gathered for the hex into result lines. Units landed were counted by
// ApplyAirTransportDebark; those not landed and those picked up are counted here from what is
// still aboard.
void ApplyAirTransportDone(Session& session, const TRL_ATDo& /*record*/) {
  BeginHexResults(session);
  TAirMissionState& st = AirMissions(session);
  // What stays aboard the hex's transports after the first pass's questions:
  // a unit still marked to land did not land (its mark goes), one not marked
  // was picked up. Every computer counts alike from the hex.
  const TKROVGame* game = session.Game();
  TMapStack* stack = StackAt(session, CurrentAirAttackHex(session));
  // The tests in the loop's head do not change while it runs: without a game or a stack, or in the
  // second pass, it is not entered and both counts stay as they are.
  for (std::int32_t i = 0; game != nullptr && !game->AirTransportSecondPass && stack != nullptr &&
                           i < stack->Count();
       ++i) {
    TUnit* transport = stack->GetItem(i);
    if (!transport->IsAirUnit() || !transport->Flying() || !transport->Bomber()) continue;
    for (int link = 1; link <= transport->TransportingTotal(); ++link) {
      TUnit* cargo = transport->GetTransLink(link);
      if (cargo == nullptr) continue;
      if (cargo->Landing()) {
        ++st.NotLandedCount;
        cargo->SetLanding(false);
      } else if (cargo->TransportedByWhom() == transport) {
        // A unit can stand in the links of two transports; it is counted as picked up only at the
        // one it names as its carrier.
        ++st.PickedUpCount;
      }
    }
  }
  if (st.AirTransportedCount > 0) {
    st.AirMissionResults.push_back(
        Counted("%d %s air transported.", st.AirTransportedCount, "unit was", "units were"));
  }
  if (st.NotLandedCount > 0) {
    st.AirMissionResults.push_back(Counted("%d %s did not land.", st.NotLandedCount, "unit", "units"));
  }
  if (st.PickedUpCount > 0) {
    st.AirMissionResults.push_back(
        Counted("%d %s picked up.", st.PickedUpCount, "unit was", "units were"));
  }
  // As the other missions' closing records: the results dialog shows the
  // hex, its acknowledgement takes the hex off the list, and the phase goes
  // on (else the attack step would wait on the same hex for ever).
  HexDone(session, TAirMission::amAirTransport, true);
}

// Puts one unit down in the current attack hex. The record names only the unit, so the hex is
// taken from the attack list, which must still have this hex as its current one.
void ApplyUnitParadrops(Session& session, const TRL_PdUL& record) {
  TUnit* U = EffectUnit(session, record.UNum);
  if (U == nullptr) return;
  BeginHexResults(session);
  TAirMissionState& st = AirMissions(session);
  ++st.ParadroppedCount;
  const TSmallPoint drop = CurrentAirAttackHex(session);
  TSendGRLScope quiet(session, false);
  auto* land = dynamic_cast<TLandUnit*>(U);
  // A drop on an enemy hex is an attack: the land unit is entered in the land combat there and
  // marked as invading. Units that are not land units, and drops on other hexes, skip this.
  if (land != nullptr && U->EnemyHex(drop.x, drop.y) && session.landCombats) {
    session.landCombats->AddLAUnit(session, *land, drop);
    U->SetInvading(true);
  }
  // The carrier must be read before the unit is unloaded, as its night mark decides whether the
  // unit lands disrupted and the unit would afterwards no longer name it.
  TUnit* carrier = U->TransportedByWhom();
  if (carrier != nullptr && carrier->NightMission()) U->SetDisrupted(true);
  if (carrier != nullptr) carrier->UnloadUnit(*U);
  U->SetParadropping(true);
  U->SetNoAdjacentZOC(true);
  U->CheckAxisReinforcing(drop);
}

void ApplyParadropDone(Session& session, const TRL_PdDo& /*record*/) {
  BeginHexResults(session);
  TAirMissionState& st = AirMissions(session);
  st.AirMissionResults.push_back(
      Counted("%d %s paradropped.", st.ParadroppedCount, "unit was", "units were"));
  // The redraw comes before HexDone, because acknowledging the dialog takes the hex off the list
  // and the current attack hex would then be another one.
  RedrawAt(session, CurrentAirAttackHex(session));
  HexDone(session, TAirMission::amParadrop, true);
}

// --- Ground support --------------------------------------------------------------------------

void ApplyGroundSupportDone(Session& session, const TRL_upDo& record) {
  TAirMissionState& st = AirMissions(session);
  st.SetPending(TAirMission::amGroundSupport, true);
  // The record holds support in hundredths of a factor, and the combat gets whole numbers. 340
  // becomes 3.4 and counts as 3; 40 becomes 0.4 and counts as 0, so it adds no line.
  const int A = RoundHalfUp(record.AttackerSupport / 100.0);
  const int D = RoundHalfUp(record.DefenderSupport / 100.0);
  std::int32_t index = -1;
  TLandCombatHex* combat = nullptr;
  // When the hex has no land combat, the support is neither stored nor reported, but the units
  // below are still gathered and sent home.
  if (session.landCombats && session.landCombats->Search(record.Hex, index, combat) &&
      combat != nullptr) {
    combat->ATacticalSupport = A;
    combat->DTacticalSupport = D;
    char line[256];
    if (A > 0) {
      std::snprintf(line, sizeof line, "%g was added to the attacker's combat factors.",
                    static_cast<double>(A));
      st.AirMissionResults.emplace_back(line);
    }
    if (D > 0) {
      std::snprintf(line, sizeof line, "%g was added to the defender's combat factors.",
                    static_cast<double>(D));
      st.AirMissionResults.emplace_back(line);
    }
    if (A == 0 && D == 0) st.AirMissionResults.emplace_back("No effect.");
  }
  // The contributors join the combat's attacking units, on every computer
  // from the hex's map stack, before the dialog clears the bombardment
  // marks: flying bombers and bombarding land units of either side.
  std::vector<TUnit*> home;
  if (TMapStack* stack = StackAt(session, record.Hex)) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* U = stack->GetItem(i);
      if (U == nullptr) continue;
      const bool flies = U->IsAirUnit() && U->Flying() && U->Bomber();
      const bool bombards = U->IsLandUnit() && U->Bombarding();
      if (!flies && !bombards) continue;
      // The stack is searched first so that a unit already among the attacking units is not
      // entered twice.
      if (combat != nullptr && !combat->AllAttUnits.UnitInStack(U)) combat->AllAttUnits.Add(U);
      // Flying bombers join the combat but are not moved here; only the land units have a hex to
      // go back to.
      if (bombards) home.push_back(U);
    }
  }
  ReopenAirMissionDialog(session);
  {
    // The bombarding land units go back to the hex they came from.
    TSendGRLScope quiet(session, false);
    for (TUnit* U : home) {
      TUnitLocation from = U->GetUnitLocation();
      from.Column = U->FromColumn();
      from.Row = U->FromRow();
      U->MoveToLocationTop(from);
      U->SetDisrupted(true);
    }
  }
  if (session.Game() != nullptr) {
    st.SetProcessing(TAirMission::amGroundSupport, false);
    SetIdleCheckOn(session);
  }
  // Comes last because the units sent home above have changed hex and state, which supply depends
  // on.
  DetermineSupply(session);
}

// --- Attaching ----------------------------------------------------------------------------------

void AttachRecordEffects_air_mission(TGRLKindTable& table) {
  // Attach is given nothing but the function, so the record type in its signature is what ties it
  // to a kind. A new effect has to be entered here before records of its kind can reach it.
  table.Attach<&ApplyFlyOnCarrier>();
  table.Attach<&ApplyFlyOnDone>();
  table.Attach<&ApplyNightMission>();
  table.Attach<&ApplyExtendedRange>();
  table.Attach<&ApplyForcedExtendedRange>();
  table.Attach<&ApplyStrategicBombingRoll>();
  table.Attach<&ApplyStrategicBombingDone>();
  table.Attach<&ApplyCarpetBombingRoll>();
  table.Attach<&ApplyCarpetBombingUnitDestroyed>();
  table.Attach<&ApplyCarpetBombingDone>();
  table.Attach<&ApplyGroundStrikeRoll>();
  table.Attach<&ApplyGroundStrikeDone>();
  table.Attach<&ApplyAirTransportDebark>();
  table.Attach<&ApplyAirTransportDone>();
  table.Attach<&ApplyUnitParadrops>();
  table.Attach<&ApplyParadropDone>();
  table.Attach<&ApplyGroundSupportDone>();
  table.Attach<&ShowPortAttackCombatResults>();
  // Reports only: the losses were taken by the roll's effect.
  table.Attach<&ReportOnly<TRL_SBPL>>();
  table.Attach<&ReportOnly<TRL_SBSL>>();
  table.Attach<&ReportOnly<TRL_SBOL>>();
  table.Attach<&ReportOnly<TRL_SBOS>>();
  table.Attach<&ReportOnly<TRL_SBBS>>();
  table.Attach<&ReportOnly<TRL_SBGF>>();
  table.Attach<&ReportOnly<TRL_SBBF>>();
  table.Attach<&ReportOnly<TRL_SBRF>>();
  table.Attach<&ReportOnly<TRL_SBSO>>();
  table.Attach<&ReportOnly<TRL_SBOH>>();
  // Kinds no action makes: read and logged, nothing changes.
  table.Attach<&ReportOnly<TRL_CAPS>>();
  table.Attach<&ReportOnly<TRL_WSSB>>();
  table.Attach<&ReportOnly<TRL_UASB>>();
  table.Attach<&ReportOnly<TRL_UAIS>>();
  table.Attach<&ReportOnly<TRL_SBAT>>();
  table.Attach<&ReportOnly<TRL_SBAR>>();
  table.Attach<&ReportOnly<TRL_SBVD>>();
  table.Attach<&ReportOnly<TRL_SBAD>>();
  table.Attach<&ReportOnly<TRL_SBSu>>();
  table.Attach<&ReportOnly<TRL_CBSu>>();
}

}  // namespace veltrana
