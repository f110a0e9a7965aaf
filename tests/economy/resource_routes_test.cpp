// Resource routes on a small world: a rail corridor of German hexes in row
// 21, straits hexsides, coastal ports and a few sea areas of the stack
// world. What a route is made of, what cuts it, and what the searches keep
// between one route and the next.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "route_world.h"
#include "economy/resource_actions.h"
#include "economy/resource_routes.h"
#include "support/scripted_platform.h"
#include "game/session.h"
#include "countries/trade_agreement.h"
#include "world/coast.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {
namespace resource_routes_test {

using namespace testing;
using enum THexsideTerrainTypes;

// As the map stores a straits hexside: across a coast.
constexpr THexsideTerrainSet kStraits = HexsideBit(hsCoast) | HexsideBit(hsStraits);

class ResourceRouteTest : public RouteWorldTest {
 protected:
  void SetUp() override {
    RouteWorldTest::SetUp();
    TSeaAreaTable& seas = *session().seaAreas;
    for (std::int32_t sa = 0; sa < seas.Count(); ++sa) {
      for (int box = 0; box < 5; ++box) {
        seas.GetItem(sa)->SeaBoxes().SetBox(TSides::sdAllied, box,
                                            {static_cast<std::int16_t>(10 * sa + box), 150});
        seas.GetItem(sa)->SeaBoxes().SetBox(TSides::sdAxis, box,
                                            {static_cast<std::int16_t>(10 * sa + box), 151});
      }
    }
  }

  static constexpr std::int16_t kRow = 21, kFirst = 54;
  static TSmallPoint At(int i) { return {static_cast<std::int16_t>(kFirst + i), kRow}; }

  // The sea area of the stack world is known to the rules by Name.
  void NameSea(std::uint8_t SA, const std::string& Name) {
    for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
      if (Name == TSeaAreaIDs::kNames[i]) session().seaAreaIDs->ids[i] = SA;
    }
  }
  void Corridor(int Length, THexsideTerrainSet Sides = HexsideBit(hsRail)) {
    for (int i = 0; i < Length; ++i) {
      LandHex(At(i));
      if (i > 0) Link(At(i - 1), At(i), Sides);
    }
  }
  // The neighbour of both A and B in the row above.
  static TSmallPoint Above(TSmallPoint A, TSmallPoint B) {
    for (THexsideRange a = 0; a < 6; ++a) {
      const TSmallPoint n = TMap::AdjacentHex(A.x, A.y, a);
      if (n.y != A.y - 1) continue;
      for (THexsideRange b = 0; b < 6; ++b) {
        if (TMap::AdjacentHex(B.x, B.y, b) == n) return n;
      }
    }
    ADD_FAILURE() << "no common neighbour above";
    return A;
  }
  // A port on the coast of the sea areas.
  void Port(TSmallPoint Hex, std::initializer_list<std::uint8_t> Seas, bool Limited = false) {
    TMap& map = *session().map;
    map.SetPort(Hex.x, Hex.y, TPortTypes::ptMinor);
    TCoastalData coast;
    coast.Column = Hex.x;
    coast.Row = Hex.y;
    for (std::uint8_t sa : Seas) {
      coast.Adjacent[coast.AdjacentTotal++] = sa;
      TAdjacentPortTable& ports = session().seaAreas->GetItem(sa)->AdjacentPorts();
      ports.SetMap(&map);
      ports.Add(Hex);
    }
    map.SetAdjacentSeaAreaData(Hex.x, Hex.y, coast);
    map.FPortList.Add(TSiteClass::Port, Hex.x, Hex.y, nullptr);
    if (Limited) map.FShippingList.Add(TSiteClass::ShippingHex, Hex.x, Hex.y, nullptr);
  }
  void JoinSeas(std::uint8_t A, std::uint8_t B) {
    session().seaAreas->GetItem(A)->SetAdjacent(B, true, *session().seaAreas);
  }
  void Capacity(MC Power, std::initializer_list<std::uint8_t> Seas, std::uint8_t Points = 1) {
    for (std::uint8_t sa : Seas) {
      session().seaAreas->GetItem(sa)->ConvoyCapacity[static_cast<std::size_t>(Power)] = Points;
    }
  }
  // A resource of the owner at the hex, bound for Receiver (its owner by
  // default).
  TGameRes* Resource(TSmallPoint Hex, MC Owner = MC::mcGermany, MC Receiver = MC::mcGermany) {
    TGameResList& list = session().map->FResourceList;
    const std::int32_t i =
        list.AddResource(TSiteClass::GameRes, Hex.x, Hex.y, major(Owner), 1, false);
    TGameRes* r = list.GetItem(i)->AsResource();
    r->FCurrentCountry = major(Receiver);
    return r;
  }
  bool Find(TGameRes* R, TSmallPoint From, TSmallPoint To, std::uint8_t Mode = 3,
            bool Capacities = true, bool Assessments = true, bool Book = false) {
    return FindRoute(session(), R, From, To, Assessments, Book, Capacities, Mode,
                     TRouteTarget::rtResource);
  }
  // The route's hexes in order.
  static std::vector<TSmallPoint> Hexes(const TGameRes& R) {
    std::vector<TSmallPoint> hexes;
    const TRouteHexList& route = R.Route();
    for (std::int32_t i = 0; i < route.Count(); ++i) {
      const TRouteHex step = route.GetItem(i);
      hexes.push_back({static_cast<std::int16_t>(step.Column), static_cast<std::int16_t>(step.Row)});
    }
    return hexes;
  }
  TSmallPoint AxisBox(std::uint8_t SA) { return session().seaAreas->GetItem(SA)->AxisBoxZero(); }
  TSmallPoint AlliedBox(std::uint8_t SA) {
    return session().seaAreas->GetItem(SA)->AlliedBoxZero();
  }
};

