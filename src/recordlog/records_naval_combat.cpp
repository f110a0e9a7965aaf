// Declarations of the kamikaze, task force, naval interception and naval
// combat records (kinds 167 to 216).

#include "recordlog/records_naval_combat.h"

#include <string>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// Shared form for units joining or leaving a task force. R must have members with exactly these
// names, which is checked when the template is instantiated. Moving a string_view merely copies
// its pointer and length, so the text is not owned here; the callers pass literals, which last for
// the whole run.
template <class R>
void DeclareTaskForceUnit(TGRLKindTable& table, std::string_view code,
                          std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .b("Byte1", &R::Byte1)
      .W("UNum", &R::UNum);
}

// Form for the two sea box search outcomes, NCFa and NCSu, which differ in kind but not in fields.
template <class R>
void DeclareSideByte(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .b("Byte1", &R::Byte1);
}

// Returns the unfinished declaration instead of void so that the caller can go on with the chain;
// all four callers append MasterOnly. The looked-up column and row are stored beside the three
// results, so a result can be traced back to its place in the table.
template <class R>
TGRLKindDeclaration<R> DeclareCombatResults(TGRLKindTable& table, std::string_view code,
                                            std::string_view description) {
  return table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("Side", &R::Side)
      .b("LookupColumn", &R::LookupColumn)
      .b("LookupRow", &R::LookupRow)
      .b("Result1", &R::Result1)
      .b("Result2", &R::Result2)
      .b("Result3", &R::Result3);
}

// Form for a unit that changes place through combat, used for both destroyed and damaged units.
// OldLoc comes before NewLoc; both have the same type, so the compiler would not notice an
// exchange.
template <class R>
void DeclareUnitRelocated(TGRLKindTable& table, std::string_view code,
                          std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .L("OldLoc", &R::OldLoc)
      .L("NewLoc", &R::NewLoc);
}

