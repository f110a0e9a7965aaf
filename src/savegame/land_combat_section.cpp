/*
 * Writes a saved game's land combats and its last combat result, and reads both back. The readers
 * take values in the same order as the writers put them, so a field added, moved or dropped on one
 * side must change on the other. Two stretches depend on the release: the writer is told by flags,
 * the reader asks SavedBefore. What is read gathers in local objects and reaches the session as
 * the last step.
 */
#include "savegame/land_combat_section.h"

#include <memory>

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "savegame/saved_game_writer.h"
#include "units/land_unit.h"

namespace veltrana {

namespace {

constexpr std::string_view kTag = "LandCombatHexes";
// Only the six hexsides of a hex are written, and only they are read.
constexpr int kWrittenHexsides = 6;

// -1 stands for no unit, so an HQ field keeps its place in the line when the combat has none.
std::int64_t UnitNumber(const TUnit* unit) {
  return unit == nullptr ? -1 : unit->ID;
}

// When UnitAt finds no unit the result is null, as for a combat without an HQ. A unit that is not
// a TLandUnit is refused, because the combat's HQ fields hold pointers of that class.
TLandUnit* HQAt(TSavedGameReader& r, Session& session, std::string_view What) {
  TUnit* unit = r.UnitAt(session, r.Int(What), What);
  if (unit == nullptr) return nullptr;
  auto* hq = dynamic_cast<TLandUnit*>(unit);
  if (hq == nullptr) r.Refuse(What);
  return hq;
}

std::unique_ptr<TLandCombatHex> ReadCombat(TSavedGameReader& r, Session& session) {
  auto combat = std::make_unique<TLandCombatHex>();
  ReadStack(r, session, combat->CombatHexUnits);
  // A combat written without the units that ever joined keeps none; older
  // releases (before 0.4.2 b7) wrote no such stack.
  if (!SavedBefore(session, TSavedBefore::SavedBefore_0_4_2_Build7)) {
    ReadStack(r, session, combat->AllAttUnits);
  }
  r.NextLine();
  combat->Hex = r.Point("hex of a combat");
  r.EndOfLine("hex of a combat");
  combat->AttLandMPs = ReadMajorPowerSet(r);
  r.NextLine();
  // No count stands before the hexsides; -1 ends them. The numbers 0, 3, -1 add hexsides 0 and 3
  // and leave the loop, and the tag must follow; 6 is out of range and refused.
  for (;;) {
    const std::int64_t hexside = r.IntIn("hexside of a combat", -1, kWrittenHexsides - 1);
    if (hexside < 0) break;
    combat->AddHexside(static_cast<std::int32_t>(hexside));
  }
  r.Tag("Hexsides");
  r.EndOfLine("end of a combat's hexsides");

  TLandCombatHex& c = *combat;
  r.NextLine();
  c.Invasion = r.Bool("invasion flag");
  c.Fort = r.Bool("fort flag");
  c.AttackerArmor = r.Bool("attacker's armor flag");
  c.Attacker = r.Real("attack factors");
  c.AArmor = r.Bool("attacking armor flag");
  c.Defender = r.Real("defence factors");
  c.DArmor = r.Bool("defending armor flag");
  c.HQA = HQAt(r, session, "attacking HQ");
  c.HQD = HQAt(r, session, "defending HQ");
  c.HQADisrupted = r.Bool("attacking HQ's disruption");
  c.HQDDisrupted = r.Bool("defending HQ's disruption");
  // Releases before 0.8.0 b3 kept no snow flags.
  const bool snow = !SavedBefore(session, TSavedBefore::SavedBefore_0_8_0_Build3);
  // snow is tested first so that r.Bool does not run for an older file. There it would take the
  // attacker's bombardment for a flag and shift the values after it.
  c.ASnowUnits = snow && r.Bool("attacker's snow units");
  c.DSnowUnits = snow && r.Bool("defender's snow units");
  c.ABombardmentSupport = r.Real("attacker's bombardment");
  c.DBombardmentSupport = r.Real("defender's bombardment");
  c.ATacticalSupport = r.Real("attacker's ground support");
  c.DTacticalSupport = r.Real("defender's ground support");
  c.AShoreSupport = r.Real("attacker's shore bombardment");
  c.DShoreSupport = r.Real("defender's shore bombardment");
  c.FIncludeNotional = r.Bool("notional unit flag");
  c.DefenderCountry = r.MajorPower(session, "defending major power");
  c.NotionalSupplied = r.Bool("notional unit's supply");
  c.NotionalDefected = r.Bool("notional unit's defection");
  c.Resolved = r.Bool("resolved flag");
  r.EndOfLine("end of a combat's values");
  return combat;
}

}  // namespace

// Both flags must agree with the release the file is marked with, because ReadCombat decides by
// that release whether to expect the second stack and the snow flags.
void WriteLandCombatSection(const Session& session, TSavedGameWriter& w, bool WithAllAttackers,
                            bool WithSnow) {
  const TLandCombatHexList* list = session.landCombats.get();
  if (list == nullptr) {
    w.Absent(kTag);
    return;
  }
  w.CountLine(list->Count());
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    const TLandCombatHex& c = *list->GetItem(i);
    WriteStack(w, &c.CombatHexUnits);
    if (WithAllAttackers) WriteStack(w, &c.AllAttUnits);
    w.Point(c.Hex);
    w.End();
    w.SetBits(c.AttLandMPs, kMajorCountryCount, "MCSet");
    // Hexsides go out in rising order; the Absent call after the loop writes the ending that stops
    // the reader's loop, even when the combat has no hexside.
    for (int h = 0; h < kWrittenHexsides; ++h) {
      if (c.HasHexside(h)) w.Int(h);
    }
    w.Absent("Hexsides");
    w.Bool(c.Invasion);
    w.Bool(c.Fort);
    w.Bool(c.AttackerArmor);
    w.Real(c.Attacker);
    w.Bool(c.AArmor);
    w.Real(c.Defender);
    w.Bool(c.DArmor);
    w.Int(UnitNumber(c.HQA));
    w.Int(UnitNumber(c.HQD));
    w.Bool(c.HQADisrupted);
    w.Bool(c.HQDDisrupted);
    if (WithSnow) {
      w.Bool(c.ASnowUnits);
      w.Bool(c.DSnowUnits);
    }
    w.Real(c.ABombardmentSupport);
    w.Real(c.DBombardmentSupport);
    w.Real(c.ATacticalSupport);
    w.Real(c.DTacticalSupport);
    w.Real(c.AShoreSupport);
    w.Real(c.DShoreSupport);
    w.Bool(c.FIncludeNotional);
    w.Country(c.DefenderCountry);
    w.Bool(c.NotionalSupplied);
    w.Bool(c.NotionalDefected);
    w.Bool(c.Resolved);
    w.End();
  }
}

