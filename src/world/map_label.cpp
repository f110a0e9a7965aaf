/*
 * Measures map labels in hexes and chooses the clock position of a hex's marker, moving a rail
 * lane out of its way. Text, size and position feed the label's rectangle, which is worked out
 * again when text or size changes. For a marker, the label's own position comes first, then the
 * water hexsides, then the roads. Water pushes the marker to the opposite side, while roads draw
 * it toward them. The side helpers expect side numbers in rising order, and Sides supplies them
 * that way.
 */
#include "world/map_label.h"

#include <array>
#include <utility>

#include "game/session.h"

namespace veltrana {

TMapLabel::TMapLabel(std::string InitName, std::int32_t InitLocX, std::int32_t InitLocY,
                     std::uint8_t InitOfsX, std::uint8_t InitOfsY, std::uint8_t CityPos,
                     std::uint8_t PortPos, std::uint8_t FactPos, std::uint8_t ResPos,
                     std::int16_t InitSize, std::uint8_t InitColor)
    : TNamedObject(std::move(InitName)),
      OfsX(InitOfsX),
      OfsY(InitOfsY),
      CityClockPos(CityPos),
      PortClockPos(PortPos),
      FactoryClockPos(FactPos),
      ResourceClockPos(ResPos),
      FSize(InitSize),
      FColor(InitColor) {
  Loc.Left = InitLocX;
  Loc.Top = InitLocY;
  // Comes last because it needs the name, size, offsets and top left corner.
  SetWidthHeight();
}

void TMapLabel::SetText(const std::string& Value) {
  SetName(Value);
  SetWidthHeight();
}

void TMapLabel::SetSize(std::int16_t Value) {
  if (Value == FSize) return;
  FSize = Value;
  SetWidthHeight();
}

std::int32_t TMapLabel::Width() const {
  Session& session = CurrentSession();
  const platform::TextFont font{session.view.mapLabelFontName, 2 * FSize, true};
  return session.TextMeasurer().TextWidth(font, Name());
}

std::int32_t TMapLabel::Height() const {
  Session& session = CurrentSession();
  const platform::TextFont font{session.view.mapLabelFontName, FSize, true};
  return session.TextMeasurer().TextHeight(font, Name());
}

void TMapLabel::SetWidthHeight() {
  // Whole division makes Right the last column covered, not one past it: 300 pixels with an offset
  // of 10 give 320 / 136 = 2 further columns, and a text under one hex wide gives none.
  Loc.Right = Loc.Left + (Width() + 2 * OfsX) / 136;
  Loc.Bottom = Loc.Top + (Height() + 2 * OfsY) / 152;
}

void TMapLabelTable::Loaded() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!GetDeleted(i)) GetItem(i)->SetWidthHeight();
  }
}

// --- Marker positions

void AdjustLaneForClock(int Hexside, int Clock, int& Lane) {
  // Folds the second ring onto the first, so 15 becomes 3 and 24 becomes 12, while 0 stays 0 and
  // moves nothing.
  const int h = Clock == 0 ? 0 : ((Clock - 1) % 12) + 1;
  if (h == 0 || Hexside < 0 || Hexside > 5) return;
  // Hexside i points at clock 2i + 9; the positions on its left move the lane
  // up, those on its right down, and the two across it leave it.
  const int along = (2 * Hexside + 9) % 12;         // 0 stands for 12
  // Adding 12 keeps the result from going negative. For hexside 0, which points at 9, clock 11
  // gives 2 and raises the lane, and clock 7 gives 10 and lowers it.
  const int offset = ((h - along) % 12 + 12) % 12;  // clockwise from the hexside
  if (offset == 0 || offset == 6) return;
  if (offset >= 1 && offset <= 5) {
    Lane += 1;
  } else {
    Lane -= 1;
  }
}

namespace {

// The sides (0..5) for which the test holds, in rising order.
template <class Test>
std::pair<int, std::array<int, 6>> Sides(Test test) {
  // Entries past the count stay 0, which is also a valid side, so a caller must know how many to
  // read.
  std::array<int, 6> sides{};
  int n = 0;
  for (int i = 0; i < 6; ++i) {
    if (test(i)) sides[n++] = i;
  }
  return {n, sides};
}

template <class Test>
std::array<int, 6> OtherSides(Test test) {
  return Sides([&](int i) { return !test(i); }).second;
}

bool AllSameParity(int a, int b, int c) {
  return a % 2 == b % 2 && b % 2 == c % 2;
}

int TwoSides(int a, int b, int nearer, int farther) {
  // Needs a < b. Opposite sides leave no preferred direction and give 0. With 3 and -3, sides 0
  // and 1 give 4, and sides 0 and 5, neighbours across the wrap, give 2.
  if (b - a == 3) return 0;
  return b - a < 3 ? a + b + nearer : a + b + farther;
}

// Three sides that share a corner: the corner's clock position.
int ThreeSides(int a, int b, int c, const std::array<int, 6>& clocks) {
  // One bit per side, so sides 0, 1 and 2 make 0b000111. Just the six runs of neighbouring sides
  // have an entry.
  const int key = (1 << a) | (1 << b) | (1 << c);
  switch (key) {
    case 0b000111:
      return clocks[0];
    case 0b001110:
      return clocks[1];
    case 0b100011:
      return clocks[2];
    case 0b110001:
      return clocks[3];
    case 0b011100:
      return clocks[4];
    case 0b111000:
      return clocks[5];
  }
  return -1;
}

}  // namespace

