// Declarations of the records of units, pools and placement (kinds 25 to 87).

#include "recordlog/records_units.h"

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// A country's pool change without a unit.
template <class R>
void DeclareCountryTransfer(TGRLKindTable& table, std::string_view code,
                            std::string_view description) {
  // Used for the pilot, carrier pilot and offensive chit reinforcements, which name a country and
  // two locations but no unit. R must have members with exactly these names, or the instantiation
  // fails to compile.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .L("OldLoc", &R::OldLoc)
      .L("NewLoc", &R::NewLoc);
}

// For records whose only own field is a country: CSel, OSel and MAAd.
template <class R>
void DeclareCountry(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description)).Header().b("CNum", &R::CNum);
}

// For records that pair a unit with one value: PPlc, URep and DRoS. All three share the field name
// Value, though each uses it for a different purpose, so renaming it means changing all three
// types.
template <class R>
void DeclareUnitValue(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .W("UNum", &R::UNum)
      .B("Value", &R::Value);
}

// The record holds the marker but not the pool it goes to; MPlE and MPlP tell that by their kind.
template <class R>
void DeclareMarker(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description)).Header().b("Marker", &R::Marker);
}

// Units, temporary carrier air units, factories and partisans each have a kind of their own
// because they need different data at creation.
void DeclareCreation(TGRLKindTable& table) {
  {
    using R = TRL_UCre;
    table.Declare<R>("UCre", "Create a new unit: divisions & special.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .b("UnitType", &R::UnitType)
        .B("Flag", &R::Flag)
        .b("Value", &R::Value)
        .b("Value2", &R::Value2);
  }
  {
    using R = TRL_UCrA;
    table.Declare<R>("UCrA", "Create a new temporary carrier air unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  {
    using R = TRL_UCrF;
    // The names of the three flags do not tell them apart, and all are bound the same way.
    // Swapping two member pointers would still compile and would exchange their meaning.
    table.Declare<R>("UCrF", "Create a new factory unit.")
        .Header()
        .b("CNum", &R::CNum)
        .B("Flag", &R::Flag)
        .B("Flag2", &R::Flag2)
        .B("Flag3", &R::Flag3)
        .b("Value", &R::Value);
  }
  {
    using R = TRL_UCrP;
    table.Declare<R>("UCrP", "Create a new partisan unit.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Strength", &R::Strength)
        .b("Movement", &R::Movement);
  }
}

void DeclareLendLease(TGRLKindTable& table) {
  {
    using R = TRL_LLRq;
    // Here the two countries come first and a single unit follows; the decision and the demand
    // below carry a unit for each country instead.
    table.Declare<R>("LLRq", "Request air unit for lend lease.")
        .Header()
        .B("Request", &R::Request)
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .W("UNum", &R::UNum);
  }
  {
    using R = TRL_LLDe;
    // Country and unit come in pairs, CNum with UNum and CNum2 with UNum2. LLDd repeats the same
    // four fields without Permit, so a change to the pairs probably concerns both.
    table.Declare<R>("LLDe", "Decide whether to lend lease air unit or not.")
        .Header()
        .B("Permit", &R::Permit)
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("CNum2", &R::CNum2)
        .W("UNum2", &R::UNum2);
  }
  {
    using R = TRL_LLDd;
    table.Declare<R>("LLDd", "Demand the return of a lend leased air unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .b("CNum2", &R::CNum2)
        .W("UNum2", &R::UNum2);
  }
}

void DeclareSelections(TGRLKindTable& table) {
  DeclareCountryUnit<TRL_USel>(table, "USel", "Select unit for placement (including oil points).");
  DeclareCountryUnit<TRL_PSel>(table, "PSel", "Place pilot in available pool.");
  DeclareCountry<TRL_CSel>(table, "CSel", "Place carrier pilot in available pool.");
  DeclareCountryUnit<TRL_FSel>(table, "FSel", "Place fort in available pool.");
  DeclareCountry<TRL_OSel>(table, "OSel", "Add offensive chit to the # available.");
  {
    using R = TRL_MSel;
    // The field is named Kind but is tied to MarkerKind, because in the record types the name Kind
    // is taken by the static number of the record kind.
    table.Declare<R>("MSel", "Select marker (randomly drawn) for placement.")
        .Header()
        .b("Kind", &R::MarkerKind)
        .b("Marker", &R::Marker)
        .b("MarkerValue", &R::MarkerValue);
  }
}

void DeclarePlacement(TGRLKindTable& table) {
  {
    using R = TRL_UPlc;
    // Has the country, unit and two locations of a unit move plus Flag, so the plain unit move
    // shape does not suffice.
    table.Declare<R>("UPlc", "Place unit; can be into an off map pool, etc.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .B("Flag", &R::Flag);
  }
  DeclareUnitValue<TRL_PPlc>(table, "PPlc", "Assign a pilot to an air unit.");
  {
    using R = TRL_Supp;
    // Both states travel together, so a sender that changes one must also fill in the current
    // value of the other. This is the one declaration here that ends with AppliedAsWritten; a new
    // field belongs before that call.
    table.Declare<R>("Supp", "Set supply and isolation status for a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .B("OutOfSupply", &R::OutOfSupply)
        .B("Isolated", &R::Isolated)
        .AppliedAsWritten();
  }
  {
    using R = TRL_UTag;
    table.Declare<R>("UTag", "Change a unit's tag number.")
        .Header()
        .W("UNum", &R::UNum)
        .W("Tag", &R::Tag);
  }
  {
    using R = TRL_FyOn;
    // The two units are UNum2 and UNum3; this record has no field named plain UNum.
    table.Declare<R>("FyOn", "Place a carrier air unit on a carrier (Fly On).")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3);
  }
  // The flag concerns undoing as a whole, so no unit or country goes with it.
  table.Declare<TRL_UnAl>("UnAl", "Set the undoing all moves flag.")
      .Header()
      .B("Flag", &TRL_UnAl::Flag);
  {
    using R = TRL_FyDo;
    table.Declare<R>("FyDo", "All carrier air units have returned to carriers.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Value", &R::Value);
  }
  {
    using R = TRL_FPlc;
    // A fort on the map is identified by its location and hexside, not by a unit number. FDel uses
    // the same pair to find the fort to remove, and adds Flag.
    table.Declare<R>("FPlc", "Place fort on map.")
        .Header()
        .L("Loc", &R::Loc)
        .b("Hexside", &R::Hexside);
  }
  {
    using R = TRL_FDel;
    table.Declare<R>("FDel", "Remove fort from map.")
        .Header()
        .L("Loc", &R::Loc)
        .b("Hexside", &R::Hexside)
        .B("Flag", &R::Flag);
  }
  DeclareMarker<TRL_MPlE>(table, "MPlE", "Place marker in Germany/Italy pool.");
  DeclareMarker<TRL_MPlP>(table, "MPlP", "Place marker in Japan pool.");
  {
    using R = TRL_StHC;
    // Names its place by a hex, unlike the fort records above, which use a location.
    table.Declare<R>("StHC", "Set hex control at start of scenario.")
        .Header()
        .H("Hex", &R::Hex)
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2);
  }
  {
    using R = TRL_StHo;
    table.Declare<R>("StHo", "Set home country at start of scenario.")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2);
  }
  DeclareUnitMove<TRL_UAAd>(table, "UAAd",
                            "Add unit to force or lend lease pool (annual additions).");
  // Only the country is carried; unlike MSel, this record has no field for the marker itself.
  DeclareCountry<TRL_MAAd>(table, "MAAd", "Select marker for placement.");
  DeclareCountryUnit<TRL_USAd>(table, "USAd", "Add unit to force pool (special MIL addition).");
}

void DeclareUnitStates(TGRLKindTable& table) {
  {
    using R = TRL_Stry;
    table.Declare<R>("Stry", "Change the sentry status of a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .B("Flag", &R::Flag);
  }
  {
    using R = TRL_OrSt;
    table.Declare<R>("OrSt", "Change the organization status of a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .B("Disrupted", &R::Disrupted);
  }
  {
    using R = TRL_UDes;
    // Reason is text carried in the record itself, with ShowMess beside it, so the cause of the
    // loss arrives along with the unit number.
    table.Declare<R>("UDes", "Destroy unit by placing it in DestroyedPool.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .S("Reason", &R::Reason)
        .B("ShowMess", &R::ShowMess);
  }
  // The four records down to URTB have the same layout, and the kind alone decides which list the
  // unit joins. Using the wrong type here would still compile.
  DeclareUnit<TRL_URel>(table, "URel", "Place unit in RelocateStack.");
  DeclareUnit<TRL_URbs>(table, "URbs", "Place unit in RebaseStack.");
  DeclareUnit<TRL_URet>(table, "URet", "Place unit in RetreatStack.");
  DeclareUnit<TRL_URTB>(table, "URTB", "Place unit in ReturnToBase.");
  {
    using R = TRL_Scrp;
    // Three unit numbers share a single pair of locations, so one record cannot describe units
    // that start or end in different places. UScp below handles a unit on its own.
    table.Declare<R>("Scrp", "Decide whether to scrap (3) units.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclareUnitMove<TRL_UScp>(table, "UScp", "Scrap a single unit.");
}

// For most of these records the arrival is the whole message, so they have no fields beyond the
// header.
void DeclareDigressionEnds(TGRLKindTable& table) {
  // Reports one major power as finished, whereas SCDo reports that all of them are. The two must
  // not be exchanged.
  DeclareHeaderOnly<TRL_SCMP>(table, "SCMP",
                              "A major power has finished scrapping its destroyed units.");
  DeclareHeaderOnly<TRL_SCDo>(table, "SCDo",
                              "All major powers have finished scrapping destroyed units.");
  DeclareHeaderOnly<TRL_RLDo>(table, "RLDo", "All major powers have finished relocating units.");
  DeclareHeaderOnly<TRL_ORDo>(table, "ORDo", "All major powers have finished overrunnig units.");
  DeclareHeaderOnly<TRL_RBDo>(table, "RBDo",
                              "All major powers have finished returning units to base.");
  {
    using R = TRL_NIDo;
    // The exception in this group: the end of naval interception also brings back three results,
    // which the other closing records have no need for.
    table.Declare<R>("NIDo", "All major powers have finished Naval Interception.")
        .Header()
        .B("NIAttempted", &R::NIAttempted)
        .B("NIIntercepted", &R::NIIntercepted)
        .B("NIStopped", &R::NIStopped);
  }
  DeclareHeaderOnly<TRL_NADo>(table, "NADo", "All major powers have finished Naval Combat Abort.");
}

// Reinforcements that are units mostly use the unit move shape, while pilots, carrier pilots and
// offensive chits use the country transfer shape, which has no unit number.
void DeclareReinforcements(TGRLKindTable& table) {
  DeclareUnitValue<TRL_URep>(table, "URep", "Replace a unit.");
  DeclareUnitMove<TRL_URei>(table, "URei", "Place unit on map.");
  DeclareCountryTransfer<TRL_PRei>(table, "PRei", "Place pilot in available pool.");
  DeclareCountryTransfer<TRL_CRei>(table, "CRei", "Place carrier pilot in available pool.");
  DeclareUnitMove<TRL_FRei>(table, "FRei", "Place fort in available pool.");
  DeclareCountryTransfer<TRL_ORei>(table, "ORei", "Add offensive chit to # available.");
  {
    using R = TRL_DRei;
    // Value and Value3 are bound alike, as are Value2 and Value4. Exchanging the members within
    // either pair would compile without complaint, so check name against member when editing.
    table.Declare<R>("DRei", "Delay entry of a reinforcement.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .W("Value", &R::Value)
        .b("Value2", &R::Value2)
        .W("Value3", &R::Value3)
        .b("Value4", &R::Value4);
  }
  DeclareUnitMove<TRL_RRei>(table, "RRei", "Remove air unit from map to reserve pool");
  DeclareUnitMove<TRL_HRei>(table, "HRei", "Place half built naval unit into Construction pool.");
}

void DeclareTradeAndChanges(TGRLKindTable& table) {
  {
    using R = TRL_Trad;
    // One kind serves both new and changed agreements, with Modify to distinguish them; the terms
    // are carried in full either way.
    table.Declare<R>("Trad", "Create or modify trade agreement.")
        .Header()
        .b("Source", &R::Source)
        .b("Dest", &R::Dest)
        .b("Resources", &R::Resources)
        .b("MinOilResources", &R::MinOilResources)
        .b("BuildPoints", &R::BuildPoints)
        .b("TradeLength", &R::TradeLength)
        .B("Modify", &R::Modify);
  }
  {
    using R = TRL_StrX;
    // Count is tied to Crossings as its number of entries and is declared ahead of it. A move that
    // crosses three straits hexes has Count 3 and three entries.
    table.Declare<R>("StrX", "Record straits hexes crossed in a rail move.")
        .Header()
        .b("Side", &R::Side)
        .b("Count", &R::Count)
        .Lh("Crossings", &R::Crossings, &R::Count);
  }
  table.Declare<TRL_CMap>("CMap", "Redraw convoy map.").Header().b("MajPow", &TRL_CMap::MajPow);
  {
    using R = TRL_Sect;
    table.Declare<R>("Sect", "Choose the section box for a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Section", &R::Section);
  }
  DeclareUnitValue<TRL_DRoS>(table, "DRoS",
                             "Set flag that unit was disorganized at start of phase.");
  {
    using R = TRL_ChCo;
    // The unit comes before the country here, the reverse of most records that hold both.
    table.Declare<R>("ChCo", "Change which county owns a unit.")
        .Header()
        .W("UNum", &R::UNum)
        .b("CNum", &R::CNum)
        .B("SourceCountry", &R::SourceCountry)
        .B("Flag", &R::Flag);
  }
  {
    using R = TRL_ChMo;
    table.Declare<R>("ChMo", "Change data on whether a unit has moved in an impulse.")
        .Header()
        .W("UNum", &R::UNum)
        .B("MovedInImpulse", &R::MovedInImpulse)
        .B("MovedInTurn", &R::MovedInTurn)
        .b("MPUsed", &R::MPUsed)
        .b("RangeUsed", &R::RangeUsed);
  }
  {
    using R = TRL_ChPt;
    // There is one Points number for both sorts of points, and Oil says which sort it is. Reading
    // Points without Oil is therefore ambiguous.
    table.Declare<R>("ChPt", "Change the number of oil or build points a unit has.")
        .Header()
        .B("Oil", &R::Oil)
        .B("Flag", &R::Flag)
        .W("UNum", &R::UNum)
        .L("Loc", &R::Loc)
        .b("Points", &R::Points);
  }
  // UNum is bound by a different call from the one used for UNum in the records above; the call
  // has to suit the type of the member.
  table.Declare<TRL_UDel>("UDel", "Delete a unit.").Header().I("UNum", &TRL_UDel::UNum);
}

}  // namespace

// The single entry point for these records. The helpers declare 4, 3, 6, 16, 9, 7, 9 and 9 kinds,
// together 63, which is exactly the count from 25 to 87. Leaving out a call would leave its whole
// group undeclared, and a new helper has to be called from here because the unnamed namespace
// hides it elsewhere.
void DeclareRecords_units(TGRLKindTable& table) {
  DeclareCreation(table);
  DeclareLendLease(table);
  DeclareSelections(table);
  DeclarePlacement(table);
  DeclareUnitStates(table);
  DeclareDigressionEnds(table);
  DeclareReinforcements(table);
  DeclareTradeAndChanges(table);
}

}  // namespace veltrana
