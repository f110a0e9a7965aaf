// The supply paths a game keeps go with its saved game: a path still valid
// is used again without a search, and a search may find another one, so a
// restore that searched afresh would go on with other supply than the game
// that was saved.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "movement/supply_kept_paths.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "game/unit_supply_passes.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::testing {
namespace supply_paths_section_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

// The source at the end of the unit's own path; null when it has none.
const TSupply_Source* EndSource(const TUnit& U) {
  const TSupplyPath* path = UnitSupplyPath(U);
  if (path == nullptr || !path->Defined) return nullptr;
  const TSupplyTables& tables = SupplyTables(U.GameSession());
  const TSupplyConnection* conn = tables.Connections.GetItem(path->Connection);
  return conn != nullptr ? tables.Sources.GetItem(conn->EndSupplySource) : nullptr;
}

TSmallPoint HexOf(const TSupply_Source* S) {
  if (S == nullptr) return kNoHex;
  return {static_cast<std::int16_t>(S->Column), static_cast<std::int16_t>(S->Row)};
}

void Recompute(Session& s) {
  MarkSupplyChangedBothSides(s);
  DetermineSupply(s);
}

// What the fixture made: a unit whose kept path ends at a city a search
// from its hex would not take first.
struct KeptElsewhere {
  std::int32_t unit = -1;
  TSmallPoint kept = kNoHex;
  TSmallPoint near = kNoHex;
};

// A German infantry beside a German city traces to it; a Soviet unit
// stands in that city for one recompute, so the infantry traces elsewhere,
// and leaves again. The path elsewhere still holds, so the game keeps it,
// where a search from the infantry's hex would take the city beside it.
KeptElsewhere MakeKeptElsewhere(Session& s) {
  using MC = TMajorCountries;
  TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
  TMajorCountry& ussr = *s.countries->Major(MC::mcUSSR);
  germany.SetRelations(ussr.ID, TRelations::crWar);
  ussr.SetRelations(germany.ID, TRelations::crWar);
  const TMap& map = *s.map;
  const TSupplyTables& tables = SupplyTables(s);
  for (std::int32_t i = 0; i < tables.Sources.Count(); ++i) {
    const TSupply_Source* near = tables.Sources.GetItem(i);
    if (near->UnitID >= 0 || !near->PrimarySupply || map.HexControlID(near->Column, near->Row) != germany.ID)
      continue;
    const TSmallPoint city = HexOf(near);
    TSmallPoint beside = kNoHex;
    for (THexsideRange side = 0; side < 6 && beside == kNoHex; ++side) {
      const TSmallPoint n = TMap::AdjacentHex(city.x, city.y, side);
      if (TMap::LegalHex(n.x, n.y) && !map.SeaHex(n.x, n.y) && map.GetCity(n.x, n.y) == TCityTypes::cyNone &&
          map.HexControlID(n.x, n.y) == germany.ID && map.GetTerrain(n.x, n.y) == TTerrainTypes::teClear)
        beside = n;
    }
    if (beside == kNoHex) continue;
    auto* infantry = new TLandUnit("Infantry", false, germany.ID, TUnitType::utInfantry, 1941);
    infantry->MoveInto({TUnitPlacement::upOnMap, beside.x, beside.y, TTurn::tJanFeb}, false);
    Recompute(s);
    if (HexOf(EndSource(*infantry)) == city) {
      auto* blocker = new TLandUnit("Blocker", false, ussr.ID, TUnitType::utInfantry, 1941);
      blocker->MoveInto({TUnitPlacement::upOnMap, city.x, city.y, TTurn::tJanFeb}, false);
      Recompute(s);
      const TSupply_Source* elsewhere = EndSource(*infantry);
      blocker->MoveIntoForcePool();
      Recompute(s);
      if (elsewhere != nullptr && HexOf(elsewhere) != city && EndSource(*infantry) == elsewhere &&
          infantry->SupplyStatus() == TSupplyStatus::ussInSupply)
        return {infantry->ID, HexOf(elsewhere), city};
    }
    infantry->MoveIntoForcePool();
    Recompute(s);
  }
  return {};
}

// The text as a file of this release written before the section was added:
// it ends with the last line.
std::string WithoutSupplyPaths(const std::string& text) {
  const std::size_t tag = text.find(",SupplyPaths\r\n");
  if (tag == std::string::npos) return text;
  return text.substr(0, text.rfind("\r\n", tag) + 2);
}

