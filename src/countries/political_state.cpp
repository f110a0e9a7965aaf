/*
 * Builds the political position a new game begins with, draws entry markers, and answers the map
 * and chance questions of the United States entry rules. InitializePolitics sets the flags that
 * follow from the start date, then derives entry actions from the countries' conquests and
 * relations, then adds the scenario's options, nearly all into the TPoliticalState that Politics
 * reaches in the game object. Every computer runs the same steps; where the originator writes a
 * record the others skip one entry, so all must meet the same cases in the same order.
 * USDeclarationChance combines a table with the chosen options and the map tests, which answer
 * false when the map, stacks or countries are absent.
 */
#include "countries/political_state.h"

#include <algorithm>
#include <cstdio>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using enum TUSEntryAction;
using enum TNamedCountry;
using MC = TMajorCountries;

// Indexed by the number of the TUSEntryAction, so the order must stay that of the enum. The array
// size is fixed at kUSEntryActionCount: a name too many does not compile, but a name too few
// leaves empty text at the end without any error.
constexpr std::array<std::string_view, kUSEntryActionCount> kActionNames{"eaIndoChina",
                                                                         "eaNeutrality",
                                                                         "eaMarshalls",
                                                                         "eaChinaConquered",
                                                                         "eaMadagascar",
                                                                         "eaBurmaRoad",
                                                                         "eaItalyCW",
                                                                         "eaItalyFrance",
                                                                         "eaFranceConquered",
                                                                         "eaVichyFrance",
                                                                         "eaJapanUSSR",
                                                                         "eaChineseCity",
                                                                         "eaJapanUS",
                                                                         "eaGermanyUS",
                                                                         "eaGermanyChina",
                                                                         "eaItalyUS",
                                                                         "eaItalyChina",
                                                                         "eaGermanyUSSR",
                                                                         "eaItalyUSSR",
                                                                         "eaUSSRConquered",
                                                                         "eaUKInvaded",
                                                                         "eaUKConquered",
                                                                         "eaAustraliaConquered",
                                                                         "eaCanadaConquered",
                                                                         "eaIndiaConquered",
                                                                         "eaNewZealandConquered",
                                                                         "eaSouthAfricaConquered",
                                                                         "eaGibraltar",
                                                                         "eaSingapore",
                                                                         "eaSuez",
                                                                         "eaAxisMinorAlign",
                                                                         "eaAxisMinorWar",
                                                                         "eaMinorSupport",
                                                                         "eaCWItaly",
                                                                         "eaFranceItaly",
                                                                         "eaItalyConquered",
                                                                         "eaCWJapan",
                                                                         "eaFranceJapan",
                                                                         "eaCWGermany",
                                                                         "eaFranceGermany",
                                                                         "eaUSSREastPoland",
                                                                         "eaUSSRBalticStates",
                                                                         "eaUSSRJapan",
                                                                         "eaUSSRGermany",
                                                                         "eaUSSRItaly",
                                                                         "eaAlliedMinorAlign",
                                                                         "eaUSSRMinorWar",
                                                                         "eaAlliedMinorWar",
                                                                         "eaJapanCW",
                                                                         "eaJapanFrance",
                                                                         "eaJapanNetherlands",
                                                                         "eaJapanSS",
                                                                         "eaAxisSS",
                                                                         "eaAlliedSS",
                                                                         "eaCollapseVichyFrance"};

// --- Entry markers

