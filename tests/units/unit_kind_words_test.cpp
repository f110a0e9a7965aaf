// The packed words of the land, air and naval units: every property
// round-trips through its field and never touches the bits around it. The
// optional rules that hide a stored value are switched on, so every read
// shows what is stored.

#include <functional>
#include <string>
#include <vector>

#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace {

// Checks each property by looking at the raw word as well as at the getter, so a setter and getter
// that share the same mistake cannot hide it from each other. A test builds a unit of a type that
// uses the fields, switches on any rules the reads depend on, and passes CheckFields a table of
// rows. A row ties a field's place in the word to its accessors, which Setter and Getter wrap into
// one uint32 signature so that one loop serves numbers, bools and enums. The small Word functions
// turn a row's word index into a reference into the unit itself.
template <class U>
struct KindField {
  const char* Name;
  TUnitField Field;
  std::function<void(U&, std::uint32_t)> Set;
  std::function<std::uint32_t(const U&)> Get;
  // A read that adds to the stored value (a year).
  std::uint32_t Offset = 0;
};

// Fills the field's word with ones around the field, writes the largest value
// and 0, and checks the word and the read each time; a value one too wide
// must not reach the neighbours either.
template <class U>
void CheckFields(U& Unit, std::uint32_t& (*Word)(U&, int),
                 const std::vector<KindField<U>>& Fields) {
  for (const KindField<U>& c : Fields) {
    SCOPED_TRACE(c.Name);
    // A reference, not a copy: the setter changes the unit's own storage, and the comparisons
    // below must see that change.
    std::uint32_t& word = Word(Unit, c.Field.Word);
    const std::uint32_t max = c.Field.Max();
    // Max() is the plain value and Mask() the same bits in place. For a field of three bits
    // starting at bit 4, Max() would be 7, the mask 0x70 and outside 0xFFFFFF8F.
    const std::uint32_t outside = ~c.Field.Mask();
    word = outside;
    c.Set(Unit, max + c.Offset);
    // All ones proves two things at once: the field took its largest value, and no neighbour lost
    // a bit while it was written.
    EXPECT_EQ(word, 0xFFFFFFFFu);
    EXPECT_EQ(c.Get(Unit), max + c.Offset);
    // Zero goes in while the field is still full, so a setter that only ORs the new value in,
    // without clearing the old one first, fails here.
    c.Set(Unit, c.Offset);
    EXPECT_EQ(word, outside);
    EXPECT_EQ(c.Get(Unit), c.Offset);
    // The excess bit has to be dropped: in a field of four bits, 16 must store 0. Fields of one
    // bit are left out because a bool setter turns 2 into true and rightly stores 1. Fields with
    // an offset are left out because the year setters clamp instead of wrapping.
    if (c.Field.Width > 1 && c.Offset == 0) {
      c.Set(Unit, max + 1);
      EXPECT_EQ(word, outside);
    }
    // Rows must not inherit the ones written here. Checks that follow a table rely on this too,
    // since they start from a word of 0.
    word = 0;
  }
}

// U and V are deduced from the member pointer, so a row names only the method. An overloaded
// setter would make that deduction ambiguous.
template <class U, class V>
std::function<void(U&, std::uint32_t)> Setter(void (U::*F)(V)) {
  // The cast comes before the call, so the setter receives the number as its own parameter type
  // holds it. Scoped enums need the cast, having no implicit conversion from integers.
  return [F](U& u, std::uint32_t v) { (u.*F)(static_cast<V>(v)); };
}
// Accepts const member functions only, which matches the const unit that Get is given.
template <class U, class V>
std::function<std::uint32_t(const U&)> Getter(V (U::*F)() const) {
  return [F](const U& u) { return static_cast<std::uint32_t>((u.*F)()); };
}

// The land fields lie in one word, so the index is ignored; the parameter remains because
// CheckFields expects this signature.
std::uint32_t& LandWord(TLandUnit& U, int) {
  return U.LandData0;
}
// Index 0 is the first word and any other index the second.
std::uint32_t& AirWord(TAirUnit& U, int W) {
  return W == 0 ? U.AirData0 : U.AirData1;
}
std::uint32_t& NavalWord(TNavalUnit& U, int W) {
  return W == 0 ? U.NavalData0 : U.NavalData1;
}

