// The coastal pages and the river and lake pictures on fixture files: a
// group of the river file read into words, the cell a page's index places a
// hex in and the rectangle drawn from it, a page whose index is missing, the
// numbering (coastal hexes never, lake hexes without a line), the damaged
// files that stop the load, and the program's own pictures without files.

#include "world/map_pictures.h"

#include <gtest/gtest.h>

#include "mapview/map_paint_fixture.h"
#include "support/temp_folder.h"
#include "world/map.h"
#include "world/map_csv.h"

namespace veltrana::testing {
namespace {

using enum THexsideTerrainTypes;

// A line of the river file: the unused group, then the 152 rows.
std::string RiverLine(const std::vector<std::string>& FirstRows) {
  std::string line = "x;";
  for (int y = 0; y < kPictureRows; ++y) {
    line += (static_cast<std::size_t>(y) < FirstRows.size() ? FirstRows[static_cast<std::size_t>(y)]
                                                            : std::string("Q")) +
            ";";
  }
  return line;
}

TEST(RiverLakePictureFile, AGroupFillsItsSeventeenWordsColumnByColumn) {
  std::vector<std::uint16_t> words(kPictureWordCount, 0xFFFF);
  std::vector<std::uint8_t> empty(kPictureRows, 9);
  std::string error;
  ASSERT_TRUE(ReadRiverLakePicture(RiverLine({"3,P", "Q", "A,65535,O"}), words.data(),
                                   empty.data(), error))
      << error;
  // Word w of row y is at (w - 1) x 152 + (y - 1).
  EXPECT_EQ(words[0], 3);
  for (int w = 2; w <= 17; ++w) EXPECT_EQ(words[static_cast<std::size_t>((w - 1) * 152)], 0);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[1], 1);
  EXPECT_EQ(words[1 * 152 + 2], 0xFFFF);
  EXPECT_EQ(words[0 * 152 + 2], 0);
  EXPECT_EQ(empty[2], 0);
  // Damaged groups: too few words, too many, a bad item, no ";".
  for (const std::string& bad : {RiverLine({"P"}), RiverLine({"Q,A"}), RiverLine({"R"}),
                                 std::string("x;3,P")}) {
    EXPECT_FALSE(ReadRiverLakePicture(bad, words.data(), empty.data(), error)) << bad.substr(0, 20);
    EXPECT_FALSE(error.empty());
  }
}

class MapPicturesTest : public MapPaintTest {
 protected:
  std::string Folder() const { return folder.Str(); }
  std::string Rls() const { return folder.Str() + "/RLS.CSV"; }
  void Pages(int Pictures, int Indexes) {
    for (int n = 1; n <= Pictures; ++n) {
      folder.AddFile("BitMaps/Coastal Bitmaps/Page0" + std::to_string(n) + ".bmp", "BM");
    }
    for (int n = 1; n <= Indexes; ++n) {
      folder.AddFile("BitMaps/Coastal Bitmaps/Page0" + std::to_string(n) + ".txt",
                     n == 2 ? "\n12,20,13,21\n" : "10,10\n");
    }
  }
  TempFolder folder;
  TMapPictures pictures;
};

TEST_F(MapPicturesTest, APagesIndexPlacesItsHexesAndTheHexIsDrawnFromItsCell) {
  Pages(8, 8);
  LoadCoastalPictures(session(), map(), pictures, Folder());
  EXPECT_FALSE(pictures.ProgramPages);
  // Page 2, line 1 (the second), position 0: row 12, column 20.
  EXPECT_EQ(map().GetCoastalBMPage(20, 12), 2);
  EXPECT_EQ(map().GetCoastalBMColumn(20, 12), 0);
  EXPECT_EQ(map().GetCoastalBMRow(20, 12), 1);
  EXPECT_EQ(map().GetCoastalBMColumn(21, 13), 1);
  EXPECT_EQ(pictures.CellHex(2, 0, 1), (TSmallPoint{20, 12}));
  DrawHex(20, 12);
  const auto parts = painter.Of(PaintOp::PicturePart);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].name, "Page02");
  EXPECT_EQ(parts[0].b, (TPoint{68, 114}));
}

TEST_F(MapPicturesTest, AMissingPageIndexLeavesThatPageAndTheRestUnloaded) {
  Pages(8, 4);
  LoadCoastalPictures(session(), map(), pictures, Folder());
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(pictures.PageLoaded[static_cast<std::size_t>(n)], n < 5);
  EXPECT_EQ(messages().Shown().size(), 1u);
  // A page picture missing beside its index stops the load.
  TempFolder other;
  other.AddFile("BitMaps/Coastal Bitmaps/Page01.txt", "10,10\n");
  EXPECT_THROW(LoadCoastalPictures(session(), map(), pictures, other.Str()), EMapDataError);
}