// The year's highest roll, and the highest roll of each marker value, -1
// for a value that is never drawn.
struct TMarkerMix {
  std::uint16_t Year;  // 0: any other year
  // Equals the largest entry of Highest. The draw runs from 0 to this number, so a row holds
  // HighRoll + 1 equally spaced rolls, 921 for 1941.
  std::int32_t HighRoll;
  // Indexed by marker value 0 to 6 and cumulative: a value owns the rolls above the previous
  // value's limit up to and including its own. The limits that are not -1 must rise from left to
  // right, because EntryMarkerForRoll stops at the first one that is not exceeded.
  std::array<std::int32_t, 7> Highest;
};
// In the 1941 row the value 0 takes rolls 0 to 2, the value 1 takes 3 to 207, the value 2 takes
// 208 to 453, and the value 6 takes 915 to 920. The row with year 0 must stay last, since MixOf
// falls back on the last element.
constexpr std::array<TMarkerMix, 5> kMarkerMixes{{
    {1939, 3017, {49, 959, 1710, 2346, 2976, 3017, -1}},
    {1940, 365, {9, 200, 267, 329, 362, 365, -1}},
    {1941, 920, {2, 207, 453, 679, 869, 914, 920}},
    {1942, 5097, {9, 209, 1259, 3082, 4132, 4897, 5097}},
    {0, 6113, {-1, 899, 2922, 4312, 5212, 5812, 6113}},
}};

// A linear search with a fallback, so it returns a valid row for whatever year is asked: 1938 and
// 1943 both get the last row. The reference points into the constant table and stays valid.
const TMarkerMix& MixOf(std::uint16_t Year) {
  for (const TMarkerMix& mix : kMarkerMixes) {
    if (mix.Year == Year) return mix;
  }
  return kMarkerMixes.back();
}

// --- The political start

// The start is after Turn of Year.
bool StartsAfter(const TScenarioData& s, std::uint16_t Year, TTurn Turn) {
  // Strictly after: a start in tSepOct 1941 is not after tSepOct 1941, a start in tNovDec 1941 is,
  // and so is any start in 1942. The turn counts only when the years are equal, and the comparison
  // relies on TTurn being in calendar order.
  return s.StartYear > Year || (s.StartYear == Year && s.StartTurn > Turn);
}

// Marks the action taken; the originator also logs it (record 23), the
// other computers count its entry alike.
void TakeAtStart(Session& session, TUSEntryAction Action) {
  // The flag is set here on every computer, and the record is made unapplied, so the originator
  // does not depend on the record's effect to set it.
  Politics(session).EntryActionTaken[static_cast<std::size_t>(Action)] = true;
  if (session.GRL().LocalPlayerIsOriginator) {
    TRL_SEAC record;
    record.Action = static_cast<std::uint8_t>(Action);
    MakeGRLRecordUnapplied(session, record, TGRLTransaction::Same, false);
  } else {
    // Keeps the entry count level with the originator's, which has just used one entry for its
    // record. Without it the later entries would be numbered differently on the two sides.
    SkipGRLEntry(session);
  }
}

// One row of the test for wars between major powers: the action counts as taken when FightsOrHolds
// is true for Declarer and the target. A power without a row as Declarer, such as the United
// States, gets no war action at the start.
struct TWarAction {
  MC Declarer;
  MC Target;  // a major power, or the named country below
  TUSEntryAction Action;
};
// The pairs are directed, so Germany against the Commonwealth has only the row with the
// Commonwealth as Declarer. In the eaJapanNetherlands row the Target is a filler that is never
// looked up: EntryActionsAtStart recognises the action and takes the named country instead. The
// order of the rows is also the order in which one power's records are written.
constexpr std::array<TWarAction, 22> kWarActions{{
    {MC::mcGermany, MC::mcUnitedStates, eaGermanyUS},
    {MC::mcGermany, MC::mcChina, eaGermanyChina},
    {MC::mcGermany, MC::mcUSSR, eaGermanyUSSR},
    {MC::mcItaly, MC::mcCommonwealth, eaItalyCW},
    {MC::mcItaly, MC::mcFrance, eaItalyFrance},
    {MC::mcItaly, MC::mcUnitedStates, eaItalyUS},
    {MC::mcItaly, MC::mcChina, eaItalyChina},
    {MC::mcItaly, MC::mcUSSR, eaItalyUSSR},
    {MC::mcJapan, MC::mcUSSR, eaJapanUSSR},
    {MC::mcJapan, MC::mcUnitedStates, eaJapanUS},
    {MC::mcJapan, MC::mcCommonwealth, eaJapanCW},
    {MC::mcJapan, MC::mcFrance, eaJapanFrance},
    {MC::mcJapan, MC::mcJapan, eaJapanNetherlands},  // the Netherlands: below
    {MC::mcCommonwealth, MC::mcGermany, eaCWGermany},
    {MC::mcCommonwealth, MC::mcItaly, eaCWItaly},
    {MC::mcCommonwealth, MC::mcJapan, eaCWJapan},
    {MC::mcFrance, MC::mcGermany, eaFranceGermany},
    {MC::mcFrance, MC::mcItaly, eaFranceItaly},
    {MC::mcFrance, MC::mcJapan, eaFranceJapan},
    {MC::mcUSSR, MC::mcGermany, eaUSSRGermany},
    {MC::mcUSSR, MC::mcItaly, eaUSSRItaly},
    {MC::mcUSSR, MC::mcJapan, eaUSSRJapan},
}};