// Covers the kamikaze declaration and the movement of task forces, up to embarking. Kinds with a
// common layout go through a shape helper, and the rest list their fields in place.
void DeclareTaskForceRecords(TGRLKindTable& table) {
  DeclareUnit<TRL_KaNv>(table, "KaNv", "Japanese declare a kamikaze attack.");
  DeclareTaskForceUnit<TRL_UJTF>(table, "UJTF", "Unit joins a task force.");
  DeclareTaskForceUnit<TRL_ULTF>(table, "ULTF", "Unit leaves a task force.");
  {
    using R = TRL_TFMv;
    // The first eight fields, from CNum to Byte5, match those of NIMv in name and order; this kind
    // then adds Byte6 and Byte7. Keep the two in step when changing the common part.
    table.Declare<R>("TFMv", "Naval task force moves.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5)
        .b("Byte6", &R::Byte6)
        .b("Byte7", &R::Byte7);
  }
  {
    using R = TRL_TFM2;
    table.Declare<R>("TFM2", "Every unit in task force pays +1 movement points for enemy presence")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .I("Integer1", &R::Integer1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3);
  }
  DeclareCountryUnit<TRL_UNDM>(table, "UNDM",
                               "Naval unit disorganized at end of move (started out of supply).");
  {
    using R = TRL_NEmb;
    // Two units take part: the naval unit is UNum, next to its country, and UNum2 is the second
    // one, which has no country field of its own.
    table.Declare<R>("NEmb", "Naval unit embarks 1 unit while in port or at sea.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .W("UNum2", &R::UNum2)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex)
        .B("Bool1", &R::Bool1);
  }
}

// Follows an interception from the attempt through its two outcomes, stopping or fighting through,
// to the move that follows a fight.
void DeclareInterceptionRecords(TGRLKindTable& table) {
  {
    using R = TRL_NIAt;
    // Stores the search number, die modifier and roll together with Succeeded, so a reader can
    // take the outcome as given and still see what led to it.
    table.Declare<R>("NIAt", "Interception attempt of naval task force.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .B("Bool1", &R::Bool1)
        .B("CommitSubs", &R::CommitSubs)
        .b("Byte1", &R::Byte1)
        .I("SeaArea", &R::SeaArea)
        .I("SearchNumber", &R::SearchNumber)
        .I("DieMod", &R::DieMod)
        .b("Roll", &R::Roll)
        .B("Succeeded", &R::Succeeded);
  }
  {
    using R = TRL_NISt;
    table.Declare<R>("NISt", "Task force stops due to interception.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex", &R::Hex)
        .B("Bool1", &R::Bool1)
        .B("StartedAtSea", &R::StartedAtSea);
  }
  {
    using R = TRL_NIFi;
    // Carries its own Roll, separate from the one in NIAt, and identifies the task force by
    // country and hex, not by a unit number.
    table.Declare<R>("NIFi", "Task force fights through naval interception.")
        .Header()
        .b("CNum", &R::CNum)
        .H("Hex", &R::Hex)
        .b("Roll", &R::Roll)
        .B("CommitSubs", &R::CommitSubs);
  }
  {
    using R = TRL_NIMv;
    table.Declare<R>("NIMv", "Task force moves on after fighting through.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5);
  }
}

// Covers a naval combat from its start through the search, surprise points and choice of combat
// type to the roles of air units.
void DeclareCombatStartRecords(TGRLKindTable& table) {
  {
    using R = TRL_NCIn;
    table.Declare<R>("NCIn", "Unit initiates naval combat.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .B("Bool1", &R::Bool1);
  }
  {
    using R = TRL_NCNv;
    table.Declare<R>("NCNv", "Air unit flies to naval comabt.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("FromHex", &R::FromHex)
        .H("ToHex", &R::ToHex);
  }
  {
    using R = TRL_NCSY;
    table.Declare<R>("NCSY", "Whether subs are to be included in naval combat.")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("Side", &R::Side)
        .H("Hex", &R::Hex)
        .B("CommitSubs", &R::CommitSubs);
  }
  DeclareUnit<TRL_NCUY>(table, "NCUY", "A specific US unit is included in a naval combat.");
  DeclareHeaderOnly<TRL_NCUD>(table, "NCUD", "US is done including units in a naval combat.");
  {
    using R = TRL_NCSR;
    // Both sides' rolls and modifiers sit in one record, so the two searches are always reported
    // together. This is one of six kinds in the file marked MasterOnly; NCSP and the four combat
    // result kinds are the others.
    table.Declare<R>("NCSR", "Search rolls for naval combat.")
        .Header()
        .b("InitRoll", &R::InitRoll)
        .I("InitModifier", &R::InitModifier)
        .b("NonInitRoll", &R::NonInitRoll)
        .I("NonInitModifier", &R::NonInitModifier)
        .MasterOnly();
  }
  DeclareSideByte<TRL_NCFa>(table, "NCFa", "Sea box fails in naval combat search.");
  DeclareSideByte<TRL_NCSu>(table, "NCSu", "Sea box succeeds in naval combat search.");
  // Of the three search summaries only NC1S names a side; when neither or both succeed there is no
  // single side to name.
  DeclareHeaderOnly<TRL_NC0S>(table, "NC0S", "Neither side succeeds in naval combat search");
  DeclareSide<TRL_NC1S>(table, "NC1S", "Only 1 side succeeds in naval combat search.");
  DeclareHeaderOnly<TRL_NC2S>(table, "NC2S", "Both sides succeed in naval combat search.");
  {
    using R = TRL_NCPB;
    table.Declare<R>("NCPB", "Sea box picked to be in naval combat.")
        .Header()
        .b("Side", &R::Side)
        .b("IncludedTypes", &R::IncludedTypes);
  }
  {
    using R = TRL_NCSP;
    table.Declare<R>("NCSP", "Naval combat surprise points.")
        .Header()
        .b("AxisSurprise", &R::AxisSurprise)
        .b("AlliedSurprise", &R::AlliedSurprise)
        .b("MajPow", &R::MajPow)
        .b("SurprisePoints", &R::SurprisePoints)
        .MasterOnly();
  }
  {
    using R = TRL_NCSE;
    // Count is declared ahead of Purchases and is also passed to it, together with the limit
    // kGRLMaxSurprisePurchases. Count and the list must therefore agree, and the list must stay
    // within that limit.
    table.Declare<R>("NCSE", "Surprise points expenditure.")
        .Header()
        .b("Side", &R::Side)
        .b("Count", &R::Count)
        .bs("Purchases", &R::Purchases, &R::Count, kGRLMaxSurprisePurchases)
        .b("UsedTotal", &R::UsedTotal)
        .b("Value2", &R::Value2)
        .b("Value3", &R::Value3);
  }
  DeclareHeaderOnly<TRL_NCRe>(table, "NCRe", "Naval Combat Results form displayed.");
  {
    using R = TRL_NCTD;
    table.Declare<R>("NCTD", "Naval combat type choice decision point..")
        .Header()
        .b("DecisionPoint", &R::DecisionPoint);
  }
  {
    using R = TRL_NCTy;
    table.Declare<R>("NCTy", "Naval combat type chosen.")
        .Header()
        .b("CombatType", &R::CombatType)
        .b("SurfaceForced", &R::SurfaceForced);
  }
  DeclareUnit<TRL_NCIU>(table, "NCIU", "Unit included in naval combat.");
  DeclareSide<TRL_NCDn>(table, "NCDn", "Naval combat results acknowledged by one side.");
  {
    using R = TRL_NCFB;
    table.Declare<R>("NCFB", "Whether unit is fighter or bomber in air combat.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Role", &R::Role);
  }
  // Holds one Side for the whole group of major powers; the role of each single unit is in the
  // NCFB records.
  DeclareSide<TRL_NCFD>(table, "NCFD", "All major powers have assigned roles to air units.");
}

// Covers the outcome of a combat round: anti-aircraft fire, the table results, the units selected
// to take them, the damage rolls, and then destruction, damage or abort.
void DeclareCombatResultRecords(TGRLKindTable& table) {
  {
    using R = TRL_NCAT;
    table.Declare<R>("NCAT", "Naval combat anti-aircraft table.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  table.Declare<TRL_NCAR>("NCAR", "Naval combat anti-aircraft roll.")
      .Header()
      .b("Roll", &TRL_NCAR::Roll);
  DeclareCombatResults<TRL_NCAi>(table, "NCAi", "Results of naval air combat.").MasterOnly();
  DeclareCombatResults<TRL_NCbS>(table, "NCbS", "Results of submarine combat.").MasterOnly();
  DeclareCombatResults<TRL_NCbA>(table, "NCbA", "Results of ASW combat.").MasterOnly();
  DeclareCombatResults<TRL_NCrf>(table, "NCrf", "Results of naval surface combat.").MasterOnly();
  // The selection kinds NCXS, NCDS and NCAS share one layout, so the letter of the result is known
  // only from the kind. They name the chosen unit, while its final fate is told by other kinds
  // such as NCXX, NCDD and NCCA.
  DeclareCountryUnit<TRL_NCXS>(table, "NCXS", "Unit selected for X result in naval combat.");
  DeclareCountryUnit<TRL_NCDS>(table, "NCDS", "Unit selected for D result in naval combat.");
  DeclareCountryUnit<TRL_NCAS>(table, "NCAS", "Unit selected for A result in naval combat.");
  {
    using R = TRL_NCUR;
    table.Declare<R>("NCUR", "Roll for naval combat result.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Roll", &R::Roll);
  }
  {
    using R = TRL_NCAD;
    // Attempted and Effected are kept apart because the damage tried and the damage done can
    // differ; use Effected for what happened to the unit.
    table.Declare<R>("NCAD", "Attempted and Effected naval combat damage.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Attempted", &R::Attempted)
        .b("Effected", &R::Effected)
        .B("IncreaseTarget", &R::IncreaseTarget);
  }
  DeclareUnitRelocated<TRL_NCXX>(table, "NCXX", "Unit destroyed in naval combat.");
  DeclareUnitRelocated<TRL_NCDD>(table, "NCDD", "Unit damaged in naval combat.");
  {
    using R = TRL_NCCA;
    table.Declare<R>("NCCA", "Unit aborted by naval or air-to-air combat result.")
        .Header()
        .W("UNum", &R::UNum)
        .B("KeepResult", &R::KeepResult)
        .B("Bool1", &R::Bool1);
  }
  {
    using R = TRL_NCAA;
    // Stays has the opposite sense to the description: true means the side remains in the combat,
    // so a record of this kind does not by itself mean an abort.
    table.Declare<R>("NCAA", "Side voluntarily aborts from naval combat.")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("Side", &R::Side)
        .B("Stays", &R::Stays);
  }
  DeclareUnit<TRL_NCUA>(table, "NCUA", "Unit voluntarily aborts from naval combat.");
  {
    using R = TRL_NCDP;
    // UNum2 stands between the unit and its locations, so DeclareUnitRelocated does not fit this
    // layout.
    table.Declare<R>("NCDP", "Damaged transport cargo goes into production.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .W("UNum2", &R::UNum2)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_SHUX;
    // Holds two unit moves in one record, each with its own old and new location. CNum appears
    // once, before the first unit; the second has only UNum2.
    table.Declare<R>("SHUX", "Sub-hunter destroyed.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .W("UNum2", &R::UNum2)
        .L("OldLoc2", &R::OldLoc2)
        .L("NewLoc2", &R::NewLoc2);
  }
}

}  // namespace

// The one function here visible to other files, since the helpers are in the unnamed namespace.
// Each call adds its own group of kinds; dropping one would still compile, but would leave that
// whole group undeclared.
void DeclareRecords_naval_combat(TGRLKindTable& table) {
  DeclareTaskForceRecords(table);
  DeclareInterceptionRecords(table);
  DeclareCombatStartRecords(table);
  DeclareCombatResultRecords(table);
}

}  // namespace veltrana
