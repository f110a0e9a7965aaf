// Declarations of the records of the undo of moves (kinds 582 to 584).

#include "recordlog/records_undo.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

void DeclareRecords_undo(TGRLKindTable& table) {
  {
    using R = TRL_UnDo;
    table.Declare<R>("UnDo", "Undo").Header().I("UNum", &R::UNum).B("UndoingAll", &R::UndoingAll);
  }
  table.Declare<TRL_UnDpCl>("UnDpCl", "Undo Clear").Header().I("UNum", &TRL_UnDpCl::UNum);
  {
    using R = TRL_UnDoSv;
    table.Declare<R>("UnDoSv", "Undo Save")
        .Header()
        .I("UNum", &R::UNum)
        .I("StraitsID", &R::StraitsID)
        .b("MP", &R::MP)
        .b("UnSaNavalMoves", &R::UnSaNavalMoves)
        .B("NoChange", &R::NoChange);
  }
}

}  // namespace veltrana
