// The land attack and land combat records: every kind declared as documented,
// and lines written by hand read field by field.

#include "recordlog/records_land_combat.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ExpectKindsDeclared;
using testing::ReadAndRewrite;

TEST(LandCombatRecords, EveryKindIsDeclaredWithItsCodeAndFields) {
  ExpectKindsDeclared({
      {301, "LAtA: Land attack announced.", "IIIbbHbb"},
      {302, "LAtU: Land unit joins in land attack.", "IIIbbWHH"},
      {303, "LANo: Include or exclude notional unit from land attack.", "IIIbbHB"},
      {314, "LAHQ: HQ unit provides support for land attack.", "IIIbbW"},
      {315, "LASB: Naval unit provides shore bombardment (offensive or defensive).", "IIIbHWLt"},
      {318, "LCHx: Land combat hex selected.", "IIIbI"},
      {319, "LCAB: Land combat assault versus blitz decision.", "IIIbB"},
      {320, "LCRS: Land combat resolution.", "IIIb"},
      {321, "LCCo: Land combat convert to retreat chosen.", "IIIbB"},
      {322, "LCFO: Land combat fractional odds.", "IIIbIIB"},
      {323, "LCDO: Land combat: display final odds.", "IIIbI"},
      {324, "LCDF: Land combat all defected.", "IIIbB"},
      {325, "LCSA: Land combat attacker uses snow units.", "IIIb"},
      {326, "LCSD: Land combat defender uses snow units.", "IIIb"},
      {327, "LCHA: Land combat attacker's HQ support.", "IIIbbB"},
      {328, "LCHD: Land combat defender's HQ support.", "IIIbbB"},
      {329, "HQDo: Land combat HQ support done.", "IIIb"},
      {330, "LCRT: Land combat CRT column.", "IIIbbIIIIIIIIIIIIIIIII"},
      {331, "LCSR: Show land combat results.", "IIIbbbbBBBBBBBbB"},
      {332, "LCHR: HQ support resolution.", "IIIbWbB"},
      {333, "LCRo: Land combat die rolls.", "IIIbbb"},
      {334, "CrMo: Create a convoy unit that has been split off.", "IIIbWbIIbWWBB"},
      {335, "LCUX: Unit destroyed in land combat.", "IIIbbWLL"},
      {336, "LCDi: Unit disorganized in land combat.", "IIIbbW"},
      {337, "LCSh: Unit shattered in land combat.", "IIIbbWLL"},
      {338, "LCRe: Unit retreated in land combat.", "IIIbbWLL"},
      {339, "LCDn: Land combat decisions done for a side.", "IIIbb"},
  });
}

TEST(LandCombatRecords, ShoreBombardmentCarriesItsUnitsTwice) {
  // The count stands once as its own field and once inside the bars.
  auto r = ReadAndRewrite<TRL_LASB>("315,640,212,0,35,120,2,|2,3301,0,0,3302,0,0|");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(r->UnitCount, 2);
  ASSERT_EQ(r->Units.size(), 2u);
  EXPECT_EQ(r->Units[0].UNum, 3301);
  EXPECT_EQ(r->Units[1].UNum, 3302);

  std::string error;
  EXPECT_FALSE(GRLKinds().Find(315)->Read("315,640,212,0,35,120,3,|2,3301,0,0,3302,0,0|", error))
      << "a count field that differs from the list";
}

TEST(LandCombatRecords, SplitConvoyWritesItsLocationColumnFirst) {
  auto r = ReadAndRewrite<TRL_CrMo>("334,41,0,0,5021,5,120,35,2,1942,4800,-1,0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->UNum, 5021);
  EXPECT_EQ(r->NewLocPlace, 5);
  EXPECT_EQ(r->NewLocColumn, 120);
  EXPECT_EQ(r->NewLocRow, 35);
  EXPECT_EQ(r->NewLocProdTurn, 2);
  EXPECT_EQ(r->YearArrives, 1942);
  EXPECT_EQ(r->FromUnit, 4800);
  EXPECT_TRUE(r->MovedInImpulse);
  EXPECT_FALSE(r->MovedInTurn);
}

TEST(LandCombatRecords, ResultLineLeavesOutTheInvadingFields) {
  auto r = ReadAndRewrite<TRL_LCSR>("331,700,300,0,1,2,1,0,-1,0,0,0,0,-1,3,-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->LUnitsA, 1);
  EXPECT_EQ(r->LUnitsD, 2);
  EXPECT_EQ(r->LRetreat, 1);
  EXPECT_FALSE(r->LStayUp);
  EXPECT_TRUE(r->LHalfStayUp);
  EXPECT_TRUE(r->LArmor);
  EXPECT_EQ(r->LDisruptCount, 3);
  EXPECT_TRUE(r->LNotionalDestroyed);
}

}  // namespace
}  // namespace veltrana
