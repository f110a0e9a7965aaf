/*
 * Stores and answers the facts of the map's hexes: bit fields in packed words, a control byte,
 * hexside terrain, and the countries those ids lead to. Field getters read through Read and
 * setters write through At, so a position off the grid gives blank data or no write. A hexside is
 * stored once, as side 0 to 2 of one hex, and sides 3 to 5 are redirected to the neighbour across
 * them. Country questions turn an id into an object through the table given to Bind, with 255 and
 * null both standing for none.
 */
#include "world/map.h"

#include <bit>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "tables/bit_fields.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

// Where a hex off the map reads from.
constexpr THexData kBlankHex{};

}  // namespace

// Writes each word low byte first, whatever the machine's own byte order: a Data0 of 0x1234
// becomes b[0] = 0x34 and b[1] = 0x12. Data1 fills bytes 2 to 5, Data2 6 and 7, Data3 8 and 9, and
// the hexsides 10 to 12. UnpackHexData reads the same places, so the two have to change together.
TPackedHexData PackHexData(const THexData& Hex) {
  TPackedHexData b{};
  b[0] = static_cast<std::uint8_t>(Hex.Data0);
  b[1] = static_cast<std::uint8_t>(Hex.Data0 >> 8);
  for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<std::uint8_t>(Hex.Data1 >> (8 * i));
  b[6] = static_cast<std::uint8_t>(Hex.Data2);
  b[7] = static_cast<std::uint8_t>(Hex.Data2 >> 8);
  b[8] = static_cast<std::uint8_t>(Hex.Data3);
  b[9] = static_cast<std::uint8_t>(Hex.Data3 >> 8);
  for (int i = 0; i < 3; ++i) b[10 + i] = Hex.HSData[i];
  return b;
}

THexData UnpackHexData(const TPackedHexData& b) {
  THexData hex;
  hex.Data0 = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  // The bytes are or-ed in, which relies on Data1 starting at zero. Each is widened to 32 bits
  // before the shift, so the top byte never lands in the sign bit of an int.
  for (int i = 0; i < 4; ++i) hex.Data1 |= static_cast<std::uint32_t>(b[2 + i]) << (8 * i);
  hex.Data2 = static_cast<std::uint16_t>(b[6] | (b[7] << 8));
  hex.Data3 = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
  for (int i = 0; i < 3; ++i) hex.HSData[i] = b[10 + i];
  return hex;
}

// Both arguments are ignored; the grid size comes from the constants. The lists are members
// declared before the grid, so they receive this map while FMapData does not exist yet, and their
// constructors must not read a hex through it. The control bytes start at 255, no controller.
TMap::TMap(std::int32_t, std::int32_t)
    : FCityList(this),
      FPortList(this),
      FFactoryList(this),
      FObjectiveList(this),
      FPermResourceList(this),
      FResourceList(this),
      FShippingList(this),
      FMapData(static_cast<std::size_t>(kMapColumns) * kMapRows),
      FHexControl(static_cast<std::size_t>(kMapColumns) * kMapRows, 255) {
  FPortList.SetObjectType(&typeid(TPort));
  FCityList.SetObjectType(&typeid(TCity));
  FShippingList.SetObjectType(&typeid(TShippingHex));
}

// The seam is cleared only while it still points here, so a newer map that has taken it over keeps
// it. FCountries is read at this point, so a bound CountryState has to outlive the map or be
// unbound first with Bind(nullptr, ...).
TMap::~TMap() {
  // The countries may outlive the map: they must not keep asking it.
  if (FCountries != nullptr && FCountries->MapSeam == this) FCountries->MapSeam = nullptr;
}

// Stores the two pointers without taking ownership, and leaves the countries' MapSeam as it is.
// Until this is called, Country answers null for every id.
void TMap::Bind(CountryState* Countries, TSeaAreaTable* SeaAreas) {
  FCountries = Countries;
  FSeaAreas = SeaAreas;
}

std::int32_t TMap::AddLabel(TMapLabel* L) {
  Changed = true;
  return Labels.Add(L);
}

// --- The hex record

THexData* TMap::At(std::int32_t Column, std::int32_t Row) {
  if (!LegalHex(Column, Row)) return nullptr;
  return &FMapData[Offset(Column, Row)];
}

