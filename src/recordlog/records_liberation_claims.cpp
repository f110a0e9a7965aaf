// Declarations of the liberation, occupation and territorial claim records
// (kinds 484 to 522). The game builds 484, 487, 505, 507 to 510, 514, 515,
// 517, 518 and 520; 521 and 522 have effects but no action reaches them; the
// others keep their line form so that every computer reads them alike.

#include "recordlog/records_liberation_claims.h"

#include <string>
#include <utility>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

}  // namespace

// Adds one table entry per record struct, in the order of the Kind numbers from 484 up to 522.
// Each block has its own scope so that the alias R can stand for the next struct. The template
// argument picks the struct, and each member pointer ties a field name to the member that holds
// its value. A pointer to a member the struct lacks does not compile, but two swapped fields of
// the same type do, so compare the order by eye after an edit.
void DeclareRecords_liberation_claims(TGRLKindTable& table) {
  {
    using R = TRL_Libr;
    // One kind covers both answers: a refusal is also a Libr record, with Liberate false. Code
    // that handles it has to test Liberate before it treats CNum as liberated.
    table.Declare<R>("Libr", "Country is liberated.")
        .Header()
        .B("Liberate", &R::Liberate)
        .b("Liberator", &R::Liberator)
        .b("CNum", &R::CNum);
  }
  {
    using R = TRL_LiCC;
    table.Declare<R>("LiCC", "Who controls the liberated country changes.")
        .Header()
        .b("CNum", &R::CNum)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  {
    using R = TRL_LiCU;
    // There is no CNum here because the country is the very thing that changes; it appears as the
    // OldCtrl and NewCtrl pair, and UNum alone picks the unit.
    table.Declare<R>("LiCU", "Unit's country affiliation changes.")
        .Header()
        .W("UNum", &R::UNum)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  // Six structs go through this shared shape: LiFP, UkUX, UkUA, UkPa, OcPR and OcPI. They have the
  // same four members, so a change to the shape reaches all six kinds at once.
  DeclareUnitMove<TRL_LiFP>(table, "LiFP", "Move liberated country's units into force pool.");
  {
    using R = TRL_LiHC;
    // A record holds a single hex, so a country's change of control takes one record per hex.
    // UkHC, CFHC and CRHC have the same three fields, and only the kind tells the cause of the
    // change.
    table.Declare<R>("LiHC", "Hex control changes due to liberation.")
        .Header()
        .H("Hex", &R::Hex)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  {
    using R = TRL_LiHo;
    table.Declare<R>("LiHo", "Change home country.")
        .Header()
        .b("CNum", &R::CNum)
        .b("NewHome", &R::NewHome);
  }
  {
    using R = TRL_LiNC;
    // The code keeps its trailing blank: the code table reads "LiNC : ...".
    table.Declare<R>("LiNC ", "Countries do not cooperate.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2);
  }
  {
    using R = TRL_ReCq;
    // C_er and C_ed have the same type, so exchanging these two lines would compile and silently
    // reverse the roles. Surr declares the pair in the same order.
    table.Declare<R>("ReCq", "Country is reconquered.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  {
    using R = TRL_RCqX;
    table.Declare<R>("RCqX", "Unit destroyed permanently because country reconquered.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  {
    using R = TRL_LiPa;
    table.Declare<R>("LiPa", "Non-liberated country gets partisans who fight everybody.")
        .Header()
        .b("CNum", &R::CNum);
  }
  {
    using R = TRL_Surr;
    table.Declare<R>("Surr", "Country surrenders.")
        .Header()
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed);
  }
  {
    using R = TRL_OffU;
    table.Declare<R>("OffU", "Offensive chit used to create Ukraine.")
        .Header()
        .b("MajPow", &R::MajPow);
  }
  DeclareUnitMove<TRL_UkUX>(table, "UkUX", "Germany removes SS unit from game to create Ukraine.");
  {
    using R = TRL_UkHC;
    table.Declare<R>("UkHC", "Hex control changes due to creation of Ukraine.")
        .Header()
        .H("Hex", &R::Hex)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  DeclareUnitMove<TRL_UkUA>(table, "UkUA", "Ukrainian unit locations change when Ukraine created.");
  {
    using R = TRL_UkXX;
    // Unlike the structs passed to DeclareUnitMove, TRL_UkXX has no CNum, so its fields are listed
    // one by one.
    table.Declare<R>("UkXX", "Soviet militia from Ukraine removed from game when destroyed.")
        .Header()
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclareUnitMove<TRL_UkPa>(table, "UkPa",
                            "USSR partisans removed from Ukraine when it is created.");
  {
    using R = TRL_AutV;
    table.Declare<R>("AutV", "Automatic victory.").Header().b("Side", &R::Side);
  }
  {
    using R = TRL_VPSt;
    table.Declare<R>("VPSt", "Player's starting victory points.")
        .Header()
        .b("MajPow", &R::MajPow)
        .W("VPs", &R::VPs);
  }
  {
    using R = TRL_VpCh;
    table.Declare<R>("VpCh", "Modify player's victory point total.")
        .Header()
        .b("MajPow", &R::MajPow)
        .W("VPs", &R::VPs)
        .W("Change", &R::Change);
  }
  {
    using R = TRL_VPts;
    // The three totals are stored side by side, so each stage of the adjustment can be read from
    // the record without repeating the calculation.
    table
        .Declare<R>("VPts", "Final victory points before & after adjustments for bid and Americas.")
        .Header()
        .b("MajPow", &R::MajPow)
        .W("VPs", &R::VPs)
        .W("VPsAdjusted", &R::VPsAdjusted)
        .W("VPsFinal", &R::VPsFinal);
  }
  // The kind itself is the whole message, with no fields after the header. OcPR and OcPI name one
  // unit each, whereas OcPF and OcUA name none, so the units those two affect have to come from
  // the game state.
  table.Declare<TRL_OcPo>("OcPo", "USSR occupies Eastern Poland.").Header();
  DeclareUnitMove<TRL_OcPR>(table, "OcPR", "Axis unit in Poland relocated.");
  DeclareUnitMove<TRL_OcPI>(table, "OcPI", "Allied unit in Poland interned by the USSR.");
  table.Declare<TRL_OcPF>("OcPF", "Interned Allied units moves to the force pool.").Header();
  table.Declare<TRL_OcUA>("OcUA", "Polish units added to Commonwealth force pool.").Header();
  table.Declare<TRL_OcBa>("OcBa", "USSR occupies Baltic States.").Header();
  table.Declare<TRL_NSAx>("NSAx", "Germany violates Nazi-Soviet pact.").Header();
  table.Declare<TRL_NSUS>("NSUS", "USSR violates Nazi-Soviet pact.").Header();
  {
    using R = TRL_NSBk;
    table.Declare<R>("NSBk", "Germany or USSR breaks Nazi-Soviet pact.")
        .Header()
        .b("MajPow", &R::MajPow);
  }
  // The claim, Germany's answer and the hex changes are separate kinds: ClFi, ClFD and CFHC. The
  // answer has no field saying which claim it belongs to; the kind alone tells it from ClRD, the
  // answer on Bessarabia.
  table.Declare<TRL_ClFi>("ClFi", "USSR claims Finnish borderlands.").Header();
  {
    using R = TRL_ClFD;
    table.Declare<R>("ClFD", "Germany decides USSR claim of Finnish borderlands.")
        .Header()
        .B("Allow", &R::Allow);
  }
  {
    using R = TRL_CFHC;
    table.Declare<R>("CFHC", "Hex control changes when USSR claim of Finnish borderlands granted.")
        .Header()
        .H("Hex", &R::Hex)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  table.Declare<TRL_ClRu>("ClRu", "USSR claims Bessarabia.").Header();
  {
    using R = TRL_ClRD;
    table.Declare<R>("ClRD", "Germany decides USSR claim of Bessarabia.")
        .Header()
        .B("Allow", &R::Allow);
  }
  {
    using R = TRL_CRHC;
    table.Declare<R>("CRHC", "Hex control changes due to granting of USSR claim of Bessarabia.")
        .Header()
        .H("Hex", &R::Hex)
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl);
  }
  {
    using R = TRL_ClHB;
    // Claim and answer share this one kind, and the single Allow covers both claimants, so the
    // record cannot express a different answer for Hungary than for Bulgaria.
    table.Declare<R>("ClHB", "Hungary and Bulgaria claim Rumanian land.")
        .Header()
        .B("Allow", &R::Allow);
  }
  table.Declare<TRL_ClNI>("ClNI", "USA claims Northern Ireland,").Header();
  {
    using R = TRL_ClND;
    table.Declare<R>("ClND", "CW decides USA claim of Northern Ireland.")
        .Header()
        .B("Allow", &R::Allow);
  }
}

}  // namespace veltrana
