// The tertiary passes: which candidates of a power search for a link (by the
// lists they are in, who holds their hex and the best path they have), and
// that the passes go on only for a side that found something new. The
// search itself is scripted here.

#include <gtest/gtest.h>

#include <vector>

#include "countries/major_country.h"
#include "movement/supply_search.h"
#include "movement/tertiary_sources.h"
#include "supply_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

struct TCall {
  MC power;
  std::int32_t source;
  int listKind;
  TNodeTypes node;
  bool overseas;
  // The targets the pass collected for the power.
  int targets = 0;
  friend bool operator==(const TCall&, const TCall&) = default;
};

// The search as a test scripts it: each call is noted; a source of NewLinks
// reports a new link on its first search.
struct TScriptedTertiary {
  static inline std::vector<TCall> Calls;
  static inline std::vector<std::int32_t> NewLinks;
  static bool Search(Session& session, TMajorCountry& MajPow, TSupply_Source& S, int ListKind,
                     const TSupplyNode& Start, bool Overseas, bool) {
    int seen = 0;
    for (const TCall& c : Calls) seen += c.source == S.MasterIndex ? 1 : 0;
    Calls.push_back({MajPow.Value, S.MasterIndex, ListKind, Start.NodeType, Overseas,
                     SupplyTables(session).Search().SearchSources.Count()});
    for (std::int32_t ss : NewLinks)
      if (ss == S.MasterIndex && seen == 0) SupplyTables(session).Search().NewTertiaryLink = true;
    return false;
  }
};

class TertiarySourcesTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    TScriptedTertiary::Calls.clear();
    TScriptedTertiary::NewLinks.clear();
    SetTertiarySearchForTests(&TScriptedTertiary::Search);
    for (TCountryID id : {Germany, Commonwealth}) tables().SupplyCountries[id] = true;
    for (std::int32_t c = 20; c <= 30; ++c) {
      Own(c, 20, Germany);
      Own(c, 22, USSR);
      Own(c, 24, Spain);
    }
  }
  void TearDown() override {
    SetTertiarySearchForTests(nullptr);
    SupplyWorldTest::TearDown();
  }
  std::int32_t Candidate(MC Power, TSupplySourcesList TSubCountry::*List, std::int32_t c,
                         std::int32_t r, bool HQ = false) {
    TSupply_Source& s =
        tables().Sources.Create(tables().Paths, "S", c, r, HQ ? 900 : -1, major(Power), false);
    (major(Power)->*List).Add(s.MasterIndex);
    return s.MasterIndex;
  }
  // The source's path of that index defined with a connection.
  void Define(std::int32_t Path, bool Overseas = false) {
    tables().Connections.Add(TConnectionTypes::ptSecondaryPrimary, 0, Overseas);
    TSupplyPath& path = *tables().Paths.GetItem(Path);
    path.Defined = true;
    path.Connection = tables().Connections.Count() - 1;
  }
  TSupply_Source& Source(std::int32_t SS) { return *tables().Sources.GetItem(SS); }
};

