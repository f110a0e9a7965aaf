// Declarations of the try-move, territory, digression, message and naval
// decision records (kinds 576 to 593 but 582 to 584).

#include "recordlog/records_try_moves.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

// Describes tried moves and attacks, territory changes, combat switches, digressions, messages and
// naval decisions to the caller's kind table, in ascending order of kind. Each chain pairs field
// names with member pointers, and a list is also given a pointer to the member that holds its
// count. That count is declared as a field ahead of its list. Count and list are separate members
// of the record, so code that fills one has to set the other to match.
void DeclareRecords_try_moves(TGRLKindTable& table) {
  {
    using R = TRL_TLA;
    table.Declare<R>("TLA", "Try a Land Attack")
        .Header()
        .I("Player", &R::Player)
        .H("Hex", &R::Hex)
        .W("UnitCount", &R::UnitCount)
        .Lt("Units", &R::Units, &R::UnitCount);
  }
  {
    using R = TRL_TLM;
    // UnitCount is named before PathCount, yet Path comes before Units, so counts and lists do not
    // pair up by position; the member pointer beside each list decides. Path is also given the
    // limit kGRLMaxTryMovePath, which is 10.
    table.Declare<R>("TLM", "Try a Land Move")
        .Header()
        .I("Player", &R::Player)
        .b("ToUnitPlace", &R::ToUnitPlace)
        .I("ToColumn", &R::ToColumn)
        .I("ToRow", &R::ToRow)
        .b("ToProdTurn", &R::ToProdTurn)
        .b("FromUnitPlace", &R::FromUnitPlace)
        .I("FromColumn", &R::FromColumn)
        .I("FromRow", &R::FromRow)
        .b("FromProdTurn", &R::FromProdTurn)
        .B("Overran", &R::Overran)
        .B("EntersVichy", &R::EntersVichy)
        .B("MovedOffRail", &R::MovedOffRail)
        .W("UnitCount", &R::UnitCount)
        .b("PathCount", &R::PathCount)
        .Hs("Path", &R::Path, &R::PathCount, kGRLMaxTryMovePath)
        .Lt("Units", &R::Units, &R::UnitCount);
  }
  {
    using R = TRL_TNM;
    // Player and UnitCount are bytes here, while the land move holds them in 32 and 16 bits, so
    // their lines cannot be copied between the two chains. A byte count ends at 255.
    table.Declare<R>("TNM", "Try Naval Move")
        .Header()
        .b("Player", &R::Player)
        .b("ToUnitPlace", &R::ToUnitPlace)
        .I("ToColumn", &R::ToColumn)
        .I("ToRow", &R::ToRow)
        .b("ToProdTurn", &R::ToProdTurn)
        .b("FromUnitPlace", &R::FromUnitPlace)
        .I("FromColumn", &R::FromColumn)
        .I("FromRow", &R::FromRow)
        .b("FromProdTurn", &R::FromProdTurn)
        .b("SM", &R::SM)
        .B("EntersVichy", &R::EntersVichy)
        .B("StartedAtSea", &R::StartedAtSea)
        .B("SaveUndo", &R::SaveUndo)
        .B("InterceptionPossible", &R::InterceptionPossible)
        .B("LoadedInPort", &R::LoadedInPort)
        .b("MaxMP", &R::MaxMP)
        .b("MaxRange", &R::MaxRange)
        .B("ClearAffectedUndo", &R::ClearAffectedUndo)
        .b("NavalMoves", &R::NavalMoves)
        .b("UnitCount", &R::UnitCount)
        .Lt("Units", &R::Units, &R::UnitCount);
  }
  {
    using R = TRL_TRM;
    // Straits holds two items for each crossing, one for either side, so a move over three straits
    // puts six items in the list.
    table.Declare<R>("TRM", "TryRailMove")
        .Header()
        .I("Player", &R::Player)
        .b("Side", &R::Side)
        .I("FromColumn", &R::FromColumn)
        .I("FromRow", &R::FromRow)
        .I("ToColumn", &R::ToColumn)
        .I("ToRow", &R::ToRow)
        .W("UNum", &R::UNum)
        .b("RailCost", &R::RailCost)
        .B("RHostile", &R::RHostile)
        .b("Count", &R::Count)
        .Lh("Straits", &R::Straits, &R::Count);
  }
  {
    using R = TRL_OccF;
    table.Declare<R>("OccF", "Commonwealth occupies Faeroes.")
        .Header()
        .b("CNum", &R::CNum)
        .b("C_er", &R::C_er);
  }
  {
    using R = TRL_C2Mi;
    table.Declare<R>("C2Mi", "Convert territory to a minor country.")
        .Header()
        .b("CNum", &R::CNum)
        .b("CNum2", &R::CNum2)
        .b("CNum3", &R::CNum3);
  }
  {
    using R = TRL_CEng;
    // UNum is a 32-bit integer in this record and the next, but 16 bits wide in TRL_TRM above.
    table.Declare<R>("CEng", "Combat Engineer").Header().I("UNum", &R::UNum).B("Value", &R::Value);
  }
  {
    using R = TRL_DoubleAttackFactors;
    // One string serves both as the description and as the argument of CodeText, so an edit here
    // changes the two together.
    const std::string text = "Double Attack Factors";
    table.Declare<R>("", text).CodeText(text).Header().I("UNum", &R::UNum).B("Value", &R::Value);
  }
  {
    using R = TRL_UAff;
    table.Declare<R>("UAff", "Unit Affected by another unit's move")
        .Header()
        .W("UNum2", &R::UNum2)
        .W("AUnitID", &R::AUnitID)
        .W("AUnitMPUsed", &R::AUnitMPUsed);
  }
  {
    using R = TRL_SDig;
    table.Declare<R>("SDig", "Start a digression.")
        .Header()
        .b("Digression", &R::Digression)
        .b("DigReturn", &R::DigReturn);
  }
  {
    using R = TRL_Mess;
    // PlayersReceiving has one flag for each of the six player positions, all false until set.
    table.Declare<R>("Mess", "Display message to players.")
        .Header()
        .Bools("PlayersReceiving", &R::PlayersReceiving)
        .S("MessageString", &R::MessageString);
  }
  {
    using R = TRL_NCDe;
    table.Declare<R>("NCDe", "Decide whether to initiate a naval combat.")
        .Header()
        .b("NavalCombatIndex", &R::NavalCombatIndex)
        .B("Initiate", &R::Initiate);
  }
  {
    using R = TRL_NDrp;
    // UnitCount is a signed 32-bit integer here, against 16 bits in the land records and 8 in the
    // naval move; its declaration has to follow the member's own type.
    table.Declare<R>("NDrp", "Decide whether to drop off units.")
        .Header()
        .B("DropOffFlag", &R::DropOffFlag)
        .B("DropOffAnswer", &R::DropOffAnswer)
        .I("UnitCount", &R::UnitCount)
        .Lt("Units", &R::Units, &R::UnitCount);
  }
  table.Declare<TRL_NCFS>("NCFS", "Decide about stopping/fighting through.")
      .Header()
      .B("FightThrough", &TRL_NCFS::FightThrough);
  table.Declare<TRL_OfPt>("OfPt", "Offensive points left to an offensive HQ.")
      .Header()
      .I("UNum", &TRL_OfPt::UNum)
      .b("Points", &TRL_OfPt::Points);
}

}  // namespace veltrana
