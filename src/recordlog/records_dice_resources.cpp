// Declarations of the dice, new-game player, land-attack, interception and
// resource records (kinds 548 to 575).

#include "recordlog/records_dice_resources.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

namespace {

// The resource search keys, in line order.
template <class R>
TGRLKindDeclaration<R>& ResourceKeys(TGRLKindDeclaration<R>& declaration) {
  // Takes the declaration by reference and hands the same chain back, so a caller can add its own
  // fields behind the five keys. For a kind that inherits them, &R::RType is a pointer to a member
  // of TGRLResourceKeys, which converts to a pointer to a member of R. Callers finish the chain
  // within one statement and do not store the reference.
  return declaration.b("RType", &R::RType)
      .I("FindCol", &R::FindCol)
      .I("FindRow", &R::FindRow)
      .b("ROwner", &R::ROwner)
      .b("ResIndex", &R::ResIndex);
}

template <class R>
void DeclareHexOnly(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // Both views are passed by value, so std::move only copies a pointer and a length here; the
  // callers pass string literals, whose storage lasts as long as the program.
  table.Declare<R>(std::move(code), std::move(description)).Header().H("Hex", &R::Hex);
}

// Takes no code because its two kinds share "HQAt". The unnamed namespace keeps it apart from the
// template of the same name in records_land_combat.cpp, which declares CombatIndex with b instead
// of W.
template <class R>
void DeclareHQSupport(TGRLKindTable& table, std::string description) {
  table.Declare<R>("HQAt", std::move(description))
      .Header()
      .W("UNum", &R::UNum)
      .W("CombatIndex", &R::CombatIndex);
}

}  // namespace