// The section alone: from its count line to the end of the text.
std::string SupplyPathsOf(const std::string& text) {
  const std::size_t tag = text.find(",SupplyPaths\r\n");
  if (tag == std::string::npos) return {};
  return text.substr(text.rfind("\r\n", tag) + 2);
}

TEST(SupplyPathsSection, AKeptPathANewSearchWouldNotTakeComesBackWithTheGame) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  KeptElsewhere fixture;
  std::string text;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(original.session.Game(), nullptr);
    fixture = MakeKeptElsewhere(original.session);
    ASSERT_GE(fixture.unit, 0) << "no unit keeps a path a search would not take";
    text = SavedGameText(original.session, false, kSavedAt);
  }
  // The fixture's infantry is the one on the map (a restore may number
  // the units anew).
  const auto endOf = [](Computer& c) {
    SessionScope scope(c.session);
    const TUnitTable& units = *c.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u != nullptr && u->Name() == "Infantry" && u->UnitPlace() == TUnitPlacement::upOnMap)
        return HexOf(EndSource(*u));
    }
    return kNoHex;
  };
  // Restored, the unit keeps its path, and the game saves as it was saved.
  Computer restored;
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Kept.GAM", text));
  EXPECT_EQ(endOf(restored), fixture.kept);
  const std::string saved = SharedTextOf(original);
  const std::string again = SharedTextOf(restored);
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
  // A file without the section restores too, and searches afresh: the
  // unit traces to the near city, as the game in hand did not.
  Computer searched;
  ASSERT_TRUE(RestoreSavedText(searched, shipped, folder, "Searched.GAM", WithoutSupplyPaths(text)));
  EXPECT_EQ(endOf(searched), fixture.near);
  // Both restored games go on alike: the same recompute on each keeps the
  // kept path, and the whole digests, supply included, are equal.
  Computer other;
  ASSERT_TRUE(RestoreSavedText(other, shipped, folder, "Other.GAM", text));
  for (Computer* c : {&restored, &other}) {
    SessionScope scope(c->session);
    Recompute(c->session);
  }
  EXPECT_EQ(endOf(other), fixture.kept);
  const auto digest = [](Computer& c) {
    SessionScope scope(c.session);
    return StateDigest(c.session, TDigestScope::SharedByComputers);
  };
  EXPECT_EQ(digest(restored), digest(other));
}

// A unit the saved game had out of supply stays so through a restore of a
// file that keeps the game's supply, in its power's out-of-supply list,
// though a search from its hex would find a source: the game that saved it
// searches it again only when its side gains a source. A file without the
// kept supply searches it afresh.
TEST(SupplyPathsSection, AUnitOutOfSupplyStaysSoWithTheGame) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  std::string text;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(original.session.Game(), nullptr);
    // A German infantry beside Berlin's railway, in supply after a recompute,
    // then marked out of supply as a recompute that found no path marks it.
    Session& s = original.session;
    TMajorCountry& germany = *s.countries->Major(TMajorCountries::mcGermany);
    const TSupplyTables& tables = SupplyTables(s);
    TLandUnit* infantry = nullptr;
    for (std::int32_t i = 0; i < tables.Sources.Count() && infantry == nullptr; ++i) {
      const TSupply_Source* source = tables.Sources.GetItem(i);
      if (source->UnitID >= 0 || !source->PrimarySupply || s.map->HexControlID(source->Column, source->Row) != germany.ID)
        continue;
      infantry = new TLandUnit("Infantry", false, germany.ID, TUnitType::utInfantry, 1941);
      infantry->MoveInto({TUnitPlacement::upOnMap, static_cast<std::int16_t>(source->Column),
                          static_cast<std::int16_t>(source->Row), TTurn::tJanFeb},
                         false);
    }
    ASSERT_NE(infantry, nullptr);
    Recompute(s);
    ASSERT_EQ(infantry->SupplyStatus(), TSupplyStatus::ussInSupply);
    infantry->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
    if (TSupplyPath* path = UnitSupplyPath(*infantry)) {
      path->Defined = false;
      path->Connection = -1;
    }
    germany.OOSUnits.Add(infantry);
    text = SavedGameText(s, false, kSavedAt);
  }
  // The fixture's infantry (a restore may number the units anew).
  const auto infantryOf = [](Computer& c) -> const TUnit* {
    const TUnitTable& units = *c.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u != nullptr && u->Name() == "Infantry" && u->UnitPlace() == TUnitPlacement::upOnMap) return u;
    }
    return nullptr;
  };
  const auto statusOf = [&](Computer& c) {
    SessionScope scope(c.session);
    const TUnit* u = infantryOf(c);
    return u == nullptr ? TSupplyStatus::ussIsolated : u->SupplyStatus();
  };
  Computer restored;
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Kept.GAM", text));
  EXPECT_EQ(statusOf(restored), TSupplyStatus::ussOutOfSupply);
  {
    SessionScope scope(restored.session);
    EXPECT_TRUE(
        restored.session.countries->Major(TMajorCountries::mcGermany)->OOSUnits.UnitInStack(infantryOf(restored)));
  }
  const std::string saved = SharedTextOf(original);
  const std::string again = SharedTextOf(restored);
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
  Computer searched;
  ASSERT_TRUE(RestoreSavedText(searched, shipped, folder, "Searched.GAM", WithoutSupplyPaths(text)));
  EXPECT_EQ(statusOf(searched), TSupplyStatus::ussInSupply);
}

