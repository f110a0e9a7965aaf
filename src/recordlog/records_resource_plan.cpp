// The resource plan records of the planning dialog (kinds 596 and 597).

#include "recordlog/records_resource_plan.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

// Enters kinds 596 and 597 into the caller's kind table, tying each field's name string to a
// member pointer. RType to ResIndex are inherited through TGRLResourceKeys and come first, in the
// same order in both records, ahead of each record's own two bytes.
void DeclareRecords_resource_plan(TGRLKindTable& table) {
  {
    using R = TRL_RsCl;
    table.Declare<R>("RsCl", "Resource Views Cleared")
        .Header()
        .b("RType", &R::RType)
        .I("FindCol", &R::FindCol)
        .I("FindRow", &R::FindRow)
        .b("ROwner", &R::ROwner)
        .b("ResIndex", &R::ResIndex)
        .b("Which", &R::Which)
        .b("MajPow", &R::MajPow);
  }
  {
    using R = TRL_RsTW;
    table.Declare<R>("RsTW", "Resource Trade Country Planned")
        .Header()
        .b("RType", &R::RType)
        .I("FindCol", &R::FindCol)
        .I("FindRow", &R::FindRow)
        .b("ROwner", &R::ROwner)
        .b("ResIndex", &R::ResIndex)
        .b("TradeCountry", &R::TradeCountry)
        .b("Mode", &R::Mode);
  }
}

}  // namespace veltrana