// The braces around the blocks let them reuse the alias R for different records. The blocks run in
// ascending Kind order without a gap, which makes a forgotten kind easy to spot. Inside a block,
// the order of the calls is the order of the fields in the line, so inserting or swapping a call
// changes the layout.
void DeclareRecords_dice_resources(TGRLKindTable& table) {
  {
    using R = TRL_DcRl;
    // Both unit ids start at 0 in the record, so a roll without a unit has to be given
    // kGRLNoDiceUnit (0x1FFF, 8191) explicitly.
    table.Declare<R>("DcRl", "Dice Rolled.")
        .Header()
        .S("Description", &R::Description)
        .W("Unit1ID", &R::Unit1ID)
        .W("Unit2ID", &R::Unit2ID)
        .B("NPChit", &R::NPChit)
        .S("Value", &R::Value);
  }
  {
    using R = TRL_BoCh;
    table.Declare<R>("BoCh", "Initiate New Game / Bid or Choose.")
        .Header()
        .B("BidOrChoose", &R::BidOrChoose);
  }
  {
    using R = TRL_PlCh;
    // CountrySet needs no count field in front of it, since its std::array has a fixed size of
    // kGRLMajorPowerCount.
    table.Declare<R>("PlCh", "Initiate New Game / Player Change.")
        .Header()
        .Bools("CountrySet", &R::CountrySet)
        .b("PlayerNum", &R::PlayerNum);
  }
  table.Declare<TRL_ChCr>("ChCr", "Chat Created.").NoLineForm();
  // A kind without fields still takes a Header, unlike ChCr above, which has no line at all.
  table.Declare<TRL_ChSl>("ChSl", "Check Selectable").Header();
  {
    using R = TRL_NOwn;
    // Count comes before the list it measures, and Lt is given the same member. As a byte it can
    // announce at most 255 units; LAAd uses a 16-bit count for its list.
    table.Declare<R>("NOwn", "Choose new owners for a conquered country's naval units.")
        .Header()
        .b("Count", &R::Count)
        .Lt("Units", &R::Units, &R::Count);
  }
  {
    using R = TRL_UndoHexControl;
    // One constant serves as both description and code text, so the two cannot drift apart. Being
    // const, it cannot be moved from by the first call before the second one reads it.
    const std::string text = "Undo control of a hex: land movement, retreat, & advance.";
    table.Declare<R>("", text)
        .CodeText(text)
        .Header()
        .H("Hex", &R::Hex)
        .b("CNum", &R::CNum)
        .I("AFactors", &R::AFactors)
        .B("UAxisEnteredNEI", &R::UAxisEnteredNEI)
        .B("UChangedBessarabia", &R::UChangedBessarabia)
        .B("UChangedFinnishBorderlands", &R::UChangedFinnishBorderlands);
  }
  table.Declare<TRL_EnfP>("EnfP", "Enforce Peace").Header().b("CNum", &TRL_EnfP::CNum);
  {
    using R = TRL_URen;
    table.Declare<R>("URen", "Rename a unit.")
        .Header()
        .I("CUnitID", &R::CUnitID)
        .S("NewName", &R::NewName);
  }
  {
    using R = TRL_FcRp;
    table.Declare<R>("FcRp", "Factory Repaired")
        .Header()
        .H("Hex", &R::Hex)
        .b("Permanent", &R::Permanent)
        .b("FactoryType", &R::FactoryType);
  }
  {
    using R = TRL_FrCy;
    // UNum is a 32-bit member in this record and so goes through I, while the HQAt kinds hold
    // theirs in 16 bits and use W. The letter has to follow the member's type, not its name.
    table.Declare<R>("FrCy", "First Cycle Started")
        .Header()
        .I("UNum", &R::UNum)
        .B("InFirstCycle", &R::InFirstCycle);
  }
  DeclareHQSupport<TRL_HQAtA>(table, "HQ providing Attack Supply");
  DeclareHQSupport<TRL_HQAtD>(table, "HQ providing Defensive Supply");
  {
    using R = TRL_LAAd;
    table.Declare<R>("LAAd", "Unit Added to Land Attack")
        .Header()
        .H("Hex", &R::Hex)
        .W("Count", &R::Count)
        .Lt("Units", &R::Units, &R::Count);
  }
  {
    using R = TRL_LADl;
    // Its table entry has no blank after the colon.
    table.Declare<R>("LADl", "Unit Removed from Land Attack")
        .CodeText("LADl:Unit Removed from Land Attack")
        .Header()
        .I("UNum", &R::UNum)
        .B("OutOfSupply", &R::OutOfSupply)
        .B("DeleteInvading", &R::DeleteInvading);
  }
  table.Declare<TRL_LCSn>("LCSn", "Land Combat Supply")
      .Header()
      .I("CombatIndex", &TRL_LCSn::CombatIndex);
  {
    using R = TRL_NvIc;
    table.Declare<R>("NvIc", "Performed Naval Interception")
        .Header()
        .u("MajPow", &R::MajPow)
        .b("SA", &R::SA)
        .b("Section", &R::Section)
        .B("StartedAtSea", &R::StartedAtSea)
        .b("MPUsed", &R::MPUsed)
        .b("RangeUsed", &R::RangeUsed)
        .b("Count", &R::Count)
        .Lt("Units", &R::Units, &R::Count);
  }
  {
    using R = TRL_Off;
    table.Declare<R>("Off", "Offensive Chits")
        .Header()
        .u("MajPow", &R::MajPow)
        .I("Offensives", &R::Offensives);
  }
  DeclareHexOnly<TRL_Odam>(table, "Odam", "Oil Resource Damaged");
  DeclareHexOnly<TRL_Orep>(table, "Orep", "Oil Resource Repaired");
  {
    using R = TRL_Pil;
    table.Declare<R>("Pil", "Pilots")
        .Header()
        .u("MajPow", &R::MajPow)
        .W("AvailablePilots", &R::AvailablePilots);
  }
  {
    using R = TRL_PrSt;
    table.Declare<R>("PrSt", "Production State")
        .Header()
        .u("MajPow", &R::MajPow)
        .W("Production", &R::Production);
  }
  {
    using R = TRL_CnPt;
    table.Declare<R>("CnPt", "Change the number of convoy points.")
        .Header()
        .W("UNum", &R::UNum)
        .b("Convoy", &R::Convoy);
  }
  {
    using R = TRL_RsAc;
    // The shared keys come straight after the header, and the kind's own fields follow them.
    ResourceKeys(table.Declare<R>("RsAc", "Resource Action").Header())
        .b("Action", &R::Action)
        .b("Which", &R::Which);
  }
  {
    using R = TRL_RsDs;
    ResourceKeys(table.Declare<R>("RsDs", "Resource Destination").Header())
        .H("Destination", &R::Destination)
        .b("Which", &R::Which);
  }
  {
    using R = TRL_RsTC;
    ResourceKeys(table.Declare<R>("RsTC", "Resource Trade Country").Header())
        .b("TradeCountry", &R::TradeCountry);
  }
  {
    using R = TRL_RsFa;
    // UniqueID is chained before ResourceKeys is called, so it stands between the header and the
    // keys. The line therefore runs UniqueID, RType, FindCol, FindRow, ROwner, ResIndex,
    // Destination, Which, unlike the three sister kinds, whose keys come first.
    ResourceKeys(table.Declare<R>("RsFa", "Resource Factory").Header().I("UniqueID", &R::UniqueID))
        .H("Destination", &R::Destination)
        .b("Which", &R::Which);
  }
  {
    using R = TRL_RtHx;
    table.Declare<R>("RtHx", "Return Territory to Owner")
        .Header()
        .b("CNum", &R::CNum)
        .b("C_er", &R::C_er)
        .b("C_ed", &R::C_ed)
        .B("Returned", &R::Returned);
  }
}

}  // namespace veltrana