// The reference leads into the grid or to the one shared blank record, so field getters need no
// test of their own and copy nothing.
const THexData& TMap::Read(std::int32_t Column, std::int32_t Row) const {
  if (!LegalHex(Column, Row)) return kBlankHex;
  return FMapData[Offset(Column, Row)];
}

PHexData TMap::GetHexData(std::int32_t Column, std::int32_t Row) {
  return At(Column, Row);
}

// Unlike Read, the pointer forms answer null off the map, so the caller has to test the result
// before using it.
const THexData* TMap::GetHexData(std::int32_t Column, std::int32_t Row) const {
  return LegalHex(Column, Row) ? &FMapData[Offset(Column, Row)] : nullptr;
}

THexsideData TMap::GetHexsideData(std::int32_t Column, std::int32_t Row) const {
  return Read(Column, Row).HSData;
}

namespace {

// The shift is taken from the mask's lowest set bit, so a field is described by its mask alone.
// For terrain that bit is 12: a word of 0x5000 gives terrain 5. The mask must not be zero, as
// there would be no lowest bit to shift by.
template <class E>
E Field16(std::uint16_t word, std::uint16_t mask) {
  return static_cast<E>(ExtractBits16(word, mask, static_cast<unsigned>(std::countr_zero(mask))));
}

template <class E>
E Field32(std::uint32_t word, std::uint32_t mask) {
  return static_cast<E>(ExtractBits(word, mask, static_cast<unsigned>(std::countr_zero(mask))));
}

void Store16(std::uint16_t& word, std::uint16_t mask, unsigned value) {
  StoreBits16(word, mask, static_cast<unsigned>(std::countr_zero(mask)),
              static_cast<std::uint16_t>(value));
}

void Store32(std::uint32_t& word, std::uint32_t mask, std::uint32_t value) {
  StoreBits(word, mask, static_cast<unsigned>(std::countr_zero(mask)), value);
}

}  // namespace

// Defines a getter and setter pair for one field of a 16-bit word. Word is the name of a THexData
// member and Type the type callers see; the setter does nothing when At answers null.
// VELTRANA_FIELD32 is the same for Data1, and both are undefined after the list so that they stay
// local to it.
#define VELTRANA_FIELD16(Getter, Setter, Type, Word, Mask)                                   \
  Type TMap::Getter(std::int32_t Column, std::int32_t Row) const {                           \
    return Field16<Type>(Read(Column, Row).Word, Mask);                                      \
  }                                                                                          \
  void TMap::Setter(std::int32_t Column, std::int32_t Row, Type Value) {                     \
    if (THexData* h = At(Column, Row)) Store16(h->Word, Mask, static_cast<unsigned>(Value)); \
  }
#define VELTRANA_FIELD32(Getter, Setter, Type, Word, Mask)                                        \
  Type TMap::Getter(std::int32_t Column, std::int32_t Row) const {                                \
    return Field32<Type>(Read(Column, Row).Word, Mask);                                           \
  }                                                                                               \
  void TMap::Setter(std::int32_t Column, std::int32_t Row, Type Value) {                          \
    if (THexData* h = At(Column, Row)) Store32(h->Word, Mask, static_cast<std::uint32_t>(Value)); \
  }

// The global map's terrain view reads GetTerrain when it paints; nothing to tell.
void TMap::SetTerrain(std::int32_t Column, std::int32_t Row, TTerrainTypes Value) {
  if (THexData* h = At(Column, Row))
    Store16(h->Data0, hexbits::kTerrain, static_cast<unsigned>(Value));
}
// GetTerrain is written inline in the header with a fixed shift of 12, while SetTerrain takes its
// shift from the mask. Moving the terrain bits without changing the getter stops the build here.
static_assert(std::countr_zero(hexbits::kTerrain) == 12);
VELTRANA_FIELD16(GetWeatherZone, SetWeatherZone, TWeatherZones, Data0, hexbits::kWeatherZone)
VELTRANA_FIELD16(GetHexSeaArea, SetHexSeaArea, std::uint8_t, Data0, hexbits::kSeaArea)
VELTRANA_FIELD16(GetHexSeaBox, SetHexSeaBox, bool, Data0, hexbits::kSeaBox)
VELTRANA_FIELD32(GetObjective, SetObjective, bool, Data1, hexbits::kObjective)
VELTRANA_FIELD32(GetCity, SetCity, TCityTypes, Data1, hexbits::kCity)
VELTRANA_FIELD32(GetPort, SetPort, TPortTypes, Data1, hexbits::kPort)
VELTRANA_FIELD32(GetCoastalBMPage, SetCoastalBMPage, std::uint8_t, Data1, hexbits::kCoastalPage)
VELTRANA_FIELD32(GetCoastalBMColumn, SetCoastalBMColumn, std::uint8_t, Data1,
                 hexbits::kCoastalColumn)
