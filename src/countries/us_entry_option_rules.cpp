/*
 * Decides when a US entry option may be picked, what tension it costs and what it changes in the
 * game. CanChooseOption gives a reason code that the two text functions put into words. For a
 * pick, CheckTension rolls the cost and moves the markers, then SendEntryOptionRecords writes the
 * cost record and the choice record. On arrival ApplyEntryOptionTension keeps the cost in
 * PendingPick, and ApplyEntryOptionChosen uses it to count the picks before ChooseOption carries
 * out the effect and marks the option. The small EO records and ChooseAllUSEOptions call
 * ChooseOption without counting a pick.
 */
#include "countries/us_entry_option_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_options_form.h"
#include "countries/us_entry_trade.h"
#include "countries/us_occupations.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_us_entry.h"
#include "game/scenario_data.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using enum TUSEntryOption;
constexpr auto kOptGI = TUSEntryTarget::usetGermanyItaly;
constexpr auto kOptJA = TUSEntryTarget::usetJapan;
constexpr auto kOptAll = TUSEntryTarget::usetAll;

// Rows stand in the order of TUSEntryOption, as USEntryOptionData indexes with the enum's number.
// Each holds the name, the entry level needed, the side and the tension cost. The cost is read as
// tens and units: 13 is one sure marker and a second on a roll of 3 or less.
constexpr std::array<TUSEntryOptionData, kUSEntryOptionCount> kOptions{{
    {"Chinese build aircraft", 1, kOptJA, 3},
    {"Intern French aircraft carrier", 4, kOptAll, 6},
    {"Occupy Greenland and Iceland", 7, kOptGI, 9},
    {"Resources to China", 9, kOptJA, 4},
    {"US East Coast escorts", 11, kOptGI, 7},
    {"Embargo on strategic materials", 13, kOptJA, 5},
    {"Resources to western Allies", 15, kOptGI, 6},
    {"Gift of destroyers to Commonwealth", 16, kOptAll, 7},
    {"Lend Lease to China", 17, kOptJA, 5},
    {"Resources to USSR", 19, kOptGI, 8},
    {"US land-based air escorts", 20, kOptGI, 6},
    {"Gear up production", 22, kOptAll, 9},
    {"Freeze Japanese assets", 23, kOptJA, 7},
    {"Reopen Burma Road", 24, kOptJA, 4},
    {"Repair western Allies ships", 25, kOptAll, 5},
    {"Relocate fleet to Pearl Harbor", 26, kOptJA, 6},
    {"Lend Lease to western Allies", 27, kOptGI, 9},
    {"Start strategic bomber production", 28, kOptAll, 5},
    {"North Atlantic escorts", 29, kOptGI, 8},
    {"Lend Lease to USSR", 30, kOptGI, 11},
    {"Oil embargo", 31, kOptJA, 9},
    {"US refutes Naval War zones", 32, kOptAll, 9},
    {"Close Panama Canal", 33, kOptAll, 8},
    {"Pass War Appropriations Bill", 34, kOptAll, 13},
    {"Commonwealth reinforces Pacific", 36, kOptJA, 15},
    {"Arm merchantmen", 38, kOptAll, 9},
    {"US reinforces Guam", 40, kOptJA, 12},
    {"US reinforces the Philippines", 41, kOptJA, 13},
    {"Commonwealth reinforces NEI", 43, kOptJA, 17},
    {"US occupies Northern Ireland", 44, kOptGI, 13},
    {"US may build units in advance", 46, kOptAll, 12},
    {"US may declare war on any minor country", 48, kOptAll, 18},
    {"Unrestricted naval warfare", 50, kOptAll, 22},
    {"US declares war on a major country", 50, kOptAll, 25},
}};

bool Chosen(const Session& session, TUSEntryOption Option) {
  return session.Game() != nullptr &&
         (Politics(session).OptionsChosen & USEntryOptionBit(Option)) != 0;
}

