// The tertiary links: what a link to a target means for the candidate S
// (the slot, the kind of path and its partners, the tertiary lists S
// enters, the supplied-source lists along the target's chain), and the
// search that finds the links (its targets and when it stops).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "countries/major_country.h"
#include "movement/supply_search.h"
#include "movement/tertiary_link.h"
#include "supply_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using PT = TSupplyPathTypes;
using TListMember = TSupplySourcesList TSubCountry::*;

class TertiaryLinkTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    for (MC axis : {MC::mcGermany, MC::mcItaly})
      for (MC allied : {MC::mcUSSR, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates})
        War(axis, allied);
    major(MC::mcGermany)->SetRelations(Spain, TRelations::crAligned);
    for (TCountryID id : {Germany, Italy, Spain, Commonwealth, France, UnitedStates, USSR})
      tables().SupplyCountries[id] = true;
    for (std::int32_t c = 20; c <= 40; ++c)
      for (std::int32_t r = 20; r <= 24; ++r) Own(c, r, Germany);
  }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  TSubCountry& Sub(TCountryID Id) { return *country(Id)->AsSubCountry(); }
  TSupply_Source& Source(std::int32_t SS) { return *tables().Sources.GetItem(SS); }
  TSupplyPath& Path(std::int32_t Index) { return *tables().Paths.GetItem(Index); }
  TSupply_Source& Secondary(TCountryID Owner, TSmallPoint Hex, bool HQ = false) {
    TSupply_Source& s = tables().Sources.Create(tables().Paths, "S", Hex.x, Hex.y, HQ ? 900 : -1,
                                                &Sub(Owner), false);
    s.SourceNodeType = HQ ? TNodeTypes::nodHQSecondary : TNodeTypes::nodCitySecondary;
    return s;
  }
  std::int32_t Primary(TCountryID Owner, TSmallPoint Hex) {
    return tables()
        .Sources.Create(tables().Paths, "P", Hex.x, Hex.y, -1, &Sub(Owner), true)
        .MasterIndex;
  }
  // A connection of the type ending at the source, with one land link.
  std::int32_t Connection(TConnectionTypes Type, std::int32_t End, bool Overseas = false) {
    TSupplyConnection& conn = tables().Connections.Add(Type, End, Overseas);
    conn.Links.Add(TSupplyLinkTypes::sltBasic, {}, {}, TSupplyTypes::sptPrimary, true)
        .LandLink->push_back({0, 0, 0, 6});
    return tables().Connections.Count() - 1;
  }
  // The path Index defined with the connection.
  void Define(std::int32_t Index, std::int32_t Conn) {
    TSupplyPath& path = Path(Index);
    path.Defined = true;
    path.Connection = Conn;
  }
  // Every tertiary list that holds the source, as (country, list).
  std::set<std::pair<TCountryID, int>> ListsHolding(std::int32_t SS) {
    static constexpr TListMember kLists[] = {
        &TSubCountry::TerSupCities,      &TSubCountry::TerSupHQs,
        &TSubCountry::TerSupCitiesAlign, &TSubCountry::TerSupHQsAlign,
        &TSubCountry::TerSupCitiesCoCo,  &TSubCountry::TerSupHQsCoCo};
    std::set<std::pair<TCountryID, int>> held;
    for (int id = 0; id < countries().AllCountries.Count(); ++id) {
      TSubCountry* sub = country(static_cast<TCountryID>(id))->AsSubCountry();
      for (int l = 0; sub != nullptr && l < 6; ++l)
        if ((sub->*kLists[l]).Holds(SS)) held.insert({static_cast<TCountryID>(id), l});
    }
    return held;
  }
  bool Accept(TMajorCountry& MajPow, TSupply_Source& S, TSupply_Source& T, std::int32_t Conn,
              std::vector<std::int32_t> InRange = {}) {
    TTertiaryLink link(session(), MajPow, S, 0, {S.SourceNodeType, S.Column, S.Row}, false);
    return link.AcceptForTests(T, Conn, std::move(InRange));
  }
};

// Lists of a country in ListsHolding: own, aligned and cooperation, each as
// cities and HQs.
enum : int { kOwn, kOwnHQ, kAligned, kAlignedHQ, kCoop, kCoopHQ };

