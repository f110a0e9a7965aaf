// The repairs a restore makes to broken transport links: one numbered
// message each, and the links put right.

#include "savegame/restore_transport_repairs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../units/stack_fixture.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace restore_transport_repairs_test {

using TT = TTransType;
using testing::BuildStackWorld;
using testing::kLand;
namespace fixture = testing::fixture;

// Each test creates units, writes their transport fields directly with Link, runs a repair on the
// session, then reads back the units' types, their links and the messages shown. The tests never
// add a unit to the table themselves, yet they find units there by index, so SetUp puts a fresh
// TUnitTable in the session before any unit is created. Whether a link is sound depends on both
// units, and the tests damage it by leaving one side unset or contradicting the other.
class TransportRepairs : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
  }
  TNavalUnit* Ship(const char* name) {
    return new TNavalUnit(name, fixture::Germany, TUnitType::utNavalTransport, 1940);
  }
  TLandUnit* Corps(const char* name) {
    return new TLandUnit(name, false, fixture::Germany, TUnitType::utInfantry, 1940);
  }
  // Writes one side only, so a sound pair takes two calls: carrier to cargo and cargo to carrier.
  // Both slots are written every time, and a null unit becomes kNoUnitID, so a carrier of type
  // trtyIng2 given one unit has an empty second slot.
  static void Link(TUnit& U, TT type, const TUnit* first, const TUnit* second = nullptr) {
    U.SetTransType(type);
    U.SetTransLinkID(1, first != nullptr ? static_cast<std::uint16_t>(first->ID) : kNoUnitID);
    U.SetTransLinkID(2, second != nullptr ? static_cast<std::uint16_t>(second->ID) : kNoUnitID);
  }
  // Ends each message with a bar and keeps their order, so one string comparison checks text,
  // number and sequence. With no messages the result is empty.
  std::string Shown() {
    std::string all;
    for (const auto& m : messages().Shown()) all += m.text + "|";
    return all;
  }
};

TEST_F(TransportRepairs, EachBrokenLinkIsToldAndPutRight) {
  // #101: carried by a ship that carries nothing.
  TLandUnit* stranded = Corps("Stranded");
  TNavalUnit* empty = Ship("Empty");
  Link(*stranded, TT::trtyBy1, empty);
  Link(*empty, TT::trtyIng1, nullptr);
  // #102: a ship carrying one unit, and a second unit that says it is aboard.
  TNavalUnit* ship = Ship("Ship");
  TLandUnit* aboard = Corps("Aboard");
  TLandUnit* forgotten = Corps("Forgotten");
  Link(*ship, TT::trtyIng1, aboard);
  Link(*aboard, TT::trtyBy1, ship);
  Link(*forgotten, TT::trtyBy1, ship);
  // #105: a ship carrying a unit on land that is not aboard.
  TNavalUnit* ferry = Ship("Ferry");
  TLandUnit* ashore = Corps("Ashore");
  // Ashore is placed on the map and its own transport fields are left alone, so only Ferry claims
  // the link.
  ashore->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  Link(*ferry, TT::trtyIng1, ashore);
  // #107: two carried, the second missing.
  TNavalUnit* pair = Ship("Pair");
  TLandUnit* one = Corps("One");
  Link(*pair, TT::trtyIng2, one);
  Link(*one, TT::trtyBy1, pair);

  // With true the repairs are told as messages; the next test passes false and expects the same
  // kind of repairs in silence.
  CheckRestoredTransportLinks(session(), true);

  EXPECT_EQ(stranded->TransType(), TT::trtyNone);
  EXPECT_EQ(empty->TransType(), TT::trtyNone);
  // The unit's claim to be aboard wins here: Ship goes from one carried unit to two, Aboard keeps
  // slot 1 and Forgotten takes slot 2.
  EXPECT_EQ(ship->TransType(), TT::trtyIng2);
  EXPECT_EQ(ship->GetTransLink(1), aboard);
  EXPECT_EQ(ship->GetTransLink(2), forgotten);
  EXPECT_EQ(forgotten->TransportedByWhom(), ship);
  // Ferry ends as trtyNormalUnload, not trtyNone as Empty does.
  EXPECT_EQ(ferry->TransType(), TT::trtyNormalUnload);
  EXPECT_EQ(ashore->TransportedByWhom(), nullptr);
  EXPECT_EQ(pair->TransType(), TT::trtyIng1);
  EXPECT_EQ(Shown(),
            "Warning, game damaged (#101).  Stranded is marked as transported by Empty.  But "
            "Empty is tranporting NO units.  Correction made.|"
            "Warning, game damaged (#102).  Forgotten is marked as transported by Ship.  But "
            "Ship is NOT tranporting Forgotten.  Correction made.|"
            "Warning, game damaged (#105).  Ferry is marked as transporting Ashore.  But Ashore "
            "is NOT being transported.  Correction made.|"
            "Warning, game damaged (#107).  Pair is suppose to be transporting 2 units but the  "
            "second unit value is nil.  Correction made.|");

  // Sound links pass again without a word.
  messages().ClearShown();
  // The first run's messages were cleared, so an empty result shows that the repaired links need
  // no second correction.
  CheckRestoredTransportLinks(session(), true);
  EXPECT_EQ(Shown(), "");
}

