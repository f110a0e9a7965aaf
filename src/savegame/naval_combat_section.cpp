/*
 * Saves the list of naval combats and rebuilds it, one combat for a sea area. Each combat is a
 * line of values followed by three sets: its countries and the included sections of both sides.
 * The values carry no names, so writer and reader must keep the same order, and the submarine
 * deciders' flag is there or not by release. The new list replaces the session's after the last
 * combat has been read.
 */
#include "savegame/naval_combat_section.h"

#include <memory>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_versions.h"
#include "savegame/saved_game_writer.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

constexpr std::string_view kNavalCombatTag = "NavalCombatHexes";

void WriteSide(TSavedGameWriter& w, TSides S) { w.Int(static_cast<std::int64_t>(S)); }

TSides ReadNavalSide(TSavedGameReader& r, std::string_view What) {
  return static_cast<TSides>(r.IntIn(What, 0, 1));
}

// Searches the session's sea areas one by one, skipping empty entries; null when there is no list
// or no area has the number.
TSeaArea* SeaAreaOfID(Session& session, std::int64_t ID) {
  for (std::int32_t i = 0; session.seaAreas && i < session.seaAreas->Count(); ++i) {
    TSeaArea* area = session.seaAreas->GetItem(i);
    if (area != nullptr && area->ID == ID) return area;
  }
  return nullptr;
}

// Gathers section numbers into a bit set until -1 ends the line. The numbers 0, 2, -1 give 1 | 4 =
// 5, the form SetBits writes out again.
std::uint8_t ReadSectionsLine(TSavedGameReader& r, std::string_view Tag) {
  r.NextLine();
  std::uint8_t set = 0;
  for (;;) {
    const std::int64_t section = r.IntIn("included section", -1, 4);
    if (section < 0) break;
    set = static_cast<std::uint8_t>(set | (1U << section));
  }
  r.Tag(Tag);
  r.EndOfLine("end of the included sections");
  return set;
}

std::unique_ptr<TNavalCombatHex> ReadNavalCombat(TSavedGameReader& r, Session& session) {
  r.NextLine();
  TSeaArea* area = SeaAreaOfID(session, r.IntIn("sea area of a naval combat", 0, 255));
  // The combat is constructed on its sea area, so an unknown number has to be refused before that.
  if (area == nullptr) r.Refuse("sea area of a naval combat");
  auto combat = std::make_unique<TNavalCombatHex>(area);
  TNavalCombatHex& c = *combat;
  c.FactorsComputed = r.Bool("factors computed");
  // The release is tested first so that no value is taken from an older file; otherwise the first
  // submarines asked flag would be used up here and the rest would shift.
  c.SubDecidersDetermined = !SavedBefore(session, TSavedBefore::SavedBefore_0_9_8_Build4) &&
                            r.Bool("submarine deciders determined");
  for (bool& asked : c.SubsAsked) asked = r.Bool("submarines asked");
  for (bool& committed : c.SubsCommitted) committed = r.Bool("submarines committed");
  // Five arrays in a row, each with its values by side. Nothing in the file separates them, so
  // this order must match the list in WriteNavalCombatSection.
  for (TBySide* values : {&c.Ships, &c.SurfaceFactors, &c.ASWFactors, &c.ASWShips, &c.SearchRoll}) {
    for (std::uint16_t& v : *values) v = static_cast<std::uint16_t>(r.IntIn("factor", 0, 65535));
  }
  for (std::int16_t& m : c.SearchRollModifier) {
    m = static_cast<std::int16_t>(r.IntIn("search roll modifier", -32768, 32767));
  }
  c.NCInitiatingSide = ReadNavalSide(r, "initiating side");
  c.NCNonInitiatingSide = ReadNavalSide(r, "non-initiating side");
  c.WinningSide = ReadNavalSide(r, "winning side");
  c.LosingSide = ReadNavalSide(r, "losing side");
  c.AttLeader = r.MajorPower(session, "initiating side's leader");
  c.DefLeader = r.MajorPower(session, "non-initiating side's leader");
  c.ActiveLeader = r.MajorPower(session, "active leader");
  c.AFound = r.Bool("initiating side found");
  c.DFound = r.Bool("non-initiating side found");
  c.CombatTypeDecisionPoint = static_cast<std::uint8_t>(r.IntIn("type decision point", 0, 4));
  c.CombatType = static_cast<TNavalCombatType>(r.IntIn("combat type", 0, 3));
  // Rounds count from 1, so a 0 is refused.
  c.CombatRound = static_cast<std::uint16_t>(r.IntIn("combat round", 1, 65535));
  c.AlreadyAborting = r.Bool("already aborting");
  r.EndOfLine("end of a naval combat's values");
  r.NextLine();
  // Country numbers run until -1: 3, 17, -1 sets members 3 and 17. A lone -1 leaves the set empty.
  for (;;) {
    const std::int64_t member = r.IntIn("combat country", -1, 255);
    if (member < 0) break;
    c.CombatCountries.set(static_cast<std::size_t>(member));
  }
  r.Tag("CSet");
  r.EndOfLine("end of the combat countries");
  c.IncludedSections[0] = ReadSectionsLine(r, "ISAxis");
  c.IncludedSections[1] = ReadSectionsLine(r, "ISAllied");
  return combat;
}

}  // namespace