TEST_F(UnitTest, LandFieldsRoundTripWithoutSpilling) {
  using L = TLandUnit;
  // Elite and Heavy, and AntiTank in the same bits, each for its own types.
  auto* infantry = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941);
  CheckFields<L>(
      *infantry, &LandWord,
      {
          {"Combat", L::kCombat, Setter(&L::SetCombat), Getter(&L::Combat)},
          {"Move", L::kMove, Setter(&L::SetMove), Getter(&L::Move)},
          {"Reorg", L::kReorg, Setter(&L::SetReorg), Getter(&L::Reorg)},
          {"Elite", L::kElite, Setter(&L::SetElite), Getter(&L::Elite)},
          {"Heavy", L::kHeavy, Setter(&L::SetHeavy), Getter(&L::Heavy)},
          {"CityColumn", L::kCityColumn, Setter(&L::SetCityColumn), Getter(&L::CityColumn)},
          {"ReserveCountry", L::kReserveCountry, Setter(&L::SetReserveCountry),
           Getter(&L::ReserveCountry)},
          {"CityRow", L::kCityRow, Setter(&L::SetCityRow), Getter(&L::CityRow)},
      });
  auto* antiTank = new TLandUnit("AT", false, fixture::Germany, TUnitType::utAntiTank, 1941);
  CheckFields<L>(*antiTank, &LandWord,
                 {{"AntiTank", L::kAntiTank, Setter(&L::SetAntiTank), Getter(&L::AntiTank)}});
  // Every reserve kind keeps to its three bits.
  infantry->LandData0 = ~L::kReserve.Mask();
  // The three bits start clear with ones around them, so the write has to fill its own field and
  // leave the rest standing.
  infantry->SetReserve(TLandReserve::lrBanner);
  EXPECT_EQ(infantry->Reserve(), TLandReserve::lrBanner);
  // Masking the field out of both sides compares the neighbours alone, whatever number the
  // enumerator has.
  EXPECT_EQ(infantry->LandData0 & ~L::kReserve.Mask(), ~L::kReserve.Mask());
}

TEST_F(UnitTest, AirFieldsRoundTripWithoutSpilling) {
  using A = TAirUnit;
  // With these rules off, a getter may report nothing although the bits are right: in
  // AirCostsPoolsOilAndReadRules a bomber given atrNormal still reads atrNone. The table's read
  // checks would then fail for a reason unrelated to packing.
  for (TOptionalRule rule :
       {TOptionalRule::FlyingBoats, TOptionalRule::FlyingBombs, TOptionalRule::TankBusters,
        TOptionalRule::NightMissions, TOptionalRule::Pilots, TOptionalRule::TwinEnginedFighters,
        TOptionalRule::BomberATR, TOptionalRule::LargeATR}) {
    SetOption(rule, true);
  }
  auto* plane = new TAirUnit("He 111", 1940, TUnitType::utLandAir, fixture::Germany);
  // Class1 and Move are two names for the same bits, so both rows use kClass. The class years
  // store their distance from 1890: 0 reads as 1890 and the largest value, 63, as 1953.
  CheckFields<A>(
      *plane, &AirWord,
      {
          {"Tactical", A::kTactical, Setter(&A::SetTactical), Getter(&A::Tactical)},
          {"Strategic", A::kStrategic, Setter(&A::SetStrategic), Getter(&A::Strategic)},
          {"Range", A::kRange, Setter(&A::SetRange), Getter(&A::Range)},
          {"Extended", A::kExtended, Setter(&A::SetExtended), Getter(&A::Extended)},
          {"FlyingBoat", A::kFlyingBoat, Setter(&A::SetFlyingBoat), Getter(&A::FlyingBoat)},
          {"FlyingBomb", A::kFlyingBomb, Setter(&A::SetFlyingBomb), Getter(&A::FlyingBomb)},
          {"NoIntercept", A::kNoIntercept, Setter(&A::SetNoIntercept), Getter(&A::NoIntercept)},
          {"NoAttack", A::kNoAttack, Setter(&A::SetNoAttack), Getter(&A::NoAttack)},
          {"Class1", A::kClass, Setter(&A::SetClass1), Getter(&A::Class1)},
          {"Move", A::kClass, Setter(&A::SetMove), Getter(&A::Move)},
          {"AirTransport", A::kAirTransport, Setter(&A::SetAirTransport), Getter(&A::AirTransport)},
          {"TankBuster", A::kTankBuster, Setter(&A::SetTankBuster), Getter(&A::TankBuster)},
          {"Night", A::kNight, Setter(&A::SetNight), Getter(&A::Night)},
          {"ClassChanges", A::kClassChanges, Setter(&A::SetClassChanges), Getter(&A::ClassChanges)},
          {"ClassYear2", A::kClassYear2, Setter(&A::SetClassYear2), Getter(&A::ClassYear2), 1890},
          {"ClassClass2", A::kClassClass2, Setter(&A::SetClassClass2), Getter(&A::ClassClass2)},
          {"ClassYear3", A::kClassYear3, Setter(&A::SetClassYear3), Getter(&A::ClassYear3), 1890},
          {"ClassClass3", A::kClassClass3, Setter(&A::SetClassClass3), Getter(&A::ClassClass3)},
          {"BaseCost", A::kBaseCost, Setter(&A::SetCost), Getter(&A::BaseCost)},
          {"AirAir", A::kAirAir, Setter(&A::SetAirAir), Getter(&A::AirAir)},
          {"AirSea", A::kAirSea, Setter(&A::SetAirSea), Getter(&A::AirSea)},
          {"Pilot", A::kPilot, Setter(&A::SetPilot), Getter(&A::Pilot)},
          {"TwinEngine", A::kTwinEngine, Setter(&A::SetTwinEngine), Getter(&A::TwinEngine)},
          {"Ohka", A::kOhka, Setter(&A::SetOhka), Getter(&A::Ohka)},
      });
  // Years of the later classes outside their field are clamped into it.
  plane->SetClassYear2(1880);
  // 1880 lies below the base year, so 0 is stored instead of a negative distance that would wrap.
  EXPECT_EQ(plane->ClassYear2(), 1890);
  plane->SetClassYear3(1999);
  // 1999 is 109 years after 1890, more than the 63 that fit, so the field holds 63.
  EXPECT_EQ(plane->ClassYear3(), 1953);
  // The table left this word at 0, so a bit outside the two year fields could only have come from
  // the clamped writes.
  EXPECT_EQ(plane->AirData1 & ~(A::kClassYear2.Mask() | A::kClassYear3.Mask()), 0u);
}