TEST_F(ResourceRouteTest, ALandRouteRunsOverRailAndAtMostOneStraitsHexside) {
  struct Case {
    const char* name;
    THexsideTerrainSet sides;
    std::function<void()> set;
    bool found;
  };
  const Case cases[] = {
      {"along a railway", HexsideBit(hsRail), nullptr, true},
      {"roads count as rail", HexsideBit(hsRoad), nullptr, true},
      {"clear hexsides carry nothing", 0, nullptr, false},
      {"one straits hexside is crossed", HexsideBit(hsRail),
       [this] { Link(At(1), At(2), kStraits); }, true},
      {"a second one is not",
       HexsideBit(hsRail),
       [this] {
         Link(At(1), At(2), kStraits);
         Link(At(3), At(4), kStraits);
       },
       false},
      {"not through a hex of a power that refuses its hexes", HexsideBit(hsRail),
       [this] { session().map->SetHexControlID(At(2).x, At(2).y, fixture::Italy); }, false},
      {"open where that power allows them", HexsideBit(hsRail),
       [this] {
         session().map->SetHexControlID(At(2).x, At(2).y, fixture::Italy);
         major(MC::mcGermany)->AllowHexUse = MajorSetOf(MC::mcGermany) | MajorSetOf(MC::mcItaly);
         major(MC::mcItaly)->AllowHexUse = MajorSetOf(MC::mcItaly, MC::mcGermany);
       },
       true},
      {"not outside the countries of the area of play", HexsideBit(hsRail),
       [this] { session().setup.gameAreaCountries.reset(fixture::Germany); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Corridor(5, c.sides);
    if (c.set) c.set();
    ResetResourceRouteHexGrid(session());
    TGameRes* r = Resource(At(0));
    EXPECT_EQ(Find(r, At(0), At(4), 1), c.found);
    EXPECT_EQ(r->Route().Count(), c.found ? 5 : 0);
    session().setup.gameAreaCountries.set();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->AllowHexUse = MajorSetOf(static_cast<MC>(mc));
    }
  }
}

// The steps stand from the resource to the destination, each counting the
// steps still to go, carried by the receiving power.
TEST_F(ResourceRouteTest, TheStepsRunFromTheResourceAndCountDownToTheDestination) {
  Corridor(4);
  TGameRes* r = Resource(At(0));
  ASSERT_TRUE(Find(r, At(0), At(3), 1));
  ASSERT_EQ(r->Route().Count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    const TRouteHex step = r->Route().GetItem(i);
    EXPECT_EQ((TSmallPoint{static_cast<std::int16_t>(step.Column), static_cast<std::int16_t>(step.Row)}), At(i));
    EXPECT_EQ(step.RouteHexNum, 3 - i);
    EXPECT_TRUE(step.LandHex);
    EXPECT_EQ(step.Convoy_MajorPower, MC::mcGermany);
  }
  // To its own hex: that hex alone.
  ASSERT_TRUE(Find(r, At(0), At(0), 1));
  ASSERT_EQ(r->Route().Count(), 1);
  EXPECT_EQ(r->Route().GetItem(0).RouteHexNum, 0);
  EXPECT_TRUE(r->Route().GetItem(0).LandHex);
}

// An enemy land unit in the resource's hex cuts every route from it, even
// the one to the hex itself; an earlier route is cleared.
TEST_F(ResourceRouteTest, AnEnemyLandUnitOnTheResourceGivesNoRoute) {
  Corridor(3);
  TGameRes* r = Resource(At(0));
  ASSERT_TRUE(Find(r, At(0), At(2), 1));
  Place(*Land(fixture::Commonwealth), At(0));
  EXPECT_FALSE(Find(r, At(0), At(2), 1));
  EXPECT_EQ(r->Route().Count(), 0);
  EXPECT_FALSE(Find(r, At(0), At(0), 1));
}

// From S the straits hexside toward the destination is tried first and
// reaches H over straits, where the second straits hexside to D stops it.
// The railway round by B reaches H again without straits, and that path
// replaces the first: the route crosses one straits hexside, on to D.
TEST_F(ResourceRouteTest, APathWithoutStraitsReplacesOneOverStraits) {
  const TSmallPoint S = At(0), H = At(1), D = At(2), B = Above(S, H);
  for (TSmallPoint hex : {S, H, D, B}) LandHex(hex);
  Link(S, H, kStraits);
  Link(S, B, HexsideBit(hsRail));
  Link(B, H, HexsideBit(hsRail));
  Link(H, D, kStraits);
  TGameRes* r = Resource(S);
  ASSERT_TRUE(Find(r, S, D, 1));
  EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{S, B, H, D}));
}