// The section is also written absent when there is no game, even if a list exists. WithSubDeciders
// must fit the release the file is marked with, since ReadNavalCombat goes by that release.
void WriteNavalCombatSection(const Session& session, TSavedGameWriter& w, bool WithSubDeciders) {
  const TNavalCombatHexList* list = session.navalCombats.get();
  const TKROVGame* game = session.Game();
  if (list == nullptr || game == nullptr) {
    w.Absent(kNavalCombatTag);
    return;
  }
  w.CountLine(list->Count());
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    const TNavalCombatHex& c = *list->GetItem(i);
    w.Int(c.NCHSeaArea != nullptr ? c.NCHSeaArea->ID : -1);
    w.Bool(c.FactorsComputed);
    if (WithSubDeciders) w.Bool(c.SubDecidersDetermined);
    for (bool asked : c.SubsAsked) w.Bool(asked);
    for (bool committed : c.SubsCommitted) w.Bool(committed);
    for (const TBySide* values :
         {&c.Ships, &c.SurfaceFactors, &c.ASWFactors, &c.ASWShips, &c.SearchRoll}) {
      for (std::uint16_t v : *values) w.Int(v);
    }
    for (std::int16_t m : c.SearchRollModifier) w.Int(m);
    WriteSide(w, c.NCInitiatingSide);
    WriteSide(w, c.NCNonInitiatingSide);
    WriteSide(w, c.WinningSide);
    WriteSide(w, c.LosingSide);
    w.Country(c.AttLeader);
    w.Country(c.DefLeader);
    w.Country(c.ActiveLeader);
    w.Bool(c.AFound);
    w.Bool(c.DFound);
    w.Int(c.CombatTypeDecisionPoint);
    w.Int(static_cast<std::int64_t>(c.CombatType));
    w.Int(c.CombatRound);
    w.Bool(c.AlreadyAborting);
    w.End();
    w.Set(c.CombatCountries, "CSet");
    // Five bits, sections 0 to 4, which is the range ReadSectionsLine accepts.
    w.SetBits(c.IncludedSections[0], 5, "ISAxis");
    w.SetBits(c.IncludedSections[1], 5, "ISAllied");
  }
}

void ReadNavalCombatSection(TSavedGameReader& r, Session& session) {
  r.NextLine();
  const std::int64_t count = r.Int("count of naval combats");
  // A negative count leaves the session with no list at all, while 0 gives it an empty one.
  if (count < 0) {
    r.Tag(kNavalCombatTag);
    r.EndOfLine("end of the absent naval combats");
    session.navalCombats.reset();
    return;
  }
  if (count > 255) r.Refuse("count of naval combats");
  r.EndOfLine("count of naval combats");
  auto list = std::make_unique<TNavalCombatHexList>();
  for (std::int64_t i = 0; i < count; ++i) {
    std::unique_ptr<TNavalCombatHex> combat = ReadNavalCombat(r, session);
    // Add takes the combat over and shows a refused duplicate just by an unchanged count. With two
    // combats in the list, a third for an area already there leaves the count at 2, and the
    // section is refused.
    const std::int32_t before = list->Count();
    list->Add(std::move(combat));
    if (list->Count() == before) r.Refuse("naval combat (a second one in its sea area)");
  }
  session.navalCombats = std::move(list);
}

}  // namespace veltrana