// The tables of the registration: by who owns S (a minor country, the power
// whose source ends T's chain, another power) and by the kind of T's path,
// the slot that records the link, what it says, and the lists S enters.
TEST_F(TertiaryLinkTest, TheRegistrationTables) {
  constexpr std::uint8_t kSpain = Spain;
  enum TSlot { sNone, sPure, sMixed, sCoop1, sAligned1 };
  struct Case {
    const char* name;
    TCountryID owner;
    TCountryID primaryOwner;
    bool hq;
    // T's path: where T holds it and what it says.
    TSlot at;
    PT kind;
    MC mp1, mp2, mp3;
    std::uint8_t alignC;
    // S's slot recording the link.
    TSlot slot;
    PT slotKind;
    MC slotMP1, slotMP2, slotMP3;
    std::uint8_t slotAlignC;
    std::set<std::pair<TCountryID, int>> lists;
  };
  const MC ge = MC::mcGermany, it = MC::mcItaly, no = MC::mcChina;
  const Case cases[] = {
      {"minor, pure",
       Spain,
       Germany,
       false,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       sPure,
       PT::sptAligned,
       ge,
       no,
       no,
       kSpain,
       {{Germany, kAligned}, {Spain, kOwn}}},
      {"minor, its own aligned",
       Spain,
       Germany,
       false,
       sAligned1,
       PT::sptAligned,
       it,
       no,
       no,
       kSpain,
       sPure,
       PT::sptAligned,
       it,
       no,
       no,
       kSpain,
       {{Spain, kOwn}}},
      {"minor HQ, its own minor path",
       Spain,
       Spain,
       true,
       sPure,
       PT::sptMinor,
       no,
       no,
       no,
       kSpain,
       sPure,
       PT::sptMinor,
       no,
       no,
       no,
       0,
       {{Spain, kOwnHQ}}},
      {"minor city, its own minor path",
       Spain,
       Spain,
       false,
       sPure,
       PT::sptMinor,
       no,
       no,
       no,
       kSpain,
       sPure,
       PT::sptMinor,
       no,
       no,
       no,
       0,
       {}},
      {"minor, coop",
       Spain,
       Germany,
       false,
       sCoop1,
       PT::sptCoop,
       it,
       ge,
       no,
       0,
       sMixed,
       PT::sptMixed,
       ge,
       ge,
       ge,
       0,
       {}},
      {"power of the primary, pure",
       Germany,
       Germany,
       false,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       {{Germany, kOwn}, {Italy, kCoop}, {Spain, kCoop}}},
      {"power of the primary, pure, HQ",
       Germany,
       Germany,
       true,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       {{Germany, kOwnHQ}, {Italy, kCoopHQ}, {Spain, kCoopHQ}}},
      {"power of the primary, coop",
       Germany,
       Germany,
       false,
       sCoop1,
       PT::sptCoop,
       it,
       ge,
       it,
       0,
       sCoop1,
       PT::sptCoop,
       it,
       ge,
       ge,
       0,
       {{Germany, kCoop}, {Italy, kCoop}}},
      {"power of the primary, aligned",
       Germany,
       Germany,
       false,
       sAligned1,
       PT::sptAligned,
       ge,
       no,
       no,
       kSpain,
       sAligned1,
       PT::sptAligned,
       ge,
       no,
       no,
       kSpain,
       {{Spain, kOwn}}},
      {"power of the primary, minor",
       Germany,
       Germany,
       false,
       sAligned1,
       PT::sptMinor,
       ge,
       no,
       no,
       kSpain,
       sAligned1,
       PT::sptMinor,
       ge,
       no,
       no,
       kSpain,
       {{Spain, kOwn}}},
      {"power of the primary, mixed",
       Germany,
       Germany,
       false,
       sMixed,
       PT::sptMixed,
       ge,
       ge,
       ge,
       0,
       sMixed,
       PT::sptMixed,
       ge,
       ge,
       ge,
       0,
       {}},
      {"another power, pure",
       Germany,
       Italy,
       false,
       sPure,
       PT::sptPure,
       no,
       no,
       no,
       0,
       sCoop1,
       PT::sptCoop,
       it,
       ge,
       no,
       0,
       {{Germany, kCoop}}},
      {"another power, coop of others",
       Germany,
       Italy,
       false,
       sCoop1,
       PT::sptCoop,
       it,
       it,
       it,
       0,
       sCoop1,
       PT::sptCoop,
       it,
       it,
       ge,
       0,
       {}},
      {"another power, aligned",
       Germany,
       Italy,
       false,
       sAligned1,
       PT::sptAligned,
       it,
       no,
       no,
       kSpain,
       sMixed,
       PT::sptMixed,
       ge,
       no,
       no,
       0,
       {{Germany, kAligned}}},
      {"another power, mixed",
       Germany,
       Italy,
       false,
       sMixed,
       PT::sptMixed,
       it,
       it,
       it,
       0,
       sMixed,
       PT::sptMixed,
       ge,
       no,
       no,
       0,
       {{Germany, kCoop}}},
      {"another power, minor",
       Germany,
       Italy,
       false,
       sAligned1,
       PT::sptMinor,
       it,
       no,
       no,
       kSpain,
       sNone,
       PT::sptPure,
       no,
       no,
       no,
       0,
       {}},
  };
  std::int16_t column = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    column += 1;
    TSupply_Source& s = Secondary(c.owner, {column, 20}, c.hq);
    TSupply_Source& t = Secondary(c.primaryOwner, {column, 22});
    const std::int32_t x = Primary(c.primaryOwner, {column, 24});
    const auto slotOf = [](TSupply_Source& Of, TSlot Slot) {
      switch (Slot) {
        case sPure:
          return Of.PurePathIndex;
        case sMixed:
          return Of.MixedPathIndex;
        case sCoop1:
          return Of.CoopPath[0];
        case sAligned1:
          return Of.AlignedPath[0];
        default:
          return -1;
      }
    };
    TSupplyPath& tp = Path(slotOf(t, c.at));
    Define(slotOf(t, c.at), Connection(TConnectionTypes::ptSecondaryPrimary, x));
    tp.SPType = c.kind;
    tp.CoopMP1 = c.mp1;
    tp.CoopMP2 = c.mp2;
    tp.CoopMP3 = c.mp3;
    tp.AlignC = c.alignC;
    const std::int32_t link = Connection(TConnectionTypes::ptTertiarySecondary, t.MasterIndex);
    // A field the case leaves (the none-power, AlignC 0) keeps its value.
    struct {
      MC mp1 = MC::mcChina, mp2 = MC::mcChina, mp3 = MC::mcChina;
      std::uint8_t alignC = 0;
    } before;
    if (c.slot != sNone) {
      const TSupplyPath& was = Path(slotOf(s, c.slot));
      before = {was.CoopMP1, was.CoopMP2, was.CoopMP3, was.AlignC};
    }
    const auto or_ = [](MC Expected, MC Before) {
      return Expected == MC::mcChina ? Before : Expected;
    };
    Accept(*major(MC::mcGermany), s, t, link);

    for (std::int32_t index : s.AllPaths()) {
      const TSupplyPath& path = Path(index);
      const bool expected = index == slotOf(s, c.slot);
      EXPECT_EQ(path.Defined, expected) << "path " << index;
      if (!expected) continue;
      EXPECT_EQ(path.Connection, link);
      EXPECT_EQ(path.SPType, c.slotKind);
      EXPECT_EQ(path.CoopMP1, or_(c.slotMP1, before.mp1));
      EXPECT_EQ(path.CoopMP2, or_(c.slotMP2, before.mp2));
      EXPECT_EQ(path.CoopMP3, or_(c.slotMP3, before.mp3));
      EXPECT_EQ(path.AlignC, c.slotAlignC == 0 ? before.alignC : c.slotAlignC);
    }
    EXPECT_EQ(ListsHolding(s.MasterIndex), c.lists);
    const TSupplyConnection& conn = *tables().Connections.GetItem(link);
    EXPECT_EQ(conn.EndSupplySource, t.MasterIndex);
    EXPECT_EQ(conn.ConnectionType, TConnectionTypes::ptTertiarySecondary);
    EXPECT_EQ(conn.PriSupplySource, x);
    if (c.slot == sNone) continue;
    // S draws on T, and through T's path on the primary source.
    EXPECT_TRUE(t.SuppliedSupplySources2.Holds(s.MasterIndex));
    EXPECT_TRUE(Source(x).SuppliedSupplySources1.Holds(s.MasterIndex));
  }
}