void CalcLabelClockPosition(std::int32_t Column, std::int32_t Row, int Hexside, int& Clock,
                            int& Lane, const TClockPositionMap& Map) {
  if (Row <= 1 || Row >= 191) {
    // The lane is left as it was.
    Clock = 0;
    return;
  }
  if (const TMapLabel* label = Map.CityPortLabel(Column, Row)) {
    bool decided = true;
    if (Map.HasCity(Column, Row)) {
      Clock = label->CityClockPos;
    } else if (Map.HasPort(Column, Row)) {
      Clock = label->PortClockPos;
    } else if (label->CityClockPos != 0) {
      // Neither city nor port is on the hex, but the label still gives a position. The remainder
      // keeps it within 0 to 24.
      Clock = label->CityClockPos % 25;
    } else {
      decided = false;
    }
    if (decided) {
      AdjustLaneForClock(Hexside, Clock, Lane);
      return;
    }
  }
  const auto water = [&](int i) { return Map.WaterHexside(Column, Row, i); };
  const auto [n, w] = Sides(water);
  if (n >= 1) {
    int adjustments = 2;
    switch (n) {
      case 1:
        // Opposite the water, in the second ring: side 0 points at 9 and gives 15. The lane then
        // moves one step instead of two.
        Clock = (2 * w[0] + 3) % 12 + 12;
        adjustments = 1;
        break;
      case 2:
        Clock = TwoSides(w[0], w[1], 3, -3);
        break;
      case 3:
        if (AllSameParity(w[0], w[1], w[2])) {
          Clock = 0;
        } else if ((w[0] + w[1] + w[2]) % 3 == 0) {
          Clock = ThreeSides(w[0], w[1], w[2], {5, 7, 3, 1, 9, 11});
        } else {
          // With these triples two sides lie opposite each other and cancel out, so the third
          // decides: for 0, 1 and 3 it is side 1, giving clock 5.
          const int s = w[2] - w[1] == 3 ? w[0] : (w[2] - w[0] == 3 ? w[1] : w[2]);
          Clock = (2 * s + 3) % 12;
        }
        break;
      case 4: {
        const auto d = OtherSides(water);
        // Turns the two dry sides into their opposites, so that TwoSides points between the dry
        // ones. Dry sides 2 and 3 become 5 and 0, are swapped, and give 2.
        int a = (d[0] + 3) % 6;
        int b = (d[1] + 3) % 6;
        if (a > b) std::swap(a, b);
        Clock = TwoSides(a, b, 3, -3);
        break;
      }
      case 5:
        Clock = (2 * OtherSides(water)[0] + 9) % 12;
        break;
      default:
        Clock = 0;
        adjustments = 0;
        break;
    }
    for (int i = 0; i < adjustments; ++i) AdjustLaneForClock(Hexside, Clock, Lane);
    return;
  }
  const auto road = [&](int i) { return Map.RoadHexside(Column, Row, i); };
  const auto [m, r] = Sides(road);
  switch (m) {
    case 1:
      Clock = (2 * r[0] + 9) % 12 + 12;
      break;
    case 2: {
      const int a = r[0];
      const int b = r[1];
      // Otherwise the marker goes between the two roads in the second ring. The three constants
      // keep the sum within 13 to 24: sides 0 and 1 give 22, sides 2 and 3 give 14.
      if (b - a == 3) {
        Clock = 0;
      } else if (a > 1 || (a == 1 && b == 3)) {
        Clock = a + b + 9;
      } else if (b < 3) {
        Clock = a + b + 21;
      } else {
        Clock = a + b + 15;
      }
      break;
    }
    case 3:
      if (AllSameParity(r[0], r[1], r[2]) || (r[0] + r[1] + r[2]) % 3 != 0) {
        Clock = 0;
      } else {
        Clock = ThreeSides(r[0], r[1], r[2], {23, 13, 21, 19, 15, 17});
      }
      break;
    case 4: {
      const auto e = OtherSides(road);
      const int gap = e[1] - e[0];
      // The two sides without a road have one side between them, and the marker goes opposite that
      // one: free sides 0 and 2 give 17, free sides 0 and 4 give 13.
      if (gap == 2 || gap == 4) {
        Clock = gap < 3 ? e[0] + e[1] + 15 : e[0] + e[1] + 9;
      } else {
        Clock = 0;
      }
      break;
    }
    default:
      Clock = 0;
      break;
  }
  AdjustLaneForClock(Hexside, Clock, Lane);
}

}  // namespace veltrana