// Reads Politics without asking for a game, so callers ask Chosen first, which is false when there
// is none.
bool ChosenThisTurn(const Session& session, TUSEntryOption Option) {
  return (Politics(session).OptionsChosenThisTurn & USEntryOptionBit(Option)) != 0;
}

TMajorCountry* MajorOf(const Session& session, TMajorCountries mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// Searches France's own units by exact name, accent included, so the unit data must spell it the
// same way. Null when France or the carrier is not found.
TUnit* Bearn(const Session& session) {
  TMajorCountry* france = MajorOf(session, TMajorCountries::mcFrance);
  return france != nullptr ? france->CUnits().FindNamedUnit("Béarn") : nullptr;
}

// False as well when the map or its named places are absent or Paris has no legal hex, so the
// internment is then refused.
bool ParisAllied(const Session& session) {
  if (!session.map || !session.map->NamedPlaces) return false;
  const TSmallPoint paris = session.map->NamedPlaces->Of("Paris");
  return TMap::LegalHex(paris.x, paris.y) &&
         session.map->GetHexControlSide(paris.x, paris.y) == TSides::sdAllied;
}

// Asked before the pick, when the record arrives and again in ChooseOption. It reads only the
// state of the game, so that computers with the same state reach the same answer.
bool BearnInterneable(const Session& session) {
  const TUnit* bearn = Bearn(session);
  return bearn != nullptr && bearn->OnMap && ParisAllied(session);
}

// A missing country or power counts as not at war.
bool AtWar(const Session& session, const TGovernedArea* a, TMajorCountries mc) {
  const TMajorCountry* power = MajorOf(session, mc);
  return a != nullptr && power != nullptr && power->GetRelations(a->ID) == TRelations::crWar;
}

// Goes through every hex of the map and stops at the first Axis land unit inside the country.
// Without the map, the country or the stack table the answer is false, meaning no such unit was
// found.
bool AxisLandUnitIn(const Session& session, TNamedCountry nc) {
  const TGovernedArea* area = session.countries ? session.countries->Named(nc) : nullptr;
  const TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStackTable* grid = stacks != nullptr ? stacks->UnitStackTable.get() : nullptr;
  if (area == nullptr || !session.map || grid == nullptr) return false;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (session.map->GetHexCountryID(column, row) != area->ID) continue;
      const TMapStack* stack = grid->GetItem(column, row);
      // A hex may have no stack, so the loop condition tests the pointer before it asks for the
      // count.
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        const TUnit* unit = stack->GetItem(i);
        if (unit->IsLandUnit() && unit->Side() == TSides::sdAxis) return true;
      }
    }
  }
  return false;
}

// The conditions that go beyond levels and picks. An option handled here also needs a code in
// FailedConditionCode, because CanChooseOption does not call this for an option whose code is 0.
bool FurtherCondition(Session& session, TUSEntryOption Option) {
  const CountryState* cs = session.countries.get();
  switch (Option) {
    case useInternFrenchCV:
      return BearnInterneable(session);
    case useOccupyGreenland: {
      const TGovernedArea* denmark = cs != nullptr ? cs->Named(TNamedCountry::ncDenmark) : nullptr;
      // Denmark already conquered by an Axis power counts like a war, whatever its relations say
      // now.
      const bool war = AtWar(session, denmark, TMajorCountries::mcGermany) ||
                       AtWar(session, denmark, TMajorCountries::mcItaly) ||
                       AtWar(session, denmark, TMajorCountries::mcJapan) ||
                       (denmark != nullptr && denmark->Conquered() &&
                        denmark->Conqueror->Side() == TSides::sdAxis);
      return war && !AxisLandUnitIn(session, TNamedCountry::ncGreenland) &&
             !AxisLandUnitIn(session, TNamedCountry::ncIceland);
    }
    case useReopen:
      return USEntry(session) != nullptr && USEntry(session)->BurmaRoadClosedByJapan;
    case useWarAppropriations:
      // Keeps the two production options from falling in the same turn; without entry state
      // nothing stands in the way.
      return USEntry(session) == nullptr || !USEntry(session)->GearUpThisTurn;
    case useReinforceNEI: {
      const TGovernedArea* nl = cs != nullptr ? cs->Named(TNamedCountry::ncNetherlands) : nullptr;
      // Only Germany and Italy matter here: a Japanese war on or conquest of the Netherlands does
      // not fulfil the condition.
      const bool conquered = nl != nullptr && nl->Conquered() &&
                             (cs->Is(nl->Conqueror, TMajorCountries::mcGermany) ||
                              cs->Is(nl->Conqueror, TMajorCountries::mcItaly));
      return conquered || AtWar(session, nl, TMajorCountries::mcGermany) ||
             AtWar(session, nl, TMajorCountries::mcItaly);
    }
    case useOccupyNorthernIreland: {
      const TGovernedArea* ni =
          cs != nullptr ? cs->Named(TNamedCountry::ncNorthernIreland) : nullptr;
      const TMajorCountry* cw = MajorOf(session, TMajorCountries::mcCommonwealth);
      if (ni == nullptr || cw == nullptr || !session.map) return false;
      for (std::int32_t row = 0; row < kMapRows; ++row) {
        for (std::int32_t column = 0; column < kMapColumns; ++column) {
          // Sea hexes of the area are passed over; a single land hex not controlled by the
          // Commonwealth is enough to fail.
          if (session.map->GetHexCountryID(column, row) != ni->ID ||
              session.map->SeaHex(column, row)) {
            continue;
          }
          if (session.map->GetHexControlMajorCountry(column, row) != cw) return false;
        }
      }
      return true;
    }
    default:
      return true;
  }
}

