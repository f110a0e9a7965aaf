// Declarations of the conquest, peace and Vichy France records (kinds 443 to
// 483). The game builds 444, 462, 463, 464, 465, 467, 478 and 483; the others
// keep their line form so that every computer reads them alike.

#include "recordlog/records_conquest_vichy.h"

#include <string>
#include <utility>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

}  // namespace

// Declares the 41 kinds from 443 to 483 into the caller's table, in ascending order. Each braced
// block limits the alias R to one record, so the next block can reuse the name. Kinds whose record
// holds a country, a unit number and an old and new location go through DeclareUnitMove; the rest
// spell out their fields.
void DeclareRecords_conquest_vichy(TGRLKindTable& table) {
  {
    using R = TRL_Conq;
    // Complete and incomplete conquest share this kind; Comp_Conq is false for an incomplete one.
    table.Declare<R>("Conq", "Country is completely or incompletely conquered.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed)
        .B("Comp_Conq", &R::Comp_Conq);
  }
  // A removal uses the same layout as a relocation, so the code, not the fields, says that the
  // unit leaves the game.
  DeclareUnitMove<TRL_CqUX>(table, "CqUX", "Remove conquered unit from game.");
  {
    using R = TRL_CqHC;
    // Holds one hex, so a conquest that changes the control of five hexes needs five of these.
    table.Declare<R>("CqHC", "Hex control changes because country was conquered.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed)
        .H("Hex", &R::Hex);
  }
  {
    using R = TRL_CqCR;
    // Records the unit and the die but not who wins control; the record has no field for that
    // country.
    table.Declare<R>("CqCR", "Roll to see who controls conquered country's unit (in production).")
        .Header()
        .W("UNum", &R::UNum)
        .b("Roll", &R::Roll);
  }
  {
    using R = TRL_CqUC;
    // Both countries are bytes here; ViUC lists the same names in the same order but with 32-bit
    // integers.
    table.Declare<R>("CqUC", "Naval unit changes control from one country to another (conquest).")
        .Header()
        .W("UNum", &R::UNum)
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  DeclareUnitMove<TRL_CqUR>(table, "CqUR", "Neutral land, air, or naval unit relocated.");
  DeclareUnitMove<TRL_CqNR>(table, "CqNR",
                            "Naval unit rebases because it was in a conquered country.");
  DeclareUnitMove<TRL_CqAR>(table, "CqAR",
                            "Air unit rebased because it was in a conquered country.");
  {
    using R = TRL_CqHo;
    // Carries the conqueror as well as the new home, which ViHo leaves out.
    table.Declare<R>("CqHo", "Conquered country chooses a new home country.")
        .Header()
        .b("CNum", &R::CNum)
        .b("C_er", &R::C_er)
        .b("NewHome", &R::NewHome);
  }
  {
    using R = TRL_CqUL;
    // The fields of CqCR with the country put in front. Whether the unit lives is not a field; a
    // removal has its own kind, CqUD.
    table
        .Declare<R>("CqUL",
                    "Roll to see if destroyed unit of incompletely conquered country lives.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("Roll", &R::Roll);
  }
  DeclareUnitMove<TRL_CqUD>(table, "CqUD",
                            "Unit of incompletely conquered country removed from game.");
  {
    using R = TRL_CqPe;
    table.Declare<R>("CqPe", "Peace ensues.").Header().b("C_er", &R::C_er).b("C_ed", &R::C_ed);
  }
  {
    using R = TRL_CqNe;
    table.Declare<R>("CqNe", "Country becomes neutral.").Header().b("CNum", &R::CNum);
  }
  {
    using R = TRL_CqCh;
    // CNum is the country whose alignment changes and MajPow the major power involved; MinS uses
    // the same pair for a supported minor.
    table.Declare<R>("CqCh", "Country's alignment changes")
        .Header()
        .b("CNum", &R::CNum)
        .b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_MinS;
    table.Declare<R>("MinS", "Allies support attacked minor.")
        .Header()
        .b("CNum", &R::CNum)
        .b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_MuPe;
    // A mutual peace has no conqueror, yet it uses the C_er and C_ed pair, as CqPe, CoPe and ViPe
    // do.
    table.Declare<R>("MuPe", "Countries mutually agree to peace.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  {
    using R = TRL_CoPe;
    table.Declare<R>("CoPe", "USSR or Japan compel a peace.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  DeclareUnitMove<TRL_PeUR>(table, "PeUR",
                            "Land, air, or naval unit relocated due to mutual peace.");
  DeclareUnitMove<TRL_PeUX>(table, "PeUX", "Unit removed from game due to mutual peace.");
  {
    using R = TRL_NeHo;
    // Carries only the country that has to choose. The chosen home is a field of CqHo and ViHo,
    // not of this kind.
    table.Declare<R>("NeHo", "Choose a new home country.").Header().b("CNum", &R::CNum);
  }
  {
    using R = TRL_ViDe;
    table.Declare<R>("ViDe", "Germany or Italy installs Vichy French government.")
        .Header()
        .b("CNum", &R::CNum);
  }
  // Has no fields, so the type is named directly instead of through an alias, and the record
  // itself does not list the hexes. It is the one kind in this function marked MasterOnly.
  table.Declare<TRL_ViHC>("ViHC", "Hex control changes with installation or liberation of Vichy.")
      .Header()
      .MasterOnly();
  {
    using R = TRL_ViRo;
    // GoesVichy stores the decision itself, so it is still known when no die was rolled and Roll
    // is 0.
    table.Declare<R>("ViRo", "Whether an administrative group goes Vichy or Free French.")
        .Header()
        .b("Roll", &R::Roll)
        .W("Modifier", &R::Modifier)
        .b("Group", &R::Group)
        .B("GoesVichy", &R::GoesVichy);
  }
  {
    using R = TRL_ViCC;
    table.Declare<R>("ViCC", "Who controls the country changes - either Vichy or Free France.")
        .Header()
        .b("CNum", &R::CNum)
        .b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_ViHo;
    // NewHome may be 255, which means there is none to choose, so a reader must test for that
    // before using it as a country.
    table.Declare<R>("ViHo", "Major power or minor country changes its home country.")
        .Header()
        .b("CNum", &R::CNum)
        .b("NewHome", &R::NewHome);
  }
  DeclareUnitMove<TRL_ViUR>(table, "ViUR", "Unit relocated because Vuchy declared.");
  DeclareUnitMove<TRL_ViNT>(table, "ViNT",
                            "French naval unit at sea returns to base because Vichy declared.");
  DeclareUnitMove<TRL_ViAT>(table, "ViAT",
                            "French air unit at sea returns to land because Vichy declared.");
  DeclareUnitMove<TRL_ViNR>(table, "ViNR",
                            "Non-French and French naval units rebase because Vichy declared.");
  DeclareUnitMove<TRL_ViLR>(table, "ViLR",
                            "French land or air unit at sea as cargo returns to port.");
  {
    using R = TRL_ViUC;
    // The countries are 32-bit integers in the struct, so this chain has to differ from that of
    // CqUC although the names match.
    table.Declare<R>("ViUC", "Change control of unit because Vichy is declared.")
        .Header()
        .W("UNum", &R::UNum)
        .I("C_er", &R::C_er)
        .I("C_ed", &R::C_ed);
  }
  {
    using R = TRL_ViUX;
    // This kind and ViXX have both locations but no CNum, so DeclareUnitMove does not suit them.
    table.Declare<R>("ViUX", "Unit destroyed because Vichy is declared.")
        .Header()
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_ViXX;
    table.Declare<R>("ViXX", "Half of French force pool removed from game because Vichy declared.")
        .Header()
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_ViPe;
    table.Declare<R>("ViPe", "Vichy - peace between countries.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  {
    using R = TRL_ViHs;
    table.Declare<R>("ViHs", "Vichy becomes hostile.").Header().b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_ViCo;
    // The code keeps its trailing blank: the code table reads "ViCo : ...".
    table.Declare<R>("ViCo ", "Vichy collapses because Axis enters Vichy.")
        .Header()
        .b("MajPow", &R::MajPow);
  }
  // An entry by the Allies and the liberation below are both recorded as a unit's move from one
  // location to another.
  DeclareUnitMove<TRL_ViAl>(table, "ViAl", "Allies enter Vichy - first time.");
  DeclareUnitMove<TRL_ViLi>(table, "ViLi", "Vichy France liberated.");
  {
    using R = TRL_ViFF;
    table.Declare<R>("ViFF", "Transfer liberated Vichy territory to Free France.")
        .Header()
        .b("CNum", &R::CNum)
        .b("C_er", &R::C_er);
  }
  {
    using R = TRL_ViCR;
    // Gives one unit's roll and modifier without the outcome; the units that defect are listed in
    // ViUD.
    table.Declare<R>("ViCR", "Roll for Vichy unit defection.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("Roll", &R::Roll)
        .W("Modifier", &R::Modifier);
  }
  {
    using R = TRL_ViUD;
    // UNums is a single string field holding a comma-separated list, not a repeated field, and one
    // pair of locations serves the whole list.
    table.Declare<R>("ViUD", "Vichy unit defects.")
        .Header()
        .S("UNums", &R::UNums)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
}

}  // namespace veltrana
