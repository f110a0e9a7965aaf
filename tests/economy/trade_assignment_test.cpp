// Trade resource assignment on a small world: a rail corridor of German hexes
// in row 80 ending at a German factory, lenders' sites along it. Which sites
// fill an agreement in which pass, what the Barbarossa shortcut and the
// Narvik rule stop, how lent build points are placed and counted, and that a
// site given to a trade keeps its decision when the leftovers are marked.

#include "economy/trade_assignment.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "route_world.h"
#include "economy/resource_routes.h"
#include "world/route_hex_list.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {
namespace trade_assignment_test {

using namespace testing;
using enum THexsideTerrainTypes;
using enum TResourceAction;

class TradeAssignmentTest : public RouteWorldTest {
 protected:
  void SetUp() override {
    RouteWorldTest::SetUp();
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    UseScenario(TScenarioType::scGlobalWar);
    session().Game()->BypassPhase(TPhase::pProduction);
    for (int i = 0; i < kLength; ++i) {
      LandHex(At(i));
      if (i > 0) Link(At(i - 1), At(i));
    }
    factory = Factory(At(kLength - 1), 3);
  }

  static constexpr std::int16_t kRow = 80, kFirst = 60;
  static constexpr int kLength = 5;
  static TSmallPoint At(int i) { return {static_cast<std::int16_t>(kFirst + i), kRow}; }

  void Link(TSmallPoint A, TSmallPoint B) { RouteWorldTest::Link(A, B, HexsideBit(hsRail)); }
  // A factory hex of red factories of its controller, all of them free to
  // take resources (as the computation's preparation leaves them).
  TFactoryHex* Factory(TSmallPoint hex, int reds) {
    TFactoryList& factories = session().map->FFactoryList;
    factories.FactoryAdd(hex.x, hex.y, false);
    constexpr TFactoryTypes kReds[] = {TFactoryTypes::ftN, TFactoryTypes::ftR, TFactoryTypes::ftRR,
                                       TFactoryTypes::ftRRR};
    factories.SetFactoryType(hex.x, hex.y, kReds[reds]);
    TFactoryHex* f = factories.Search(hex.x, hex.y);
    f->UsableCount = static_cast<std::uint8_t>(reds);
    return f;
  }
  TGameRes* Site(TSiteClass kind, TSmallPoint hex, TGovernedArea* source) {
    TGameResList& list = session().map->FResourceList;
    const std::int32_t i = list.AddResource(kind, hex.x, hex.y, nullptr, 1, false);
    TGameRes* r = list.GetItem(i)->AsResource();
    r->Source_Country = source;
    r->SetCurr_Action(raIdle);
    return r;
  }
  TTradeAgreement& Agreement(TMinorCountry* lender, MC receiver, int resources, int oil,
                             int build = 0) {
    TTradeAgreementTable& table = *session().tradeAgreements;
    const std::int32_t i =
        table.Add(lender, major(receiver), static_cast<std::uint8_t>(resources),
                  static_cast<std::uint8_t>(oil), static_cast<std::uint8_t>(build),
                  TTradeLength::tlPermanent);
    return *table.GetItem(i);
  }
  TMinorCountry* Named(const std::string& name) {
    const TNamedCountry nc = NamedCountryOf(name);
    if (TMinorCountry* known = countries().NamedMinor(nc)) return known;
    return AddCountry<TMinorCountry>(name);
  }
  static TNamedCountry NamedCountryOf(const std::string& name) {
    const auto& names = NamedCountryNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<TNamedCountry>(i);
    }
    ADD_FAILURE() << name << " is no named country";
    return TNamedCountry{};
  }
  void NameSea(const std::string& name, std::uint8_t SA) {
    for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
      if (name == TSeaAreaIDs::kNames[i]) session().seaAreaIDs->ids[i] = SA;
    }
  }
  void NamePlace(const std::string& name, TSmallPoint hex) {
    TMap& map = *session().map;
    if (!map.NamedPlaces) map.NamedPlaces = std::make_unique<TNamedPlaces>();
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == name) map.NamedPlaces->Hexes[i] = hex;
    }
  }
  // Back to the corridor alone: no sites, no agreements, no rules.
  void Reset() {
    session().map->FResourceList.Clear();
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    SetOption(TOptionalRule::OilRules, false);
    session().weather.fill(TWeatherTypes::wFine);
    session().map->NamedPlaces.reset();
    ResetResourceRouteHexGrid(session());
    UseScenario(TScenarioType::scGlobalWar);
    factory->UsableCount = 3;
    prod = FreshTable();
  }
  TMinorCountry* Lender() { return minor(fixture::Spain); }
  TMinorCountry* Persia() { return Named("Persia"); }
  // A computation's trade assignment of the resources.
  void Assign() {
    TTradeAssignment work(session(), prod);
    work.Prepare();
    work.AssignTradeResources();
  }
  static bool Delivered(const TGameRes* r, const TMajorCountry* to) {
    return r->FSpecial == TGameResSpecial::resTrade && r->Curr_Country() == to &&
           r->ReceivingTradeCountry == to &&
           (r->FAction == raProduction || r->FAction == raSave);
  }
  bool Listed(const TGameRes* r, MC to) {
    return session().tradeAgreements->TradeResources(to).Search(
               r->ClassKind(), r->Location, static_cast<std::uint8_t>(r->ResourceIndex),
               r->Owner()) != nullptr;
  }

  // Every power produces at a multiple of 1.
  static TProductionTable FreshTable() {
    TProductionTable t{};
    for (TProductionData& d : t) d.PMultiple = 1;
    return t;
  }
  TProductionTable prod = FreshTable();
  TFactoryHex* factory = nullptr;
};