// Maps an option to the reason shown when its further condition fails. The numbers must match the
// cases of OptionCodeShortText and OptionCodeLongText; 0 means the option has no such condition.
std::int32_t FailedConditionCode(TUSEntryOption Option) {
  switch (Option) {
    case useInternFrenchCV:
      return 8;
    case useOccupyGreenland:
      return 11;
    case useReopen:
      return 9;
    case useWarAppropriations:
      return 6;
    case useReinforceNEI:
      return 10;
    case useOccupyNorthernIreland:
      return 12;
    default:
      return 0;
  }
}

// The format must hold exactly one %s here, and one %d in the overload below. Text beyond 255
// characters is cut off.
std::string Formatted(const char* format, const std::string& text) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

std::string Formatted(const char* format, std::int32_t n) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(n));
  return buffer;
}

}  // namespace

// Indexes without a range check, so a number taken from a record must be compared with
// kUSEntryOptionCount first.
const TUSEntryOptionData& USEntryOptionData(TUSEntryOption Option) {
  return kOptions[static_cast<std::size_t>(Option)];
}

// An option that needs no other returns itself, which callers test for. Only the direct step is
// given: reinforcing the NEI needs the oil embargo, which needs the freeze, which in turn needs
// the strategic embargo.
TUSEntryOption OptionPrerequisite(TUSEntryOption Option) {
  switch (Option) {
    case useLLChina:
      return useResourcesChina;
    case useFreeze:
      return useEmbargoStrategic;
    case useLLWAllies:
      return useResourcesWAllies;
    case useNorthAtlanticEscorts:
      return useEastCoastEscorts;
    case useLLUSSR:
      return useResourcesUSSR;
    case useEmbargoOil:
      return useFreeze;
    case useWarAppropriations:
      return useGearUp;
    case useArmMerchantmen:
      return useNorthAtlanticEscorts;
    case useReinforceNEI:
      return useEmbargoOil;
    case useUnrestricted:
      return useArmMerchantmen;
    default:
      return Option;
  }
}

