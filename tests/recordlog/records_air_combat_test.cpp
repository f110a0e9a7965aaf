// The port attack, air-to-air and anti-aircraft records: every kind with its
// code and field types, and lines written by hand read and written byte-exact.

#include "recordlog/records_air_combat.h"

#include <gtest/gtest.h>

#include "grl_kind_layouts.h"

namespace veltrana {
namespace {

using testing::ReadGRLLine;
using testing::TGRLKindLayout;
using testing::WriteGRLLine;

TEST(AirCombatRecords, EveryKindHasItsCodeAndFields) {
  const TGRLKindLayout layouts[] = {
      {120, "CAPP", "IIIbbWHH"},    {121, "WSPo", "IIIbbWHHbb"},   {122, "UAPo", "IIIbbWHHbbbb"},
      {123, "UAIP", "IIIbbWHH"},    {124, "PoSR", "IIIbHbbbb"},    {125, "PoSP", "IIIbHbb"},
      {126, "PoSE", "IIIbbbbW"},    {127, "ACSu", "IIIbI"},        {128, "ACSD", "IIIbI"},
      {129, "ACRd", "IIIbIb"},      {130, "ACDn", "IIIbb"},        {131, "ACMC", "IIIb"},
      {132, "ACPA", "IIIb"},        {133, "ArRy", "IIIbb"},        {134, "ACFP", "IIIbbWb"},
      {135, "ACBP", "IIIbbWb"},     {136, "ArDn", "IIIbb"},        {137, "ACAu", "IIIbb"},
      {138, "ACDi", "IIIbBBbbbII"}, {139, "ACRx", "IIIbbbbBbbBb"}, {140, "ACRi", "IIIbbbbBbbBb"},
      {141, "ACAC", "IIIbbW"},      {142, "ACDC", "IIIbbW"},       {143, "ACAX", "IIIbbBBW"},
      {144, "ACDX", "IIIbbBBW"},    {145, "ACXX", "IIIbW"},        {146, "ACAA", "IIIbbBW"},
      {147, "ACDA", "IIIbbBW"},     {148, "ACBo", "IIIbbWW"},      {149, "PLiv", "IIIbW"},
      {150, "PDie", "IIIbW"},       {151, "ACIU", "IIIbBbWB"},     {152, "ACUD", "IIIb"},
      {153, "ACAb", "IIIbb"},       {154, "ACSt", "IIIbb"},        {155, "DoAA", "IIIbW"},
      {156, "PoAA", "IIIbbWIH"},    {157, "PoAT", "IIIbbbI"},      {158, "PoAR", "IIIbb"},
      {159, "AADm", "IIIbbWbb"},    {160, "PoTL", "IIIbbb"},       {161, "PoNR", "IIIbb"},
      {162, "PoDs", "IIIbbW"},      {163, "AURB", "IIIbbWLL"},     {164, "ClAA", "IIIb"},
      {165, "WSNv", "IIIbbWHHbb"},  {166, "UANv", "IIIbbWHHbbbb"},
  };
  testing::ExpectKindLayouts(layouts);
  EXPECT_EQ(GRLKinds().Find(163)->CodeText(),
            "AURB: Air unit returns to base after an air mission (all)");
}

TEST(AirCombatRecords, PortSearchLineCarriesTheHexRowFirst) {
  TRL_PoSR search;
  search.EntryNum = 4410;
  search.TransNum = 1203;
  search.Hex = TSmallPoint{120, 35};  // column 120, row 35
  search.AxisTotal = 12;
  search.AlliedRoll = 4;
  search.AlliedTotal = 9;
  search.AxisRoll = 7;
  const std::string line = "124,4410,1203,0,35,120,12,4,9,7";
  EXPECT_EQ(WriteGRLLine(search), line);

  auto read = ReadGRLLine<TRL_PoSR>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(read->AxisTotal, 12);
  EXPECT_EQ(read->AlliedRoll, 4);
  EXPECT_EQ(read->AlliedTotal, 9);
  EXPECT_EQ(read->AxisRoll, 7);
}

TEST(AirCombatRecords, CancelledAntiAircraftFactorsTravelNegative) {
  TRL_PoAA cancel;
  cancel.EntryNum = 77;
  cancel.TransNum = 30;
  cancel.CNum = 3;
  cancel.UNum = 1021;
  cancel.AAFactors = -250;
  cancel.Hex = kNoHex;
  const std::string line = "156,77,30,0,3,1021,-250,-1,-1";
  EXPECT_EQ(WriteGRLLine(cancel), line);

  auto read = ReadGRLLine<TRL_PoAA>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AAFactors, -250);
  EXPECT_EQ(read->Hex, kNoHex);
}

TEST(AirCombatRecords, ReturnToBaseLineCarriesTwoLocations) {
  // From the map hex in row 35, column 120 to the repair pool.
  const std::string line = "163,12,5,0,6,1893,0,35,120,0,7,0,0,3";
  auto read = ReadGRLLine<TRL_AURB>(line);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->CNum, 6);
  EXPECT_EQ(read->UNum, 1893);
  EXPECT_EQ(read->OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb}));
  EXPECT_EQ(read->NewLoc.UnitPlace, TUnitPlacement::upRepair);
  EXPECT_EQ(static_cast<int>(read->NewLoc.ProdTurn), 3);
  EXPECT_EQ(WriteGRLLine(*read), line);
}

}  // namespace
}  // namespace veltrana