// With the oil rules an oil well fills the other part of an agreement only
// in the last pass, so a mine later in the list goes first; without them the
// first site in the list goes, well or mine.
TEST_F(TradeAssignmentTest, OilFillsTheOtherPartAnyPassOnlyWithoutTheOilRules) {
  for (const bool oilRules : {false, true}) {
    SCOPED_TRACE(oilRules ? "oil rules on" : "oil rules off");
    Reset();
    SetOption(TOptionalRule::OilRules, oilRules);
    TMinorCountry* spain = minor(fixture::Spain);
    TGameRes* well = Site(TSiteClass::OilResource, At(0), spain);
    TGameRes* mine = Site(TSiteClass::GameRes, At(1), spain);
    Agreement(spain, MC::mcGermany, 1, 0);
    Assign();
    TMajorCountry* germany = major(MC::mcGermany);
    EXPECT_EQ(Delivered(well, germany), !oilRules);
    EXPECT_EQ(Delivered(mine, germany), oilRules);
    EXPECT_TRUE(Listed(oilRules ? mine : well, MC::mcGermany));
    const TGameRes* given = oilRules ? mine : well;
    EXPECT_EQ(given->FCurrentFactory, factory);
    EXPECT_EQ(given->Route().Count(), kLength - (oilRules ? 1 : 0));
    EXPECT_EQ(given->SendingTradeCountry, spain->ControllingMajorPower());
    EXPECT_EQ(session().tradeAgreements->GetItem(0)->NonOilAmt, 0);
  }
}