// Returns 0 or the code of one reason against the option. The prerequisite option is not tested
// here: a result of 0 may still come with a text from OptionCodeShortText or OptionCodeLongText,
// so a caller has to look at both.
std::int32_t CanChooseOption(Session& session, TUSEntryOption Option) {
  const TUSEntryOptionData& data = USEntryOptionData(Option);
  const std::int32_t L = data.EntryLevel;
  using enum TScenarioType;
  const TScenarioType scenario = session.setup.scenario;
  const std::int32_t gi = USEntryPoolTotal(session, TUSEntryTarget::usetGermanyItaly, false);
  const std::int32_t ja = USEntryPoolTotal(session, TUSEntryTarget::usetJapan, false);
  std::int32_t code = 0;
  switch (data.Target) {
    case TUSEntryTarget::usetAll:
      // An option against both sides needs the level on each side that the scenario plays:
      // scDayOfInfamy leaves out Germany and Italy, scFascistTide leaves out Japan.
      if ((scenario != scDayOfInfamy && gi < L) || (scenario != scFascistTide && ja < L)) code = 1;
      break;
    case TUSEntryTarget::usetGermanyItaly:
      if (scenario == scDayOfInfamy || gi < L) code = 1;
      break;
    case TUSEntryTarget::usetJapan:
      if (scenario == scFascistTide || ja < L) code = 1;
      break;
  }
  // These two also need half their level as tension on both sides. Gearing up has level 22 and so
  // needs 11 on each; war appropriations with level 34 need 17.
  if (code == 0 && (Option == useGearUp || Option == useWarAppropriations) &&
      (USEntryPoolTotal(session, TUSEntryTarget::usetGermanyItaly, true) < L / 2 ||
       USEntryPoolTotal(session, TUSEntryTarget::usetJapan, true) < L / 2)) {
    code = 2;
  }
  const TKROVGame* game = session.Game();
  if (code == 0 && game != nullptr) {
    switch (data.Target) {
      case TUSEntryTarget::usetAll:
        // The limit is two for each side, and a pick that cost markers counts as two, so one
        // costly pick or two free ones fill a side. An option against both is stopped by either
        // side being full.
        if (game->EntryChitsG >= 2 || game->EntryChitsJ >= 2) code = 5;
        break;
      case TUSEntryTarget::usetGermanyItaly:
        if (game->EntryChitsG >= 2) code = 3;
        break;
      case TUSEntryTarget::usetJapan:
        if (game->EntryChitsJ >= 2) code = 4;
        break;
    }
  }
  // A failed condition replaces a level or picks code, but not the tension code 2.
  // ChooseAllUSEOptions relies on this: it ignores the lower codes and must still see a failed
  // condition behind them.
  if (code != 2 && FailedConditionCode(Option) != 0 && !FurtherCondition(session, Option)) {
    code = FailedConditionCode(Option);
  }
  return code;
}

std::string OptionCodeShortText(Session& session, TUSEntryOption Option, std::int32_t Code) {
  switch (Code) {
    case 0: {
      // Code 0 only says that CanChooseOption found nothing, so the prerequisite is looked at
      // here. It must be chosen, and in an earlier turn: one picked this turn still yields a text.
      const TUSEntryOption pre = OptionPrerequisite(Option);
      if (pre == Option) return {};
      return !Chosen(session, pre) || ChosenThisTurn(session, pre) ? "Option" : "";
    }
    case 1:
      return "Entry Level";
    case 2:
      return "Chosen";
    case 3:
      return "Picks (Ge/It)";
    case 4:
      return "Picks (Ja)";
    case 5:
      return "Picks (Ge/It/Ja)";
    case 6:
      return "Option";
    case 7:
      return "War";
    case 8:
      return "Béarn";
    case 9:
      return "Burma Road";
    case 10:
      return "War";
    case 11:
      return "War/No Units";
    default:
      return "No Control";
  }
}

