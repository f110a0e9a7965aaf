/*
 * Builds picture names by joining a folder prefix, a base name and sometimes a variant, without an
 * extension. The names under the unit folder go through UnitBitmap; the special counters take
 * their words from two tables indexed by enum value. Nothing here looks for a file, so a caller
 * gets a name whether or not the picture exists.
 */
#include "mapview/counter_pictures.h"

#include <array>

namespace veltrana {

namespace {
// Indexed by the numeric value of TSpecialPicture, so the order has to follow that enum.
constexpr std::array<std::string_view, 9> kSpecialKinds{
    "",         "Synth Oil", "Pilot",      "Factory",   "Fort",
    "Offensive", "Dmgd Oil", "Oil Points", "Build Points"};
constexpr std::array<std::string_view, 9> kPowers{
    "Germany",      "Italy", "Japan",         "Vichy France", "China",
    "Commonwealth", "France", "United States", "USSR"};
}  // namespace

std::string UnitBitmap(std::string_view Name) {
  return std::string(kUnitBitmaps) + std::string(Name);
}

std::string SymbolPicture(TUnitType Type, bool Heavy) {
  // A file name keeps one period, before its extension.
  std::string name;
  for (char c : UnitTypeNames(Type)) {
    if (c != '.') name += c;
  }
  return UnitBitmap("Symbol " + name + (Heavy ? " Heavy" : ""));
}

std::string SpecialPicture(TSpecialPicture Kind, TMajorCountries Major) {
  // The remainder keeps the index inside the table: a value of 9 wraps to entry 0.
  return std::string(kSpecialBitmaps) +
         std::string(kSpecialKinds[static_cast<std::size_t>(Kind) % kSpecialKinds.size()]) + " " +
         std::string(kPowers[static_cast<std::size_t>(Major) % kPowers.size()]);
}

std::string GenericShipPicture(TUnitType Type) {
  using enum TUnitType;
  switch (Type) {
    case utCarrier:
      return UnitBitmap("CV");
    case utLightCarrier:
      return UnitBitmap("CVL");
    case utBattleship:
      return UnitBitmap("BB");
    case utCruiser:
      return UnitBitmap("CA");
    case utLightCruiser:
      return UnitBitmap("CL");
    case utAuxiliaryCruiser:
      return UnitBitmap("CX");
    case utASWEscort:
    case utASWCarrier:
      return UnitBitmap("ASW");
    case utAmphibious:
      return UnitBitmap("Amph");
    case utNavalTransport:
    case utNavalSupply:
    case utLiner:
      return UnitBitmap("TRS");
    case utSubmarine:
      return UnitBitmap("SUB");
    // A type without a case gives an empty string, which callers must test.
    default:
      return {};
  }
}

std::string GenericAirPicture(std::string_view Owner, std::string_view Kind) {
  return UnitBitmap("Air " + std::string(Owner) + " " + std::string(Kind));
}

std::string UnitPicturePage(int Page) {
  // Pads to two digits: 3 gives "Page03", 12 gives "Page12".
  return UnitBitmap("Page" + std::string(Page < 10 ? "0" : "") + std::to_string(Page));
}

}  // namespace veltrana
