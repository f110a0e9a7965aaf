// Declarations of the factory, corps, supply and warlord records (kinds 523
// to 547). The game builds 523, 525, 526, 536, 538, 539, 540 and 546; the
// others keep their line form so that every computer reads them alike.

#include "recordlog/records_factory_supply.h"

#include <string>
#include <utility>

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

// A unit acting on a hex.
template <class R>
void DeclareUnitHex(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // Needs CNum, UNum and Hex in R, which the compiler checks when a kind is declared with it. It
  // returns nothing, so a kind with one more field, such as FrgR, has to spell out the whole
  // chain.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .H("Hex", &R::Hex);
}

}  // namespace

// The order of the calls in a chain fixes the line, including for kinds that the game does not
// build; reordering their fields would break the common reading just as it would for the others.
void DeclareRecords_factory_supply(TGRLKindTable& table) {
  {
    using R = TRL_FacD;
    // This kind puts the location before FactoryType, while FacP below puts it after, so the two
    // chains are not interchangeable.
    table.Declare<R>("FacD", "Factory destroyed.")
        .Header()
        .L("NewLoc", &R::NewLoc)
        .b("FactoryType", &R::FactoryType);
  }
  {
    using R = TRL_FacR;
    table.Declare<R>("FacR", "Factory repaired.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_FacP;
    table.Declare<R>("FacP", "New factory placed on the map.")
        .Header()
        .b("CNum", &R::CNum)
        .b("FactoryType", &R::FactoryType)
        .L("NewLoc", &R::NewLoc);
  }
  {
    using R = TRL_BrkC;
    // One record names the corps and both divisions, so the break-up can be told from this kind
    // alone; BrkD, the division's own kind, is not among those the game builds.
    table.Declare<R>("BrkC", "Corps unit is broken into divisions (corps).")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  // The kinds declared through DeclareUnitMove here all hold the same four members: CNum, UNum,
  // OldLoc and NewLoc.
  DeclareUnitMove<TRL_BrkD>(table, "BrkD", "Corps unit is broken into divisions (division)");
  DeclareUnitMove<TRL_FrmC>(table, "FrmC", "Corps unit reforms from divisions (corps).");
  DeclareUnitMove<TRL_FrmD>(table, "FrmD", "Corps unit reforms from divisions (division).");
  DeclareUnitHex<TRL_EngF>(table, "EngF", "Engineer repairs red factory.");
  DeclareUnitHex<TRL_EngP>(table, "EngP", "Engineer repairs a major port");
  DeclareUnitHex<TRL_ArtB>(table, "ArtB", "Artillery unit bombards a hex.");
  {
    using R = TRL_FrgR;
    // Same fields as DeclareUnitHex, with the die roll added at the end.
    table.Declare<R>("FrgR", "Frogmen try to attack.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("Hex", &R::Hex)
        .b("Roll", &R::Roll);
  }
  DeclareUnitMove<TRL_FrgX>(table, "FrgX", "Frogmen destroyed before attacking.");
  {
    using R = TRL_FrgT;
    table.Declare<R>("FrgT", "Frogmen choose target unit.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum2", &R::UNum2)
        .W("UNum3", &R::UNum3);
  }
  // The header is the whole content of this line: the kind itself is the message.
  table.Declare<TRL_BPsL>("BPsL", "Major power finishes placing BPS on the map.").Header();
  DeclareUnitMove<TRL_CBVo>(table, "CBVo", "City based volunteers placed on the map.");
  {
    using R = TRL_ESup;
    table.Declare<R>("ESup", "Unit receives emrgency supply.").Header().W("UNum", &R::UNum);
  }
  {
    using R = TRL_ESHQ;
    table.Declare<R>("ESHQ", "HQ provides emergency supply.").Header().W("UNum", &R::UNum);
  }
  {
    using R = TRL_SpHQ;
    // Primary is sent along with the unit, so the line carries a state and not merely the fact
    // that a toggle took place.
    table.Declare<R>("SpHQ", "Supply unit used to toggle an HQ as a primary supply source.")
        .Header()
        .W("UNum", &R::UNum)
        .B("Primary", &R::Primary);
  }
  DeclareUnitHex<TRL_NSUp>(table, "NSUp", "Naval supply unit upgrades a minor port.");
  DeclareUnitHex<TRL_NSDn>(table, "NSDn", "Naval supply unit downgrades to minor port.");
  {
    using R = TRL_GBAR;
    // Two groups of unit, old and new location follow a single country byte. The first group must
    // be complete before UNum2, as the locations are told apart only by their place in the line.
    table.Declare<R>("GBAR", "Promote a unit to a guards banner army.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .W("UNum2", &R::UNum2)
        .L("OldLoc2", &R::OldLoc2)
        .L("NewLoc2", &R::NewLoc2);
  }
  {
    using R = TRL_CWCC;
    // Two controller bytes stand where the other unit moves have one CNum, which is why
    // DeclareUnitMove does not fit.
    table.Declare<R>("CWCC", "Assign a warlord to a new controlling country.")
        .Header()
        .b("OldCtrl", &R::OldCtrl)
        .b("NewCtrl", &R::NewCtrl)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclareUnitMove<TRL_CWFX>(table, "CWFX", "Warlord destroyed because it is too far from city.");
  {
    using R = TRL_CWCX;
    // Carries no location, in contrast to CWFX, which has an old and a new one.
    table.Declare<R>("CWCX", "Warlord destroyed because its city is captured.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum);
  }
  DeclareUnitMove<TRL_CWAd>(table, "CWAd", "Warlord placed in force pool.");
}

}  // namespace veltrana