TEST_F(TertiaryLinkTest, FullSlotsTakeTheLastOne) {
  TSupply_Source& s = Secondary(Germany, {21, 20});
  // Four coop slots defined, none naming Italy or Germany first.
  for (std::size_t k = 0; k < 4; ++k) {
    Define(s.CoopPath[k], Connection(TConnectionTypes::ptSecondaryPrimary, 0));
    s.Coops[k] = static_cast<std::uint8_t>(MC::mcJapan);
  }
  TSupply_Source& t = Secondary(Germany, {21, 22});
  const std::int32_t rome = Primary(Italy, {21, 24});
  Define(t.PurePathIndex, Connection(TConnectionTypes::ptSecondaryPrimary, rome));
  const std::int32_t link = Connection(TConnectionTypes::ptTertiarySecondary, t.MasterIndex);
  Accept(*major(MC::mcGermany), s, t, link);
  EXPECT_EQ(Path(s.CoopPath[3]).Connection, link);
  EXPECT_EQ(s.Coops[3], static_cast<std::uint8_t>(MC::mcItaly));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NE(Path(s.CoopPath[k]).Connection, link);

  // Twenty aligned slots of other countries: the twentieth takes Spain's.
  for (std::size_t k = 0; k < 20; ++k) {
    Define(s.AlignedPath[k], Connection(TConnectionTypes::ptSecondaryPrimary, 0));
    s.AlignedMinC[k] = Poland;
  }
  TSupply_Source& u = Secondary(Germany, {22, 22});
  Define(u.AlignedPath[0],
         Connection(TConnectionTypes::ptSecondaryPrimary, Primary(Germany, {22, 24})));
  Path(u.AlignedPath[0]).SPType = PT::sptAligned;
  Path(u.AlignedPath[0]).AlignC = Spain;
  const std::int32_t second = Connection(TConnectionTypes::ptTertiarySecondary, u.MasterIndex);
  Accept(*major(MC::mcGermany), s, u, second);
  EXPECT_EQ(Path(s.AlignedPath[19]).Connection, second);
  EXPECT_EQ(s.AlignedMinC[19], Spain);
}

