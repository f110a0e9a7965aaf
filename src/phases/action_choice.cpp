/*
 * Runs the phase in which the major powers of the phasing side choose their actions, and turns
 * each choice into activity limits. Initialize clears the earlier choices and builds the set of
 * powers that must decide, and Process opens the action form for the local one. A choice that
 * comes as a record is checked by ApplyCAct and carried out by ApplyChooseAction, which spends the
 * offensive chit, sets the total and current limits and reports the power done or shows a message.
 * The HQ and sea area searches tell what a chit could be used on.
 */
#include "phases/action_choice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "countries/activity_limits.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_form.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_type.h"
#include "world/coast.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

constexpr std::uint8_t U = kUnlimitedActivities;
constexpr std::uint16_t kNoHQ = 8191;
constexpr std::uint8_t kNoSeaArea = 255;
enum Column : std::size_t { A, B, C, D, E, F, G, H };

TMajorCountry* Major(const Session& session, TMajorCountries mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// Works on a copy and halves its five limits one by one: 5, unlimited, 0, 3, 2 becomes 3,
// unlimited, 0, 2, 1.
TLimits Halved(TLimits L) {
  for (std::uint8_t kind = 0; kind < 5; ++kind) {
    LimitOfKind(L, kind) = HalvedLimit(LimitOfKind(L, kind));
  }
  return L;
}

// A disrupted ship of the power, or a plane aboard one of its carriers.
bool DisruptedShipOf(const TUnit& unit, const TMajorCountry& Power) {
  if (!unit.Disrupted() || unit.ControllingMajorPower() != &Power) return false;
  if (unit.IsNavalUnit()) return true;
  // Anything that is not a naval unit counts only while a carrier has it aboard; a disrupted unit
  // on another kind of transport does not.
  const TUnit* carrier = unit.AboardTransport() ? unit.TransportedByWhom() : nullptr;
  return carrier != nullptr && IsCarrierType(carrier->UnitType());
}

bool StackHoldsDisruptedShip(const TUnitStack* stack, const TMajorCountry& Power) {
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* unit = stack->GetItem(i);
    if (unit != nullptr && DisruptedShipOf(*unit, Power)) return true;
  }
  return false;
}

bool HexHoldsDisruptedShip(Session& session, TSmallPoint hex, const TMajorCountry& Power) {
  const TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get();
  return grid != nullptr && StackHoldsDisruptedShip(grid->OwnStack(hex.x, hex.y), Power);
}

// The sea area, or one of its ports other than Except, holds a disrupted
// ship of the power.
bool SeaAreaHoldsDisruptedShip(Session& session, TSeaArea& area, const TMajorCountry& Power,
                               TSmallPoint Except) {
  if (StackHoldsDisruptedShip(area.SeaStack(), Power)) return true;
  const TAdjacentPortTable& ports = area.AdjacentPorts();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSmallPoint port = ports.GetItem(i);
    // Callers pass the HQ's own port here. A naval chit reorganises that port whichever sea area
    // is chosen, so its ships are no reason to offer the area.
    if (port == Except) continue;
    if (HexHoldsDisruptedShip(session, port, Power)) return true;
  }
  return false;
}

// The sea areas next to the hex, in the map's order.
std::vector<TSeaArea*> AdjacentSeaAreas(Session& session, TSmallPoint hex) {
  std::vector<TSeaArea*> areas;
  if (!session.map || !session.seaAreas) return areas;
  const TCoastalData coast = session.map->GetAdjacentSeaAreaData(hex.x, hex.y);
  for (std::uint8_t i = 0; i < coast.AdjacentTotal && i < coast.Adjacent.size(); ++i) {
    if (coast.Adjacent[i] >= session.seaAreas->Count()) continue;
    if (TSeaArea* area = session.seaAreas->GetItem(coast.Adjacent[i])) areas.push_back(area);
  }
  return areas;
}

