// Declarations of the land attack and land combat records (kinds 301 to 303,
// 314, 315 and 318 to 339).

#include "recordlog/records_land_combat.h"

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// Returns the declaration so that a caller can go on chaining, as LCDF does with MasterOnly while
// LCAB and LCCo stop here. The return is by value, so the later call acts on a copy; that has an
// effect only as long as a copied declaration still refers to the same table entry.
template <class R>
TGRLKindDeclaration<R> DeclareValue(TGRLKindTable& table, std::string_view code,
                                    std::string_view description) {
  return table.Declare<R>(std::move(code), std::move(description)).Header().B("Value", &R::Value);
}

template <class R>
TGRLKindDeclaration<R> DeclareHQSupport(TGRLKindTable& table, std::string_view code,
                                        std::string_view description) {
  // CombatIndex is declared as a byte here, while the HQAt kinds in records_dice_resources.cpp use
  // W for a member of the same name. MasterOnly is left to the callers, and both of them add it.
  return table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CombatIndex", &R::CombatIndex)
      .B("Supported", &R::Supported);
}

}  // namespace

// MasterOnly takes no field: it marks the whole kind and stands at the end of the chain wherever
// it is used here. Helpers cover the repeated layouts; the other kinds are spelled out, with the
// call order giving the order of the fields.
void DeclareRecords_land_combat(TGRLKindTable& table) {
  {
    using R = TRL_LAtA;
    table.Declare<R>("LAtA", "Land attack announced.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex", &R::Hex)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  {
    using R = TRL_LAtU;
    // The two hexes have the same type, so swapping them would still compile and would give a line
    // of the same shape with a different meaning.
    table.Declare<R>("LAtU", "Land unit joins in land attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("Hex1", &R::Hex1)
        .H("Hex2", &R::Hex2);
  }
  {
    using R = TRL_LANo;
    // DeclareValue does not fit although the kind ends in a Value flag, because that helper puts
    // Value directly behind the header and this line has the country and hex first.
    table.Declare<R>("LANo", "Include or exclude notional unit from land attack.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex", &R::Hex)
        .B("Value", &R::Value);
  }
  {
    using R = TRL_LAHQ;
    table.Declare<R>("LAHQ", "HQ unit provides support for land attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  {
    using R = TRL_LASB;
    // UnitCount comes before the list and is also handed to Lt, so the number of items is known
    // before the first one. A builder must keep it equal to the number of units in the list.
    table.Declare<R>("LASB", "Naval unit provides shore bombardment (offensive or defensive).")
        .Header()
        .H("Hex", &R::Hex)
        .W("UnitCount", &R::UnitCount)
        .Lt("Units", &R::Units, &R::UnitCount);
  }
  DeclareCombatIndex<TRL_LCHx>(table, "LCHx", "Land combat hex selected.");
  DeclareValue<TRL_LCAB>(table, "LCAB", "Land combat assault versus blitz decision.");
  // No fields: the line says only that the resolution takes place, and the figures travel in kinds
  // of their own, such as LCRT and LCRo.
  table.Declare<TRL_LCRS>("LCRS", "Land combat resolution.").Header().MasterOnly();
  DeclareValue<TRL_LCCo>(table, "LCCo", "Land combat convert to retreat chosen.");
  {
    using R = TRL_LCFO;
    // The outcome is carried next to the fraction and the roll, so a reader can take FracSucceeds
    // as given instead of repeating the comparison.
    table.Declare<R>("LCFO", "Land combat fractional odds.")
        .Header()
        .I("Fraction", &R::Fraction)
        .I("FracRoll", &R::FracRoll)
        .B("FracSucceeds", &R::FracSucceeds)
        .MasterOnly();
  }
  DeclareCombatIndex<TRL_LCDO>(table, "LCDO", "Land combat: display final odds.");
  DeclareValue<TRL_LCDF>(table, "LCDF", "Land combat all defected.").MasterOnly();
  // Attacker and defender have a kind each, so no field is needed to name the side; LCDn, by
  // contrast, uses one kind with a Side byte.
  table.Declare<TRL_LCSA>("LCSA", "Land combat attacker uses snow units.").Header();
  table.Declare<TRL_LCSD>("LCSD", "Land combat defender uses snow units.").Header();
  DeclareHQSupport<TRL_LCHA>(table, "LCHA", "Land combat attacker's HQ support.").MasterOnly();
  DeclareHQSupport<TRL_LCHD>(table, "LCHD", "Land combat defender's HQ support.").MasterOnly();
  table.Declare<TRL_HQDo>("HQDo", "Land combat HQ support done.").Header().MasterOnly();
  {
    using R = TRL_LCRT;
    // After the Column byte come seventeen 32-bit fields in a row. Swapping two of them would
    // compile and keep the line's shape, so the order needs checking by eye. NetDRMHundredths and
    // NetDRM are separate fields, and neither is derived from the other here.
    table.Declare<R>("LCRT", "Land combat CRT column.")
        .Header()
        .b("Column", &R::Column)
        .I("NetDRMHundredths", &R::NetDRMHundredths)
        .I("NetDRM", &R::NetDRM)
        .I("CombatRatio", &R::CombatRatio)
        .I("TerrainCity", &R::TerrainCity)
        .I("Weather", &R::Weather)
        .I("Disorganized", &R::Disorganized)
        .I("HQSupport", &R::HQSupport)
        .I("Armor", &R::Armor)
        .I("Paradrop", &R::Paradrop)
        .I("FractionalOdds", &R::FractionalOdds)
        .I("Territorials", &R::Territorials)
        .I("AlliedFriction", &R::AlliedFriction)
        .I("TotalShifts", &R::TotalShifts)
        .I("TerrainShifts", &R::TerrainShifts)
        .I("WeatherShifts", &R::WeatherShifts)
        .I("HQShifts", &R::HQShifts)
        .I("FractionalShifts", &R::FractionalShifts)
        .MasterOnly();
  }
  {
    using R = TRL_LCSR;
    // LDisruptCount is a byte standing between flags. Moving it up to the other bytes would look
    // tidier but would shift the seven flags from LStayUp to LArmor by one place.
    table.Declare<R>("LCSR", "Show land combat results.")
        .Header()
        .b("LUnitsA", &R::LUnitsA)
        .b("LUnitsD", &R::LUnitsD)
        .b("LRetreat", &R::LRetreat)
        .B("LStayUp", &R::LStayUp)
        .B("LHalfStayUp", &R::LHalfStayUp)
        .B("LExtraLoss", &R::LExtraLoss)
        .B("LSnowA", &R::LSnowA)
        .B("LSnowD", &R::LSnowD)
        .B("LCombatEngineers", &R::LCombatEngineers)
        .B("LArmor", &R::LArmor)
        .b("LDisruptCount", &R::LDisruptCount)
        .B("LNotionalDestroyed", &R::LNotionalDestroyed)
        .MasterOnly();
  }
  {
    using R = TRL_LCHR;
    table.Declare<R>("LCHR", "HQ support resolution.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Roll", &R::Roll)
        .B("Bool1", &R::Bool1);
  }
  {
    using R = TRL_LCRo;
    // Holds both the plain and the modified roll, so the modifiers need not be applied again to
    // show the result.
    table.Declare<R>("LCRo", "Land combat die rolls.")
        .Header()
        .b("Roll", &R::Roll)
        .b("ModifiedRoll", &R::ModifiedRoll)
        .MasterOnly();
  }
  {
    using R = TRL_CrMo;
    // The new location is spelled out as place, column, row and production turn instead of one L
    // field, so its parts take four places in the line. YearArrives follows them, ahead of
    // FromUnit, the second unit number of the record.
    table.Declare<R>("CrMo", "Create a convoy unit that has been split off.")
        .Header()
        .W("UNum", &R::UNum)
        .b("NewLocPlace", &R::NewLocPlace)
        .I("NewLocColumn", &R::NewLocColumn)
        .I("NewLocRow", &R::NewLocRow)
        .b("NewLocProdTurn", &R::NewLocProdTurn)
        .W("YearArrives", &R::YearArrives)
        .W("FromUnit", &R::FromUnit)
        .B("MovedInImpulse", &R::MovedInImpulse)
        .B("MovedInTurn", &R::MovedInTurn);
  }
  DeclareUnitMove<TRL_LCUX>(table, "LCUX", "Unit destroyed in land combat.");
  {
    using R = TRL_LCDi;
    // Only country and unit, without the two locations that the destroyed, shattered and retreated
    // kinds around it are declared with.
    table.Declare<R>("LCDi", "Unit disorganized in land combat.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  DeclareUnitMove<TRL_LCSh>(table, "LCSh", "Unit shattered in land combat.");
  DeclareUnitMove<TRL_LCRe>(table, "LCRe", "Unit retreated in land combat.");
  table.Declare<TRL_LCDn>("LCDn", "Land combat decisions done for a side.")
      .Header()
      .b("Side", &TRL_LCDn::Side);
}

}  // namespace veltrana