// S reaches T, whose path leads through U back to S: the walk along the
// chain stops at a source that already holds S.
TEST_F(TertiaryLinkTest, ACycleOfConnectionsEnds) {
  TSupply_Source& s = Secondary(Germany, {21, 20});
  TSupply_Source& t = Secondary(Germany, {22, 20});
  TSupply_Source& u = Secondary(Germany, {23, 20});
  Define(t.PurePathIndex, Connection(TConnectionTypes::ptTertiaryTertiary, u.MasterIndex));
  Define(u.PurePathIndex, Connection(TConnectionTypes::ptTertiaryTertiary, s.MasterIndex));
  const std::int32_t link = Connection(TConnectionTypes::ptTertiarySecondary, t.MasterIndex);
  Accept(*major(MC::mcGermany), s, t, link);
  for (TSupply_Source* held : {&t, &u, &s})
    EXPECT_TRUE(held->SuppliedSupplySources2.Holds(s.MasterIndex));
  EXPECT_EQ(Path(s.PurePathIndex).Connection, link);
}

// After a registration that is not pure (a Spanish source takes an aligned
// path), the targets in range that can give S nothing better leave; the
// search stops once none is left.
TEST_F(TertiaryLinkTest, PruningEmptiesTheTargetsInRange) {
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "a target giving a minor path" : "a target giving a mixed path");
    const std::int16_t column = keeps ? 30 : 21;
    TSupply_Source& s = Secondary(Spain, {column, 20});
    TSupply_Source& t = Secondary(Germany, {column, 22});
    Define(t.PurePathIndex,
           Connection(TConnectionTypes::ptSecondaryPrimary, Primary(Germany, {column, 24})));
    TSupply_Source& other = Secondary(Germany, {static_cast<std::int16_t>(column + 1), 22});
    if (keeps) {
      Define(other.AlignedPath[0], Connection(TConnectionTypes::ptSecondaryPrimary, 0));
      Path(other.AlignedPath[0]).SPType = PT::sptMinor;
      Path(other.AlignedPath[0]).AlignC = Spain;
    } else {
      Define(other.MixedPathIndex, Connection(TConnectionTypes::ptSecondaryPrimary, 0));
    }
    const std::int32_t link = Connection(TConnectionTypes::ptTertiarySecondary, t.MasterIndex);
    EXPECT_EQ(Accept(*major(MC::mcGermany), s, t, link, {other.MasterIndex}), !keeps);
  }
}

