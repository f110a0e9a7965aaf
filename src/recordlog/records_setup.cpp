// Declarations of the set-up, player and decider records (kinds 1 to 24).
// Kinds 1 to 9 put other fields in header places and name them one by one.

#include "recordlog/records_setup.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

namespace {

// Describes the set-up records to the caller's kind table, giving each type a code, a description
// and its fields in order, where a field is a name string paired with a member pointer.
// DeclareRecords_setup runs through kinds 1 to 24 in ascending order and hands layouts that recur
// to two templates: this one for a phase set with its major power, DeclareOneByte for a single
// byte. No state is kept here; everything goes into the table passed by reference. The name
// strings are separate from the members, so renaming a member leaves its string as it was.
template <class R>
void DeclarePhaseSet(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // Moving a string_view only copies its pointer and length, so the characters stay with the
  // caller; the calls below pass string literals, which live as long as the program.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .Bools("Phases", &R::Phases)
      .b("MajPow", &R::MajPow);
}

// Declares a record whose one field of its own is a byte. The field's name and its member pointer
// come from the caller because they differ by record (MajPow, Impulse, CNum, Action, Option). The
// pointer type admits std::uint8_t members only, so a wider field is rejected by the compiler.
template <class R>
void DeclareOneByte(TGRLKindTable& table, std::string_view code, std::string_view description,
                    const char* field, std::uint8_t R::*member) {
  table.Declare<R>(std::move(code), std::move(description)).Header().b(field, member);
}

}  // namespace

