// The production and intelligence records read from their lines: a gearing
// limit for the next turn, a unit built (a land unit's first-cycle field is
// not its own), a ship sent to repair, and the records that only describe
// what every computer does by its own rules, which change nothing.

#include <gtest/gtest.h>

#include <string>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/state_digest.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_production_intel.h"

namespace veltrana {
namespace production_records_test {

using namespace testing;
using MC = TMajorCountries;

// Each test hands a record to the applier in its written form, so writing and reading the line are
// exercised along with the effect on the session.
class ProductionRecordsTest : public StackTest {
 protected:
  template <class R>
  bool Apply(const R& record) {
    // The caller's record is const, so MsgID is filled in on a copy. Taking it from R::Kind keeps
    // the number in the record, the writer looked up and the kind given to UseGRL the same.
    R copy = record;
    copy.MsgID = R::Kind;
    return UseGRL(session(), R::Kind, GRLKinds().Find(R::Kind)->Write(copy), true);
  }
};

TEST_F(ProductionRecordsTest, AGearingLimitIsSetForItsTypeAlone) {
  // The neighbouring type's value is read before the record is applied, because the last check
  // compares it with itself and not with a fixed number.
  const std::uint8_t other = major(MC::mcItaly)->Gearing[2];
  TRL_GrLm record;
  record.MajPow = static_cast<std::uint8_t>(MC::mcItaly);
  record.GearingType = 3;
  record.Value = 7;
  ASSERT_TRUE(Apply(record));
  const TMajorCountry& italy = *major(MC::mcItaly);
  EXPECT_EQ(italy.Gearing[3], 7);
  EXPECT_EQ(italy.Gearing[2], other);
}

TEST_F(ProductionRecordsTest, BuildingAndRepairingSetTheNavalStatesOfShipsOnly) {
  TLandUnit* corps = Infantry();
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser);
  // Both flags start out true, so the two EXPECT_FALSE checks below pass only if applying the
  // repair clears them.
  cruiser->SetDamaged(true);
  cruiser->SetFirstCycle(true);
  TRL_BldU built;
  built.UNum = static_cast<std::uint16_t>(corps->ID);
  built.NewLoc = {TUnitPlacement::upProduction, 0, 0, TTurn::tMayJun};
  built.InFirstCycle = true;
  built.YearDue = 1942;
  ASSERT_TRUE(Apply(built));
  EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_EQ(corps->YearArrives(), 1942);
  TRL_URpr repaired;
  repaired.UNum = static_cast<std::uint16_t>(cruiser->ID);
  repaired.NewLoc = {TUnitPlacement::upProduction, 0, 0, TTurn::tJulAug};
  repaired.YearDue = 1941;
  ASSERT_TRUE(Apply(repaired));
  EXPECT_FALSE(cruiser->Damaged());
  EXPECT_FALSE(cruiser->FirstCycle());
  EXPECT_EQ(cruiser->UnitPlace(), TUnitPlacement::upProduction);
}

TEST_F(ProductionRecordsTest, IntelligenceAndEveryDescribingRecordChangeNothing) {
  Infantry()->MoveInto(At(kLand), false);
  // One digest taken before the loop serves for every kind, so a change made by one record also
  // shows under the kinds after it.
  const std::uint64_t before = StateDigest(session(), TDigestScope::Whole);
  std::vector<TGRLKindId> kinds = {432};
  // Of the 58 numbers from 385 to 442, the loop leaves out 399, 412 to 414 and 432. 432 is already
  // first in the list, so 54 kinds are tried, each once.
  for (TGRLKindId id = 385; id <= 442; ++id) {
    if (id != 399 && (id < 412 || id > 414) && id != 432) kinds.push_back(id);
  }
  for (const TGRLKindId id : kinds) {
    SCOPED_TRACE(std::to_string(id));
    const TGRLKind* kind = GRLKinds().Find(id);
    // This has to stop the test, since kind is dereferenced on the next line.
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->HasApplier());
    std::unique_ptr<TGRLRecord> record = kind->NewRecord();
    record->MsgID = id;
    record->EntryNum = 1;
    EXPECT_TRUE(UseGRL(session(), id, kind->Write(*record), true));
    EXPECT_EQ(StateDigest(session(), TDigestScope::Whole), before);
  }
}

}  // namespace production_records_test
}  // namespace veltrana