bool InPort(const Session& session, const TUnit& unit) {
  return session.map && session.map->GetPort(unit.Column(), unit.Row()) != TPortTypes::ptNone;
}

// Every HQ on the map that the power controls, in the map's order.
template <class Visit>
void ForEachHQOnMap(Session& session, const TMajorCountry& Power, Visit&& visit) {
  const TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get();
  if (grid == nullptr) return;
  // The walk cannot be cut short: visit returns nothing, so a return inside a visitor skips that
  // one HQ and the next is still visited.
  grid->ProcessEachUnit([&](TUnit& unit) {
    if (IsHQType(unit.UnitType()) && unit.ControllingMajorPower() == &Power) visit(unit);
  });
}

// Reorganises the power's disrupted ships (and the planes aboard its
// carriers) of a stack, on every computer alike.
void ReorganizeShips(TUnitStack* stack, const TMajorCountry& Power) {
  if (stack == nullptr) return;
  std::vector<TUnit*> ships;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* unit = stack->GetItem(i);
    if (unit != nullptr && DisruptedShipOf(*unit, Power)) ships.push_back(unit);
  }
  // The ships are collected before the first one changes, so the loop over the stack does not
  // depend on what a change does to it.
  for (TUnit* ship : ships) ship->ChangeDisOrgStatus(false, true);
}

// The chit is spent (a repeat spends none): restoring every disrupted HQ of
// the power, or giving the offensive to an HQ, which for a naval action
// also reorganises the ships in its port and in the chosen sea area and
// its ports.
void SpendOffensiveChit(Session& session, TMajorCountry& Power, const TRL_CAct& Choice,
                        bool Repeat) {
  // A count above 200 is taken as none left and set to 0. Otherwise one chit goes, 3 becoming 2,
  // unless the choice is a repeat; the test for 0 keeps the count from going below it.
  if (Power.Offensives > 200) {
    Power.Offensives = 0;
  } else if (!Repeat && Power.Offensives != 0) {
    --Power.Offensives;
  }
  TUnitTable* units = session.gameUnits.get();
  if (Choice.OC_HQRestore) {
    // Goes through the unit table rather than the map, so disrupted HQs off the map are restored
    // as well, the same ones FindActionHQs counts.
    for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
      TUnit* unit = units->GetItem(i);
      if (unit != nullptr && IsHQType(unit->UnitType()) && unit->Disrupted() &&
          unit->ControllingMajorPower() == &Power) {
        unit->ChangeDisOrgStatus(false, true);
      }
    }
    return;
  }
  const auto action = static_cast<TMPAction>(Choice.Action);
  // A combined action gives its chit to no HQ: the gain lies in the wider limits that ActionLimits
  // returns for it.
  if (action == TMPAction::aCombined) return;
  TLandUnit* hq = Choice.OffChit_HQ == kNoHQ || units == nullptr
                      ? nullptr
                      : dynamic_cast<TLandUnit*>(units->GetItem(Choice.OffChit_HQ));
  Power.SetOffensiveHQ(hq);
  if (hq == nullptr) return;
  // Twice the HQ's reorganisation value, at most 15: a value of 3 gives 6 points, and 8 gives 15
  // instead of 16.
  hq->SetOffensivePts(static_cast<std::uint8_t>(std::min(2 * hq->Reorg(), 15)));
  if (action != TMPAction::aNaval) return;
  const TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get();
  if (grid != nullptr) ReorganizeShips(grid->OwnStack(hq->Column(), hq->Row()), Power);
  TSeaArea* area = Choice.OffChit_SeaArea == kNoSeaArea || !session.seaAreas ||
                           Choice.OffChit_SeaArea >= session.seaAreas->Count()
                       ? nullptr
                       : session.seaAreas->GetItem(Choice.OffChit_SeaArea);
  // Without a sea area the chit still has reorganised the ships in the HQ's own hex, just above.
  if (area == nullptr) return;
  ReorganizeShips(area->SeaStack(), Power);
  const TAdjacentPortTable& ports = area->AdjacentPorts();
  for (std::int32_t i = 0; grid != nullptr && i < ports.Count(); ++i) {
    const TSmallPoint port = ports.GetItem(i);
    ReorganizeShips(grid->OwnStack(port.x, port.y), Power);
  }
}

