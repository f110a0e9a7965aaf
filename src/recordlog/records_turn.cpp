// Declarations of the records of initiative, weather, declarations of war,
// pacts, minors, actions, conquest and saving (kinds 88 to 119).

#include "recordlog/records_turn.h"

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// Registers the field layouts of the turn records in the TGRLKindTable that the caller owns.
// DeclareRecords_turn is the one function reachable from outside; it passes the table to five
// helpers in turn, which take the kinds in rising order of number. A declaration gives a code and
// a description, opens with Header and then ties field names to member pointers, so this code
// fills no record itself. Layouts shared by several records go through templates, some defined
// here and some from record_shapes. Nothing is kept between calls except what the table holds.
template <class R>
void DeclareTwoCountries(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  // Moving a string_view copies just its pointer and length. The callers here pass string
  // literals, which live as long as the program.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .b("CNum2", &R::CNum2);
}

// A neutrality pact's value, its two countries and a date.
template <class R>
void DeclarePact(TGRLKindTable& table, std::string_view code, std::string_view description,
                 const char* valueName, std::int32_t R::*value) {
  // The name and member pointer of the first field are parameters because the two pact records
  // call it differently, Pact in TRL_NPCr and Value in TRL_NPBk. The other four members must have
  // the same names in both types.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .I(valueName, value)
      .b("CNum", &R::CNum)
      .b("CNum2", &R::CNum2)
      .W("Year", &R::Year)
      .b("Turn", &R::Turn);
}

// The braces around a block give its alias R a scope of its own; two different aliases named R in
// one scope would not compile.
void DeclareInitiativeAndWeather(TGRLKindTable& table) {
  {
    using R = TRL_InRo;
    table.Declare<R>("InRo", "Roll for initiative.")
        .Header()
        .b("AxisRoll", &R::AxisRoll)
        .b("AlliedRoll", &R::AlliedRoll)
        .B("Rerolled", &R::Rerolled)
        .b("Side", &R::Side)
        .b("InitiativeSide", &R::InitiativeSide)
        .b("InitiativeBonus", &R::InitiativeBonus);
  }
  table.Declare<TRL_IRRR>("IRRR", "Reroll request.").Header().B("Reroll", &TRL_IRRR::Reroll);
  table.Declare<TRL_Frst>("Frst", "Which side goes first.").Header().b("Side", &TRL_Frst::Side);
  {
    using R = TRL_Weat;
    // Carries the outcome along with the roll: the die as rolled, the roll after the modifier, and
    // the weather-table entry that belongs to it.
    table.Declare<R>("Weat", "Weather for the turn.")
        .Header()
        .B("ShowPhaseDialog", &R::ShowPhaseDialog)
        .b("DieRoll", &R::DieRoll)
        .b("Roll", &R::Roll)
        .b("OldModifier", &R::OldModifier)
        .b("NewModifier", &R::NewModifier)
        .b("ZoneWeather1", &R::ZoneWeather1)
        .b("ZoneWeather2", &R::ZoneWeather2)
        .b("ZoneWeather3", &R::ZoneWeather3)
        .b("ZoneWeather4", &R::ZoneWeather4)
        .b("ZoneWeather5", &R::ZoneWeather5)
        .b("ZoneWeather6", &R::ZoneWeather6)
        .b("ImpulseAdvance", &R::ImpulseAdvance);
  }
  // Although the unit is destroyed, the record has both an old and a new location, so it fits the
  // unit move shape.
  DeclareUnitMove<TRL_WeUX>(table, "WeUX", "Unit destroyed because lake froze or melted.");
}

