#pragma once
// The pictures a detailed map draws hexes from: the coastal pages (which hex
// stands at which cell of which page) and the two-bit river and lake
// pictures. Both are built during the map's load into tables that belong to
// the program's run, not to the game: they are never saved or hashed. The
// files that ship beside the program are read when they are there; without
// them the program makes the same tables itself: the coastal hexes take the
// page cells in map order, and each river and lake picture is drawn from the
// hex's sides the first time it is asked for.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMap;

inline constexpr int kCoastalPages = 8;
inline constexpr int kPageColumns = 30;
inline constexpr int kPageRows = 21;
inline constexpr int kPageCells = kPageColumns * kPageRows;
// A river and lake picture: 17 words across by 152 pixel rows.
inline constexpr int kPictureWords = 17;
inline constexpr int kPictureRows = 152;
inline constexpr int kPictureWordCount = kPictureWords * kPictureRows;
// The largest picture index the hex record holds.
inline constexpr int kMaxRiverLakePictures = 8191;

// One river and lake picture: its words (all rows of word 1, then of word
// 2...) and its empty-row flags.
struct TRiverLakePicture {
  std::array<std::uint16_t, kPictureWordCount> Words;
  std::array<std::uint8_t, kPictureRows> EmptyRows;
};

struct TMapPictures {
  bool MapPicturesLoaded = false;
  // Pages 1..8 read from their files, or none: the program's own pages.
  std::array<bool, kCoastalPages + 1> PageLoaded{};
  bool ProgramPages = false;
  // The hex each cell of each page shows; kNoHex for an empty cell.
  std::vector<TSmallPoint> Cells = std::vector<TSmallPoint>(kCoastalPages * kPageCells, kNoHex);

  std::int32_t RiverLakeCount = 0;
  // Picture i (1..N) is entry i - 1, made when it is read or first drawn:
  // a load pays nothing for pictures never shown.
  std::vector<std::unique_ptr<TRiverLakePicture>> RiverLakeData;
  // The program draws a picture the first time it is asked for.
  bool ProgramRiverLake = false;
  std::vector<TSmallPoint> RiverLakeHexes;
  // Changes with every load, for the caches of what was drawn from them.
  std::uint64_t Generation = 0;

  TSmallPoint CellHex(int Page, int Column, int Row) const;
  // The words and empty-row flags of picture Index (1..N), drawn first when
  // the program makes it; null for an index outside the table.
  const std::uint16_t* RiverLakePicture(const TMap& Map, int Index, const std::uint8_t*& EmptyRows);
};

// The files, as the program's folder names them.
std::string CoastalPageFile(const std::string& ProgramFolder, int Page, std::string_view Extension);
std::string RiverLakeFile(const std::string& ProgramFolder);

// The coastal pages: every hex's page 0, then pages 1 to 8 from their
// pictures and index files; a page whose index file fails its check stops
// the pages (its message shown). With no page there at all the coastal hexes
// of the map take the cells in map order. Throws EMapDataError on a missing
// page picture or a damaged index line.
void LoadCoastalPictures(Session& session, TMap& Map, TMapPictures& Pictures,
                         const std::string& ProgramFolder);
// Numbers the hexes that get a river and lake picture (those without a
// coastal page crossed by a river or lake side, then those the RLS file
// lists) and reads the pictures from the river and lake file, or leaves the
// program to draw them. Throws EMapDataError naming the file and line of
// more than 8,191 pictures or of a damaged line.
void BuildRiverLakePictures(Session& session, TMap& Map, TMapPictures& Pictures,
                            const std::string& RLSFile, const std::string& ProgramFolder);

// One line of the river and lake file into a picture's words and empty
// rows; false with the reason when the line is damaged.
bool ReadRiverLakePicture(std::string_view Line, std::uint16_t* Words, std::uint8_t* EmptyRows,
                          std::string& Error);
// The picture of the hex's river and lake sides: each side's band, the half
// inside this hex (the neighbour draws the other half), in the two-bit
// layout of the picture data.
void DrawRiverLakePicture(const TMap& Map, int Column, int Row, std::uint16_t* Words,
                          std::uint8_t* EmptyRows);

}  // namespace veltrana