// A choice a correct peer could have sent: an action for a power of the
// phasing side that still has to choose, at most one chit box, a chit it
// has, and an HQ and sea area that exist.
bool ChoiceValid(const Session& session, const TMajorCountry& Power, const TRL_CAct& Choice) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pChooseAction) return false;
  // aNone comes after aPass, so it is refused here together with any number that is no action.
  if (Choice.Action > static_cast<std::uint8_t>(TMPAction::aPass)) return false;
  // A skipped power may still choose, so both sets are asked; a power in neither has no choice
  // due.
  if (Power.Side() != game->FPhasingSide ||
      !InMajorSet(game->NeedToDecideMajorPowers | game->SkippedMajorPowers, Power.Value)) {
    return false;
  }
  if (Choice.OffChit_Used && Choice.OC_HQRestore) return false;
  if ((Choice.OffChit_Used || Choice.OC_HQRestore) && Power.Offensives == 0) return false;
  if (Choice.OffChit_HQ != kNoHQ) {
    const TUnitTable* units = session.gameUnits.get();
    const TUnit* hq = units != nullptr && Choice.OffChit_HQ < units->Count()
                          ? units->GetItem(Choice.OffChit_HQ)
                          : nullptr;
    if (hq == nullptr || !IsHQType(hq->UnitType())) return false;
  }
  return Choice.OffChit_SeaArea == kNoSeaArea ||
         (session.seaAreas && Choice.OffChit_SeaArea < session.seaAreas->Count());
}

}  // namespace

// Gives the five limits of an action from the power's row of the table. The chit matters for a
// combined action alone: it lifts four of the limits to unlimited and takes column E in place of F
// for the third. With the other actions the flag changes nothing here, and a pass gets the default
// limits.
TLimits ActionLimits(const TActionLimitRow& Row, TMPAction Action, bool OffensiveChit) {
  switch (Action) {
    case TMPAction::aNaval:
      return {Row[A], U, 0, 0, 0};
    case TMPAction::aAir:
      return {U, 0, Row[E], 0, 0};
    case TMPAction::aLand:
      return {Row[B], 0, Row[E], U, U};
    case TMPAction::aCombined:
      if (OffensiveChit) return {U, U, Row[E], U, U};
      return {Row[C], Row[D], Row[F], Row[G], Row[H]};
    default:
      return {};
  }
}

// Rounds up, so 5 becomes 3 and a limit of 1 stays 1. Unlimited is a marker and not an amount, so
// it must not be halved.
std::uint8_t HalvedLimit(std::uint8_t Limit) {
  return Limit == U ? U : static_cast<std::uint8_t>((Limit + 1) / 2);
}

bool HomeCountryConquered(const TMajorCountry& Power) {
  const TMinorCountry* home = Power.HomeCountry();
  return home != nullptr && home->Conquered();
}

const TActionLimitRow& ActionLimitRow(const Session& session, TMajorCountries MajPow) {
  return session.setup.ActivityLimitTable[static_cast<std::size_t>(MajPow)];
}

const char* ActionName(TMPAction Action) {
  static constexpr const char* kNames[] = {"Naval", "Air", "Land", "Combined", "Pass", "None"};
  const auto i = static_cast<std::size_t>(Action);
  return i < std::size(kNames) ? kNames[i] : "";
}