// The action a conquered country stands for, eaNone for the others.
TUSEntryAction ConquestAction(const CountryState& cs, const TGovernedArea& X) {
  // Major powers are tested by their major country value and the rest by name. The United Kingdom
  // stands among the named ones, so its conquest is recognised by the home country and not by
  // mcCommonwealth. A conquered Germany or Japan matches nothing and yields eaNone.
  struct TConquest {
    TNamedCountry Country;
    TUSEntryAction Action;
  };
  static constexpr TConquest kNamed[] = {
      {ncUnitedKingdom, eaUKConquered},      {ncAustralia, eaAustraliaConquered},
      {ncCanada, eaCanadaConquered},         {ncIndia, eaIndiaConquered},
      {ncNewZealand, eaNewZealandConquered}, {ncSouthAfrica, eaSouthAfricaConquered}};
  if (cs.Is(&X, MC::mcChina)) return eaChinaConquered;
  if (cs.Is(&X, MC::mcFrance)) return eaFranceConquered;
  if (cs.Is(&X, MC::mcUSSR)) return eaUSSRConquered;
  if (cs.Is(&X, MC::mcItaly)) return eaItalyConquered;
  for (const TConquest& c : kNamed) {
    if (cs.Is(&X, c.Country)) return c.Action;
  }
  return eaNone;
}

// M has conquered C or is at war with it.
bool FightsOrHolds(const TMajorCountry& M, const TGovernedArea* C) {
  // Conquest by M counts as well as war, so a war that M has already won still marks its entry
  // action. The test reads the present relation and does not ask who declared. A missing country
  // gives false.
  return C != nullptr && (C->Conqueror == &M || M.GetRelations(C->ID) == TRelations::crWar);
}

// The first power of a ranked table that declared war on N this impulse.
bool AnyDeclaredThisImpulse(const TRankedMajorCountryTable& Ranked, TCountryID N) {
  for (int i = 0; i < Ranked.Count(); ++i) {
    const TMajorCountry* power = Ranked.GetItem(i);
    if (power != nullptr && power->DeclaredWarThisImpulse.test(N)) return true;
  }
  return false;
}

