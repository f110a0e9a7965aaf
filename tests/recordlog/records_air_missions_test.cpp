// The air mission, transport and paradrop records: every kind declared as
// documented, and lines written by hand read field by field.

#include "recordlog/records_air_missions.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"

namespace veltrana {
namespace {

using testing::ExpectKindsDeclared;
using testing::ReadAndRewrite;

TEST(AirMissionRecords, EveryKindIsDeclaredWithItsCodeAndFields) {
  ExpectKindsDeclared({
      {275, "CAPT: Unit flies CAP against air transport missions.", "IIIbbWHH"},
      {276, "WSTR: Unit flies to a way station enroute to air transport mission.", "IIIbbWHHBbb"},
      {277, "UATR: Unit flies air transport mission or last leg of same.", "IIIbbWHHBbbbb"},
      {278, "UAIT: Unit flies interception/escort against/in support of air transport.",
       "IIIbbWHH"},
      {279, "AEmb: Air or naval transport loads a unit.", "IIIbWWB"},
      {280, "ATAA: Air transport, anti-aircraft unit defends.", "IIIbbWIHB"},
      {281, "ATAT: Air transport, anti-aircraft table indices.", "IIIbbb"},
      {282, "ATAR: Air transport, anti-aircraft roll.", "IIIbb"},
      {283, "LATR: Land unit is transported to a new location by air.", "IIIbbWHH"},
      {284, "ADeb: Air transport debarks/unloads a unit.", "IIIbbWWBH"},
      {285, "ATDo: All air transport missions for a hex are done.", "IIIb"},
      {286, "NDeb: Naval transport debarks a unit.", "IIIbbWBIHHbb"},
      {287, "UDeb: Air or land unit is debarked from a naval transport.", "IIIbbWHH"},
      {288, "IAtt: Unit invades a coastal hex.", "IIIbbWHHbbbb"},
      {289, "CAPd: Unit flies CAP against paradrop missions.", "IIIbbWHH"},
      {290, "WSPd: Unit flies to a way station enroute to paradrop mission.", "IIIbbWHHBbb"},
      {291, "ACPd: Unit flies paradrop mission or last leg of same.", "IIIbbWHHBbbbb"},
      {292, "UAId: Unit flies interception/escort against/in support of a paradrop.", "IIIbbWHH"},
      {293, "PdAA: Paradrop, anti-aircraft unit defends.", "IIIbbWIHB"},
      {294, "PdAT: Paradrop, anti-aircraft table indices.", "IIIbbb"},
      {295, "PdAR: Paradrop, anti-aircraft roll.", "IIIbb"},
      {296, "PdLd: Unit loads for paradropping.", "IIIbbWWbb"},
      {297, "PdUL: Unit paradrops.", "IIIbbWHH"},
      {298, "PdAC: Air cav unit attacks from the air.", "IIIbbWHHbb"},
      {299, "PdDo: All paradrops for a hex are done.", "IIIb"},
      {300, "PdUA: Paradropping MTN/Air Landing aborts because PARA failed to land.", "IIIbbWLL"},
      {304, "CAPu: Unit flies CAP against ground support missions.", "IIIbbWHH"},
      {305, "WSup: Unit flies to a way station enroute to ground support mission.", "IIIbbWHHBbb"},
      {306, "UAup: Unit flies ground support mission or last leg of same.", "IIIbbWHHBbb"},
      {307, "UAIu: Unit flies interception/escort against/in support of ground support.",
       "IIIbbWHH"},
      {308, "upAA: Ground support, anti-aircraft unit defends.", "IIIbbWIHB"},
      {309, "upAT: Ground support, anti-aircraft table indices.", "IIIbbb"},
      {310, "upAR: Ground support, anti-aircraft roll.", "IIIbb"},
      {311, "LAup: Air unit provides ground support.", "IIIbbWW"},
      {312, "LAAB: Artillery unit provide ground support.", "IIIbbWW"},
      {313, "upDo: All ground support done.", "IIIbHII"},
      {341, "UREB: Unit rebases.", "IIIbbWHHbb"},
      {342, "CPAR: Unit flies CAP against air resupply missions.", "IIIbbWHH"},
      {343, "WSRs: Unit flies to a way station enroute to air resupply.", "IIIbbWHHBbb"},
      {344, "UARs: Unit flies air resupply mission or last leg of same.", "IIIbbWHHBbbbb"},
      {345, "UAIR: Unit flies interception/escort against/in support of air resupply.", "IIIbbWHH"},
      {346, "ARAA: Air resupply, anti-aircraft unit defends.", "IIIbbWIHB"},
      {347, "ARAT: Air resupply, anti-aircraft table indices.", "IIIbbb"},
      {348, "ARAR: Air resupply, anti-aircraft roll.", "IIIbb"},
      {349, "UReo: Unit reorganized by an ATR, HQ, TRS, and supply sub.", "IIIbbWWbb"},
      {399, "DBar: Unload a unit from an air or naval transport.", "IIIbWW"},
  });
}

TEST(AirMissionRecords, AntiAircraftFireAndItsCancellationCarryOppositeFactors) {
  // Two shots of a 1.5-factor unit at the night attack on row 12, column 200,
  // then the form cancelled: the factors come back negative.
  auto fired = ReadAndRewrite<TRL_ATAA>("280,77,77,0,4,2210,300,12,200,-1");
  auto cancelled = ReadAndRewrite<TRL_PdAA>("293,78,78,0,4,2210,-300,12,200,-1");
  ASSERT_TRUE(fired && cancelled);
  EXPECT_EQ(fired->CNum, 4);
  EXPECT_EQ(fired->UNum, 2210);
  EXPECT_EQ(fired->AAFactors, 300);
  EXPECT_EQ(cancelled->AAFactors, -300);
  EXPECT_EQ(fired->Hex, (TSmallPoint{200, 12}));
  EXPECT_TRUE(cancelled->Night);
}

TEST(AirMissionRecords, DebarkAndGroundSupportLines) {
  auto debark = ReadAndRewrite<TRL_ADeb>("284,10,3,0,1,1500,1601,0,20,30");
  ASSERT_TRUE(debark);
  EXPECT_EQ(debark->UNum, 1500);
  EXPECT_EQ(debark->Transport, 1601);
  EXPECT_FALSE(debark->Night);
  EXPECT_EQ(debark->ToHex, (TSmallPoint{30, 20}));

  TRL_upDo done;
  done.EntryNum = 900;
  done.TransNum = 450;
  done.Hex = {120, 35};
  done.AttackerSupport = 150;
  done.DefenderSupport = 149;
  EXPECT_EQ(testing::LineOf(done), "313,900,450,0,35,120,150,149");
}

}  // namespace
}  // namespace veltrana