bool ActionAllowed(const Session& session, const TMajorCountry& Power, TMPAction Action) {
  if (Action == TMPAction::aCombined || Action == TMPAction::aPass) return true;
  if (Action == TMPAction::aNone) return false;
  // From here on the power is neutral or completely conquered and has only combined and pass, save
  // for the one German land action tested below.
  if (!Power.Neutral() && !Power.CompletelyConquered) return true;
  if (Action != TMPAction::aLand || Power.Value != TMajorCountries::mcGermany) return false;
  // Germany starts the war in the first turn of 1939.
  const TKROVGame* game = session.Game();
  return game != nullptr && game->FirstTurn() && game->Turn() == TTurn::tSepOct &&
         game->Year() == 1939;
}

// Tells which uses of a chit have a target: a disrupted HQ to restore, a ready HQ to take the
// offensive, and a ready HQ in port with disrupted ships of the power in its hex or in a
// neighbouring sea area or its ports.
TActionHQs FindActionHQs(Session& session, const TMajorCountry& Power) {
  TActionHQs found;
  ForEachHQOnMap(session, Power, [&](TUnit& hq) {
    if (hq.Disrupted()) {
      found.DisruptedHQ = true;
      return;
    }
    found.ReadyHQ = true;
    // One such port is enough, so once it is found the search of the sea areas is spared for the
    // remaining HQs.
    if (found.PortHQ || !InPort(session, hq)) return;
    const TSmallPoint here{static_cast<std::int16_t>(hq.Column()),
                           static_cast<std::int16_t>(hq.Row())};
    if (HexHoldsDisruptedShip(session, here, Power)) {
      found.PortHQ = true;
      return;
    }
    for (TSeaArea* area : AdjacentSeaAreas(session, here)) {
      if (SeaAreaHoldsDisruptedShip(session, *area, Power, here)) {
        found.PortHQ = true;
        return;
      }
    }
  });
  // Disrupted HQs off the map count too.
  if (!found.DisruptedHQ && session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    for (std::int32_t i = 0; i < units.Count() && !found.DisruptedHQ; ++i) {
      const TUnit* unit = units.GetItem(i);
      found.DisruptedHQ = unit != nullptr && IsHQType(unit->UnitType()) && unit->Disrupted() &&
                          unit->ControllingMajorPower() == &Power;
    }
  }
  return found;
}

// Lists the HQs a chit may go to, in the map's order. A disrupted HQ is left out, and so is a
// Communist Chinese one that the USSR controls. A naval action also needs the HQ to be in a port
// and not aboard a transport.
std::vector<TUnit*> OffensiveChitHQs(Session& session, const TMajorCountry& Power,
                                     TMPAction Action) {
  const bool naval = Action == TMPAction::aNaval;
  const TCountryID communists =
      session.countries
          ? session.countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)]
          : kNoCountryID;
  std::vector<TUnit*> hqs;
  ForEachHQOnMap(session, Power, [&](TUnit& hq) {
    if (hq.Disrupted()) return;
    if (Power.Value == TMajorCountries::mcUSSR && hq.Country() == communists) return;
    if (naval && (!InPort(session, hq) || !hq.NotAboardTransport())) return;
    hqs.push_back(&hq);
  });
  return hqs;
}

// Offers only neighbouring sea areas where the chit would reorganise something beyond the HQ's own
// port, so the list may be empty although the HQ itself qualifies.
std::vector<TSeaArea*> OffensiveChitSeaAreas(Session& session, const TMajorCountry& Power,
                                             const TUnit& HQ) {
  const TSmallPoint here{static_cast<std::int16_t>(HQ.Column()),
                         static_cast<std::int16_t>(HQ.Row())};
  std::vector<TSeaArea*> areas;
  for (TSeaArea* area : AdjacentSeaAreas(session, here)) {
    if (SeaAreaHoldsDisruptedShip(session, *area, Power, here)) areas.push_back(area);
  }
  return areas;
}