// Clears all earlier marks, then walks the countries once. A conquered country of minor class or
// above yields its conquest action; a major power is then checked against kWarActions and against
// every minor country. Records are written as matches are found, so the order of AllCountries
// decides their order and must be the same on every computer. Conquests, relations and this
// impulse's declarations must be in place before the call.
void EntryActionsAtStart(Session& session) {
  TPoliticalState& p = Politics(session);
  p.EntryActionTaken.fill(false);
  for (TCountrySet* set :
       {&p.AlliedMinorAlignSet, &p.MinorSupportSet, &p.AlliedMinorWarSet, &p.AxisMinorAlignSet,
        &p.AxisMinorWarSet, &p.USSRMinorWarSet, &p.TurnDeclarationSet}) {
    set->reset();
  }
  const CountryState& cs = *session.countries;
  const TCountryTable& all = cs.AllCountries;
  for (int x = 0; x < all.Count(); ++x) {
    const TGovernedArea* X = all.GetItem(x);
    // Minor countries pass as well as major powers, because conquests such as Australia or India
    // have actions of their own. Only the major powers go on past the conquest test.
    if (X == nullptr || !X->IsAtLeast(TCountryClass::MinorCountry)) continue;
    if (X->Conquered()) {
      const TUSEntryAction action = ConquestAction(cs, *X);
      if (action != eaNone) TakeAtStart(session, action);
    }
    const TMajorCountry* M = X->AsMajorCountry();
    if (M == nullptr) continue;
    for (const TWarAction& w : kWarActions) {
      if (w.Declarer != M->Value) continue;
      const TGovernedArea* C =
          w.Action == eaJapanNetherlands ? cs.Named(ncNetherlands) : cs.Major(w.Target);
      if (FightsOrHolds(*M, C)) TakeAtStart(session, w.Action);
    }
    for (int n = 0; n < all.Count(); ++n) {
      const TGovernedArea* N = all.GetItem(n);
      if (N == nullptr || !N->IsExactly(TCountryClass::MinorCountry)) continue;
      const TRelations relation = M->GetRelations(N->ID);
      // War alone is not enough: M itself must have declared it in this impulse. A minor country
      // that M has been fighting since before the start is left out of the three war sets.
      if (relation == TRelations::crWar && M->DeclaredWarThisImpulse.test(N->ID)) {
        switch (M->Value) {
          case MC::mcGermany:
          case MC::mcItaly:
          case MC::mcJapan:
          case MC::mcVichyFrance:
            p.AxisMinorWarSet.set(N->ID);
            break;
          case MC::mcUSSR:
            p.USSRMinorWarSet.set(N->ID);
            break;
          default:
            p.AlliedMinorWarSet.set(N->ID);
            break;
        }
      }
      if (relation == TRelations::crAligned || relation == TRelations::crForcePool) {
        const bool axis = AnyDeclaredThisImpulse(cs.AxisRanked, N->ID);
        const bool allied = AnyDeclaredThisImpulse(cs.AlliedRanked, N->ID);
        if (M->Side() == TSides::sdAllied && !axis) {
          p.AlliedMinorAlignSet.set(N->ID);
        } else if (!allied) {
          p.AxisMinorAlignSet.set(N->ID);
        }
      }
    }
  }
}

// Walks the options by ordinal, so the records come out in ascending order and the other computers
// skip exactly one entry for each option set. The flags derived from the options are refreshed
// once, after the last option is in OptionsChosen.
void OptionsChosenAtStart(Session& session) {
  const TUSEntryOptionSet options = OptionsAtStart(session.setup.scenario);
  TPoliticalState& p = Politics(session);
  for (int o = 0; o < kUSEntryOptionCount; ++o) {
    const auto option = static_cast<TUSEntryOption>(o);
    if ((options & USEntryOptionBit(option)) == 0) continue;
    p.OptionsChosen |= USEntryOptionBit(option);
    if (session.GRL().LocalPlayerIsOriginator) {
      TRL_SEOC record;
      record.Option = static_cast<std::uint8_t>(o);
      MakeGRLRecordUnapplied(session, record, TGRLTransaction::Same, false);
    } else {
      SkipGRLEntry(session);
    }
  }
  SetUSEntryOptionFlags(session);
}

// --- Map tests