VELTRANA_FIELD32(GetCoastalBMRow, SetCoastalBMRow, std::uint8_t, Data1, hexbits::kCoastalRow)
VELTRANA_FIELD32(GetBitmapIndex, SetBitmapIndex, std::uint16_t, Data1, hexbits::kBitmapIndex)
VELTRANA_FIELD16(GetFactoryHex, SetFactoryHex, bool, Data2, hexbits::kFactoryHex)
VELTRANA_FIELD16(GetCaptured, SetCaptured, bool, Data2, hexbits::kCaptured)
VELTRANA_FIELD16(GetIcedIn, SetIcedIn, bool, Data2, hexbits::kIcedIn)
VELTRANA_FIELD16(GetLandRegionID, SetLandRegionID, std::uint16_t, Data3, hexbits::kLandRegion)
#undef VELTRANA_FIELD16
#undef VELTRANA_FIELD32

bool TMap::GetRiverLakeHex(std::int32_t Column, std::int32_t Row) const {
  return (Read(Column, Row).Data0 & hexbits::kRiverLakeHex) != 0;
}

void TMap::SetRiverLakeHex(std::int32_t Column, std::int32_t Row, bool Value) {
  if (THexData* h = At(Column, Row)) Store16(h->Data0, hexbits::kRiverLakeHex, Value ? 1 : 0);
}

std::uint8_t TMap::GetHexCountryID(std::int32_t Column, std::int32_t Row) const {
  const THexData& h = Read(Column, Row);
  // Terrain has to be tested first: on a sea hex these bits hold a sea area, which would otherwise
  // be taken for a country's id.
  if (Field16<TTerrainTypes>(h.Data0, hexbits::kTerrain) == TTerrainTypes::teSea) return 255;
  return Field16<std::uint8_t>(h.Data0, hexbits::kCountry);
}

void TMap::SetHexCountryID(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  THexData* h = At(Column, Row);
  // Compares the stored bits rather than GetHexCountryID, which answers 255 for a sea hex whatever
  // the bits hold.
  if (h == nullptr || Field16<std::uint8_t>(h->Data0, hexbits::kCountry) == Value) return;
  Store16(h->Data0, hexbits::kCountry, Value);
}

std::int32_t TMap::GetCityPortLabel(std::int32_t Column, std::int32_t Row) const {
  const std::uint16_t label = Field16<std::uint16_t>(Read(Column, Row).Data2, hexbits::kLabel);
  // The field is unsigned and cannot hold -1, so kNoLabel stands for it in the record. A label
  // numbered kNoLabel would therefore read back as none.
  return label == hexbits::kNoLabel ? -1 : label;
}

void TMap::SetCityPortLabel(std::int32_t Column, std::int32_t Row, std::int32_t Value) {
  if (THexData* h = At(Column, Row)) {
    Store16(h->Data2, hexbits::kLabel,
            Value == -1 ? hexbits::kNoLabel : static_cast<unsigned>(Value));
  }
}

std::uint8_t TMap::HexControlID(std::int32_t HColumn, std::int32_t HRow) const {
  // 255 off the map is the same answer as for a hex without a controller; Country turns either
  // into null.
  if (!LegalHex(HColumn, HRow)) return 255;
  return FHexControl[Offset(HColumn, HRow)];
}

void TMap::SetHexControlID(std::int32_t HColumn, std::int32_t HRow, std::uint8_t B) {
  if (LegalHex(HColumn, HRow)) FHexControl[Offset(HColumn, HRow)] = B;
}

// --- Geometry

TSmallPoint TMap::AdjacentHex(std::int32_t Column, std::int32_t Row, THexsideRange Hexside) {
  // The qualified name picks the free function; unqualified, this would call itself. Only the
  // column is wrapped, so the row can still lie off the map and the caller has to check it.
  TSmallPoint hex = veltrana::AdjacentHex(Column, Row, Hexside);
  hex.x = static_cast<std::int16_t>(WrapColumn(hex.x));
  return hex;
}