void DeclareWarRecords(TGRLKindTable& table) {
  {
    using R = TRL_DOWP;
    table.Declare<R>("DOWP", "Declare war on a major power.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .B("Flag", &R::Flag)
        .B("Drawing_A_Chit", &R::Drawing_A_Chit);
  }
  {
    using R = TRL_DOWC;
    table.Declare<R>("DOWC", "Declare war on a minor power.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .B("Flag", &R::Flag);
  }
  DeclareTwoCountries<TRL_DOWA>(table, "DOWA", "USA declaration of war attempt.");
  {
    using R = TRL_DOWR;
    // Modifier is a signed 32-bit sum, so it can go below zero, while DieRoll and Chance are
    // unsigned bytes.
    table.Declare<R>("DOWR", "USA rolls for declaration of war.")
        .Header()
        .I("Modifier", &R::Modifier)
        .b("DieRoll", &R::DieRoll)
        .b("Chance", &R::Chance);
  }
  // Success needs no fields, whereas the failure record below names the country concerned.
  DeclareHeaderOnly<TRL_DOWY>(table, "DOWY", "USA succeeds in declaration of war attempt.");
  table.Declare<TRL_DOWN>("DOWN", "USA fails in declaration of war attempt.")
      .Header()
      .b("CNum", &TRL_DOWN::CNum);
  // This kind and the next have no fields of their own; the kind alone tells which enemy is ruled
  // out.
  DeclareHeaderOnly<TRL_DWNG>(table, "DWNG", "USA can never declare war on Germany/Italy.");
  DeclareHeaderOnly<TRL_DWNJ>(table, "DWNJ", "USA can never declare war on Japan.");
}

void DeclarePactsAndMinors(TGRLKindTable& table) {
  DeclarePact<TRL_NPCr>(table, "NPCr", "Create a neutrality pact.", "Pact", &TRL_NPCr::Pact);
  DeclareUnitMove<TRL_NPMv>(table, "NPMv", "Move units as a result of creating neutrality pact.");
  // Value stays 0 in this record, but it is still declared, which keeps the layout equal to that
  // of NPCr.
  DeclarePact<TRL_NPBk>(table, "NPBk", "Break a neutrality pact.", "Value", &TRL_NPBk::Value);
  table.Declare<TRL_CRes>("CRes", "Call out reserves.").Header().b("CNum", &TRL_CRes::CNum);
  DeclareUnitMove<TRL_URes>(table, "URes", "Place reserves on map or in force pool.");
  {
    using R = TRL_UAQS;
    // One record per unit. For a stack of three, Clear is true in the first record and false in
    // the other two.
    table.Declare<R>("UAQS", "Place units in the AbortQueueStack")
        .Header()
        .B("Clear", &R::Clear)
        .I("UNum", &R::UNum);
  }
  DeclareTwoCountries<TRL_CMin>(table, "CMin",
                                "Assign control of a minor country to a major power.");
  DeclareUnitMove<TRL_UMin>(table, "UMin", "Place units of controlled or aligned minor on map.");
  {
    using R = TRL_AMin;
    // CNum3 and InDeclarationWalk are the reason this record does not use DeclareTwoCountries, as
    // CMin and RejA do.
    table.Declare<R>("AMin", "Align a minor country to a major power.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3)
        .B("InDeclarationWalk", &R::InDeclarationWalk);
  }
  DeclareTwoCountries<TRL_RejA>(table, "RejA", "A major power refuses to align a minor country.");
}

void DeclareActions(TGRLKindTable& table) {
  {
    using R = TRL_CAct;
    // The struct defaults OffChit_SeaArea and OffChit_HQ to 0, which is not their value for none.
    // Code that fills the record without them has to write 255 and 8191 itself.
    table.Declare<R>("CAct", "Choose an action for the impulse.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Action", &R::Action)
        .B("OffChit_Used", &R::OffChit_Used)
        .B("OC_HQRestore", &R::OC_HQRestore)
        .b("OffChit_SeaArea", &R::OffChit_SeaArea)
        .W("OffChit_HQ", &R::OffChit_HQ);
  }
  {
    using R = TRL_ActL;
    table.Declare<R>("ActL", "Set activity limit for the impulse.")
        .Header()
        .B("Raise", &R::Raise)
        .b("MajPow", &R::MajPow)
        .b("CNum", &R::CNum)
        .b("Amount", &R::Amount)
        .b("LimitKind", &R::LimitKind);
  }
  // The three chit records have equal fields, so the kind is what separates air, land and naval
  // use.
  DeclareCountryUnit<TRL_OffA>(table, "OffA", "Use offensive chit for an air action.");
  DeclareCountryUnit<TRL_OffL>(table, "OffL", "Use offensive chit for a land action.");
  DeclareCountryUnit<TRL_OffN>(table, "OffN", "Use offensive chit for a naval action.");
}

void DeclareConquestAndSaving(TGRLKindTable& table) {
  {
    using R = TRL_ViDc;
    table.Declare<R>("ViDc", "Wait for creating Vichy decision.")
        .Header()
        .B("Flag", &R::Flag)
        .b("VichySubPhase", &R::VichySubPhase);
  }
  {
    using R = TRL_CqAk;
    table.Declare<R>("CqAk", "Acknowledge conquest of a country.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed)
        .B("Comp_Conq", &R::Comp_Conq)
        .S("ConqMessage", &R::ConqMessage);
  }
  DeclareHeaderOnly<TRL_CqDo>(table, "CqDo", "The conquest phase is done.");
  {
    using R = TRL_SGAM;
    table.Declare<R>("SGAM", "Save a NetPlay game.")
        .Header()
        .S("SaveGameName", &R::SaveGameName)
        .S("OriginatingMP", &R::OriginatingMP)
        .B("PhaseChanging", &R::PhaseChanging);
  }
}

}  // namespace

// The groups cover 88 to 92, 93 to 100, 101 to 110, 111 to 115 and 116 to 119, without gap or
// overlap. A new helper must be called here, since the unnamed namespace hides it from other
// files.
void DeclareRecords_turn(TGRLKindTable& table) {
  DeclareInitiativeAndWeather(table);
  DeclareWarRecords(table);
  DeclarePactsAndMinors(table);
  DeclareActions(table);
  DeclareConquestAndSaving(table);
}

}  // namespace veltrana