TEST_F(TertiarySourcesTest, WhichCandidatesSearch) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.SetRelations(Spain, TRelations::crAligned);
  using L = TSupplySourcesList TSubCountry::*;
  const L all = &TSubCountry::SecSupCitiesAll;
  const std::int32_t noPath = Candidate(MC::mcGermany, all, 20, 20);
  Candidate(MC::mcGermany, all, 21, 22);  // held by the enemy
  const std::int32_t pure = Candidate(MC::mcGermany, all, 22, 20);
  Define(Source(pure).PurePathIndex);
  const std::int32_t alignedLand = Candidate(MC::mcGermany, all, 23, 20);
  Define(Source(alignedLand).AlignedPath[0]);
  const std::int32_t alignedSea = Candidate(MC::mcGermany, all, 24, 20);
  Define(Source(alignedSea).AlignedPath[0], true);
  const std::int32_t mixed = Candidate(MC::mcGermany, all, 25, 20);
  Define(Source(mixed).MixedPathIndex);
  const std::int32_t hq = Candidate(MC::mcGermany, &TSubCountry::SecSupHQsAll, 21, 22, true);
  const std::int32_t coco = Candidate(MC::mcGermany, &TSubCountry::SecSupHQsCoCoAll, 26, 20);
  const L alignAll = &TSubCountry::SecSupCitiesAlignAll;
  // Spain's capitals, held by Germany, and a Polish one: Poland is not
  // aligned with Germany.
  map().SetHexControlID(20, 24, Germany);
  map().SetHexControlID(21, 24, Germany);
  const std::int32_t spanish = Candidate(MC::mcGermany, alignAll, 20, 24);
  Own(27, 26, Poland);
  map().SetHexControlID(27, 26, Germany);
  const std::int32_t polish = Candidate(MC::mcGermany, alignAll, 27, 26);
  const std::int32_t alignedCoop = Candidate(MC::mcGermany, alignAll, 21, 24);
  Define(Source(alignedCoop).CoopPath[0]);

  struct Case {
    const char* name;
    bool land, ownOnly;
    std::vector<TCall> calls;
  };
  using enum TNodeTypes;
  const MC ge = MC::mcGermany;
  const Case cases[] = {
      {"over land, all sources",
       true,
       false,
       {{ge, noPath, 0, nodCityTertiary, false},
        {ge, alignedLand, 0, nodCityTertiary, false},
        {ge, hq, 0, nodHQTertiary, false},
        {ge, coco, 1, nodCityTertiary, false},
        {ge, spanish, 2, nodCityTertiary, false}}},
      {"over land, own sources only",
       true,
       true,
       {{ge, noPath, 0, nodCityTertiary, false},
        {ge, alignedLand, 0, nodCityTertiary, false},
        {ge, mixed, 0, nodCityTertiary, false},
        {ge, hq, 0, nodHQTertiary, false},
        {ge, coco, 1, nodCityTertiary, false},
        {ge, alignedCoop, 2, nodCityTertiary, false},
        {ge, spanish, 2, nodCityTertiary, false}}},
      {"overseas",
       false,
       false,
       {{ge, noPath, 0, nodCityTertiary, true},
        {ge, hq, 0, nodHQTertiary, true},
        {ge, coco, 1, nodCityTertiary, true},
        {ge, spanish, 2, nodCityTertiary, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScriptedTertiary::Calls.clear();
    IdentifyAllValidTertiary(session(), c.land, false, c.ownOnly);
    EXPECT_EQ(TScriptedTertiary::Calls, c.calls);
    // The capital of a country no longer aligned has left the list.
    int at = -1;
    EXPECT_FALSE(germany.SecSupCitiesAlignAll.FindSS(polish, at));
  }
  EXPECT_EQ(tables().Search().SearchSources.Count(), 0);
}

TEST_F(TertiarySourcesTest, OnlyASideThatFoundANewLinkIsPassedAgain) {
  const std::int32_t axis = Candidate(MC::mcGermany, &TSubCountry::SecSupCitiesAll, 20, 20);
  Own(30, 30, Commonwealth);
  const std::int32_t allied = Candidate(MC::mcCommonwealth, &TSubCountry::SecSupCitiesAll, 30, 30);
  // A valid Commonwealth source: the one target of the Allied passes.
  const std::int32_t target = Candidate(MC::mcCommonwealth, &TSubCountry::SecSupCities, 31, 30);
  Define(Source(target).PurePathIndex);
  TScriptedTertiary::NewLinks = {allied};
  IdentifyAllValidTertiary(session(), true, false, true);
  std::vector<std::int32_t> searched;
  std::vector<int> targets;
  for (const TCall& c : TScriptedTertiary::Calls) {
    searched.push_back(c.source);
    targets.push_back(c.targets);
  }
  EXPECT_EQ(searched, (std::vector<std::int32_t>{axis, allied, allied}));
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 1}));
}

}  // namespace
}  // namespace veltrana