// The oil part takes a usable well and leaves a damaged one; a Persian site
// fills an agreement only in row 80.
TEST_F(TradeAssignmentTest, WhichSitesMayFillTheOilPart) {
  struct Case {
    const char* name;
    std::function<TGameRes*()> site;
    bool delivered;
  };
  const Case cases[] = {
      {"a well", [this] { return Site(TSiteClass::OilResource, At(0), Lender()); }, true},
      {"a damaged well",
       [this] {
         TGameRes* r = Site(TSiteClass::OilResource, At(0), Lender());
         static_cast<TOilResource*>(r)->Damaged = true;
         return r;
       },
       false},
      {"a mine is not oil",
       [this] { return Site(TSiteClass::GameRes, At(0), Lender()); }, false},
      {"a Persian well in row 80",
       [this] { return Site(TSiteClass::OilResource, At(0), Persia()); }, true},
      {"a Persian well in row 79",
       [this] {
         const TSmallPoint above = TMap::AdjacentHex(At(0).x, At(0).y, 0).y == kRow - 1
                                       ? TMap::AdjacentHex(At(0).x, At(0).y, 0)
                                       : TMap::AdjacentHex(At(0).x, At(0).y, 1);
         LandHex(above);
         Link(above, At(0));
         return Site(TSiteClass::OilResource, above, Persia());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    TGameRes* r = c.site();
    TMinorCountry* lender = r->Source_Country->AsMinorCountry();
    Agreement(lender, MC::mcGermany, 1, 1);
    Assign();
    EXPECT_EQ(Delivered(r, major(MC::mcGermany)), c.delivered);
  }
}

// The player's override is honoured first, route and all, and stays active;
// an override naming a factory the receiver no longer holds is passed over
// and the site goes to the first factory of the receiver that takes it.
TEST_F(TradeAssignmentTest, AnOverrideIsHonouredWhileTheReceiverHoldsItsFactory) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "the factory held" : "the factory lost");
    Reset();
    TFactoryHex* near = Factory(At(2), 1);
    TMinorCountry* spain = minor(fixture::Spain);
    TMajorCountry* germany = major(MC::mcGermany);
    TGameRes* r = Site(TSiteClass::GameRes, At(0), spain);
    r->FCurrentCountry = germany;
    ASSERT_TRUE(FindRoute(session(), r, At(0), At(4), false, false, false, 1,
                          TRouteTarget::rtResource));
    r->Route().CopyTo(r->OverrideRoutePtr());
    r->RoutePtr().Clear();
    r->FCurrentCountry = nullptr;
    r->FTradeCountry = germany;
    r->OverrideActive = true;
    r->OverrideAction = raProduction;
    r->OverrideFactory = factory;
    if (!held) {
      session().map->SetHexControlID(At(4).x, At(4).y, fixture::Italy);
      factory->SetOwner(major(MC::mcItaly));
    }
    Agreement(spain, MC::mcGermany, 1, 0);
    Assign();
    EXPECT_TRUE(Delivered(r, germany));
    EXPECT_EQ(r->FCurrentFactory, held ? factory : near);
    EXPECT_EQ(r->OverrideActive, held);
    EXPECT_EQ(r->Route().Count(), held ? kLength : 3);
    session().map->FFactoryList.DeleteSite(TSiteClass::FactoryHex, At(2).x, At(2).y);
    session().map->SetHexControlID(At(4).x, At(4).y, fixture::Germany);
    factory->SetOwner(germany);
  }
}

// In Barbarossa a Swedish resource for Germany goes without a route, taking
// one convoy point of the Baltic Sea; with none left it does not go and is
// lost for want of a path.
TEST_F(TradeAssignmentTest, BarbarossaSwedishResourcesTakeBalticConvoyPointsOneByOne) {
  UseScenario(TScenarioType::scBarbarossa);
  NameSea("Baltic Sea", 1);
  std::uint8_t& points =
      session().seaAreas->GetItem(1)->ConvoyCapacity[static_cast<std::size_t>(MC::mcGermany)];
  points = 2;
  TMinorCountry* sweden = Named("Sweden");
  // Off the railway: no route leads from it.
  const TSmallPoint island{70, 80};
  LandHex(island);
  std::vector<TGameRes*> sites;
  for (int i = 0; i < 3; ++i) sites.push_back(Site(TSiteClass::GameRes, island, sweden));
  Agreement(sweden, MC::mcGermany, 3, 0);
  Assign();
  EXPECT_EQ(points, 0);
  TMajorCountry* germany = major(MC::mcGermany);
  int delivered = 0, lost = 0;
  for (const TGameRes* r : sites) {
    if (Delivered(r, germany)) {
      ++delivered;
      EXPECT_EQ(r->Route().Count(), 0);
    }
    if (r->FAction == raLost_NoPath) ++lost;
  }
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(factory->UsableCount, 1);
}

