// Declarations of the return-to-base, oil, resource, production and
// intelligence records (kinds 385 to 398 and 400 to 442). Only 412, 413, 414
// and 432 are built by the game; the others keep their line form so that
// every computer reads them alike.

#include "recordlog/records_production_intel.h"

#include <string>
#include <utility>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// A unit that goes from one hex back to its base.
template <class R>
void DeclareReturnToBase(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  // The order of the chain is the order of the fields on the line: header, country, unit, start
  // hex, end hex. Members are reached by pointer, so their order inside the struct has no effect
  // on the line, but moving a call here changes the line of UNRB and UARB at once. Moving a
  // string_view only copies its pointer and length.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .H("FromHex", &R::FromHex)
      .H("ToHex", &R::ToHex);
}

// A unit at one hex. R must have members named CNum, UNum and Hex1 or the template does not
// compile; the structs of MCPo, MCSu, OilB and OilD do.
template <class R>
void DeclareIntelUnitHex(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .H("Hex1", &R::Hex1);
}

// The unit-and-hex form with a word at the end, shared by OilM, OilR and OilS. OilC carries two
// countries and is therefore declared on its own.
template <class R>
void DeclareOilUse(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .H("Hex1", &R::Hex1)
      .W("Word1", &R::Word1);
}

// For PrMI and PrMA, which carry two words. PrMS has only one and cannot use it, because &R::Word2
// would name no member.
template <class R>
void DeclareCountryWords(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("Word1", &R::Word1)
      .W("Word2", &R::Word2);
}

// Eight fields after the header, for BldH, BldS and BldR. Each of the two words is followed
// directly by a pair of locations: Word1 by Loc1 and Loc2, Word2 by Loc3 and Loc4.
template <class R>
void DeclareOneIntoOne(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .b("Byte1", &R::Byte1)
      .W("Word1", &R::Word1)
      .L("Loc1", &R::Loc1)
      .L("Loc2", &R::Loc2)
      .W("Word2", &R::Word2)
      .L("Loc3", &R::Loc3)
      .L("Loc4", &R::Loc4);
}

// The form of DeclareOneIntoOne with Word3 put in after Word2, nine fields in all. Loc3 thus moves
// from the seventh place to the eighth, so a line of one form cannot be read as the other.
template <class R>
void DeclareTwoIntoOne(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .b("Byte1", &R::Byte1)
      .W("Word1", &R::Word1)
      .L("Loc1", &R::Loc1)
      .L("Loc2", &R::Loc2)
      .W("Word2", &R::Word2)
      .W("Word3", &R::Word3)
      .L("Loc3", &R::Loc3)
      .L("Loc4", &R::Loc4);
}

// The start of a resource's or build point's sea voyage: the country and the
// hexes, before the words that each step adds.
template <class R>
TGRLKindDeclaration<R> DeclareResourceVoyage(TGRLKindTable& table, std::string_view code,
                                             std::string_view description) {
  // Kept in a named variable because the caller has more fields to add: the chain below fills the
  // common start, and the same declaration is then handed back.
  auto declaration = table.Declare<R>(std::move(code), std::move(description));
  declaration.Header()
      .b("CNum", &R::CNum)
      .H("Hex1", &R::Hex1)
      .B("Flag1", &R::Flag1)
      .H("Hex2", &R::Hex2)
      .H("Hex3", &R::Hex3)
      .H("Hex4", &R::Hex4);
  // The caller appends its words to this declaration and must not call Header again. For RMEm that
  // gives six common fields and five words, eleven in all; RMSe has nine and RMDe eight.
  return declaration;
}

// The same scheme as DeclareResourceVoyage, for BMEm, BMSe and BMDe, but without Flag1, since
// their structs have no such member. With the five common fields BMEm comes to ten, BMSe to eight
// and BMDe to seven.
template <class R>
TGRLKindDeclaration<R> DeclareBuildPointVoyage(TGRLKindTable& table, std::string_view code,
                                               std::string_view description) {
  auto declaration = table.Declare<R>(std::move(code), std::move(description));
  declaration.Header()
      .b("CNum", &R::CNum)
      .H("Hex1", &R::Hex1)
      .H("Hex2", &R::Hex2)
      .H("Hex3", &R::Hex3)
      .H("Hex4", &R::Hex4);
  return declaration;
}

// In06 and In08 share it, with the roll written before the side. In05 has a roll but no side, so
// it is declared without this helper.
template <class R>
void DeclareRollForSide(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .b("Roll", &R::Roll)
      .b("Side", &R::Side);
}

}  // namespace

