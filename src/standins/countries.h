#pragma once
// Stand-ins of the country and politics rules not built yet.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "countries/us_entry_options.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;
class TUnit;

// The power is at war with some major power.
bool MajorCountryAtWarWithMajorPower(const TMajorCountry& Power);
// On a new turn: the minor countries refused a declaration of war this turn
// and the US entry options chosen this turn are forgotten; the US gear-up
// counts a step when NewTurn is its turn. Passes by.
void NewTurnPolitics(Session& session, std::uint8_t NewTurn);
// An Axis land move takes a United States entry option (its political flag)
// while the United States entry does not exist. Passes by.
void TakeUSEntryOption(Session& session, TUSEntryOption Option);
// A new game's United States entry object (its pools and tension).
void CreateUSEntry(Session& session);

// The neutrality pacts between major powers.
[[noreturn]] void PendingNeutralityPacts(std::string_view Asker);
// --- The United States' entry and the foreign troop commitments ---------------
// Whether the US entry action (named as the rules name it, "eaGibraltar") is
// already taken: the entry rules are not built, so every action reads as
// not taken. Passes by.
bool USEntryActionTaken(Session& session, std::string_view Action);
// The US entry action is recorded with the hex it happened at. Passes by.
void USEntryActionWithValue(Session& session, std::string_view Action, TSmallPoint Hex);
// The US entry action is recorded without a major power or country. Passes
// by.
void USEntryActionAlt(Session& session, std::string_view Action);
// A United States entry action happens (named as the rules name it,
// "eaAxisMinorAlign"), for a country or none. Passes by.
void TakeUSEntryAction(Session& session, std::string_view Action, TCountryID Country);
// How short the United States' entry pool runs for an entry action (a
// Soviet move into Eastern Poland or the Baltic states asks it).
[[noreturn]] void PendingUSEntryShortage(std::string_view Asker);
// --- Conquest and peace ---------------------------------------------------------
// A major power conquers a country, outside a new game's creation.
[[noreturn]] void PendingConquest(std::string_view Asker);
// A major power declares war, outside a new game's creation.
[[noreturn]] void PendingDeclareWar(std::string_view Asker);
// A major power liberates a country, outside a new game's creation.
[[noreturn]] void PendingLiberation(std::string_view Asker);
// Vichy France is installed outside a new game's creation, or collapses.
[[noreturn]] void PendingVichyFrance(std::string_view Asker);
// A declaration of war between the United States and a major power chooses
// every remaining US entry option of the target side ("usetAll",
// "usetJapan", "usetGermanyItaly"). Passes by.
void ChooseAllUSEOptions(Session& session, std::string_view Target);
// The units of a country at peace are rebased at once (no unit to relocate).
[[noreturn]] void PendingConquestRebase(std::string_view Asker);
// The United States entry-chit draws (the US entry pools dialog): n chits
// into the Germany/Italy or the Japan entry pool, n chits of that pool moved
// to the tension pool, and Total free draws from either pool. Pass by.
void DrawGermanyItalyEntryChits(Session& session, int n);
void DrawGermanyItalyChitsToTension(Session& session, int n);
void DrawJapanEntryChits(Session& session, int n);
void DrawJapanChitsToTension(Session& session, int n);
void DrawEntryChits(Session& session, int Total, int GermanyItaly, int Japan, bool Modal,
                    int Year);

}  // namespace veltrana
