#pragma once
// The texts drawn on the map (city, port and sea-area names), each with the
// clock positions of the markers of its hex, and the choice of a marker's
// clock position where no label gives one.

#include <cstdint>
#include <string>

#include "tables/named_object.h"
#include "tables/pointer_table.h"

namespace veltrana {

struct TLabelRect {
  std::int32_t Left = 0;  // column of the label's hex
  std::int32_t Top = 0;   // row of the label's hex
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

class TMapLabel : public TNamedObject {
 public:
  TMapLabel(std::string InitName, std::int32_t InitLocX, std::int32_t InitLocY,
            std::uint8_t InitOfsX, std::uint8_t InitOfsY, std::uint8_t CityPos,
            std::uint8_t PortPos, std::uint8_t FactPos, std::uint8_t ResPos, std::int16_t InitSize,
            std::uint8_t InitColor);

  std::string Text() const { return Name(); }
  void SetText(const std::string& Value);
  std::int16_t Size() const { return FSize; }
  void SetSize(std::int16_t Value);
  std::uint8_t Color() const { return FColor; }
  void SetColor(std::uint8_t Value) { FColor = Value; }
  const std::string& ShortPortName() const { return FShortPortName; }
  void SetShortPortName(std::string Value) { FShortPortName = std::move(Value); }

  // Pixels of the text in the label font, bold: the width at twice Size, the
  // height at Size.
  std::int32_t Width() const;
  std::int32_t Height() const;
  // The hexes the label covers, from its pixels: a hex is 136 x 152.
  void SetWidthHeight();

  std::uint8_t OfsX = 0;
  std::uint8_t OfsY = 0;
  TLabelRect Loc;
  std::uint8_t CityClockPos = 0;
  std::uint8_t PortClockPos = 0;
  std::uint8_t FactoryClockPos = 0;
  std::uint8_t ResourceClockPos = 0;

 private:
  std::int16_t FSize = 0;
  std::uint8_t FColor = 0;
  std::string FShortPortName;
};

// Static: a hex keeps the index of its label, so indexes stay put.
class TMapLabelTable : public TObjectTable<TMapLabel> {
 public:
  TMapLabelTable() {
    SetBlockSize(64);
    SetStatic(true);
  }
  // Sizes every label once all are read.
  void Loaded();
};

// What the marker positions ask of the map about one hex.
class TClockPositionMap {
 public:
  virtual ~TClockPositionMap() = default;
  // The hex's city or port label, null when none.
  virtual const TMapLabel* CityPortLabel(std::int32_t Column, std::int32_t Row) const = 0;
  virtual bool HasCity(std::int32_t Column, std::int32_t Row) const = 0;
  virtual bool HasPort(std::int32_t Column, std::int32_t Row) const = 0;
  // A coast on the hexside, or sea or lake across it.
  virtual bool WaterHexside(std::int32_t Column, std::int32_t Row, int Hexside) const = 0;
  // Rail, road or the Burma Road on the hexside.
  virtual bool RoadHexside(std::int32_t Column, std::int32_t Row, int Hexside) const = 0;
};

// Moves a rail line's lane toward Hexside off a marker at Clock.
void AdjustLaneForClock(int Hexside, int Clock, int& Lane);

// The clock position (0 none, 1..12, 13..24 a second ring) of the hex's
// marker, and the lane of a rail line toward Hexside moved off it.
void CalcLabelClockPosition(std::int32_t Column, std::int32_t Row, int Hexside, int& Clock,
                            int& Lane, const TClockPositionMap& Map);

}  // namespace veltrana