// Declares the kinds in ascending order, each with its code, a description and the fields of its
// line. A letter stands for one field type: b for a byte, W for an unsigned 16-bit word, B for a
// bool, H for a hex and L for a unit location. Codes and descriptions are string literals, which
// live as long as the program, so the string views given to the helpers cannot dangle. A field
// added to a struct reaches the line only when it is also declared here or in the helper used.
void DeclareRecords_production_intel(TGRLKindTable& table) {
  DeclareReturnToBase<TRL_UNRB>(table, "UNRB", "Naval units return to base.");
  // DeclareUnitMove also serves UARX and In02; the three structs have the same members, CNum,
  // UNum, OldLoc and NewLoc.
  DeclareUnitMove<TRL_UNRX>(table, "UNRX", "Naval unit destroyed - unable to return to base.");
  DeclareIntelUnitHex<TRL_MCPo>(table, "MCPo", "Milchow becomes port.");
  DeclareIntelUnitHex<TRL_MCSu>(table, "MCSu", "Milchow reverts from port back to a normal sub.");
  {
    using R = TRL_MCUX;
    // The braces give R a scope of its own. Without them the next using R would redeclare the name
    // for another type and fail to compile.
    table.Declare<R>("MCUX", "Sub stacked with Milchow sub is also destroyed.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclareReturnToBase<TRL_UARB>(table, "UARB", "Air unit returns to base.");
  DeclareUnitMove<TRL_UARX>(table, "UARX", "Air unit destroyed - unable to return to base.");
  {
    using R = TRL_UROT;
    // Starts like a return to base, yet cannot build on DeclareReturnToBase, which returns nothing
    // to which the four further fields could be added.
    table.Declare<R>("UROT", "Reorganize unit; may require oil.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex)
        .W("Word1", &R::Word1)
        .H("Hex1", &R::Hex1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3);
  }
  DeclareOilUse<TRL_OilM>(table, "OilM", "Oil used/wasted to meet minimum consumption.");
  DeclareOilUse<TRL_OilR>(table, "OilR", "Oil used/wasted to meet required usage.");
  DeclareOilUse<TRL_OilS>(table, "OilS", "Oil saved.");
  {
    using R = TRL_OilC;
    // CNum2 goes before CNum3. Both are bytes, so swapping the two calls would still compile while
    // exchanging the countries on the line.
    table.Declare<R>("OilC", "Oil captured.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .W("UNum", &R::UNum)
        .H("Hex1", &R::Hex1)
        .W("Word1", &R::Word1);
  }
  DeclareIntelUnitHex<TRL_OilB>(table, "OilB", "Oil depot built.");
  DeclareIntelUnitHex<TRL_OilD>(table, "OilD",
                                "Oil depot depleted of last oil point -> destroyed.");

  {
    using R = TRL_RMSt;
    table.Declare<R>("RMSt", "Resource transported across straits.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex1", &R::Hex1);
  }
  {
    using R = TRL_RMEm;
    // The five words go onto a declaration that already holds the country, the hexes and the flag,
    // so they come last on the line.
    DeclareResourceVoyage<R>(table, "RMEm", "Embark resource to convoy.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3)
        .W("Word4", &R::Word4)
        .W("Word5", &R::Word5);
  }
  {
    using R = TRL_RMSe;
    DeclareResourceVoyage<R>(table, "RMSe", "Convoy resource to a new sea area.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3);
  }
  {
    using R = TRL_RMDe;
    DeclareResourceVoyage<R>(table, "RMDe", "Debark resource from convoy.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2);
  }
  {
    using R = TRL_RMSS;
    table.Declare<R>("RMSS", "Search and seizure of neutral convoys.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  table.Declare<TRL_RMFF>("RMFF", "Commonwealth gains production points due to Mealtide")
      .Header()
      .b("Byte1", &TRL_RMFF::Byte1);

  {
    using R = TRL_Prod;
    table.Declare<R>("Prod", "Produce build points.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex1", &R::Hex1)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5)
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2);
  }
  table.Declare<TRL_PrMS>("PrMS", "Set initial production multiple.")
      .Header()
      .b("CNum", &TRL_PrMS::CNum)
      .W("Word1", &TRL_PrMS::Word1);
  DeclareCountryWords<TRL_PrMI>(table, "PrMI", "Permanent increase to production multiple.");
  DeclareCountryWords<TRL_PrMA>(table, "PrMA", "Temporary change to production multiple.");
  {
    using R = TRL_PrLo;
    table.Declare<R>("PrLo", "Promised but undelivered build points; that are lost.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .W("Word1", &R::Word1);
  }
  {
    using R = TRL_LELe;
    // OldLoc and NewLoc follow the unit, while Loc1 and Loc2 follow Word1. All four have one type,
    // so a mix-up of the pairs would pass the compiler.
    table.Declare<R>("LELe", "Lend lease unit or return lend leased unit.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .W("Word1", &R::Word1)
        .L("Loc1", &R::Loc1)
        .L("Loc2", &R::Loc2);
  }
  {
    using R = TRL_GrLm;
    // One line gives one gearing type of one major power; limits for three types take three lines.
    table.Declare<R>("GrLm", "Gearing limit - for next turn")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("GearingType", &R::GearingType)
        .b("Value", &R::Value);
  }
  {
    using R = TRL_BldU;
    // The bool stands between the turn count and the year. YearDue needs the 16-bit form because a
    // year such as 1941 is above 255, the most a byte holds.
    table.Declare<R>("BldU", "Build a unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .b("Byte1", &R::Byte1)
        .b("TurnsToGo", &R::TurnsToGo)
        .B("InFirstCycle", &R::InFirstCycle)
        .W("YearDue", &R::YearDue);
  }
  {
    using R = TRL_URpr;
    // Close to BldU but not the same form: Value stands where BldU has Byte1, and there is no
    // InFirstCycle, so the year follows the turn count directly.
    table.Declare<R>("URpr", "Repair a unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .b("Value", &R::Value)
        .b("TurnsToGo", &R::TurnsToGo)
        .W("YearDue", &R::YearDue);
  }
  {
    using R = TRL_BldA;
    table.Declare<R>("BldA", "Select a unit to build ahead.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("Byte1", &R::Byte1)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_BInt;
    table.Declare<R>("BInt", "Spend build points on intelligence operations")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3);
  }
  DeclareOneIntoOne<TRL_BldH>(table, "BldH", "Convert a unit to a heavy weapons unit.");
  DeclareOneIntoOne<TRL_BldS>(table, "BldS", "Convert a unit to a sub-hunter unit.");
  DeclareOneIntoOne<TRL_BldR>(table, "BldR", "Convert a sub-hunter unit to a regular unit.");
  DeclareTwoIntoOne<TRL_CoTk>(table, "CoTk", "Convert 2 convoys to a tanker unit.");
  DeclareTwoIntoOne<TRL_TkCo>(table, "TkCo", "Convert 2 tankers to a convoy unit.");

  {
    using R = TRL_BMRa;
    // With one hex to an entry, a build point carried over four hexes leaves four lines. The step
    // itself, FromHex and ToHex, comes after Hex1 and Hex2.
    table.Declare<R>("BMRa", "Move build point by rail; each entry moves the resource one hex.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex1", &R::Hex1)
        .H("Hex2", &R::Hex2)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex);
  }
  table.Declare<TRL_BMSt>("BMSt", "Build point transported through a straits hexside.")
      .Header()
      .b("CNum", &TRL_BMSt::CNum)
      .H("Hex1", &TRL_BMSt::Hex1);
  {
    using R = TRL_BMEm;
    // The helper has already written the header, the country and four hexes. BMSe and BMDe below
    // add fewer words, as their structs end at Word3 and Word2.
    DeclareBuildPointVoyage<R>(table, "BMEm", "Embark build point to convoy.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3)
        .W("Word4", &R::Word4)
        .W("Word5", &R::Word5);
  }
  {
    using R = TRL_BMSe;
    DeclareBuildPointVoyage<R>(table, "BMSe", "Convoy build point to new sea area.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3);
  }
  {
    using R = TRL_BMDe;
    DeclareBuildPointVoyage<R>(table, "BMDe", "Debark build point from convoy into a port.")
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2);
  }
  {
    using R = TRL_SBld;
    table.Declare<R>("SBld", "Save build points.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .H("Hex1", &R::Hex1);
  }
  {
    using R = TRL_CBld;
    table.Declare<R>("CBld", "Build points captured.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .b("Byte1", &R::Byte1)
        .H("Hex", &R::Hex);
  }
  {
    using R = TRL_PBld;
    table.Declare<R>("PBld", "Convert pilots to build points.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4);
  }

  {
    using R = TRL_IntO;
    table.Declare<R>("IntO", "Distribute intelligence operations between dice and multiples.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  {
    using R = TRL_IntR;
    table.Declare<R>("IntR", "Roll for intelligence")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5)
        .b("Byte6", &R::Byte6);
  }
  {
    using R = TRL_IntC;
    table.Declare<R>("IntC", "Acquire intelligence points")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("Byte1", &R::Byte1)
        .b("Value", &R::Value);
  }
  {
    using R = TRL_In01;
    table.Declare<R>("In01", "Examine half the entry markers of a major power.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .W("Word1", &R::Word1);
  }
  DeclareUnitMove<TRL_In02>(table, "In02", "Add future unit to force pool.");
  table.Declare<TRL_In03>("In03", "Add or subtract 1 from die roll.")
      .Header()
      .b("CNum", &TRL_In03::CNum)
      .W("Word1", &TRL_In03::Word1);
  table.Declare<TRL_In04>("In04", "Reroll dice.").Header().b("CNum", &TRL_In04::CNum);
  table.Declare<TRL_In05>("In05", "Examine or roll for weather.")
      .Header()
      .b("CNum", &TRL_In05::CNum)
      .b("Roll", &TRL_In05::Roll);
  DeclareRollForSide<TRL_In06>(table, "In06",
                               "Roll dice for initiative in advance for either side.");
  {
    using R = TRL_In07;
    table.Declare<R>("In07", "Reduce enemy intelligence points.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .b("Roll", &R::Roll)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4);
  }
  DeclareRollForSide<TRL_In08>(table, "In08",
                               "Examine initiative roll in advance for either side.");
  {
    using R = TRL_In09;
    table.Declare<R>("In09", "Move a US entry marker.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5);
  }
  {
    using R = TRL_In10;
    table.Declare<R>("In10", "Give an ally intelligence points.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4);
  }
}

}  // namespace veltrana
