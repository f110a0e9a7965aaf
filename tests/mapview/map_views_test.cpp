// Map views: the .MVW line written and read back, the damaged lines that
// are refused whole (the file and line named, the view unchanged), the
// tables' one owner per view, acquiring across the seam, applying to the
// selected window, and a screen layout's views loaded from their files.
// None of it is a record.

#include "mapview/map_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/krov_game.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "recordlog/grl_state.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/form_placement.h"

namespace veltrana {
namespace {

using testing::FakeMapWindow;
using MC = TMajorCountries;

// The sample view for the file tests. Its seven switches alternate, so a reader or writer that
// slips by one field gives a different view.
TMapView Kiev() {
  TMapView v;
  v.MVName = "Kiev";
  v.MVMajorPower = MC::mcUSSR;
  v.MVPhase = TPhase::pLandMovement;
  v.MVMapSettings = {{80, 45}, 5, TUnitResolution::urMedium, true, false, true, false, true, false, true};
  return v;
}

// A line has 14 fields: name, power, phase, centre column and row, zoom, resolution and seven
// switches, with true written as -1 and false as 0. Each refused line breaks one rule, and the
// view passed in must come back untouched.
TEST(MapViewFile, AWrittenViewReadsBackAndADamagedLineChangesNothing) {
  const TMapView kiev = Kiev();
  const std::string line = MapViewFileLine(kiev);
  EXPECT_EQ(line, "Kiev,8," + std::to_string(static_cast<int>(TPhase::pLandMovement)) + ",80,45,5,1,-1,0,-1,0,-1,0,-1\r\n");
  TMapView read;
  ASSERT_TRUE(ReadMapViewLine(line, read));
  EXPECT_EQ(read, kiev);
  // The closing CR and LF are cut off so that the extra field added below lands on the same line.
  const std::string good = line.substr(0, line.size() - 2);
  const std::string refused[] = {
      "Kiev,8",                                    // the lenient reader filled every field with 8
      "Kiev,8,1,80,45,8,1,-1,0,-1,0,-1,0,-1",      // zoom 8
      "Kiev,9,1,80,45,5,1,-1,0,-1,0,-1,0,-1",      // power 9
      "Kiev,8,1,360,45,5,1,-1,0,-1,0,-1,0,-1",     // column 360
      "Kiev,8,1,80,195,5,1,-1,0,-1,0,-1,0,-1",     // row 195
      "Kiev,8,1,80,45,5,3,-1,0,-1,0,-1,0,-1",      // resolution 3
      "Kiev,8,1,80,45,5,1,yes,0,-1,0,-1,0,-1",     // a switch no integer
      good + ",0",                                 // 15 fields
      ",8,1,80,45,5,1,-1,0,-1,0,-1,0,-1",          // no name
  };
  for (const std::string& text : refused) {
    TMapView view = kiev;
    // The held name differs from the one in the damaged lines, so a reader that stored the name
    // before it met the bad field would be caught.
    view.MVName = "Held";
    const TMapView before = view;
    EXPECT_FALSE(ReadMapViewLine(text, view)) << text;
    EXPECT_EQ(view, before) << text;
  }
}

class MapViews : public testing::GameTest {
 protected:
  // The monitors are set before ComputeDesktopBounds, which works from them. Files go to a real
  // temporary folder, so saving and loading pass through the disk.
  void SetUp() override {
    Build(1, TScenarioType::scBarbarossa);
    program().userFolder = folder.Str();
    files().onDisk = true;
    computer.scripted.monitors().rects = {{0, 0, 1920, 1080}};
    ComputeDesktopBounds(session());
    AttachMapWindowHost(session(), &host);
  }
  // The layout is ended while the host is still attached, since closing the windows goes through
  // it. The host is then detached because it is a member of this class and is destroyed before the
  // session in the base class, which would otherwise keep a dangling pointer.
  void TearDown() override {
    EndGameScreenLayout(session());
    AttachMapWindowHost(session(), nullptr);
  }
  // The tables are indexed by the numeric value of the power.
  TMapViewTable& Table(MC Power) { return MapViewsOf(session()).Tables[static_cast<std::size_t>(Power)]; }
  // The power's folder may not exist yet, so it is made first. Binary mode keeps CR LF as written,
  // and the temporary stream closes at the end of its statement, so the text is on disk when this
  // returns.
  void Write(const std::string& Path, const std::string& Text) {
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
  }
  testing::TempFolder folder;
  testing::FakeMapWindowHost host;
};

TEST_F(MapViews, EveryViewHasOneTableAndIsFoundByItsName) {
  // The folder and the extension are dropped from the name, so a path and a bare name lead to the
  // same view. The addresses are compared below because an equal copy would not prove that.
  TMapView& first = CreateMapView(session(), "/some/folder/Berlin.MVW");
  EXPECT_EQ(first.MVName, "Berlin");
  EXPECT_EQ(first.MVMajorPower, MC::mcGermany) << "no local power: Germany decides";
  TMapView& again = CreateMapView(session(), "Berlin");
  EXPECT_EQ(&again, &first) << "the held view, not a second one";
  EXPECT_EQ(Table(MC::mcGermany).Count(), 1);
  EXPECT_EQ(&FindMapView(session(), Table(MC::mcGermany), "/x/Berlin.MVW", false), &first);
  EXPECT_EQ(&FindMapView(session(), Table(MC::mcGermany), "Berlin", true), &first);
  // Not found: a new view in the table searched.
  TMapView& found = FindMapView(session(), Table(MC::mcUSSR), "Moscow.MVW", false);
  EXPECT_EQ(found.MVName, "Moscow");
  EXPECT_EQ(Table(MC::mcUSSR).Count(), 1);
  EXPECT_EQ(Table(MC::mcGermany).Count(), 1);
}

TEST_F(MapViews, AViewIsAcquiredAcrossTheSeamSavedInItsPowersFolderAndAppliedBack) {
  auto* W = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  ASSERT_NE(W, nullptr);
  // Saving and applying both work on the selected window, so it has to be selected first.
  MapAreaTableOf(session())->SetSelectedMapArea(W);
  W->Viewport().SetClientSize(1300, 300);
  W->Viewport().SetFirstColumnRow(350, 30);
  const int first = W->Viewport().FirstColumn();
  const int last = W->Viewport().LastColumn();
  ASSERT_GT(first, last) << "the view wraps";
  TMapView& view = CreateMapView(session(), "Seam");
  // The switches change after the view was created, so finding them in its settings below shows
  // that SaveToMVW reads the window again before it writes.
  W->display.ShowText = true;
  W->ShowMoves = true;
  ASSERT_TRUE(SaveToMVW(session(), view, MapViewsPowerFolder(session(), MC::mcGermany) + "/Seam"));
  // The last column is numbered below the first, so 360 is added before halving: for 350 to 4,
  // (350 + 4 + 360) / 2 = 357. Without it the result would be 177, on the far side of the world.
  EXPECT_EQ(view.MVMapSettings.MSCenterHex.x, ((first + last + 360) / 2) % 360);
  EXPECT_TRUE(view.MVMapSettings.MSText);
  EXPECT_TRUE(view.MVMapSettings.MSMoves);
  const std::string path = MapViewFile(session(), MC::mcGermany, "Seam");
  EXPECT_NE(path.find("/Ge/Seam.MVW"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(path));

  // Read back into another view and applied to the window.
  W->Viewport().SetFirstColumnRow(100, 60);
  // The window is moved away and its text switched off, so the checks after loading can pass only
  // if the view was really applied.
  W->display.ShowText = false;
  TMapView other;
  // The last argument asks for the view to be applied: the window takes its caption, switches and
  // position, and the session's own view settings follow.
  ASSERT_TRUE(LoadFromMVW(session(), other, path, true));
  EXPECT_EQ(other.MVMapSettings, view.MVMapSettings);
  EXPECT_EQ(W->caption, "Seam");
  EXPECT_TRUE(W->display.ShowText);
  EXPECT_TRUE(session().view.viewSettings.ShowText);
  EXPECT_TRUE(W->Viewport().ShowsHex(view.MVMapSettings.MSCenterHex.x, view.MVMapSettings.MSCenterHex.y));
}

TEST_F(MapViews, TheNameInTheFileWinsAndADamagedFileIsReportedAndChangesNothing) {
  const std::string kiev = MapViewFile(session(), MC::mcUSSR, "Kiev");
  TMapView minsk = Kiev();
  minsk.MVName = "Minsk";
  // The file is called Kiev but its line names Minsk, and the view passed in starts out as Kiev
  // too, so the new name can only come from the line.
  Write(kiev, MapViewFileLine(minsk));
  TMapView view;
  view.MVName = "Kiev";
  ASSERT_TRUE(LoadFromMVW(session(), view, kiev, false));
  EXPECT_EQ(view.MVName, "Minsk");

  // This replaces the good line with one of two fields. The view still holds Minsk from the first
  // load and must keep it.
  Write(kiev, "Kiev,8\r\n");
  const TMapView before = view;
  messages().ClearShown();
  EXPECT_FALSE(LoadFromMVW(session(), view, kiev, false));
  EXPECT_EQ(view, before);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown().back().text, "The map view file " + kiev + " is damaged (line 1).");
}

TEST_F(MapViews, ALayoutsViewsAreLoadedFromTheirFilesWithoutBeingApplied) {
  TMapView kiev = Kiev();
  Write(MapViewFile(session(), MC::mcUSSR, "Kiev"), MapViewFileLine(kiev));
  // A view already in the table shows that loading replaces the contents: afterwards the count is
  // 1 and the one left is Kiev.
  Table(MC::mcUSSR).Add(std::make_unique<TMapView>(TMapView{"Old", MC::mcUSSR, TPhase::pSetup, {}}));
  // An open window is needed to notice a view being applied, which would change its caption.
  auto* W = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  ASSERT_NE(W, nullptr);
  const std::string caption = W->caption;
  const auto entry = session().GRL().GRLEntryNum;
  messages().ClearShown();
  LoadMapViews(session(), static_cast<int>(MC::mcUSSR), {"Kiev", "Not Written"});
  EXPECT_TRUE(messages().Shown().empty()) << "a view not written yet is left out quietly";
  ASSERT_EQ(Table(MC::mcUSSR).Count(), 1);
  EXPECT_EQ(*Table(MC::mcUSSR).GetItem(0), kiev);
  EXPECT_EQ(W->caption, caption) << "not applied";
  EXPECT_EQ(session().GRL().GRLEntryNum, entry) << "no record";
}

}  // namespace
}  // namespace veltrana
