// Declarations of the rail, unit toggle, bidding, hex control and selection
// records (kinds 262 to 274, 316 and 317).

#include "recordlog/records_toggles.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

namespace {

// Describes rail moves, unit switches, bids, hex control and selection to the caller's kind table,
// in ascending order of kind. Two templates cover the layouts that recur: this one for a rail move
// between hexes, DeclareUnitToggle for a unit with a new state. They name members through R, so
// they fit a record type that has members of those names and types, here inherited from
// TGRLRailHexFields and TGRLUnitToggleFields. The remaining records are spelled out in
// DeclareRecords_toggles.
template <class R>
void DeclareRailHex(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .H("FromHex", &R::FromHex)
      .H("ToHex", &R::ToHex)
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

// Serves five kinds (265, 268, 269, 270 and 317), so a field added here appears in all of them.
template <class R>
void DeclareUnitToggle(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .W("UNum", &R::UNum)
      .B("Value", &R::Value);
}

}  // namespace

void DeclareRecords_toggles(TGRLKindTable& table) {
  DeclareRailHex<TRL_RaiL>(table, "RaiL", "Rail move a land unit.");
  DeclareRailHex<TRL_RaiA>(table, "RaiA", "Rail move an air unit.");
  {
    using R = TRL_RaiF;
    // Cannot go through DeclareRailHex: a factory's move is held as two TUnitLocation values,
    // OldLoc and NewLoc, not as two hexes.
    table.Declare<R>("RaiF", "Rail move a factory.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc)
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2);
  }
  DeclareUnitToggle<TRL_RtoB>(table, "RtoB", "Toggle whether a unit is returning to base.");
  table.Declare<TRL_BidW>("BidW", "A bid wins the choice of major power groups.")
      .Header()
      .B("AutoIn", &TRL_BidW::AutoIn);
  {
    using R = TRL_BidD;
    table.Declare<R>("BidD", "A player stops bidding.")
        .Header()
        .B("AutoIn", &R::AutoIn)
        .W("Group", &R::Group);
  }
  DeclareUnitToggle<TRL_Over>(table, "Over", "Toggle whether a unit is overruning a hex.");
  DeclareUnitToggle<TRL_Snty>(table, "Snty", "Toggle a unit's sentry status.");
  DeclareUnitToggle<TRL_Stay>(table, "Stay", "Toggle whether a unit's staying at sea.");
  {
    using R = TRL_BidH;
    table.Declare<R>("BidH", "Player enters a higher bid.")
        .Header()
        .b("Player", &R::Player)
        .I("Bid", &R::Bid)
        .B("Auto", &R::Auto);
  }
  table.Declare<TRL_BidS>("BidS", "Player stops bidding.").Header().b("Player", &TRL_BidS::Player);
  {
    using R = TRL_HexC;
    table.Declare<R>("HexC", "Who controls a hex changes from 1 country to another,")
        .Header()
        .H("Hex", &R::Hex)
        .b("CNum", &R::CNum);
  }
  {
    using R = TRL_USup;
    // Has the same member types as a unit toggle, but its flag is called Bool1, not Value, so
    // DeclareUnitToggle would not compile for it.
    table.Declare<R>("USup", "A unit's supply status changes.")
        .Header()
        .W("UNum", &R::UNum)
        .B("Bool1", &R::Bool1);
  }
  table.Declare<TRL_CnMo>("CnMo", "Inform all players whether a stack can move.")
      .Header()
      .B("Value", &TRL_CnMo::Value);
  DeclareUnitToggle<TRL_USld>(table, "USld", "Unit Selected.");
}

}  // namespace veltrana
