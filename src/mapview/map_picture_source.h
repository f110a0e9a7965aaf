#pragma once
// The coastal and river pictures the program makes itself, as the picture
// cache asks for them while it draws: which hex a page cell shows, with its
// water and its rivers, and the two-bit river and lake pictures.

#include <cstdint>
#include <string>
#include <vector>

#include "world/hex_area_geometry.h"
#include "world/map_pictures.h"

namespace veltrana {

class Session;
class TMap;

// The picture of a coastal page's cell: the hex's terrain, its water as
// polygons in the hex box (136 x 152) and its rivers in the two-bit layout.
struct TCoastalCell {
  bool Valid = false;
  std::string Terrain;
  std::vector<std::vector<TPoint>> Water;
  std::vector<std::uint16_t> River = std::vector<std::uint16_t>(kPictureWordCount, 0);
  std::vector<std::uint8_t> EmptyRows = std::vector<std::uint8_t>(kPictureRows, 1);
};

class TMapPictureSource {
 public:
  virtual ~TMapPictureSource() = default;
  // Changes when the pictures do (a new map).
  virtual std::uint64_t Generation() const = 0;
  virtual TCoastalCell CoastalCell(int Page, int Column, int Row) = 0;
  // Picture Index (1..N): 17 x 152 words, all rows of word 1 first; null
  // when there is none.
  virtual const std::uint16_t* RiverLakePicture(int Index, const std::uint8_t*& EmptyRows) = 0;
};

// The pictures of the session's map.
class TGameMapPictures : public TMapPictureSource {
 public:
  explicit TGameMapPictures(Session& S) : FSession(S) {}
  std::uint64_t Generation() const override;
  TCoastalCell CoastalCell(int Page, int Column, int Row) override;
  const std::uint16_t* RiverLakePicture(int Index, const std::uint8_t*& EmptyRows) override;

 private:
  Session& FSession;
};

// The names the map drawing gives these pictures.
std::string CoastalPagePicture(int Page);
std::string RiverLakePictureName(int Index);
// Page and index back from a name; 0 when it is not one.
int CoastalPageOf(const std::string& Name);
int RiverLakeIndexOf(const std::string& Name);
// The cell of a page that the rectangle of a hex picture starts at.
void CoastalCellAt(int Left, int Top, int& Column, int& Row);

// The water of a coastal hex: for each side on the sea (or a coastal side
// between two land hexes) a band from the side inwards, meeting the side's
// neighbours on the shared hexsides at the same points as their own.
std::vector<std::vector<TPoint>> CoastalWater(const TMap& Map, int Column, int Row);

}  // namespace veltrana