// Each block below opens its own scope so that the alias R can stand for another record type each
// time. A member added to a record is not picked up by itself: it needs a line in that record's
// chain.
void DeclareRecords_setup(TGRLKindTable& table) {
  {
    using R = TRL_Mode;
    // Header() is not called here, so EntryNum and TransNum, which TRL_Mode inherits, are named by
    // hand ahead of the record's own fields.
    table.Declare<R>("Mode", "AIO, solitaire, head to head, Internet, PBEM.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .b("Mode", &R::Mode)
        .I("RandomNum", &R::RandomNum)
        .S("Date", &R::Date)
        .S("Time", &R::Time)
        .S("Player", &R::Player);
  }
  {
    using R = TRL_Scen;
    table.Declare<R>("Scen", "Scenarios are numbered from 1 to 11.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .I("Scenario", &R::Scenario);
  }
  {
    using R = TRL_OptR;
    table.Declare<R>("OptR", "Optional rule settings.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .b("RuleNum", &R::RuleNum)
        .B("RuleOn", &R::RuleOn);
  }
  {
    using R = TRL_AddP;
    table.Declare<R>("AddP", "True means to add the player; False removes him.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .S("Player", &R::Player)
        .b("PlayerNum", &R::PlayerNum)
        .S("PlayerAlias", &R::PlayerAlias)
        .B("AddRemove", &R::AddRemove);
  }
  {
    using R = TRL_Adde;
    table.Declare<R>("Adde", "Different names for eKROV")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .b("PlayerNum", &R::PlayerNum)
        .S("eKROVName", &R::eKROVName);
  }
  {
    using R = TRL_ARDi;
    table.Declare<R>("ARDi", "Assign/remove a role to/from a player directly.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum)
        .b("PlayerNum", &R::PlayerNum)
        .b("MajorPower", &R::MajorPower)
        .b("Side", &R::Side)
        .S("Role", &R::Role);
  }
  {
    using R = TRL_Bid;
    // Of the inherited fields only EntryNum is named, without the TransNum that the neighbouring
    // records put second.
    table.Declare<R>("Bid", "A player bids for a major power.")
        .I("EntryNum", &R::EntryNum)
        .b("Player", &R::Player)
        .I("Bid", &R::Bid)
        .B("Auto", &R::Auto);
  }
  {
    using R = TRL_UInt;
    // Unlike the other kinds from 1 to 9, this one calls Header() and then names only its own
    // fields.
    table.Declare<R>("UInt", "Select a naval interception unit.")
        .Header()
        .b("NCNum", &R::NCNum)
        .W("UNum", &R::UNum)
        .B("Value", &R::Value);
  }
  {
    using R = TRL_InGa;
    table.Declare<R>("InGa", "Command all players to run InitiateNewGame.")
        .I("EntryNum", &R::EntryNum)
        .I("TransNum", &R::TransNum);
  }
  // Kinds 10 and 11 differ in type, code and description but not in fields, so a change to
  // DeclarePhaseSet alters both.
  DeclarePhaseSet<TRL_CAPO>(table, "CAPO", "Set the CAP phases for a major power.");
  DeclarePhaseSet<TRL_DisP>(table, "DisP", "Set the disabled phases for a major power.");
  {
    using R = TRL_PhDo;
    table.Declare<R>("PhDo", "Phase or subphase completed by a side or both sides.")
        .Header()
        .b("NewPhase", &R::NewPhase)
        .B("SubPhaseChange", &R::SubPhaseChange)
        .b("SubPhaseKind", &R::SubPhaseKind)
        .b("SubPhase", &R::SubPhase)
        .b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_Deci;
    // The five flag sets have the same type, so the compiler would not notice two of them swapped;
    // check each name against its member when editing.
    table.Declare<R>("Deci", "Decision makers determined for a side or both sides.")
        .Header()
        .Bools("NeedToDecideMajorPowers", &R::NeedToDecideMajorPowers)
        .Bools("NextDeciderMPs", &R::NextDeciderMPs)
        .Bools("AirReservesMPs", &R::AirReservesMPs)
        .Bools("ReinforcementMPs", &R::ReinforcementMPs)
        .Bools("RemoveableAirMPs", &R::RemoveableAirMPs)
        .B("Unused", &R::Unused);
  }
  {
    using R = TRL_DeDo;
    table.Declare<R>("DeDo", "Decision made by a major power ending its phase/subphase.")
        .Header()
        .b("Phase", &R::Phase)
        .B("HasSubPhase", &R::HasSubPhase)
        .b("SubPhaseKind", &R::SubPhaseKind)
        .b("SubPhase", &R::SubPhase)
        .b("SavedBPs", &R::SavedBPs)
        .b("BuiltConvoys", &R::BuiltConvoys)
        .b("BuiltPilots", &R::BuiltPilots)
        .b("BuiltForts", &R::BuiltForts)
        .b("BuiltOChits", &R::BuiltOChits)
        .b("BuiltFactories", &R::BuiltFactories)
        .b("MajPow", &R::MajPow);
  }
  // The record type is given explicitly and must match the class in the member pointer at the end
  // of the call.
  DeclareOneByte<TRL_SkpA>(table, "SkpA", "A player is skipping deciding about 1 of his MPs.",
                           "MajPow", &TRL_SkpA::MajPow);
  DeclareOneByte<TRL_SkpR>(table, "SkpR", "A player is deciding about his skipped MPs.", "MajPow",
                           &TRL_SkpR::MajPow);
  {
    using R = TRL_YrSe;
    table.Declare<R>("YrSe", "Set starting year and month.")
        .Header()
        .W("Year", &R::Year)
        .b("Turn", &R::Turn);
  }
  {
    using R = TRL_InSe;
    table.Declare<R>("InSe", "Set who has initiative at start of game.")
        .Header()
        .I("InitiativeBonus", &R::InitiativeBonus)
        .b("Side", &R::Side);
  }
  DeclareOneByte<TRL_ImSe>(table, "ImSe", "Set the starting impulse number = 1.", "Impulse",
                           &TRL_ImSe::Impulse);
  // This record has no fields of its own, so the chain ends after Header().
  table.Declare<TRL_OPsP>("OPsP", "Newly saved oil points placed on map.").Header();
  {
    using R = TRL_StWr;
    table.Declare<R>("StWr", "Countries start at war.")
        .Header()
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3);
  }
  DeclareOneByte<TRL_StHs>(table, "StHs", "Vichy starts hostile to country.", "CNum",
                           &TRL_StHs::CNum);
  DeclareOneByte<TRL_SEAC>(table, "SEAC", "US entry action taken at start.", "Action",
                           &TRL_SEAC::Action);
  DeclareOneByte<TRL_SEOC>(table, "SEOC", "US entry option taken at start.", "Option",
                           &TRL_SEOC::Option);
}

}  // namespace veltrana