// The Allies holding Narvik in snow or blizzard stop Sweden's trade with
// Germany in the rounds of the minor countries.
TEST_F(TradeAssignmentTest, AlliedNarvikInSnowStopsSwedenToGermany) {
  struct Case {
    const char* name;
    TCountryID holder;
    TWeatherTypes weather;
    bool delivered;
  };
  const Case cases[] = {
      {"German Narvik in snow", fixture::Germany, TWeatherTypes::wSnow, true},
      {"Allied Narvik in fine weather", fixture::Commonwealth, TWeatherTypes::wFine, true},
      {"Allied Narvik in snow", fixture::Commonwealth, TWeatherTypes::wSnow, false},
      {"Allied Narvik in blizzard", fixture::Commonwealth, TWeatherTypes::wBlizzard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    UseScenario(TScenarioType::scBarbarossa);
    NameSea("Baltic Sea", 1);
    session().seaAreas->GetItem(1)->ConvoyCapacity[static_cast<std::size_t>(MC::mcGermany)] = 5;
    const TSmallPoint narvik{62, 30};
    LandHex(narvik, c.holder);
    NamePlace("Narvik", narvik);
    session().weather.fill(c.weather);
    TMinorCountry* sweden = Named("Sweden");
    TGameRes* r = Site(TSiteClass::GameRes, At(0), sweden);
    Agreement(sweden, MC::mcGermany, 1, 0);
    Assign();
    EXPECT_EQ(Delivered(r, major(MC::mcGermany)), c.delivered);
    EXPECT_EQ(r->FAction, c.delivered ? raProduction : raLost_NoPath);
  }
}

// A site given to a trade in an earlier pass keeps its decision when the
// leftovers are marked lost: the unfilled part falls on a site not yet given.
TEST_F(TradeAssignmentTest, ASiteGivenEarlierKeepsItsDecisionThroughTheLeftovers) {
  TMinorCountry* spain = minor(fixture::Spain);
  TGameRes* given = Site(TSiteClass::GameRes, At(0), spain);
  const TSmallPoint island{70, 80};
  LandHex(island);
  TGameRes* stranded = Site(TSiteClass::GameRes, island, spain);
  TGameRes* other = Site(TSiteClass::GameRes, At(1), minor(fixture::Poland));
  Agreement(spain, MC::mcGermany, 2, 0);
  Assign();
  TMajorCountry* germany = major(MC::mcGermany);
  EXPECT_TRUE(Delivered(given, germany));
  EXPECT_EQ(given->FCurrentFactory, factory);
  EXPECT_EQ(stranded->FAction, raLost_NoPath);
  EXPECT_EQ(stranded->FSpecial, TGameResSpecial::resTrade);
  EXPECT_EQ(stranded->ReceivingTradeCountry, germany);
  EXPECT_TRUE(Listed(stranded, MC::mcGermany));
  EXPECT_EQ(other->FSpecial, TGameResSpecial::resNone);
  EXPECT_EQ(session().tradeAgreements->GetItem(0)->NonOilAmt, 0);
}

// A receiving site is remembered as having no way for the turn: a second
// computation does not search it again until the production planning
// starts over.
TEST_F(TradeAssignmentTest, AMajorPowersSiteWithoutAWayIsNotSearchedAgainThisTurn) {
  TMajorCountry* italy = major(MC::mcItaly);
  const TSmallPoint island{70, 80};
  LandHex(island, fixture::Italy);
  TGameRes* r = Site(TSiteClass::GameRes, island, italy);
  Agreement(italy, MC::mcGermany, 1, 0);
  Assign();
  EXPECT_EQ(r->FAction, raLost_NoPath);
  const auto& hexes = NoTradeWayHexes(session(), MC::mcItaly, MC::mcGermany);
  ASSERT_EQ(hexes.size(), 1u);
  EXPECT_EQ(hexes[0], island);
  ResetResourceRouteHexGrid(session());
  EXPECT_TRUE(NoTradeWayHexes(session(), MC::mcItaly, MC::mcGermany).empty());
}

// Lent build points: each lender counts what all its agreements lend, and
// each city or major port of a receiver without a factory becomes a
// receiving site: one point for a port, for a city one, one more when it is
// a major port, one more when it is its controller's capital.
TEST_F(TradeAssignmentTest, LentBuildPointsAndTheReceivingSitesOfTheReceivers) {
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetCapital(At(0));
  Agreement(germany, MC::mcItaly, 0, 0, 5);
  Agreement(germany, MC::mcJapan, 0, 0, 3);
  TMap& map = *session().map;
  const auto place = [&](TSmallPoint hex, TCountryID holder, bool city, TPortTypes port) {
    LandHex(hex, holder);
    if (city) {
      map.SetCity(hex.x, hex.y, TCityTypes::cyCity);
      map.FCityList.Add(TSiteClass::City, hex.x, hex.y, nullptr);
      static_cast<TBPReceivingSite*>(map.FCityList.Search(hex.x, hex.y))->ReceivingAvailable = 1;
    }
    if (port != TPortTypes::ptNone) {
      map.SetPort(hex.x, hex.y, port);
      map.FPortList.Add(TSiteClass::Port, hex.x, hex.y, nullptr);
      static_cast<TBPReceivingSite*>(map.FPortList.Search(hex.x, hex.y))->ReceivingAvailable = 1;
    }
  };
  const TSmallPoint rome{80, 40}, naples{82, 40}, taranto{84, 40}, genoa{86, 40}, bari{88, 40},
      hamburg{90, 40};
  major(MC::mcItaly)->SetCapital(rome);
  place(rome, fixture::Italy, true, TPortTypes::ptMajor);
  place(naples, fixture::Italy, true, TPortTypes::ptNone);
  place(taranto, fixture::Italy, false, TPortTypes::ptMajor);
  place(genoa, fixture::Italy, false, TPortTypes::ptMajor);
  map.SetCaptured(genoa.x, genoa.y, true);
  place(bari, fixture::Italy, false, TPortTypes::ptMinor);
  place(hamburg, fixture::Germany, true, TPortTypes::ptMajor);

  TTradeAssignment work(session(), prod);
  work.Prepare();
  work.CountLentBuildPoints();
  EXPECT_EQ(work.BPLent[static_cast<std::size_t>(MC::mcGermany)], 8);
  EXPECT_EQ(work.BPLent[static_cast<std::size_t>(MC::mcItaly)], 0);
  work.OfferReceivingSites();
  std::vector<std::pair<TSmallPoint, int>> receiving;
  for (std::int32_t i = 0; i < work.FactoryDest().Count(); ++i) {
    const auto* site = static_cast<const TFactoryHex*>(work.FactoryDest().GetItem(i));
    if (site->Location == factory->Location) continue;
    EXPECT_EQ(site->Owner(), major(MC::mcItaly));
    receiving.emplace_back(site->Location, site->ReceivingAvailable);
  }
  const std::vector<std::pair<TSmallPoint, int>> expected = {{rome, 3}, {naples, 1}, {taranto, 1}};
  EXPECT_EQ(receiving, expected);
}

// Build points reach the receiver's capital over the railway, as many as it
// may receive; the rest are lost for want of a path.
TEST_F(TradeAssignmentTest, LentBuildPointsAreDeliveredUpToWhatTheCapitalReceives) {
  for (const bool majorPort : {false, true}) {
    SCOPED_TRACE(majorPort ? "a capital that is a major port" : "a capital without a port");
    Reset();
    TMajorCountry* germany = major(MC::mcGermany);
    TMajorCountry* italy = major(MC::mcItaly);
    germany->SetCapital(At(0));
    TFactoryHex* berlin = Factory(At(0), 3);
    berlin->UsableCount = 0;  // all three produce
    TMap& map = *session().map;
    const TSmallPoint rome = At(3);
    LandHex(rome, fixture::Italy);
    italy->SetCapital(rome);
    map.SetCity(rome.x, rome.y, TCityTypes::cyCity);
    if (map.FCityList.Search(rome.x, rome.y) == nullptr) {
      map.FCityList.Add(TSiteClass::City, rome.x, rome.y, nullptr);
    }
    static_cast<TBPReceivingSite*>(map.FCityList.Search(rome.x, rome.y))->ReceivingAvailable = 2;
    if (majorPort) map.SetPort(rome.x, rome.y, TPortTypes::ptMajor);
    prod[static_cast<std::size_t>(MC::mcGermany)].BPProduced = 3;
    Agreement(germany, MC::mcItaly, 0, 0, 3);

    TTradeAssignment work(session(), prod);
    work.Prepare();
    work.AssignTradeBuildPoints();
    int delivered = 0, lost = 0;
    const TGameResList& list = map.FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* r = list.GetItem(i)->AsResource();
      if (r->ClassKind() != TSiteClass::BuildResource) continue;
      if (r->FAction == raSave && r->FDestination == rome) {
        ++delivered;
        EXPECT_EQ(r->FSpecial, TGameResSpecial::resTrade);
        EXPECT_EQ(r->SendingTradeCountry, germany);
      } else if (r->FAction == raLost_NoPath) {
        ++lost;
        EXPECT_EQ(r->FSpecial, TGameResSpecial::resTrade);
      }
    }
    EXPECT_EQ(delivered, majorPort ? 3 : 2);
    EXPECT_EQ(lost, majorPort ? 0 : 1);
    EXPECT_EQ(prod[static_cast<std::size_t>(MC::mcGermany)].BPSent, delivered);
    EXPECT_EQ(prod[static_cast<std::size_t>(MC::mcItaly)].BPReceived, delivered);
    EXPECT_EQ(work.FactoryDest().Count(), 0);
    map.FFactoryList.DeleteSite(TSiteClass::FactoryHex, At(0).x, At(0).y);
    LandHex(rome);
    map.SetCity(rome.x, rome.y, TCityTypes::cyNone);
    map.SetPort(rome.x, rome.y, TPortTypes::ptNone);
  }
}