// A negative count means the saved game had no list, and the session's becomes null; a count of 0
// makes an empty list instead.
void ReadLandCombatSection(TSavedGameReader& r, Session& session) {
  r.NextLine();
  const std::int64_t count = r.Int("count of land combats");
  if (count < 0) {
    r.Tag(kTag);
    r.EndOfLine("end of the absent land combats");
    session.landCombats.reset();
    return;
  }
  r.EndOfLine("count of land combats");
  auto list = std::make_unique<TLandCombatHexList>();
  for (std::int64_t i = 0; i < count; ++i) {
    std::unique_ptr<TLandCombatHex> combat = ReadCombat(r, session);
    // A hex has one combat at most. The test comes before Add, while the unique_ptr still owns the
    // combat, so a refusal frees it along with the list built so far.
    if (list->FindCombat(combat->Hex) != nullptr) r.Refuse("combat (a second one in its hex)");
    list->Add(combat.release());
  }
  session.landCombats = std::move(list);
}

void WriteLandCombatResultSection(const Session& session, TSavedGameWriter& w) {
  const TKROVGame* game = session.Game();
  const TLandCombatResult r = game != nullptr ? game->CombatResult : TLandCombatResult{};
  w.Int(r.LUnitsA);
  w.Int(r.LUnitsD);
  w.ShortInt(static_cast<std::int8_t>(r.LRetreat));
  // The reader fills its flags by position, so this order has to stay the same as in
  // ReadLandCombatResultSection.
  for (bool flag :
       {r.LStayUp, r.LHalfStayUp, r.LExtraLoss, r.LSnowA, r.LSnowD, r.LCombatEngineers, r.LArmor}) {
    w.Bool(flag);
  }
  w.Int(r.LDisruptCount);
  w.Bool(r.LInvadingDestroyed);
  w.Bool(r.LNotionalDestroyed);
  w.End();
}

// Without a game the line is still read and checked, which moves the reader past it, but the
// values are dropped.
void ReadLandCombatResultSection(TSavedGameReader& r, Session& session) {
  TLandCombatResult read;
  r.NextLine();
  // The range is checked before the cast: 256 is refused, where a bare cast to eight bits would
  // turn it into 0.
  read.LUnitsA = static_cast<std::uint8_t>(r.IntIn("attacker's losses", 0, 255));
  read.LUnitsD = static_cast<std::uint8_t>(r.IntIn("defender's losses", 0, 255));
  read.LRetreat = static_cast<TLandCombatRetreat>(
      r.IntIn("retreat of a land combat result", 0,
              static_cast<std::int64_t>(TLandCombatRetreat::lcrBreakthrough)));
  for (bool* flag : {&read.LStayUp, &read.LHalfStayUp, &read.LExtraLoss, &read.LSnowA,
                     &read.LSnowD, &read.LCombatEngineers, &read.LArmor}) {
    *flag = r.Bool("flag of a land combat result");
  }
  read.LDisruptCount = static_cast<std::uint8_t>(r.IntIn("attackers to disorganize", 0, 255));
  read.LInvadingDestroyed = r.Bool("invading units destroyed");
  read.LNotionalDestroyed = r.Bool("notional unit destroyed");
  r.EndOfLine("land combat result");
  // The invading units are counted again when the next result is shown.
  if (TKROVGame* game = session.Game()) {
    // The line holds no such value, so the game's own is carried over; otherwise the assignment
    // below would overwrite it with the default in read.
    read.LUnitsInvading = game->CombatResult.LUnitsInvading;
    game->CombatResult = read;
  }
}

}  // namespace veltrana