// Communist China has no choice of its own: it gets rail moves, land moves and land attacks when
// China chose land or combined, and nothing otherwise. The amounts are China's own after a
// combined action with a chit, those of a land action if the USSR is completely conquered, and
// else the USSR's totals. As it reads those totals, the chooser's must be set before the call, and
// it runs again after either power chooses.
void RecomputeCommunistChineseLimits(Session& session, const TMajorCountry& Chooser) {
  TKROVGame* game = session.Game();
  const TMajorCountry* china = Major(session, TMajorCountries::mcChina);
  const TMajorCountry* ussr = Major(session, TMajorCountries::mcUSSR);
  if (game == nullptr || china == nullptr || ussr == nullptr) return;
  const TMPAction chinese = china->Action_Choice;
  const bool chinaUnlimitedCombined =
      chinese == TMPAction::aCombined && china->TotalLimits().LandMoves == U;
  TLimits limits;
  const bool none = chinese == TMPAction::aPass ||
                    (Chooser.Value == TMajorCountries::mcUSSR &&
                     Chooser.Action_Choice == TMPAction::aPass && !chinaUnlimitedCombined) ||
                    (chinese != TMPAction::aLand && chinese != TMPAction::aCombined);
  if (!none) {
    TLimits from;
    if (chinaUnlimitedCombined) {
      from = china->TotalLimits();
    } else if (ussr->CompletelyConquered) {
      from = {0, 0, ActionLimitRow(session, TMajorCountries::mcUSSR)[E], U, U};
    } else {
      from = ussr->TotalLimits();
    }
    limits.RailMoves = from.RailMoves;
    limits.LandMoves = from.LandMoves;
    limits.LandAttacks = from.LandAttacks;
  }
  game->CommunistChinaTotalLimits = limits;
  game->CommunistChinaCurrLimits = limits;
}

void ApplyChooseAction(Session& session, TMajorCountry& Power, const TRL_CAct& Choice,
                       bool Repeat) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  const auto action = static_cast<TMPAction>(Choice.Action);
  // A completely conquered power is recorded with a land action whatever it chose, while the
  // limits further down are worked out from the choice itself.
  Power.Action_Choice = Power.CompletelyConquered ? TMPAction::aLand : action;
  // Initialize takes Vichy France out of the powers that decide, so its action is filled in here,
  // when its controller chooses.
  if (game->VichyFranceController == &Power) {
    if (TMajorCountry* vichy = Major(session, TMajorCountries::mcVichyFrance)) {
      vichy->Action_Choice = Power.Action_Choice;
    }
  }
  Power.OffChit_Used = Choice.OffChit_Used;
  Power.OffChit_HQ = Choice.OffChit_HQ;
  Power.OC_HQRestore = Choice.OC_HQRestore;
  Power.OffChit_SeaArea = Choice.OffChit_SeaArea;
  if (Choice.OffChit_Used || Choice.OC_HQRestore)
    SpendOffensiveChit(session, Power, Choice, Repeat);
  if (action != TMPAction::aNone) {
    // Only a chit given to the offensive widens the limits; one spent on restoring HQs leaves a
    // combined action with its ordinary columns.
    TLimits totals =
        ActionLimits(ActionLimitRow(session, Power.Value), action, Choice.OffChit_Used);
    if (HomeCountryConquered(Power)) {
      totals = Power.CompletelyConquered ? TLimits{} : Halved(totals);
    } else if (Power.Value == TMajorCountries::mcCommonwealth) {
      // Reached only when the power's home country does not count as conquered, so the loss of the
      // United Kingdom is asked for by name. Either way the limits are halved once, not twice.
      const TGovernedArea* uk = session.countries->Named(TNamedCountry::ncUnitedKingdom);
      if (uk != nullptr && uk->Conquered()) totals = Halved(totals);
    }
    Power.SetTotalLimits(totals);
  }
  Power.SetCurrLimits(Power.TotalLimits());
  if (Power.Value == TMajorCountries::mcChina || Power.Value == TMajorCountries::mcUSSR) {
    RecomputeCommunistChineseLimits(session, Power);
  }
  // During port attacks the choice ends with the limits: no power is reported done and no message
  // appears.
  if (game->Phase() == TPhase::pPortAttack) return;
  if (Power.Local()) {
    MajorPowerDone(session);
    return;
  }
  const TMPAction chosen = Power.Action_Choice;
  const bool chit = Choice.OffChit_Used || Choice.OC_HQRestore;
  ShowInformativeMessage(session, "action.chosen",
                         Power.Name() + " chose a" + (chosen == TMPAction::aAir ? "n" : "") + " " +
                             ActionName(chosen) + " action" +
                             (chit ? " and used an offensive" : "") +
                             (Choice.OC_HQRestore ? " to restore its HQ units" : "") + ".");
}