// With its capital lost a lender places its lent build points on its
// factories with production to spare, up to what it produced; the third of
// three lent with two produced is short of build points.
TEST_F(TradeAssignmentTest, ALenderWithoutItsCapitalPlacesNoMoreThanItProduced) {
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetCapital(At(0));
  session().map->SetHexControlID(At(0).x, At(0).y, fixture::Commonwealth);
  factory->UsableCount = 1;  // two of three to spare: room for two
  prod[static_cast<std::size_t>(MC::mcGermany)].BPProduced = 2;
  Agreement(germany, MC::mcItaly, 0, 0, 3);

  TTradeAssignment work(session(), prod);
  work.Prepare();
  work.AssignTradeBuildPoints();
  std::vector<const TGameRes*> placed, short_;
  const TGameResList& list = session().map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TGameRes* r = list.GetItem(i)->AsResource();
    if (r->ClassKind() != TSiteClass::BuildResource) continue;
    if (r->Location == factory->Location) placed.push_back(r);
    if (r->FAction == raInsufficient_BPs) short_.push_back(r);
  }
  ASSERT_EQ(placed.size(), 2u);
  ASSERT_EQ(short_.size(), 1u);
  EXPECT_EQ(short_[0]->Location, At(0));
  EXPECT_EQ(short_[0]->SendingTradeCountry, germany);
  EXPECT_EQ(short_[0]->FSpecial, TGameResSpecial::resTrade);
  // Italy has no site to receive them: the two placed are lost for want of
  // a path.
  for (const TGameRes* r : placed) {
    EXPECT_EQ(r->FAction, raLost_NoPath);
    EXPECT_EQ(r->Source_Country, germany);
  }
}

}  // namespace trade_assignment_test
}  // namespace veltrana