TEST_F(MapPicturesTest, NumberingSkipsCoastalHexesAndReadsNoLineForALake) {
  Pages(8, 8);
  LoadCoastalPictures(session(), map(), pictures, Folder());
  // A coastal-page hex crossed by a river and listed in the RLS file.
  Side(20, 12, 0, hsRiver);
  // A land hex with a river, and a lake hex with a lake shore after it.
  Side(25, 15, 3, hsRiver);
  Land(27, 15, fixture::Germany, TTerrainTypes::teLake);
  Side(27, 15, 3, hsLake);
  folder.AddFile("RLS.CSV", "12,20\n");
  folder.AddFile("BitMaps/AggregateRiverLake.RVR", RiverLine({"1,P"}) + "\n" +
                                                       RiverLine({"5,P"}) + "\n" +
                                                       RiverLine({"7,P"}) + "\n" +
                                                       RiverLine({"9,P"}) + "\n");
  BuildRiverLakePictures(session(), map(), pictures, Rls(), Folder());
  EXPECT_EQ(map().GetBitmapIndex(20, 12), 0);
  EXPECT_FALSE(map().GetRiverLakeHex(20, 12));
  const int land = map().GetBitmapIndex(25, 15);
  const int lake = map().GetBitmapIndex(27, 15);
  EXPECT_GT(land, 0);
  EXPECT_GT(lake, 0);
  EXPECT_TRUE(map().GetRiverLakeHex(27, 15));
  // In map order: the river's other hex (19, 12) reads line 1, (25, 15) and
  // (26, 15) lines 2 and 3; the lake reads none, so (28, 15) reads line 4.
  const std::uint8_t* empty = nullptr;
  EXPECT_EQ(pictures.RiverLakePicture(map(), land, empty)[0], 5);
  EXPECT_EQ(pictures.RiverLakePicture(map(), map().GetBitmapIndex(26, 15), empty)[0], 7);
  EXPECT_EQ(pictures.RiverLakePicture(map(), lake, empty)[0], 0);
  EXPECT_EQ(pictures.RiverLakePicture(map(), map().GetBitmapIndex(28, 15), empty)[0], 9);
  // A hex with its picture shows it, and its rivers are no longer lines.
  DrawHex(25, 15);
  EXPECT_TRUE(painter.Drew(std::to_string(land)));
  painter.Clear();
  DrawSide(26, 15, 0);
  for (const PaintOp& line : Lines()) EXPECT_NE(line.colour, 0xFF0000);
}

TEST_F(MapPicturesTest, ADamagedRiverFileOrTooManyPicturesStopTheLoadAtTheirLine) {
  Side(25, 15, 3, hsRiver);
  folder.AddFile("RLS.CSV", "");
  folder.AddFile("BitMaps/AggregateRiverLake.RVR",
                 RiverLine({"Q"}) + "\n" + RiverLine({"Q", "P"}) + "\n");
  try {
    BuildRiverLakePictures(session(), map(), pictures, Rls(), Folder());
    FAIL() << "a group of 16 words was read";
  } catch (const EMapDataError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_NE(e.FileName().find("AggregateRiverLake.RVR"), std::string::npos);
  }
  // More than 8,191 pictures.
  for (int r = 30; r < 56; ++r) {
    for (int c = 0; c < 360; ++c) {
      map().SetTerrain(c, r, TTerrainTypes::teClear);
      Side(c, r, 0, hsRiver);
    }
  }
  EXPECT_THROW(BuildRiverLakePictures(session(), map(), pictures, Rls(), Folder()), EMapDataError);
}

TEST_F(MapPicturesTest, WithoutFilesTheProgramMakesThePagesAndPictures) {
  TCoastalData coast;
  coast.Column = 20;
  coast.Row = 10;
  coast.AdjacentTotal = 1;
  map().Coast.Add(coast);
  coast.Column = 22;
  map().Coast.Add(coast);
  LoadCoastalPictures(session(), map(), pictures, Folder());
  EXPECT_TRUE(pictures.ProgramPages);
  EXPECT_EQ(map().GetCoastalBMPage(20, 10), 1);
  EXPECT_EQ(map().GetCoastalBMColumn(22, 10), 1);
  EXPECT_EQ(pictures.CellHex(1, 1, 0), (TSmallPoint{22, 10}));
  Side(25, 15, 3, hsRiver);
  folder.AddFile("RLS.CSV", "");
  BuildRiverLakePictures(session(), map(), pictures, Rls(), Folder());
  EXPECT_TRUE(pictures.ProgramRiverLake);
  const std::uint8_t* empty = nullptr;
  const std::uint16_t* words = pictures.RiverLakePicture(map(), map().GetBitmapIndex(25, 15), empty);
  ASSERT_NE(words, nullptr);
  // The river along the east side: the last word of the middle row is
  // dark, the first is clear; the top row is empty.
  EXPECT_EQ(words[16 * 152 + 76] & 3, 3);
  EXPECT_EQ(words[0 * 152 + 76], 0);
  EXPECT_EQ(empty[0], 1);
  EXPECT_EQ(empty[76], 0);
  // The neighbour across the side draws the other half.
  const std::uint16_t* other = pictures.RiverLakePicture(map(), map().GetBitmapIndex(26, 15), empty);
  EXPECT_EQ((other[0 * 152 + 76] >> 14) & 3, 3);
}

}  // namespace
}  // namespace veltrana::testing