class TertiarySearchTest : public TertiaryLinkTest {
 protected:
  // Germany's valid source (a pure path to Berlin) at the hex, one of the
  // search's targets.
  TSupply_Source& Target(TCountryID Owner, TSmallPoint Hex) {
    TSupply_Source& t = Secondary(Owner, Hex);
    Define(t.PurePathIndex,
           Connection(TConnectionTypes::ptSecondaryPrimary, Primary(Germany, {40, 24})));
    tables().Search().SearchSources.AddNonDup(t.MasterIndex);
    return t;
  }
  bool Search(TSupply_Source& S, int ListKind, bool Overseas = false) {
    return FindBasicSupplyPath3rd2nd(session(), *major(MC::mcGermany), S, ListKind,
                                     {TNodeTypes::nodCityTertiary, S.Column, S.Row}, Overseas,
                                     false);
  }
  // The ends of the tertiary links S got, in the order they were saved.
  std::vector<std::int32_t> LinksOf(const TSupply_Source& S, std::int32_t From) {
    std::vector<std::int32_t> ends;
    for (std::int32_t i = From; i < tables().Connections.Count(); ++i) {
      const TSupplyConnection& conn = *tables().Connections.GetItem(i);
      const TSupplyLink* first = conn.Links.GetItem(0);
      if (first != nullptr && first->StartNode.Column == S.Column &&
          first->StartNode.Row == S.Row && first->StartNode.NodeType == TNodeTypes::nodCityTertiary)
        ends.push_back(conn.EndSupplySource);
    }
    return ends;
  }
};

TEST_F(TertiarySearchTest, ATargetInTheOwnHexIsTakenBeforeAnyStepOverLandOnly) {
  TSupply_Source& s = Secondary(Germany, {30, 22});
  TSupply_Source& t = Target(Germany, {30, 22});
  const std::int32_t before = tables().Connections.Count();
  EXPECT_FALSE(Search(s, 0, true));
  EXPECT_TRUE(LinksOf(s, before).empty());
  EXPECT_TRUE(Search(s, 0));
  ASSERT_EQ(LinksOf(s, before), (std::vector<std::int32_t>{t.MasterIndex}));
  const TSupplyConnection& conn = *tables().Connections.GetItem(before);
  EXPECT_EQ(conn.Links.GetItem(0)->LandLink->size(), 1u);
  EXPECT_EQ(conn.Links.GetItem(0)->OSSupplySource, TSupplyTypes::sptTertiary);
  EXPECT_TRUE(Path(s.PurePathIndex).Defined);
}

// A link to a target next door ends with the target's hex entered across
// the hexside the search chose (east: hexside 3).
TEST_F(TertiarySearchTest, ALinkToANeighbourRecordsTheHexsideItEntersBy) {
  TSupply_Source& s = Secondary(Germany, {30, 22});
  Target(Germany, {31, 22});
  const std::int32_t before = tables().Connections.Count();
  ASSERT_TRUE(Search(s, 0));
  const std::vector<TLinkHex>& link =
      *tables().Connections.GetItem(before)->Links.GetItem(0)->LandLink;
  ASSERT_EQ(link.size(), 2u);
  EXPECT_EQ(link.front().HexSide, 6);
  EXPECT_EQ(link.back().Column, 31);
  EXPECT_EQ(link.back().HexSide, 3);
}