// Rewrites all three arguments to the place where the hexside is stored. The east side (3) of a
// hex becomes the west side (0) of its eastern neighbour. Sides 0 to 2 are left alone, and so are
// numbers above 5, which callers must refuse themselves.
void TMap::FixHexside(std::int32_t& Column, std::int32_t& Row, THexsideRange& Hexside) {
  if (Hexside < 3 || Hexside > 5) return;
  const TSmallPoint hex = AdjacentHex(Column, Row, Hexside);
  Column = hex.x;
  Row = hex.y;
  Hexside = static_cast<THexsideRange>(Hexside - 3);
}

// --- Hexsides

THexsideTerrainSet TMap::StoredHexsideSet(std::int32_t Column, std::int32_t Row,
                                          THexsideRange Hexside) const {
  // Hexside must be 0 to 2 here, as HSData has three entries and nothing checks the index.
  return DecodeHexsideByte(Read(Column, Row).HSData[Hexside]);
}

THexsideTerrainSet TMap::GetHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                              THexsideRange Hexside) const {
  if (Hexside <= 2) return StoredHexsideSet(Column, Row, Hexside);
  if (Hexside > 5) return 0;
  TSmallPoint hex;
  // A side facing past the top or bottom of the map has no neighbour to store it, so it reads as
  // empty.
  if (!AdjacentHexLegal(Column, Row, Hexside, hex)) return 0;
  return StoredHexsideSet(hex.x, hex.y, static_cast<THexsideRange>(Hexside - 3));
}

bool TMap::GetHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                             THexsideTerrainTypes HexsideType) const {
  if (static_cast<unsigned>(HexsideType) > 15) return false;
  return InSet(GetHexsideTerrainSet(Column, Row, Hexside), HexsideType);
}

void TMap::SetHexsideTerrainSet(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                                THexsideTerrainSet Value) {
  if (Hexside > 5) return;
  // After this the side is 0 to 2, a valid index into HSData. If the neighbour's row is off the
  // map, At answers null and the write is dropped.
  FixHexside(Column, Row, Hexside);
  if (THexData* h = At(Column, Row)) h->HSData[Hexside] = EncodeHexsideSet(Value);
}

void TMap::SetHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                             THexsideTerrainTypes HexsideType, bool Value) {
  // Reads the whole set, changes one type and writes it back, so the other types on the hexside
  // are kept. Both calls take the side as given, 0 to 5, and each finds the storing hex itself.
  THexsideTerrainSet set = GetHexsideTerrainSet(Column, Row, Hexside);
  if (Value) {
    set |= HexsideBit(HexsideType);
  } else {
    set &= static_cast<THexsideTerrainSet>(~HexsideBit(HexsideType));
  }
  SetHexsideTerrainSet(Column, Row, Hexside, set);
}

// Clears only a side the hex stores itself. Sides 3 to 5 are ignored, not redirected as in
// SetHexsideTerrainSet, so the caller has to pass the neighbour, as ClearAllHexsideTerrain does.
void TMap::ClearHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside) {
  THexData* h = At(Column, Row);
  if (h != nullptr && Hexside <= 2) h->HSData[Hexside] = 0;
}

void TMap::ClearAllHexsideTerrain(std::int32_t Column, std::int32_t Row) {
  for (THexsideRange side = 0; side < 3; ++side) ClearHexsideTerrain(Column, Row, side);
  // The other three sides belong to the neighbours: side 4 of this hex is cleared as side 1 of the
  // hex to the south-east.
  for (THexsideRange side = 3; side < 6; ++side) {
    TSmallPoint hex;
    if (AdjacentHexLegal(Column, Row, side, hex))
      ClearHexsideTerrain(hex.x, hex.y, static_cast<THexsideRange>(side - 3));
  }
}

bool TMap::AnyHexsideTerrain(std::int32_t Column, std::int32_t Row,
                             THexsideTerrainTypes HexsideType) const {
  for (THexsideRange side = 0; side < 6; ++side) {
    if (GetHexsideTerrain(Column, Row, side, HexsideType)) return true;
  }
  return false;
}