TEST_F(UnitTest, NavalFieldsRoundTripWithoutSpilling) {
  using N = TNavalUnit;
  SetOption(TOptionalRule::NavalSupplyUnits, true);
  // Under this rule AirCapacity returns the stored number. Without it the year adds to the number,
  // and a stored 2 reads as 3 in 1942.
  SetOption(TOptionalRule::CarrierPlanes, true);
  auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, TUnitType::utCruiser, 1939);
  CheckFields<N>(
      *cruiser, &NavalWord,
      {
          {"Attack", N::kAttack, Setter(&N::SetAttack), Getter(&N::Attack)},
          {"Defense", N::kDefense, Setter(&N::SetDefense), Getter(&N::Defense)},
          {"AntiAir", N::kAntiAir, Setter(&N::SetAntiAir), Getter(&N::AntiAir)},
          {"Bombardment", N::kCapacityBombardment, Setter(&N::SetBombardment),
           Getter(&N::Bombardment)},
          {"NavalSupply", N::kNavalSupply, Setter(&N::SetNavalSupply), Getter(&N::NavalSupply)},
          {"SupplyActive", N::kSupplyActive, Setter(&N::SetSupplyActive),
           Getter(&N::SupplyActive)},
          {"Move", N::kMove, Setter(&N::SetMove), Getter(&N::Move)},
          {"Range", N::kRange, Setter(&N::SetRange), Getter(&N::Range)},
          {"Convoy", N::kConvoy, Setter(&N::SetConvoy), Getter(&N::Convoy)},
          {"SunkYear", N::kSunkYear, Setter(&N::SetSunkYear), Getter(&N::SunkYear), 1890},
          {"SunkMonth", N::kSunkMonth, Setter(&N::SetSunkMonth), Getter(&N::SunkMonth)},
          {"SunkDay", N::kSunkDay, Setter(&N::SetSunkDay), Getter(&N::SunkDay)},
          {"Replacement", N::kReplacement, Setter(&N::SetReplacement), Getter(&N::Replacement)},
          {"OverrideTime", N::kOverrideTime, Setter(&N::SetOverrideTime), Getter(&N::OverrideTime)},
          {"FirstCycle", N::kFirstCycle, Setter(&N::SetFirstCycle), Getter(&N::FirstCycle)},
          {"Damaged", N::kDamaged, Setter(&N::SetDamaged), Getter(&N::Damaged)},
          {"NavalMoveNumber", N::kNavalMoveNumber, Setter(&N::SetNavalMoveNumber),
           Getter(&N::NavalMoveNumber)},
      });
  // The ship's own build time is read only while it overrides its type's.
  cruiser->SetOverrideTime(true);
  // The flag has to be set after the table above, whose rows zero the words they use. It then
  // survives this check: if it shares the word with kTime, it is among the ones around the field,
  // and otherwise its word is not touched.
  CheckFields<N>(*cruiser, &NavalWord, {{"Time", N::kTime, Setter(&N::SetTime), Getter(&N::Time)}});
  // Capacity and second cost share their bits with others of the kind.
  auto* carrier = new TNavalUnit("Graf Zeppelin", fixture::Germany, TUnitType::utCarrier, 1939);
  CheckFields<N>(*carrier, &NavalWord,
                 {
                     {"AirCapacity", N::kCapacityBombardment, Setter(&N::SetAirCapacity),
                      Getter(&N::AirCapacity)},
                     {"Cost2", N::kCost2, Setter(&N::SetCost2), Getter(&N::Cost2)},
                 });
  auto* frogmen = new TNavalUnit("X MAS", fixture::Italy, TUnitType::utFrogmen, 1940);
  // FrogmenAttack is a second read of the attack bits, so SetAttack does the writing for both.
  CheckFields<N>(*frogmen, &NavalWord,
                 {{"FrogmenAttack", N::kAttack, Setter(&N::SetAttack), Getter(&N::FrogmenAttack)}});
}

}  // namespace
}  // namespace veltrana::testing