// The sentence for the same codes as the short text. An empty result means that nothing stands
// against the option, its prerequisite included.
std::string OptionCodeLongText(Session& session, TUSEntryOption Option, std::int32_t Code) {
  const TUSEntryOptionData& data = USEntryOptionData(Option);
  switch (Code) {
    case 0: {
      const TUSEntryOption pre = OptionPrerequisite(Option);
      if (pre == Option) return {};
      const std::string name = USEntryOptionData(pre).Name;
      if (!Chosen(session, pre)) {
        return Formatted("The entry option \"%s\" must be picked before this one.", name);
      }
      if (ChosenThisTurn(session, pre)) {
        return Formatted("The entry option \"%s\" must have been picked in a previous turn.", name);
      }
      return {};
    }
    case 1:
      switch (data.Target) {
        case TUSEntryTarget::usetAll:
          return Formatted("Both entry levels need to be at least %d to choose this option.",
                           data.EntryLevel);
        case TUSEntryTarget::usetGermanyItaly:
          return Formatted(
              "The entry level against Germany and Italy needs to be at least %d to choose this "
              "option.",
              data.EntryLevel);
        case TUSEntryTarget::usetJapan:
          return Formatted(
              "The entry level against Japan needs to be at least %d to choose this option.",
              data.EntryLevel);
      }
      return {};
    case 2:
      // Must use the same halved level as the test in CanChooseOption, or players would be told a
      // wrong figure.
      return Formatted("Both tension levels need to be at least %d to choose this option.",
                       data.EntryLevel / 2);
    case 3:
      return "You have already picked enough options or increased tension against Germany and "
             "Italy.";
    case 4:
      return "You have already picked enough options or increased tension against Japan.";
    case 5:
      return "You have already picked enough options or increased tension against Germany, "
             "Italy, and Japan.";
    case 6:
      return "Must be chosen on a turn after the \"Gear up production\" entry option.";
    case 7:
      return "USSR and Germany must be at war.";
    case 8:
      return "The French aircraft carrier Béarn must be on the map and controlled by France and "
             "Paris must be Allied controlled.";
    case 9:
      return "The Burma Road must have been closed by Japan.";
    case 10:
      return "Germany or Italy must have declared war on the Netherlands.";
    case 11:
      return "An Axis major power must have declared war on Denmark, and there must be no Axis "
             "land units in Greenland or Iceland.";
    default:
      return "The Commonwealth must control all hexes in Northern Ireland.";
  }
}

// Each call may roll the die, so call it once for a pick and pass the result on. A tension of 9
// with an adjustment of 3 makes 12: one sure marker, and a second on a roll of 1 or 2. A sum of 0
// or less costs nothing and rolls nothing.
std::int32_t TensionNeeded(Session& session, TUSEntryOption Option, std::int32_t Adjustment) {
  const std::int32_t t = USEntryOptionData(Option).Tension + Adjustment;
  if (t <= 0) return 0;
  std::int32_t result = t / 10;
  if (t % 10 > 0) {
    const std::int32_t roll =
        RollD10(session, std::string("Tension - ") + USEntryOptionData(Option).Name);
    if (t % 10 >= roll) ++result;
  }
  return result;
}

// Rolls the cost and moves the markers, then returns the number needed, which the caller must
// write into the cost record.
std::int32_t CheckTension(Session& session, TUSEntryOption Option, bool DOWJapan,
                          std::int32_t Adjustment) {
  const std::int32_t a = TensionNeeded(session, Option, Adjustment);
  TUSEntryTarget side = USEntryOptionData(Option).Target;
  // The table puts a declaration of war against both sides, but its cost falls only on the side
  // that war is declared on.
  if (Option == useUSDeclareWar) {
    side = DOWJapan ? TUSEntryTarget::usetJapan : TUSEntryTarget::usetGermanyItaly;
  }
  switch (side) {
    case TUSEntryTarget::usetAll:
      // The three counts stand for both sides, Germany and Italy, and Japan, in that order.
      MoveEntryChitsToTension(session, a, 0, 0, false);
      break;
    case TUSEntryTarget::usetGermanyItaly:
      MoveEntryChitsToTension(session, 0, a, 0, false);
      break;
    case TUSEntryTarget::usetJapan:
      MoveEntryChitsToTension(session, 0, 0, a, false);
      break;
  }
  return a;
}

void SendEntryOptionChoice(Session& session, TUSEntryOption Option, std::int32_t Adjustment) {
  // CheckTension runs as an argument, so the markers are dealt with before the first record of the
  // choice is written.
  SendEntryOptionRecords(session, Option, CheckTension(session, Option, false, Adjustment));
}