const TUnitStackTable* StackGrid(const Session& session) {
  // The grid stays owned by unitStacks, so callers only borrow the pointer. It is null when no
  // stacks exist, and each caller tests for that.
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

// Some land unit in a hex of Area has the USSR or Siberia as its home.
bool SovietLandUnitIn(const Session& session, TNamedCountry Area) {
  // Scans the whole map and stops at the first match. The hex must belong to the area by its
  // country ID, and the unit counts by its home country, not by the power that controls it. Air
  // and naval units are passed over. Either home may be missing, and the other is still tested;
  // without the area itself the answer is false.
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = StackGrid(session);
  if (map == nullptr || grid == nullptr || !session.countries) return false;
  const CountryState& cs = *session.countries;
  const TGovernedArea* area = cs.Named(Area);
  const TGovernedArea* ussr = cs.Major(MC::mcUSSR);
  const TGovernedArea* siberia = cs.Named(ncSiberia);
  if (area == nullptr) return false;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map->GetHexCountryID(column, row) != area->ID) continue;
      const TMapStack* stack = grid->GetItem(column, row);
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        if (!u->IsLandUnit()) continue;
        const TCountryID home = u->HomeCountry();
        if ((ussr != nullptr && home == ussr->ID) || (siberia != nullptr && home == siberia->ID)) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

// The options each scenario starts with, by their first and last ordinal
// and the ones named besides.
TUSEntryOptionSet OptionsAtStart(TScenarioType Scenario) {
  using enum TUSEntryOption;
  // Both ends are included: ordinals 2 to 4 would set bits 2, 3 and 4, which is 28. The result
  // therefore depends on the order of TUSEntryOption, and an option inserted between two ends
  // joins each scenario that uses that range.
  const auto range = [](TUSEntryOption First, TUSEntryOption Last) {
    TUSEntryOptionSet set = 0;
    for (auto o = static_cast<unsigned>(First); o <= static_cast<unsigned>(Last); ++o) {
      set |= TUSEntryOptionSet{1} << o;
    }
    return set;
  };
  const auto of = [](std::initializer_list<TUSEntryOption> Options) {
    TUSEntryOptionSet set = 0;
    for (TUSEntryOption o : Options) set |= USEntryOptionBit(o);
    return set;
  };
  // Shared by two scenarios: scLebensraum starts with exactly this set, and scWakingGiant with
  // this set and four more, so a change here alters both.
  const TUSEntryOptionSet lebensraum =
      range(useChineseBuildAC, useDestroyers) |
      of({useGearUp, useReopen, useRepair, useRelocate, useLLWAllies});
  switch (Scenario) {
    case TScenarioType::scGuadalcanal:
    case TScenarioType::scBruteForce:
    case TScenarioType::scDarkness:
    case TScenarioType::scDeclineAndFall:
      // The full range with one bit taken out, so the occupation of Northern Ireland is not chosen
      // at the start in these four scenarios. A scenario without a case of its own starts with no
      // options.
      return range(useChineseBuildAC, useUSDeclareWar) &
             ~USEntryOptionBit(useOccupyNorthernIreland);
    case TScenarioType::scDayOfInfamy:
      return of({useChineseBuildAC, useInternFrenchCV, useResourcesChina, useEmbargoStrategic,
                 useGearUp, useFreeze, useReopen, useRepair, useRelocate, useEmbargoOil});
    case TScenarioType::scMissedTheBus:
      return of({useChineseBuildAC, useInternFrenchCV, useResourcesChina, useResourcesWAllies});
    case TScenarioType::scLebensraum:
      return lebensraum;
    case TScenarioType::scWakingGiant:
      return lebensraum | of({useResourcesUSSR, useFreeze, useNorthAtlanticEscorts, useEmbargoOil});
    default:
      return 0;
  }
}

// The bound check is what gives eaNone its name: its number is 55, one past the last element, and
// any larger value gets the same text.
std::string_view USEntryActionName(TUSEntryAction Action) {
  const auto i = static_cast<std::size_t>(Action);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view("eaNone");
}

TPoliticalState& Politics(Session& session) {
  return session.Game()->Political;
}
const TPoliticalState& Politics(const Session& session) {
  return session.Game()->Political;
}

std::int32_t EntryChitHighRoll(std::uint16_t Year) {
  return MixOf(Year).HighRoll;
}

// The text begins with a space so that it can follow a caption directly; 1941 gives " (0..920)".
// The longest result the table can produce has ten characters, well within the buffer.
std::string EntryChitRollRange(std::uint16_t Year) {
  char text[32];
  std::snprintf(text, sizeof text, " (0..%d)", static_cast<int>(EntryChitHighRoll(Year)));
  return text;
}

// Goes through the values in rising order and stops at the first limit the roll does not exceed.
// In 1941 a roll of 300 is above 207 but not above 453, so the marker is 2. The marker is noted
// before the comparison, so a roll beyond the table ends at the highest value the year can give.
std::uint8_t EntryMarkerForRoll(std::uint16_t Year, std::int32_t Roll) {
  const TMarkerMix& mix = MixOf(Year);
  std::uint8_t marker = 0;
  for (std::size_t value = 0; value < mix.Highest.size(); ++value) {
    // A value that is never drawn must not be noted as the marker. Without the skip, a 1939 roll
    // above 3017 would end as 6 instead of 5.
    if (mix.Highest[value] < 0) continue;
    marker = static_cast<std::uint8_t>(value);
    if (Roll <= mix.Highest[value]) break;
  }
  return marker;
}

// Both kinds of marker are drawn from the same mix; the flag changes only the caption of the roll.
// With Year 0 in a game year of 1941, the range is 0 to 920 and a roll of 500 gives the marker 3.
std::uint8_t PickEntryMarker(Session& session, std::uint16_t Year, bool USEntryMarker) {
  const std::uint16_t year = Year != 0 ? Year : session.Game()->Year();
  // Stored before the roll, because the dice form reads its range from this field. It holds the
  // year actually used, never the 0 that asks for the game's year.
  Politics(session).EntryChitYear = year;
  const std::int32_t roll =
      RollDice(session, USEntryMarker ? "Pick US entry marker" : "Pick neutrality pact marker", 0,
               EntryChitHighRoll(year));
  return EntryMarkerForRoll(year, roll);
}

// The game, the countries and the scenario data must be ready before this runs. The date flags
// come first, then the actions found from the countries, then the actions implied by date or
// scenario, and the options last. It must run on every computer, since the two helpers keep the
// entry count level.
void InitializePolitics(Session& session) {
  TKROVGame& game = *session.Game();
  TPoliticalState& p = game.Political;
  const TScenarioData& s = session.setup.currentScenario;
  const std::uint16_t Y = s.StartYear;
  game.AlliedDOWsOnAmericas = 0;
  game.GermanyAttackedUSSR = StartsAfter(s, 1941, TTurn::tMayJun);
  p.USSRJapanPeaceSettled = false;
  game.GermanyAttackedYugoslavia = Y > 1940;
  // A start at any turn of 1940 takes the Baltic States, eastern Poland and the claims as dealt
  // with; a 1939 start leaves them open.
  const bool from1940 = Y >= 1940;
  session.countries->BalticStatesTaken = from1940;
  session.countries->EasternPolandTaken = from1940;
  game.FinnishClaimState = from1940 ? 2 : 0;
  p.FinlandPeaceEnforced = from1940;
  game.HungaryBulgariaClaimState = from1940 ? 1 : 0;
  game.BessarabiaClaimState = from1940 ? 1 : 0;
  game.USSRRumaniaPeaceEnforced = false;
  game.RumaniaAlignsPending = false;
  game.HungaryBulgariaClaimsPending = false;
  p.WarAppropriationsPassed = StartsAfter(s, 1941, TTurn::tSepOct);
  // The years are counted from 1942, so a 1944 start gives 2. The test keeps earlier starts at 0:
  // for 1939 the difference of -3 would become 253 in the unsigned byte.
  p.WarAppropriationsYears = static_cast<std::uint8_t>(Y > 1942 ? Y - 1942 : 0);
  p.USDOWBothGermanyItaly = false;
  p.USDOWSecondTarget = nullptr;
  p.OptionsChosenThisTurn = 0;
  p.USDOWTriedGermanyItaly = false;
  p.USDOWTriedJapan = false;
  p.WarAppropriationsTurn = TTurn::tNovDec;

  // Must come before the direct settings below, because it begins by clearing every entry in
  // EntryActionTaken.
  EntryActionsAtStart(session);
  // These actions, and the two further down, follow from the scenario alone. They are set directly
  // and not through TakeAtStart, so they write no record and use no entry on any computer.
  if (Y >= 1941) {
    for (TUSEntryAction action : {eaIndoChina, eaNeutrality, eaBurmaRoad}) {
      p.EntryActionTaken[static_cast<std::size_t>(action)] = true;
    }
  }
  if (StartsAfter(s, 1941, TTurn::tSepOct)) {
    p.EntryActionTaken[static_cast<std::size_t>(eaMarshalls)] = true;
  }
  // Vichy France among the playable powers implies the action; the two named scenarios have it
  // whether or not that power is listed.
  if (InMajorSet(session.setup.legalMajorCountries, MC::mcVichyFrance) ||
      session.setup.scenario == TScenarioType::scDarkness ||
      session.setup.scenario == TScenarioType::scDeclineAndFall) {
    p.EntryActionTaken[static_cast<std::size_t>(eaVichyFrance)] = true;
  }
  OptionsChosenAtStart(session);
}

bool SovietLandUnitInBessarabia(const Session& session) {
  return SovietLandUnitIn(session, ncBessarabia);
}

bool SovietLandUnitInFinnishBorderlands(const Session& session) {
  return SovietLandUnitIn(session, ncFinnishBorderlands);
}

// Counts one stack, not the surrounding hexes. Both thresholds must be met separately, and a
// carrier never counts as a surface ship: three carriers with seven surface ships give false.
// Naval types outside the two groups count for neither.
bool USPacificFleetAtHonolulu(const Session& session) {
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = StackGrid(session);
  if (map == nullptr || grid == nullptr || map->NamedPlaces == nullptr || !session.countries) {
    return false;
  }
  const TSmallPoint honolulu = map->NamedPlaces->Of("Honolulu");
  // Guards the grid lookup against a place whose coordinates are not a hex on the map.
  if (!TMap::LegalHex(honolulu.x, honolulu.y)) return false;
  const TMajorCountry* us = session.countries->Major(MC::mcUnitedStates);
  const TMapStack* stack = grid->GetItem(honolulu.x, honolulu.y);
  int carriers = 0;
  int surface = 0;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    // Ships count by the major power that controls them, and those with a cost of 1 or less are
    // ignored whatever their type.
    if (!u->IsNavalUnit() || u->ControllingMajorPower() != us || u->Cost() <= 1) continue;
    switch (u->UnitType()) {
      case TUnitType::utCarrier:
      case TUnitType::utLightCarrier:
      case TUnitType::utASWCarrier:
        if (u->Name() != "Langley") ++carriers;
        break;
      case TUnitType::utBattleship:
      case TUnitType::utCruiser:
      case TUnitType::utLightCruiser:
      case TUnitType::utAuxiliaryCruiser:
      case TUnitType::utASWEscort:
        ++surface;
        break;
      default:
        break;
    }
  }
  return carriers >= 2 && surface >= 8;
}