// Modes 1 to 3 are the only searches; any other is refused and logged
// rather than passed as found.
TEST_F(ResourceRouteTest, AModeOutsideOneToThreeFindsNoRoute) {
  Corridor(3);
  TGameRes* r = Resource(At(0));
  for (std::uint8_t mode : {0, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(Find(r, At(0), At(2), mode));
  }
  EXPECT_TRUE(Find(r, At(0), At(2), 1));
  EXPECT_FALSE(FindRoute(session(), nullptr, At(0), At(2), true, false, true, 1,
                         TRouteTarget::rtResource));
}

// What a hex was found to be stays known to the searches until the grid is
// cleared: a hex that changed hands is looked at again only then.
TEST_F(ResourceRouteTest, AssessmentsHoldUntilTheGridIsCleared) {
  Corridor(4);
  TGameRes* r = Resource(At(0));
  ASSERT_TRUE(Find(r, At(0), At(3), 1));
  session().map->SetHexControlID(At(2).x, At(2).y, fixture::Italy);
  EXPECT_TRUE(Find(r, At(0), At(3), 1)) << "the kept assessment still says the hex is good";
  ResetResourceRouteHexGrid(session());
  EXPECT_FALSE(Find(r, At(0), At(3), 1));
  session().map->SetHexControlID(At(2).x, At(2).y, fixture::Germany);
  EXPECT_FALSE(Find(r, At(0), At(3), 1)) << "the bad one too";
  ResetResourceRouteHexGrid(session());
  EXPECT_TRUE(Find(r, At(0), At(3), 1));
}

// The Burma road: hexes (131, 88) and (131, 89) joined by its hexside.
TEST_F(ResourceRouteTest, TheClosedBurmaRoadCarriesChineseResourcesOnly) {
  const TSmallPoint A{131, 88}, B{131, 89};
  LandHex(A, fixture::China);
  LandHex(B, fixture::China);
  Link(A, B, HexsideBit(hsBurmaRoad));
  major(MC::mcChina)->AllowHexUse = MajorSetOf(MC::mcChina) | MajorSetOf(MC::mcCommonwealth);
  struct Case {
    const char* name;
    MC owner;
    bool open;
    bool found;
  };
  const Case cases[] = {
      {"a Chinese resource, road closed", MC::mcChina, false, true},
      {"a Commonwealth resource for China, road closed", MC::mcCommonwealth, false, false},
      {"the same, road open", MC::mcCommonwealth, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().map->SetBurmaRoadOpen(c.open);
    ResetResourceRouteHexGrid(session());
    TGameRes* r = Resource(A, c.owner, MC::mcChina);
    EXPECT_EQ(Find(r, A, B, 1), c.found);
  }
}

// Overseas: S is a German port on sea 0; sea 0 meets sea 1, sea 1 meets
// sea 2; P is a German port on sea 2, joined by rail to the destination D.
class OverseasRouteTest : public ResourceRouteTest {
 protected:
  static constexpr TSmallPoint S{60, 30}, P{70, 30}, D{71, 30};
  void SetUp() override {
    ResourceRouteTest::SetUp();
    NameSea(0, "North Sea");
    NameSea(1, "Faeroes Gap");
    NameSea(2, "Baltic Sea");
    country(fixture::Germany)->Europe = true;
    for (TSmallPoint hex : {S, P, D}) LandHex(hex);
    Link(P, D, HexsideBit(hsRail));
    Port(S, {0});
    Port(P, {2});
    JoinSeas(0, 1);
    JoinSeas(1, 2);
    Capacity(MC::mcGermany, {0, 1, 2});
  }
};

TEST_F(OverseasRouteTest, AnOverseasRouteCrossesTheSeaAreasBetweenTwoPorts) {
  TGameRes* r = Resource(S);
  ASSERT_TRUE(Find(r, S, D, 3, true, true, true));
  EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{S, AxisBox(0), AxisBox(1), AxisBox(2), P, D}));
  const TRouteHexList& route = r->Route();
  for (std::int32_t i = 0; i < route.Count(); ++i) {
    EXPECT_EQ(route.GetItem(i).RouteHexNum, 5 - i);
    EXPECT_EQ(route.GetItem(i).LandHex, i == 0 || i >= 4);
    EXPECT_EQ(route.GetItem(i).Convoy_MajorPower, MC::mcGermany);
  }
  // Booked: each sea area's convoy point is taken, so the next resource
  // has no way by sea.
  for (std::uint8_t sa : {0, 1, 2}) {
    EXPECT_EQ(session().seaAreas->GetItem(sa)->ConvoyCapacity[0], 0);
  }
  EXPECT_FALSE(Find(Resource(S), S, D, 3, true, true, true));
  // Land only never goes to sea.
  Capacity(MC::mcGermany, {0, 1, 2});
  EXPECT_FALSE(Find(r, S, D, 1));
}