// The cost opens a new transaction and the choice follows in the same one. The cost is written
// even when it is 0, since without it the receiver would count no pick. A negative cost is written
// as 0.
void SendEntryOptionRecords(Session& session, TUSEntryOption Option, std::int32_t Cost) {
  TRL_EORo cost;
  cost.Byte1 = static_cast<std::uint8_t>(Option);
  cost.Byte2 = static_cast<std::uint8_t>(std::max(Cost, 0));
  cost.Bool1 = true;
  MakeGRLRecord(session, cost, TGRLTransaction::New, true);
  TRL_EOCh record;
  record.Option = static_cast<std::uint8_t>(Option);
  record.Target = static_cast<std::uint8_t>(USEntryOptionData(Option).Target);
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
}

void ApplyEntryOptionTension(Session& session, const TRL_EORo& record) {
  // This record type has two uses: Bool1 marks the cost of an option, while kTensionMoveRoll in
  // Byte3 marks the roll of a tension move, which goes elsewhere and leaves PendingPick alone.
  if (!record.Bool1 && record.Byte3 == kTensionMoveRoll) {
    ApplyTensionMoveRoll(session, record);
    return;
  }
  TUSEntry* entry = USEntry(session);
  if (entry == nullptr || !record.Bool1 || record.Byte1 >= kUSEntryOptionCount) {
    session.Trace().Line("[UseGRL]: EORo carries no tension of an entry option");
    return;
  }
  // Here the Roll field of the pick holds the cost in markers, not a die roll.
  entry->PendingPick = {true, record.Byte1, record.Byte2};
}

// Returns true when the option stands or has been carried out, and false when there is no game or
// its effect could not take place. Choosing an option that already stands does nothing, so its
// effects are not repeated.
bool ChooseOption(Session& session, TUSEntryOption Option) {
  TKROVGame* game = session.Game();
  TUSEntry* entry = USEntry(session);
  if (game == nullptr || entry == nullptr) return false;
  TPoliticalState& p = Politics(session);
  const TUSEntryOptionSet bit = USEntryOptionBit(Option);
  // A carrier that is on the map again lifts the earlier choice, so that it can be interned once
  // more.
  if (Option == useInternFrenchCV && (p.OptionsChosen & bit) != 0) {
    const TUnit* bearn = Bearn(session);
    if (bearn != nullptr && bearn->OnMap) p.OptionsChosen &= ~bit;
  }
  if ((p.OptionsChosen & bit) != 0) return true;
  // True while a game is being made or read: the option is then put in place as part of the
  // situation and not as a choice of this turn.
  const bool quiet = session.control.CreatingNewGame || session.control.RestoringGame;
  // Set before the effect runs and taken back below if the effect fails.
  if (!quiet) p.OptionsChosenThisTurn |= bit;
  TMajorCountry* us = MajorOf(session, TMajorCountries::mcUnitedStates);
  bool succeeded = true;
  switch (Option) {
    case useInternFrenchCV:
      // The United States' computer did the work before the record (records
      // 38, 84 and 211 follow it); here the option only needs the carrier,
      // on every computer alike. A game being made or read marks the
      // option as it stands.
      succeeded = quiet || BearnInterneable(session);
      break;
    case useOccupyGreenland:
      // Tested again at the moment of the effect, so units are not sent if the war or Axis land
      // unit condition no longer holds.
      succeeded = FurtherCondition(session, Option);
      if (succeeded) OccupyGreenlandIceland(session);
      break;
    case useResourcesChina:
      if (us != nullptr && MajorOf(session, TMajorCountries::mcChina) != nullptr) {
        us->AllowConvoyUse |= MajorSetOf(TMajorCountries::mcChina);
      }
      if (session.map) session.map->SetBurmaRoadOpen(true);
      break;
    case useEmbargoStrategic:
    case useFreeze:
    case useEmbargoOil:
      // Without trade agreements there is nothing to change, so the option fails and stays
      // unmarked.
      succeeded = session.tradeAgreements != nullptr;
      if (succeeded) USEntryOptionTrade(session, Option);
      break;
    case useDestroyers:
      // A game being created or restored keeps its own count; only a real choice sets the ten.
      if (!quiet) game->DestroyerGiftCount = 10;
      break;
    case useGearUp:
      p.NeedsProductionCompute = true;
      // Like the options of this turn, a choice made while the game is
      // created or restored is no choice of the turn's.
      if (!quiet) entry->GearUpThisTurn = true;
      break;
    case useWarAppropriations:
      p.NeedsProductionCompute = true;
      p.WarAppropriationsPassed = true;
      p.WarAppropriationsTurn = game->Date().Turn;
      break;
    case useReopen:
      if (session.map) session.map->SetBurmaRoadOpen(true);
      break;
    case useReinforcePacific:
      entry->CWReinforcesPacific = true;
      break;
    case useReinforceGuam:
      entry->USReinforcesGuam = true;
      break;
    case useReinforcePhilippines:
      entry->USReinforcesPhilippines = true;
      break;
    case useReinforceNEI:
      entry->CWReinforcesNEI = true;
      break;
    // Control of Northern Ireland is not tested here; that is asked beforehand through
    // CanChooseOption.
    case useOccupyNorthernIreland:
      OccupyNorthernIreland(session);
      break;
    // The remaining options change nothing here apart from being marked as chosen below.
    default:
      break;
  }
  if (!succeeded) {
    p.OptionsChosenThisTurn &= ~bit;
    return false;
  }
  // A declaration of war is not marked in OptionsChosen, so it can be chosen again later. The
  // set-up phase likewise leaves the mark out, and neither case shows a message.
  if (Option == useUSDeclareWar || game->Phase() == TPhase::pSetup) return true;
  p.OptionsChosen |= bit;
  if (session.control.FreeingGame || session.control.ProgramClosing) return true;
  const std::string text = Formatted("The US entry option \"%s\" was chosen.",
                                     std::string(USEntryOptionData(Option).Name));
  // In the US entry phase the player at the United States' computer made the pick and needs no
  // message; the other computers show it. In any other phase each computer does.
  if (game->Phase() == TPhase::pUSEntry) {
    if (us != nullptr && !us->Local()) {
      session.Messages().Show(platform::MessageKind::Information, "us_entry.option_chosen", text);
    }
  } else {
    session.Messages().Show(platform::MessageKind::Information, "us_entry.option_chosen", text);
  }
  return true;
}