TEST_F(TransportRepairs, AShipWhoseCargoIsMissingOrElsewhereCarriesNothing) {
  TNavalUnit* bare = Ship("Bare");
  Link(*bare, TT::trtyIng1, nullptr);
  TNavalUnit* other = Ship("Other");
  TNavalUnit* claimer = Ship("Claimer");
  TLandUnit* cargo = Corps("Cargo");
  Link(*other, TT::trtyIng1, cargo);
  Link(*cargo, TT::trtyBy1, other);
  // Two ships name Cargo, but Cargo's own link names Other. That back link decides: Claimer loses
  // its claim and Other keeps its load.
  Link(*claimer, TT::trtyIng1, cargo);
  CheckRestoredTransportLinks(session(), false);
  EXPECT_EQ(bare->TransType(), TT::trtyNone);     // #104
  EXPECT_EQ(claimer->TransType(), TT::trtyNone);  // #106
  EXPECT_EQ(other->TransType(), TT::trtyIng1);
  EXPECT_TRUE(messages().Shown().empty());  // a checking read tells nothing
}

// One damaged game known by its header: its ships carry their units again.
TEST_F(TransportRepairs, TheKnownDamagedGameHasItsShipsLoaded) {
  // Enough units for the highest index used below, 2959, to exist.
  for (int i = 0; i < 2960; ++i) Corps("Unit");
  TUnitTable& units = *session().gameUnits;
  // The last number is one less than in the call below, so nothing may change: both numbers must
  // match.
  RepairKnownDamagedGame(session(), 1933293139, 2643275);
  EXPECT_EQ(units.GetItem(2959)->TransType(), TT::trtyNone);
  // Set before the repair to show that cargo takes its carrier's sentry state: 701, loaded on
  // 2959, becomes sentry, while 728, loaded on 2957, does not.
  units.GetItem(2959)->SetSentry(true);
  RepairKnownDamagedGame(session(), 1933293139, 2643276);
  EXPECT_EQ(units.GetItem(2959)->TransType(), TT::trtyIng2);
  EXPECT_EQ(units.GetItem(2959)->GetTransLink(1), units.GetItem(701));
  EXPECT_EQ(units.GetItem(2959)->GetTransLink(2), units.GetItem(727));
  EXPECT_EQ(units.GetItem(2957)->TransType(), TT::trtyIng1);
  EXPECT_EQ(units.GetItem(728)->TransportedByWhom(), units.GetItem(2957));
  EXPECT_EQ(units.GetItem(727)->TransportedByWhom(), units.GetItem(2959));
  EXPECT_TRUE(units.GetItem(701)->Sentry());
  EXPECT_FALSE(units.GetItem(728)->Sentry());
}

// Another damaged game known by its header: unit 348 leaves the stack of
// units to be destroyed; in any other game it stays.
TEST_F(TransportRepairs, TheKnownDamagedGameKeepsUnit348FromDestruction) {
  for (int i = 0; i < 350; ++i) Corps("Unit");
  TUnitTable& units = *session().gameUnits;
  TUnitStack destroy;
  for (int id : {347, 348, 349}) destroy.Add(units.GetItem(id));
  // One off in the last number again, so all three units stay; the exact pair then removes only
  // 348, leaving 3 - 1 = 2.
  RepairKnownDamagedDestroyStack(session(), destroy, 1859571537, 7905926);
  EXPECT_EQ(destroy.Count(), 3);
  RepairKnownDamagedDestroyStack(session(), destroy, 1859571537, 7905927);
  EXPECT_EQ(destroy.Count(), 2);
  EXPECT_FALSE(destroy.UnitInStack(units.GetItem(348)));
  EXPECT_TRUE(destroy.UnitInStack(units.GetItem(349)));
}

}  // namespace restore_transport_repairs_test
}  // namespace veltrana