// The same question asked again with nothing changed is answered from the
// routes remembered: the same route, and the sea areas' PreviousSeaArea as
// the search left them. Whatever could change the answer (a convoy point
// taken, a record applied, the grid cleared, another question, a search
// that books or reads no assessment, an enemy unit put on the resource's
// hex) makes a search of its own, whose
// answer is the game's as it then stands.
TEST_F(OverseasRouteTest, AQuestionAskedAgainWithNothingChangedIsRemembered) {
  TGameRes* r = Resource(S);
  TSeaAreaTable& seas = *session().seaAreas;
  const auto previous = [&] {
    std::vector<std::uint8_t> p;
    for (std::int32_t sa = 0; sa < seas.Count(); ++sa) p.push_back(seas.GetItem(sa)->PreviousSeaArea);
    return p;
  };
  ASSERT_TRUE(Find(r, S, D));
  const std::vector<TSmallPoint> route = Hexes(*r);
  const std::vector<std::uint8_t> searched = previous();
  TResourceRouteState& state = ResourceRoutes(session());
  const std::int64_t answered = state.MemoAnswers;
  r->RoutePtr().Clear();
  for (std::int32_t sa = 0; sa < seas.Count(); ++sa) seas.GetItem(sa)->PreviousSeaArea = 7;
  EXPECT_TRUE(Find(r, S, D));
  EXPECT_EQ(state.MemoAnswers, answered + 1);
  EXPECT_EQ(Hexes(*r), route);
  EXPECT_EQ(previous(), searched);

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> ask;
    bool found;
  };
  const Case cases[] = {
      {"a convoy point taken", [&] { Capacity(MC::mcGermany, {1}, 0); }, [&] { return Find(r, S, D); },
       false},
      {"a record applied", [&] { SendResourceAction(session(), *r, TResourceAction::raProduction, 0); },
       [&] { return Find(r, S, D); }, true},
      {"the grid cleared", [&] { ResetResourceRouteHexGrid(session()); },
       [&] { return Find(r, S, D); }, true},
      {"land only", [] {}, [&] { return Find(r, S, D, 1); }, false},
      {"without capacities", [] {}, [&] { return Find(r, S, D, 3, false); }, false},
      {"no assessments", [] {}, [&] { return Find(r, S, D, 3, true, false); }, true},
      {"booking", [] {}, [&] { return Find(r, S, D, 3, true, true, true); }, true},
      // Last: the unit stays.
      {"an enemy land unit on the resource", [&] { Place(*Land(fixture::Commonwealth), S); },
       [&] { return Find(r, S, D); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capacity(MC::mcGermany, {0, 1, 2});
    ASSERT_TRUE(Find(r, S, D));
    ASSERT_TRUE(Find(r, S, D));
    const std::int64_t before = state.MemoAnswers;
    c.change();
    EXPECT_EQ(c.ask(), c.found);
    EXPECT_EQ(state.MemoAnswers, before) << "searched afresh";
  }
}

// A route chosen earlier, checked and then used: Q is a German hex joined
// by rail to the port S, so the route leaves land at S.
class ChosenRouteTest : public OverseasRouteTest {
 protected:
  static constexpr TSmallPoint Q{59, 30};
  void SetUp() override {
    OverseasRouteTest::SetUp();
    LandHex(Q);
    Link(Q, S, HexsideBit(hsRail));
    for (TSmallPoint port : {S, P}) {
      session().map->FShippingList.Add(TSiteClass::ShippingHex, port.x, port.y, nullptr);
    }
    // The steps at sea are read from the map.
    for (std::uint8_t sa : {0, 1, 2}) session().map->SetHexSeaArea(AxisBox(sa).x, AxisBox(sa).y, sa);
  }
  // The route found from Q, not booked.
  void Choose(TGameRes* r, TRouteHexList& route) {
    EXPECT_TRUE(Find(r, Q, D));
    r->Route().CopyTo(route);
  }
  static std::vector<TSmallPoint> Hexes(const TRouteHexList& route) {
    std::vector<TSmallPoint> hexes;
    for (std::int32_t i = 0; i < route.Count(); ++i) {
      hexes.push_back({static_cast<std::int16_t>(route.GetItem(i).Column),
                       static_cast<std::int16_t>(route.GetItem(i).Row)});
    }
    return hexes;
  }
};

// Checked, the route leaves its two land legs; used, it books a convoy
// point in each sea area and a shipment at both limited ports, and becomes
// the resource's route counting down to the destination. The same route
// then fails for want of convoys.
TEST_F(ChosenRouteTest, AValidatedRouteIsUsedOnceItsConvoysAreBooked) {
  TGameRes* r = Resource(Q);
  TRouteHexList chosen;
  Choose(r, chosen);
  r->RoutePtr().Clear();
  TMajorCountry* germany = major(MC::mcGermany);
  ASSERT_TRUE(ValidateRoute(session(), r, germany, chosen));
  TResourceRouteState& state = ResourceRoutes(session());
  EXPECT_EQ(Hexes(state.DepartureLeg()), (std::vector<TSmallPoint>{Q, S}));
  EXPECT_EQ(Hexes(state.ArrivalLeg()), (std::vector<TSmallPoint>{P, D}));
  for (std::uint8_t sa : {0, 1, 2}) {
    EXPECT_EQ(session().seaAreas->GetItem(sa)->ConvoyCapacity[0], 1) << "a check books nothing";
  }

  ASSERT_TRUE(UseRoute(session(), r, germany, chosen));
  EXPECT_EQ(Hexes(r->Route()), Hexes(chosen));
  for (std::int32_t i = 0; i < r->Route().Count(); ++i) {
    EXPECT_EQ(r->Route().GetItem(i).RouteHexNum, r->Route().Count() - 1 - i);
  }
  for (std::uint8_t sa : {0, 1, 2}) EXPECT_EQ(session().seaAreas->GetItem(sa)->ConvoyCapacity[0], 0);
  EXPECT_EQ(session().map->GetShipped(S.x, S.y), 1);
  EXPECT_EQ(session().map->GetShipped(P.x, P.y), 1);
  EXPECT_FALSE(ValidateRoute(session(), r, germany, chosen));
  // A land route books nothing and stands.
  EXPECT_TRUE(UseRoute(session(), r, germany, state.DepartureLeg()));
}

// A resource on a port puts to sea from its own hex: no land leg, the hex's
// shipment counted and the route still starting there.
TEST_F(ChosenRouteTest, AResourceOnAPortSailsFromItsOwnHex) {
  TGameRes* r = Resource(S);
  ASSERT_TRUE(Find(r, S, D));
  TRouteHexList chosen;
  r->Route().CopyTo(chosen);
  r->RoutePtr().Clear();
  ASSERT_TRUE(ValidateRoute(session(), r, major(MC::mcGermany), chosen));
  EXPECT_EQ(ResourceRoutes(session()).DepartureLeg().Count(), 0);
  ASSERT_TRUE(UseRoute(session(), r, major(MC::mcGermany), chosen));
  EXPECT_EQ(Hexes(r->Route()), Hexes(chosen));
  EXPECT_EQ(session().map->GetShipped(S.x, S.y), 1);
}

// Each part of a chosen route is looked at again.
TEST_F(ChosenRouteTest, AChosenRouteFailsWhereTheGameNoLongerCarriesIt) {
  struct Case {
    const char* name;
    std::function<void(bool)> change;  // true: made, false: undone
  };
  TMap& map = *session().map;
  const auto link = [this](TSmallPoint A, TSmallPoint B) {
    return [this, A, B](bool cut) { Link(A, B, cut ? THexsideTerrainSet{} : HexsideBit(hsRail)); };
  };
  const auto shipped = [&map](TSmallPoint Port) {
    return [&map, Port](bool full) { map.SetShipped(Port.x, Port.y, full ? 5 : 0); };
  };
  const Case cases[] = {
      {"the rail to the departure port is cut", link(Q, S)},
      {"the departure port shipped five", shipped(S)},
      {"the departure port is no port",
       [&map](bool gone) { map.SetPort(S.x, S.y, gone ? TPortTypes::ptNone : TPortTypes::ptMinor); }},
      {"no convoy in the middle sea area",
       [this](bool none) { Capacity(MC::mcGermany, {1}, none ? 0 : 1); }},
      {"the arrival port shipped five", shipped(P)},
      {"the rail from the arrival port is cut", link(P, D)},
  };
  TGameRes* r = Resource(Q);
  TRouteHexList chosen;
  Choose(r, chosen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetResourceRouteHexGrid(session());
    EXPECT_TRUE(ValidateRoute(session(), r, major(MC::mcGermany), chosen));
    c.change(true);
    ResetResourceRouteHexGrid(session());
    EXPECT_FALSE(ValidateRoute(session(), r, major(MC::mcGermany), chosen));
    c.change(false);
  }
}

// Another power's convoys carry where the receiver has none, when it lets
// them: the route then names that carrier for the sea area it pays for.
TEST_F(ChosenRouteTest, AnAllowedPowersConvoyCarriesWhereTheReceiverHasNone) {
  TGameRes* r = Resource(Q);
  TRouteHexList chosen;
  Choose(r, chosen);
  Capacity(MC::mcGermany, {1}, 0);
  TMajorCountry* germany = major(MC::mcGermany);
  EXPECT_FALSE(ValidateRoute(session(), r, germany, chosen));
  Capacity(MC::mcItaly, {1});
  EXPECT_FALSE(ValidateRoute(session(), r, germany, chosen)) << "Italy does not let Germany";
  major(MC::mcItaly)->AllowConvoyUse = MajorSetOf(MC::mcItaly, MC::mcGermany);
  ASSERT_TRUE(ValidateRoute(session(), r, germany, chosen));
  ASSERT_TRUE(UseRoute(session(), r, germany, chosen));
  EXPECT_EQ(r->Route().GetItem(3).Convoy_MajorPower, MC::mcItaly);
  EXPECT_EQ(session().seaAreas->GetItem(1)->ConvoyCapacity[static_cast<std::size_t>(MC::mcItaly)], 0);
}

// Lent build points look for a receiving site of the receiver: Germany's
// corridor At(0) to At(2) runs on by rail into Italy, At(3) to At(6), with
// Italian cities at At(4) and at the capital At(6), one point of room each.
class LentBuildPointsTest : public ResourceRouteTest {
 protected:
  void SetUp() override {
    ResourceRouteTest::SetUp();
    Corridor(7);
    for (int i = 3; i < 7; ++i) LandHex(At(i), fixture::Italy);
    major(MC::mcItaly)->SetCapital(At(6));
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    for (int i : {6, 4}) Dest().AddSite(City(At(i), MC::mcItaly));
    // A German site after them ends the receiver's sites.
    Dest().AddSite(City(At(2), MC::mcGermany));
  }
  TFactoryList& Dest() { return session().tradeAgreements->FactoryDest; }
  TCity* City(TSmallPoint Hex, MC Owner) {
    TSiteList& cities = session().map->FCityList;
    auto* city = static_cast<TCity*>(cities.GetItem(cities.Add(TSiteClass::City, Hex.x, Hex.y, major(Owner))));
    city->ReceivingAvailable = 1;
    return city;
  }
  TFactoryHex* Factory(TSmallPoint Hex) {
    TFactoryList& factories = session().map->FFactoryList;
    factories.Add(TSiteClass::FactoryHex, Hex.x, Hex.y, major(MC::mcGermany));
    factories.SetFactoryType(Hex.x, Hex.y, TFactoryTypes::ftR);
    return factories.Search(Hex.x, Hex.y);
  }
  TGameRes* Lent(TSmallPoint Hex, TSiteClass Kind = TSiteClass::BuildResource) {
    TGameResList& list = session().map->FResourceList;
    TGameRes* r = list.GetItem(list.AddResource(Kind, Hex.x, Hex.y, major(MC::mcGermany), 1, false))
                      ->AsResource();
    r->Source_Country = major(MC::mcGermany);
    r->FCurrentCountry = major(MC::mcItaly);
    r->FTradeCountry = major(MC::mcItaly);
    return r;
  }
  bool Send(TGameRes* r) { return FindRouteForResource(session(), r, kNoHex, true, true, true); }
};

// Each point goes to the nearest site to the capital with room, from the
// lending factory, which lends one point less each time; with the room
// gone the receiver's sites end at the first site of another power.
TEST_F(LentBuildPointsTest, LentPointsGoToTheReceiversSitesWithRoom) {
  TFactoryHex* lender = Factory(At(0));
  lender->LendingAvailable = 2;
  for (int i : {6, 4}) {
    SCOPED_TRACE(i);
    TGameRes* r = Lent(At(0));
    ASSERT_TRUE(Send(r));
    EXPECT_EQ(r->FDestination, At(i));
    EXPECT_EQ(r->FDefaultDestination, At(i));
    EXPECT_EQ(Hexes(*r).front(), At(0));
    EXPECT_EQ(Hexes(*r).back(), At(i));
    EXPECT_EQ(r->Curr_Action(), TResourceAction::raSave);
    EXPECT_EQ(r->ReceivingTradeCountry, major(MC::mcItaly));
    EXPECT_EQ(static_cast<TCity*>(session().map->FCityList.Search(At(i).x, At(i).y))->ReceivingAvailable, 0);
  }
  EXPECT_EQ(lender->LendingAvailable, 0);
  EXPECT_FALSE(Send(Lent(At(0))));
}

// Cut off at home, lent points leave from another factory of the lender
// that still has production in use; saved build points never do.
TEST_F(LentBuildPointsTest, CutOffPointsLeaveFromAnotherSendingFactory) {
  const TSmallPoint cut{54, 25};
  LandHex(cut);
  TFactoryHex* other = Factory(At(1));
  session().tradeAgreements->FactorySource.AddSite(other);
  TGameRes* saved = Lent(cut, TSiteClass::BuildPointResource);
  EXPECT_FALSE(Send(saved));
  TGameRes* r = Lent(cut);
  other->UsableCount = 1;
  EXPECT_FALSE(Send(r)) << "all of its production is used";
  other->UsableCount = 0;
  ASSERT_TRUE(Send(r));
  EXPECT_EQ(r->Location, At(1));
  EXPECT_EQ(r->FDestination, At(6));
}

// A limited port ships five resources a turn: the sixth is refused while
// capacities count, and taken when they do not (the convoys at sea carry).
TEST_F(OverseasRouteTest, ALimitedPortRefusesTheSixthResourceWithCapacities) {
  session().map->FShippingList.Add(TSiteClass::ShippingHex, P.x, P.y, nullptr);
  for (std::uint8_t sa : {0, 1, 2}) {
    session().map->SetHexSeaArea(AxisBox(sa).x, AxisBox(sa).y, sa);
    auto* convoy = new TNavalUnit("Convoy", fixture::Germany, TUnitType::utConvoy, 1940);
    Place(*convoy, AxisBox(sa));
  }
  TGameRes* r = Resource(S);
  session().map->SetShipped(P.x, P.y, 4);
  EXPECT_TRUE(Find(r, S, D, 3, true, true, true));
  EXPECT_EQ(session().map->GetShipped(P.x, P.y), 5) << "the fifth is booked at the arrival port";
  Capacity(MC::mcGermany, {0, 1, 2});
  EXPECT_FALSE(Find(r, S, D, 3, true));
  EXPECT_TRUE(Find(r, S, D, 3, false));
}

// A European destination lands at a European port only.
TEST_F(OverseasRouteTest, AEuropeanDestinationLandsOnlyAtAEuropeanPort) {
  LandHex(P, fixture::Eritrea);
  session().map->SetHexControlID(P.x, P.y, fixture::Germany);
  TGameRes* r = Resource(S);
  EXPECT_FALSE(Find(r, S, D));
  country(fixture::Eritrea)->Europe = true;
  ResetResourceRouteHexGrid(session());
  EXPECT_TRUE(Find(r, S, D));
}

// Equal ways by sea: the ties of the nearest sea area and of the
// predecessor.
class SeaTiesTest : public ResourceRouteTest {
 protected:
  void SetUp() override {
    ResourceRouteTest::SetUp();
    for (std::uint8_t sa = 0; sa < 5; ++sa) Capacity(MC::mcGermany, {sa});
  }
};

// S reaches port A (on sea 0) over a straits hexside and port B (on sea 1)
// by rail. Both seas touch a port joined to the destination D, which lies
// in a country any sea area may land for. Sea 1, reached without straits,
// goes first although sea 0 is the earlier one.
TEST_F(SeaTiesTest, ASeaAreaReachedWithoutStraitsIsExpandedFirst) {
  const TSmallPoint S = At(0), A = At(1), B = Above(S, A);
  const TSmallPoint C0{100, 40}, C1{102, 40}, D{101, 40};
  for (TSmallPoint hex : {S, A, B}) LandHex(hex);
  for (TSmallPoint hex : {C0, C1, D}) LandHex(hex, fixture::Spain);
  session().map->SetHexControlID(D.x, D.y, fixture::Germany);
  for (TSmallPoint hex : {C0, C1}) session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  Link(S, A, kStraits);
  Link(S, B, HexsideBit(hsRail));
  Link(C0, D, HexsideBit(hsRail));
  Link(C1, D, HexsideBit(hsRail));
  Port(A, {0});
  Port(B, {1});
  Port(C0, {0});
  Port(C1, {1});
  TGameRes* r = Resource(S);
  ASSERT_TRUE(Find(r, S, D));
  EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{S, B, AxisBox(1), C1, D}));
  // Without the straits, the earlier sea area stays first.
  Link(S, A, HexsideBit(hsRail));
  ResetResourceRouteHexGrid(session());
  ASSERT_TRUE(Find(r, S, D));
  EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{S, A, AxisBox(0), C0, D}));
}