// Chooses options in bulk, for one side or for both, without cost or records for each option.
// ChooseOption still applies its own conditions, so an option may fail and stay open.
void ChooseAllUSEOptions(Session& session, TUSEntryTarget OTarget) {
  if (session.control.FreeingGame) return;
  const TPoliticalState& p = Politics(session);
  const TUnit* bearn = Bearn(session);
  // Every option but useUSDeclareWar (33).
  for (int o = 0; o <= 32; ++o) {
    const auto option = static_cast<TUSEntryOption>(o);
    if (option == useOccupyNorthernIreland) continue;
    if (option == useInternFrenchCV && (bearn == nullptr || !bearn->OnMap)) continue;
    EnableDone(session, false);
    if ((p.OptionsChosen & USEntryOptionBit(option)) != 0) continue;
    // For a single side only the options of that side are taken, not those against both. Codes up
    // to 7, such as a low entry level, are ignored and higher ones block: the oil embargo is
    // chosen at any level, but reinforcing the NEI is left out while its code is 10.
    if (OTarget != TUSEntryTarget::usetAll &&
        (USEntryOptionData(option).Target != OTarget || CanChooseOption(session, option) > 7)) {
      continue;
    }
    ChooseOption(session, option);
  }
  // The side's entry markers may then go to its tension pool, as many as a
  // declaration of war costs (none from an empty pool): the United States'
  // computer rolls the cost and moves them in a pools task.
  const TUSEntry* entry = USEntry(session);
  if (OTarget != TUSEntryTarget::usetAll && entry != nullptr && !session.control.CreatingNewGame &&
      !session.control.RestoringGame &&
      entry->EntryPool[static_cast<std::size_t>(OTarget)].Count() > 0) {
    QueueUSEntryTensionMove(session, OTarget, useUSDeclareWar, true);
  }
}