// A path overseas that still holds is kept in the land pass without a
// search, in a restore as in play (a restore's kept paths are those its
// file gave); undefined, as a file without them leaves it, it is searched.
TEST_F(TertiarySearchTest, AHoldingPathIsKeptAlsoWhileRestoring) {
  TSupply_Source& s = Secondary(Germany, {30, 22});
  Target(Germany, {30, 22});
  // Its path ends at an Italian primary source: the German target does not
  // serve it yet.
  const std::int32_t rome = Primary(Italy, {30, 22});
  Define(s.PurePathIndex, Connection(TConnectionTypes::ptSecondaryPrimary, rome, true));
  tables()
      .Connections.GetItem(Path(s.PurePathIndex).Connection)
      ->Links.GetItem(0)
      ->LandLink->front() = {30, 22, 0, 6};
  const auto search = [&](bool restoring) {
    session().control.RestoringGame = restoring;
    const std::int32_t before = tables().Connections.Count();
    EXPECT_TRUE(FindBasicSupplyPath3rd2nd(session(), *major(MC::mcGermany), s, 0,
                                          {TNodeTypes::nodCityTertiary, 30, 22}, false, true));
    session().control.RestoringGame = false;
    return LinksOf(s, before).size();
  };
  EXPECT_EQ(search(false), 0u);
  EXPECT_EQ(search(true), 0u);
  Path(s.PurePathIndex).Defined = false;
  EXPECT_EQ(search(true), 1u);
}

// Which sources in range are targets: with ListKind 2 only the power's own;
// never one whose path already serves S, nor S itself.
TEST_F(TertiarySearchTest, WhichSourcesAreTargets) {
  struct Case {
    const char* name;
    int listKind;
    TCountryID owner;
    bool servesS;
    bool linked;
  };
  const Case cases[] = {{"own list, German target", 0, Germany, false, true},
                        {"aligned list, German target", 2, Germany, false, true},
                        {"aligned list, Italian target", 2, Italy, false, false},
                        {"a target already serving S", 0, Germany, true, false}};
  std::int16_t column = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tables().Search().SearchSources.Clear();
    column += 3;
    TSupply_Source& s = Secondary(Germany, {column, 22});
    TSupply_Source& t = Target(c.owner, {column, 20});
    if (c.servesS)
      Define(s.CoopPath[0], Connection(TConnectionTypes::ptSecondaryPrimary, t.MasterIndex));
    tables().Search().SearchSources.AddNonDup(s.MasterIndex);
    const std::int32_t before = tables().Connections.Count();
    Search(s, c.listKind);
    EXPECT_EQ(LinksOf(s, before).size(), c.linked ? 1u : 0u);
  }
}

// A power's source linked to a target whose path is pure has what it needs:
// the search stops. Past targets of another kind it goes on to every
// target in range.
TEST_F(TertiarySearchTest, ThePureKindOfTheLastTargetStopsTheSearch) {
  for (const PT kind : {PT::sptPure, PT::sptCoop}) {
    SCOPED_TRACE(kind == PT::sptPure ? "pure" : "coop");
    const std::int16_t row = kind == PT::sptPure ? 20 : 23;
    tables().Search().SearchSources.Clear();
    TSupply_Source& s = Secondary(Germany, {30, row});
    TSupply_Source& west = Target(Germany, {28, row});
    TSupply_Source& east = Target(Germany, {32, row});
    for (TSupply_Source* t : {&west, &east}) {
      Path(t->PurePathIndex).SPType = kind;
      Path(t->PurePathIndex).CoopMP1 = MC::mcItaly;
    }
    const std::int32_t before = tables().Connections.Count();
    Search(s, 0);
    const std::vector<std::int32_t> ends = LinksOf(s, before);
    if (kind == PT::sptPure) {
      EXPECT_EQ(ends.size(), 1u);
    } else {
      EXPECT_EQ(std::set<std::int32_t>(ends.begin(), ends.end()),
                (std::set<std::int32_t>{west.MasterIndex, east.MasterIndex}));
    }
  }
}

}  // namespace
}  // namespace veltrana