// A major power aligning a minor country works supply out at once, in an
// Internet game too (every computer applies the alignment at one record):
// the game saved after it holds the supply its restore works out, here
// the aligned capital's failed railway search, not the build before.
TEST(SupplyPathsSection, AnAlignmentOnlineLeavesNoSupplyForTheRestoreToWorkOut) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  std::string text;
  {
    SessionScope scope(original.session);
    Session& s = original.session;
    NewSoloGame(original, shipped, TScenarioType::scFascistTide);
    ASSERT_NE(s.Game(), nullptr);
    s.GRL().GameMode = 2;
    TMajorCountry& germany = *s.countries->Major(TMajorCountries::mcGermany);
    TMajorCountry& commonwealth = *s.countries->Major(TMajorCountries::mcCommonwealth);
    TGovernedArea* area = s.countries->AllCountries.FindData("Poland");
    TMinorCountry* poland = area != nullptr ? area->AsMinorCountry() : nullptr;
    ASSERT_NE(poland, nullptr);
    ASSERT_TRUE(poland->Neutral());
    const TSupplyTables& tables = SupplyTables(s);
    ASSERT_TRUE(tables.Flags.SupplyUpToDate());
    commonwealth.AlignCountry(*poland, true, false, &germany, false);
    EXPECT_TRUE(tables.Flags.SupplyUpToDate());
    const TSupply_Source* warsaw = tables.Sources.GetItem(poland->CapitalSupplyIndex);
    ASSERT_NE(warsaw, nullptr);
    EXPECT_TRUE(warsaw->RailSearchFailed);
    text = SavedGameText(s, false, kSavedAt);
  }
  Computer restored;
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Aligned.GAM", text));
  const std::string saved = SupplyPathsOf(SharedTextOf(original));
  const std::string again = SupplyPathsOf(SharedTextOf(restored));
  ASSERT_NE(saved, "");
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
}

// A damaged section is refused with the line that does not read, naming
// the section, and the game in hand is kept.
TEST(SupplyPathsSection, ADamagedSectionIsRefusedAndTheGameInHandKept) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer c;
  std::string text;
  {
    SessionScope scope(c.session);
    NewSoloGame(c, shipped, TScenarioType::scGuadalcanal);
    ASSERT_NE(c.session.Game(), nullptr);
    text = SavedGameText(c.session, false, kSavedAt);
  }
  const std::size_t tag = text.find(",SupplyPaths\r\n");
  ASSERT_NE(tag, std::string::npos);
  const std::size_t first = text.find("\r\n", tag) + 2;
  const std::string connection = text.substr(first, text.find("\r\n", first) - first);
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a connection type past the last", "9" + connection.substr(connection.find(','))},
      {"a connection cut short", connection.substr(0, connection.find(','))},
      {"a hex off the map", "0,-1,9999,0,0,-1,9999,0,0,0,-1,-1,1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::string damaged = text;
    damaged.replace(first, connection.size(), k.line);
    const TKROVGame* held = c.session.Game();
    c.messages().ClearShown();
    EXPECT_FALSE(RestoreSavedText(c, shipped, folder, "Damaged.GAM", damaged, TRestoreBy::Command));
    EXPECT_EQ(c.session.Game(), held);
    ASSERT_FALSE(c.messages().Shown().empty());
    EXPECT_NE(c.messages().Shown().back().text.find("section 74 (supply paths)"), std::string::npos)
        << c.messages().Shown().back().text;
  }
}

}  // namespace supply_paths_section_test
}  // namespace veltrana::testing
