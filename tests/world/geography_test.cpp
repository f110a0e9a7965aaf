/*
 * Checks that new geography tables start with a "None" item at index 0, so that following the IDs
 * from region to area to theatre ends at a real item.
 */
#include "world/geography.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

TEST(Geography, ANewTableHoldsItsNoneItemAndLoadedItemsFollow) {
  TTheaterOfOperationTable theatres;
  ASSERT_EQ(theatres.Count(), 1);
  EXPECT_EQ(theatres.GetItem(0)->Name(), "None");
  EXPECT_EQ(theatres.GetItem(0)->ID, 0);
  EXPECT_EQ(theatres.GetItem(0)->Abbrev, "");
  EXPECT_TRUE(theatres.Static());
  for (const char* name : {"Europe", "Pacific", "Africa"}) {
    auto* theatre = new TTheaterOfOperation(name);
    // Count() is read before Add, so the ID equals the index the item will get: Europe 1, Pacific
    // 2, Africa 3.
    theatre->ID = theatres.Count();
    theatres.Add(theatre);
  }
  EXPECT_EQ(theatres.GetItem(3)->Name(), "Africa");
  EXPECT_EQ(theatres.GetItem(3)->ID, 3);

  // Region 0 walks to the "None" area and theatre.
  TLandRegionTable regions;
  TAreaOfOperationTable areas;
  TSeaAreaGroupTable groups;
  const TLandRegion& none = *regions.GetItem(0);
  EXPECT_EQ(areas.GetItem(none.AO_ID)->Name(), "None");
  EXPECT_EQ(theatres.GetItem(areas.GetItem(none.AO_ID)->TO_ID)->Name(), "None");
  EXPECT_EQ(groups.GetItem(0)->TO_ID, 0);
}

}  // namespace
}  // namespace veltrana