// The hex and hexside that vertex spine k is read from (no wrap).
void SpineHexside(std::int32_t Column, std::int32_t Row, THexsideRange Spine, std::int32_t& C,
                  std::int32_t& R, THexsideRange& Side) {
  C = Column;
  R = Row;
  // A spine leaves the hex, so it is a side shared by two neighbours, and one of them is asked for
  // it. Spine 0 starts at the corner between north-west (1) and north-east (2) and parts those two
  // neighbours, which makes it the east side (3) of the north-western one.
  switch (Spine) {
    case 0: {
      const TSmallPoint nw = veltrana::AdjacentHex(Column, Row, 1);
      C = nw.x;
      R = nw.y;
      Side = 3;
      break;
    }
    // East and west neighbours share the row, so only the column changes. Spine 1 parts the
    // north-eastern and eastern neighbours and is the north-west side (1) of the eastern one.
    case 1:
      C = Column + 1;
      Side = 1;
      break;
    case 2:
      C = Column + 1;
      Side = 5;
      break;
    case 3: {
      const TSmallPoint se = veltrana::AdjacentHex(Column, Row, 4);
      C = se.x;
      R = se.y;
      Side = 0;
      break;
    }
    case 4:
      C = Column - 1;
      Side = 4;
      break;
    // Spine 5, and any higher number as well: the north-east side of the western neighbour.
    default:
      C = Column - 1;
      Side = 2;
      break;
  }
}

THexsideTerrainSet TMap::GetHexSpineTerrainSet(std::int32_t Column, std::int32_t Row,
                                               THexsideRange HexSpine) const {
  std::int32_t c, r;
  THexsideRange side;
  SpineHexside(Column, Row, HexSpine, c, r, side);
  // The column is not wrapped: on the last column, spines 1 and 2 lead to a column past the grid
  // and read as empty. This test also keeps such a column from GetHexsideTerrainSet.
  if (!LegalHex(c, r)) return 0;
  return GetHexsideTerrainSet(c, r, side);
}

bool TMap::GetHexSpineTerrain(std::int32_t Column, std::int32_t Row, THexsideRange HexSpine,
                              THexsideTerrainTypes HexsideType) const {
  return InSet(GetHexSpineTerrainSet(Column, Row, HexSpine), HexsideType);
}

// --- Countries and control

TGovernedArea* TMap::Country(std::uint8_t ID) const {
  // 255 is tested before the look-up because it means no country and is not an index into
  // AllCountries.
  if (ID == 255 || FCountries == nullptr) return nullptr;
  return FCountries->AllCountries.GetItem(ID);
}

TGovernedArea* TMap::GetHexCountry(std::int32_t Column, std::int32_t Row) const {
  return Country(GetHexCountryID(Column, Row));
}

TMajorCountry* TMap::GetHexCountryMajorCountry(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  return country == nullptr ? nullptr : country->ControllingMajorPower();
}

namespace {
// The reverse of Country: null becomes 255, so the methods ending in ID can pass on the pointer
// form's answer without testing it.
std::uint8_t IdOf(const TGovernedArea* Area) {
  return Area == nullptr ? 255 : Area->ID;
}
}  // namespace

TGovernedArea* TMap::GetHexFTCCountry(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  return country == nullptr ? nullptr : country->FTCCountry();
}

std::uint8_t TMap::GetHexFTCCountryID(std::int32_t Column, std::int32_t Row) const {
  return IdOf(GetHexFTCCountry(Column, Row));
}

TGovernedArea* TMap::GetHexHomeCountry(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  return country == nullptr ? nullptr : country->HomeCountry();
}

std::uint8_t TMap::GetHexHomeCountryID(std::int32_t Column, std::int32_t Row) const {
  return IdOf(GetHexHomeCountry(Column, Row));
}

TGovernedArea* TMap::GetHexHomeCountryCommonwealth(std::int32_t Column, std::int32_t Row) const {
  // The home country is passed on even when it is null, so CountryCommonwealth has to accept null.
  return CountryCommonwealth(GetHexHomeCountry(Column, Row));
}

std::uint8_t TMap::GetHexHomeCountryCommonwealthID(std::int32_t Column, std::int32_t Row) const {
  return IdOf(GetHexHomeCountryCommonwealth(Column, Row));
}

TGovernedArea* TMap::GetHexHomeCountryOrTerritory(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  return country == nullptr ? nullptr : country->HomeCountryOrTerritory();
}