// From sea 0 two equal ways, over sea 1 and over sea 2, lead to sea 3,
// the only one with a port toward D: sea 3 keeps the predecessor expanded
// last.
TEST_F(SeaTiesTest, AmongEqualPredecessorsTheOneExpandedLastLeads) {
  const TSmallPoint S{60, 30}, C{80, 30}, D{81, 30};
  LandHex(S);
  LandHex(C, fixture::Spain);
  LandHex(D, fixture::Spain);
  for (TSmallPoint hex : {C, D}) session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  Link(C, D, HexsideBit(hsRail));
  Port(S, {0});
  Port(C, {3});
  JoinSeas(0, 1);
  JoinSeas(0, 2);
  JoinSeas(1, 3);
  JoinSeas(2, 3);
  TGameRes* r = Resource(S);
  ASSERT_TRUE(Find(r, S, D));
  EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{S, AxisBox(0), AxisBox(2), AxisBox(3), C, D}));
  EXPECT_EQ(session().seaAreas->GetItem(3)->PreviousSeaArea, 2);
}

// Japan to the United States: from a Japanese port on Japanese Coast
// (sea 0) through sea 1 to West Coast (sea 2) and a port in the United
// States. Sea 1 must be one of the five trade sea areas.
TEST_F(ResourceRouteTest, JapanToTheUnitedStatesKeepsToTheFiveTradeSeaAreas) {
  const TSmallPoint J{60, 30}, U{70, 30}, D{71, 30};
  LandHex(J, fixture::Japan);
  LandHex(U, fixture::UnitedStates);
  LandHex(D, fixture::UnitedStates);
  Link(U, D, HexsideBit(hsRail));
  Port(J, {0});
  Port(U, {2});
  JoinSeas(0, 1);
  JoinSeas(1, 2);
  NameSea(0, "Japanese Coast");
  NameSea(2, "West Coast");
  Capacity(MC::mcJapan, {0, 1, 2});
  struct Case {
    const char* name;
    const char* middle;
    bool found;
  };
  const Case cases[] = {
      {"through the North Pacific", "North Atlantic", false},
      {"through Central Pacific", "Central Pacific", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().seaAreaIDs->ids.fill(255);
    NameSea(0, "Japanese Coast");
    NameSea(2, "West Coast");
    NameSea(1, c.middle);
    ResetResourceRouteHexGrid(session());
    TGameRes* r = Resource(J, MC::mcJapan, MC::mcUnitedStates);
    EXPECT_EQ(Find(r, J, D), c.found);
    if (c.found) {
      EXPECT_EQ(Hexes(*r), (std::vector<TSmallPoint>{J, AlliedBox(0), AlliedBox(1), AlliedBox(2), U, D}));
      EXPECT_EQ(r->Route().GetItem(1).Convoy_MajorPower, MC::mcJapan);
    }
  }
}

}  // namespace resource_routes_test
}  // namespace veltrana