namespace {

// A line choosing the carrier's internment names a carrier that can be
// interned (on the map while Paris is Allied): a correct peer sends no
// other, and every computer refuses one alike, changing nothing.
bool InterningLineHolds(Session& session, TUSEntryOption Option, std::string_view Code) {
  if (Option != useInternFrenchCV || session.control.CreatingNewGame ||
      session.control.RestoringGame || BearnInterneable(session)) {
    return true;
  }
  const TPoliticalState& p = Politics(session);
  // A line that comes after the choice already stands is let through and not reported; with the
  // carrier off the map, ChooseOption then leaves everything as it is.
  if ((p.OptionsChosen & USEntryOptionBit(Option)) != 0) return true;
  session.Trace().Line("[UseGRL]: " + std::string(Code) +
                       " interns a carrier that cannot be interned; refused");
  return false;
}

}  // namespace

void ApplyEntryOptionChosen(Session& session, const TRL_EOCh& record) {
  TKROVGame* game = session.Game();
  TUSEntry* entry = USEntry(session);
  if (record.Option >= kUSEntryOptionCount || game == nullptr || entry == nullptr) {
    session.Trace().Line("[UseGRL]: EOCh names no entry option (" + std::to_string(record.Option) +
                         ")");
    return;
  }
  const auto option = static_cast<TUSEntryOption>(record.Option);
  if (!InterningLineHolds(session, option, "EOCh")) return;
  // The pick counts against the option's side: two when it cost markers.
  const TUSEntryActionRoll pick = entry->PendingPick;
  // Emptied at once, so a cost can be counted for one choice only.
  entry->PendingPick = {};
  // A choice that comes without its own cost record is still carried out, but counts as no pick.
  if (pick.Set && pick.Action == record.Option) {
    // A cost of 0 counts one and a cost of 1 or more counts two, which alone reaches the limit in
    // CanChooseOption.
    const std::uint8_t picks = pick.Roll == 0 ? 1 : 2;
    const TUSEntryTarget side = USEntryOptionData(option).Target;
    // An option against both sides passes this test and the next, so it counts for each of them.
    if (side != TUSEntryTarget::usetJapan) {
      game->EntryChitsG = static_cast<std::uint8_t>(game->EntryChitsG + picks);
    }
    if (side != TUSEntryTarget::usetGermanyItaly) {
      game->EntryChitsJ = static_cast<std::uint8_t>(game->EntryChitsJ + picks);
    }
  }
  ChooseOption(session, option);
  // An options dialog that shows here follows the choice.
  if (TUSEntryOptionsForm* form = USEntryOptionsForm(session); form != nullptr && !form->Hidden) {
    form->RefreshGrid();
  }
}

// EO4a and EO4b both lead to the same choice, so whichever comes second normally finds it made.
// Neither touches PendingPick or the pick counts.
void ApplyEO4a(Session& session, const TRL_EO4a&) {
  if (InterningLineHolds(session, useInternFrenchCV, "EO4a"))
    ChooseOption(session, useInternFrenchCV);
}
void ApplyEO4b(Session& session, const TRL_EO4b&) {
  if (InterningLineHolds(session, useInternFrenchCV, "EO4b"))
    ChooseOption(session, useInternFrenchCV);
}
// This and the records below carry no data that is read here: the record type alone names the
// option. If the option already stands, ChooseOption returns at once.
void ApplyEO09(Session& session, const TRL_EO09&) {
  ChooseOption(session, useResourcesChina);
}
void ApplyEO24(Session& session, const TRL_EO24&) {
  ChooseOption(session, useReopen);
}
void ApplyEO30(Session& session, const TRL_EO30&) {
  ChooseOption(session, useLLUSSR);
}
void ApplyEO44(Session& session, const TRL_EO44&) {
  ChooseOption(session, useOccupyNorthernIreland);
}

}  // namespace veltrana