void ApplyCAct(Session& session, const TRL_CAct& record) {
  TMajorCountry* power = nullptr;
  if (session.countries) {
    TGovernedArea* area = session.countries->AllCountries.GetItem(record.CNum);
    power = area != nullptr ? area->AsMajorCountry() : nullptr;
  }
  if (power == nullptr || !ChoiceValid(session, *power, record)) {
    session.Trace().Line("[ApplyCAct]: refused: no such choice is due for country " +
                         std::to_string(record.CNum));
    return;
  }
  // No received line is applied inside the choice.
  TGRLState& grl = session.GRL();
  grl.ProcessingGRLsOK = false;
  // The destructor switches the applying of lines on again at whatever point the function is left,
  // an exception included. It sets the flag to true and does not bring back an earlier value.
  struct Resume {
    TGRLState& grl;
    ~Resume() { grl.ProcessingGRLsOK = true; }
  } resume{grl};
  ApplyChooseAction(session, *power, record, false);
}

void TPhaseChooseAction::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  game.NeedToDecideMajorPowers = 0;
  game.BypassSide(game.FPhasingSide);
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  TMajorCountrySet need =
      game.FPhasingSide == TSides::sdAllied ? AlliedMajorPowersInGame() : AxisMajorPowersInGame();
  // Vichy France takes its controller's choice.
  need &= static_cast<TMajorCountrySet>(~MajorSetOf(TMajorCountries::mcVichyFrance));
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = Major(session, static_cast<TMajorCountries>(mc));
    if (power == nullptr) continue;
    // Reset for the powers of both sides. Process takes aNone to mean that the power has yet to
    // choose, so a choice left from an earlier phase would keep its form from opening.
    power->Action_Choice = TMPAction::aNone;
    power->OffChit_Used = false;
    power->OffChit_HQ = 0;
    power->OC_HQRestore = false;
    power->OffChit_SeaArea = kNoSeaArea;
    if (power->CompletelyConquered)
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(power->Value));
  }
  game.NeedToDecideMajorPowers = need;
  game.SkippedMajorPowers = 0;
  // With nobody left to choose, the phase ends before a decider group is set, since no form would
  // ever come to end it.
  if (need == 0) {
    Terminate(true);
    return;
  }
  SetDeciderGroup(session, need);
  // The action dialog ends each power's part, not the Done command.
  EnableDone(session, false);
}

// Can run again and again without harm to an open form: it acts only while the local power is
// among the deciders and has not chosen, and leaves a form already open for that power alone. A
// form that is closed or belongs to another power gives way to a new one.
void TPhaseChooseAction::Process() {
  Session& session = CurrentSession();
  const TKROVGame& game = *session.Game();
  const TMajorCountry* local = game.LocalMajorPower();
  if (!game.LocalDeciding || local == nullptr || !local->Local() ||
      !InMajorSet(game.DeciderMPGroup(), local->Value) ||
      local->Action_Choice != TMPAction::aNone) {
    return;
  }
  if (Form && !Form->Closed() && Form->MajorPower() == local->Value) return;
  OpenActionForm(session);
}

void TPhaseChooseAction::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  if (!LeavePhase(session)) return;
  session.Game()->ModelessFormActive = 0;
  if (Form) Form->Close();
  Form.reset();
  SetSuccessorPending(session);
}

}  // namespace veltrana