// Unlike the Soviet tests, this accepts a unit of any type and goes by the unit's own country. The
// hex is judged by its home country, so Chinese land counts whoever holds it now. The scan ends at
// the first match.
bool JapaneseUnitInChina(const Session& session) {
  const TMap* map = session.map.get();
  const TUnitStackTable* grid = StackGrid(session);
  if (map == nullptr || grid == nullptr || !session.countries) return false;
  const TGovernedArea* china = session.countries->Major(MC::mcChina);
  const TGovernedArea* japan = session.countries->Major(MC::mcJapan);
  if (china == nullptr || japan == nullptr) return false;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid->GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      // China's land, its Nationalist and Communist parts included.
      if (map->GetHexHomeCountry(column, row) != china) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        if (stack->GetItem(i)->Country() == japan->ID) return true;
      }
    }
  }
  return false;
}

// The base comes from the table and each modifier is then added to it. Against Germany with entry
// 37 and tension 18, the bands are 3 and 2 and the base is 3; a conquered United Kingdom adds 2,
// and War Appropriations not chosen takes 3, so a neutral United States gets 2 and USDOWModifier
// is -1. Any target other than Japan is handled as Germany is.
std::int32_t USDeclarationChance(Session& session, TMajorCountries Target, std::int32_t EntryTotal,
                                 std::int32_t TensionTotal) {
  // Rows by tension, columns by entry.
  static constexpr std::int8_t kBase[7][9] = {
      {1, 1, 2, 3, 2, 2, 1, 0, 0}, {0, 2, 3, 4, 3, 3, 2, 2, 1}, {0, 0, 2, 3, 4, 5, 6, 5, 3},
      {0, 0, 0, 2, 3, 6, 7, 6, 5}, {0, 0, 0, 0, 1, 3, 6, 8, 7}, {0, 0, 0, 0, 0, 1, 4, 6, 9},
      {0, 0, 0, 0, 0, 0, 2, 4, 8}};
  // The lowest total of each band, the last band being open upwards. These nine starts select the
  // column of kBase, and the seven in kTensionColumns select its row, so each list must keep the
  // length of its dimension.
  static constexpr std::int32_t kEntryRows[] = {25, 28, 31, 35, 39, 44, 49, 55, 61};
  static constexpr std::int32_t kTensionColumns[] = {6, 11, 17, 24, 32, 41, 51};
  TPoliticalState& p = Politics(session);
  // Reset before the early return, so a result of -1 leaves 0 here and not the sum of a previous
  // call.
  p.USDOWModifier = 0;
  if (EntryTotal < 25 || TensionTotal < 6) return -1;
  const auto band = [](const auto& Starts, std::int32_t Total) {
    int index = 0;
    while (index + 1 < static_cast<int>(std::size(Starts)) && Total >= Starts[index + 1]) ++index;
    return index;
  };
  std::int32_t chance = kBase[band(kTensionColumns, TensionTotal)][band(kEntryRows, EntryTotal)];
  const auto modify = [&](std::int32_t by) {
    chance += by;
    p.USDOWModifier += by;
  };
  const CountryState& cs = *session.countries;
  if (Target == MC::mcJapan) {
    const TGovernedArea* china = cs.Major(MC::mcChina);
    // The two cases exclude each other: a conquered China gives 2 and never 3, even with Japanese
    // units standing there.
    if (china != nullptr && china->Conquered()) {
      modify(2);
    } else if (JapaneseUnitInChina(session)) {
      modify(1);
    }
    // The penalty is avoided only when the option is chosen and the fleet is present. The option
    // is asked first, so the fleet is not counted when it has not been chosen.
    if (!(USEntryOptions(session).OptionChosen(TUSEntryOption::useRelocate) &&
          USPacificFleetAtHonolulu(session))) {
      modify(-2);
    }
  } else {
    const TGovernedArea* uk = cs.Named(ncUnitedKingdom);
    if (uk != nullptr && uk->Conquered()) modify(2);
  }
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  if (us != nullptr && !us->Neutral()) modify(1);
  if (!USEntryOptions(session).OptionChosen(TUSEntryOption::useWarAppropriations)) modify(-3);
  // Only the chance is limited, not the stored sum: a base of 9 with modifiers of 3 returns 10
  // while USDOWModifier keeps 3. A result of 0 is a declaration that cannot succeed, distinct from
  // the -1 for totals below the table.
  return std::clamp(chance, 0, 10);
}

}  // namespace veltrana
