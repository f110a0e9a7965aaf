#pragma once
// The political state of a game that the country objects do not keep: the
// United States entry actions already taken and the minor countries counted
// for them, peace and claim flags, War Appropriations and the United States'
// declaration attempts. One per game, in the game object; the claims, the
// Soviet occupations and the German attacks live beside it where the rules
// that read them were built first (TKROVGame, CountryState).
//
// Here also: the draw of an entry marker's value, the political start of a
// new game, the four map tests of the political rules and the chance of a
// United States declaration of war.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "countries/us_entry_options.h"
#include "tables/game_date.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;

// The acts of other powers that move the United States towards war, in the
// order of their numbers (shown to players as the value plus 1).
enum class TUSEntryAction : std::uint8_t {
  eaIndoChina,
  eaNeutrality,
  eaMarshalls,
  eaChinaConquered,
  eaMadagascar,
  eaBurmaRoad,
  eaItalyCW,
  eaItalyFrance,
  eaFranceConquered,
  eaVichyFrance,
  eaJapanUSSR,
  eaChineseCity,
  eaJapanUS,
  eaGermanyUS,
  eaGermanyChina,
  eaItalyUS,
  eaItalyChina,
  eaGermanyUSSR,
  eaItalyUSSR,
  eaUSSRConquered,
  eaUKInvaded,
  eaUKConquered,
  eaAustraliaConquered,
  eaCanadaConquered,
  eaIndiaConquered,
  eaNewZealandConquered,
  eaSouthAfricaConquered,
  eaGibraltar,
  eaSingapore,
  eaSuez,
  eaAxisMinorAlign,
  eaAxisMinorWar,
  eaMinorSupport,
  eaCWItaly,
  eaFranceItaly,
  eaItalyConquered,
  eaCWJapan,
  eaFranceJapan,
  eaCWGermany,
  eaFranceGermany,
  eaUSSREastPoland,
  eaUSSRBalticStates,
  eaUSSRJapan,
  eaUSSRGermany,
  eaUSSRItaly,
  eaAlliedMinorAlign,
  eaUSSRMinorWar,
  eaAlliedMinorWar,
  eaJapanCW,
  eaJapanFrance,
  eaJapanNetherlands,
  eaJapanSS,
  eaAxisSS,
  eaAlliedSS,
  eaCollapseVichyFrance,
  eaNone,
};
inline constexpr int kUSEntryActionCount = 55;

// "eaIndoChina": the name the rules give an action.
std::string_view USEntryActionName(TUSEntryAction Action);