std::uint8_t TMap::GetHexHomeCountryOrTerritoryID(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  // Falls back to the stored id instead of 255. With no countries bound, a land hex of country 40
  // still answers 40, though GetHexCountry gives null; a sea hex answers 255 either way.
  if (country == nullptr) return GetHexCountryID(Column, Row);
  // From SubCountry upwards the home country's id is answered; anything below that class, such as
  // a territory, answers its own.
  if (country->IsAtLeast(TCountryClass::SubCountry)) return IdOf(country->HomeCountry());
  return country->ID;
}

TGovernedArea* TMap::GetHexHomeCountryOrTerritoryCommonwealth(std::int32_t Column,
                                                              std::int32_t Row) const {
  const TGovernedArea* country = GetHexCountry(Column, Row);
  return country == nullptr ? nullptr : country->HomeCountryOrTerritoryCommonwealth();
}

std::uint8_t TMap::GetHexHomeCountryOrTerritoryCommonwealthID(std::int32_t Column,
                                                              std::int32_t Row) const {
  return IdOf(GetHexHomeCountryOrTerritoryCommonwealth(Column, Row));
}

TGovernedArea* TMap::GetHexControl(std::int32_t Column, std::int32_t Row) const {
  return Country(HexControlID(Column, Row));
}

TMajorCountry* TMap::GetHexControlMajorCountry(std::int32_t Column, std::int32_t Row) const {
  TGovernedArea* controller = GetHexControl(Column, Row);
  if (controller == nullptr) return nullptr;
  // A controller that is itself a major country is the answer as it stands; ControllingMajorPower
  // is asked only for the others.
  if (TMajorCountry* major = controller->AsMajorCountry()) return major;
  return controller->ControllingMajorPower();
}

// Goes straight to ControllingMajorPower, without the test for a major country in
// GetHexControlMajorCountry. The two differ if that call names another power for a major country,
// so they are not interchangeable.
TMajorCountry* TMap::GetHexControlMajorCountryHex(TSmallPoint Hex) const {
  const TGovernedArea* controller = GetHexControl(Hex.x, Hex.y);
  return controller == nullptr ? nullptr : controller->ControllingMajorPower();
}

TSides TMap::GetHexControlSide(std::int32_t Column, std::int32_t Row) const {
  const TMajorCountry* major = GetHexControlMajorCountry(Column, Row);
  return major == nullptr ? TSides::sdNone : major->Side();
}

TColor TMap::HexControlColor(std::int32_t Column, std::int32_t Row) const {
  // Goes by the control byte and not by the units standing in the hex; white is the answer when no
  // major power controls it.
  const TMajorCountry* major = GetHexControlMajorCountry(Column, Row);
  return major == nullptr ? 0xFFFFFF : major->UnitColor;
}

// --- Small tests

bool TMap::SeaHex(std::int32_t Column, std::int32_t Row) const {
  return GetTerrain(Column, Row) == TTerrainTypes::teSea;
}

bool TMap::CityOrPort(std::int32_t Column, std::int32_t Row) const {
  return GetCity(Column, Row) != TCityTypes::cyNone || GetPort(Column, Row) != TPortTypes::ptNone;
}

bool TMap::GetCityOrObjective(std::int32_t Column, std::int32_t Row) const {
  return GetCity(Column, Row) != TCityTypes::cyNone || GetObjective(Column, Row);
}

bool TMap::GetCapital(std::int32_t Column, std::int32_t Row) const {
  const TCityTypes city = GetCity(Column, Row);
  return city == TCityTypes::cyMinorCapital || city == TCityTypes::cyMajorCapital;
}

TColor TMap::GlobeHexColor(std::int32_t Column, std::int32_t Row) const {
  // An objective hides the terrain colour. The remainder below keeps the index inside the colour
  // table whatever number the terrain bits hold.
  if (GetObjective(Column, Row)) return kGlobeObjectiveColor;
  return kGlobeTerrainColors[static_cast<std::size_t>(GetTerrain(Column, Row)) %
                             kGlobeTerrainColors.size()];
}

TMajorCountry* TMap::LocalMajorPower() const {
  // Has to come before CurrentSession is called. Null therefore covers three cases: no session, a
  // session without a game, and a game that names no local power.
  if (!HasCurrentSession()) return nullptr;
  const TKROVGame* game = CurrentSession().Game();
  return game == nullptr ? nullptr : game->LocalMajorPower();
}

}  // namespace veltrana
