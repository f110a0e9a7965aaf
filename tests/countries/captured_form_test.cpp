// The captured facilities list: one row per capture in the changed-terrain
// log, what the hex holds now and who holds it; a row click centres the
// dialog's map and sets the game-wide centring as the check box stands.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/captured_form.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana::testing {
namespace captured_form_test {

// Gives the tests an empty changed-terrain log and three hexes, named for what the first test puts
// there: a factory and a port in kBoth, a port alone in kPort and nothing in kLost. Rows come from
// the log, but their facilities and holder come from the map, so a test prepares both before it
// builds the form.
class CapturedForm : public StackTest {
 protected:
  static constexpr TSmallPoint kBoth{20, 20};
  static constexpr TSmallPoint kPort{22, 20};
  static constexpr TSmallPoint kLost{24, 20};
  void SetUp() override {
    StackTest::SetUp();
    session().changedTerrain = std::make_unique<TChangedTerrainTable>();
  }
  void Log(TChangedTerrainTypes kind, TSmallPoint hex) { session().changedTerrain->Add(kind, hex, 0, 0); }
};

TEST_F(CapturedForm, EachCaptureIsARowWithWhatStandsThereNowAndItsHolder) {
  TMap& map = *session().map;
  map.FFactoryList.Add(TSiteClass::FactoryHex, kBoth.x, kBoth.y, nullptr);
  map.FFactoryList.Search(kBoth.x, kBoth.y)->RedFact = 1;
  map.SetPort(kBoth.x, kBoth.y, TPortTypes::ptMajor);
  map.SetHexControlID(kBoth.x, kBoth.y, fixture::Germany);
  map.SetPort(kPort.x, kPort.y, TPortTypes::ptMajor);
  map.SetHexControlID(kPort.x, kPort.y, 255);
  Log(TChangedTerrainTypes::ctFactoryCaptured, kBoth);
  // A fort is no capture, so the five entries logged here give four rows.
  Log(TChangedTerrainTypes::ctFortAdded, kPort);
  // The same hex is logged a second time and gets a second row; both rows name all that stands
  // there, whichever capture they record.
  Log(TChangedTerrainTypes::ctMajorPortCaptured, kBoth);
  Log(TChangedTerrainTypes::ctMajorPortCaptured, kPort);
  Log(TChangedTerrainTypes::ctFactoryCaptured, kLost);
  TCapturedForm form(session());
  ASSERT_EQ(form.SelectedLocationCount(), 4);
  // Selection counts from 1 because the header is row 0, whereas form.Rows starts at 0 with the
  // first capture.
  EXPECT_EQ(form.SelectedLocationIndex, 1);
  struct Row {
    const char* facilities;
    const char* holder;
  };
  const Row expected[] = {{"Factory/Port", "Germany"}, {"Factory/Port", "Germany"}, {"Port", "None"}, {"", ""}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(form.Rows[static_cast<std::size_t>(r)].Cells[1], expected[r].facilities);
    EXPECT_EQ(form.Rows[static_cast<std::size_t>(r)].Cells[2], expected[r].holder);
  }
  EXPECT_EQ(form.Rows[3].Cells[1], "") << "its factories are gone";
  EXPECT_EQ(form.Rows[0].Cells[0], map.GetSimpleHexNameHex(kBoth));
}

TEST_F(CapturedForm, ARowClickCentresTheDialogsMapAndTheHeaderChangesNothing) {
  Log(TChangedTerrainTypes::ctFactoryCaptured, kBoth);
  Log(TChangedTerrainTypes::ctMajorPortCaptured, kPort);
  // Starting from true shows that the check box takes its first state from the session, and that
  // the false found after the row click comes from the box being cleared.
  session().view.centerLinkedMap = true;
  TCapturedForm form(session());
  EXPECT_TRUE(form.CenterChecked);
  form.CenterClick(false);
  form.RowClick(2);
  EXPECT_EQ(form.SelectedLocationIndex, 2);
  EXPECT_EQ(form.MapCenter.x, kPort.x);
  EXPECT_FALSE(session().view.centerLinkedMap);
  // Row 0 is the header and row 3 lies one past the two captures; both leave the second row
  // selected.
  for (int row : {0, 3}) {
    form.RowClick(row);
    EXPECT_EQ(form.SelectedLocationIndex, 2) << row;
  }
}

}  // namespace captured_form_test
}  // namespace veltrana::testing