struct TPoliticalState {
  // The once-only entry actions that have happened.
  std::array<bool, kUSEntryActionCount> EntryActionTaken{};
  bool Taken(TUSEntryAction Action) const {
    return EntryActionTaken[static_cast<std::size_t>(Action)];
  }
  // The minor countries each action has counted for (or, for the two war
  // sets, on which a power of that side went to war).
  TCountrySet AlliedMinorAlignSet;
  TCountrySet MinorSupportSet;
  TCountrySet AlliedMinorWarSet;
  TCountrySet AxisMinorAlignSet;
  TCountrySet AxisMinorWarSet;
  TCountrySet USSRMinorWarSet;
  // Emptied at the start and at every new turn; kept in the saved game.
  TCountrySet TurnDeclarationSet;
  // The peace question between the USSR and Japan has been settled; peace
  // has been enforced between the USSR and Finland.
  bool USSRJapanPeaceSettled = false;
  bool FinlandPeaceEnforced = false;
  // War Appropriations: passed, in which turn, and the years since.
  bool WarAppropriationsPassed = false;
  TTurn WarAppropriationsTurn = TTurn::tNovDec;
  std::uint8_t WarAppropriationsYears = 0;
  // The United States' attempts to declare war.
  bool USDOWBothGermanyItaly = false;
  TMajorCountry* USDOWSecondTarget = nullptr;
  bool USDOWTriedGermanyItaly = false;
  bool USDOWTriedJapan = false;
  bool USCannotDeclareWarGermanyItaly = false;
  bool USCannotDeclareWarJapan = false;
  // The sum of the modifiers of the last declaration chance (record 96
  // carries it).
  std::int32_t USDOWModifier = 0;
  // The production computation ran to its end this turn (a new turn clears
  // it), and the decisions changed since it last ran (set inside records'
  // effects, so every computer holds it alike).
  bool ProductionComputed = false;
  bool NeedsProductionCompute = false;
  // The US entry options chosen in the current turn, and those chosen so
  // far: the start's until the United States entry object keeps them.
  TUSEntryOptionSet OptionsChosenThisTurn = 0;
  TUSEntryOptionSet OptionsChosen = 0;
  // The occupations the United States made.
  bool USOccupiedGreenlandIceland = false;
  bool USOccupiedNorthernIreland = false;
  // The side that has won an automatic victory (written by every victory
  // phase), and Japan's Indo-China entry action was taken in an earlier
  // turn than the current one (set by the victory phase, never cleared).
  TSides AutomaticVictorySide = TSides::sdNone;
  bool IndoChinaActionEarlier = false;
  // The values of the saved political state whose rules keep nothing yet
  // (by their place among its 32 values): kept as read, written back.
  std::array<std::uint8_t, 32> KeptRuleValues{};
  // The special Polish units have joined the Commonwealth's force pool
  // (once a game).
  bool PolishUnitsAdded = false;
  // The major power chosen in the declaration-of-war window, as its
  // country reference (-1 none): kept as read, written back.
  std::int16_t DeclarationWindowMajorPower = -1;
  // The year the last marker was drawn for (what the dice form's range
  // reads).
  std::uint16_t EntryChitYear = 0;
  // The cities Communist China starts with (2, or 7 with AddChineseCities).
  std::array<TSmallPoint, 7> CommunistChineseCities{};
  std::uint8_t CommunistChineseCityCount = 0;
};

// The political state of the session's game; the game must exist.
TPoliticalState& Politics(Session& session);
const TPoliticalState& Politics(const Session& session);

// --- Entry markers
// The highest roll of a year's marker draw, and the range text " (0..%d)".
std::int32_t EntryChitHighRoll(std::uint16_t Year);
std::string EntryChitRollRange(std::uint16_t Year);
// The marker value (0 to 6) a roll of the year's draw gives.
std::uint8_t EntryMarkerForRoll(std::uint16_t Year, std::int32_t Roll);
// Draws one marker of the year (0: the game's year) through the general
// roll: "Pick US entry marker" or "Pick neutrality pact marker".
std::uint8_t PickEntryMarker(Session& session, std::uint16_t Year, bool USEntryMarker);

// --- The political start of a new game
// The flags by the scenario's start, the entry actions and country sets the
// start already implies (record 23 for each action on the originator's
// computer) and the US entry options chosen at the start (record 24 for
// each, likewise); the other computers count the entries alike.
void InitializePolitics(Session& session);
// The US entry options a game of the scenario starts with.
enum class TScenarioType : std::uint8_t;
TUSEntryOptionSet OptionsAtStart(TScenarioType Scenario);

// --- Map tests
bool SovietLandUnitInBessarabia(const Session& session);
bool SovietLandUnitInFinnishBorderlands(const Session& session);
// At least 2 US carriers (the Langley never) and 8 US surface ships at
// Honolulu.
bool USPacificFleetAtHonolulu(const Session& session);
// A Japanese unit stands in China.
bool JapaneseUnitInChina(const Session& session);

// The chance (tenths, 0 to 10) that a US declaration of war on Target
// succeeds with the given totals of that side's entry and tension pools;
// -1 for none. The modifiers' sum is left in USDOWModifier.
std::int32_t USDeclarationChance(Session& session, TMajorCountries Target, std::int32_t EntryTotal,
                                 std::int32_t TensionTotal);
// The same with the totals of Target's side's pools, asked as a query: the
// modifiers' sum is left as it was.
std::int32_t USDeclarationChanceOn(Session& session, TMajorCountries Target);

}  // namespace veltrana
