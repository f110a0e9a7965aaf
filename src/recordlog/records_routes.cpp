// The resource route record (kind 594).

#include "recordlog/records_routes.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

// Enters kind 594 into the caller's kind table. Path and Steps are both tied to StepCount and to
// kGRLMaxRouteSteps, so a route of 3 steps needs 3 points and 3 step bytes.
void DeclareRecords_routes(TGRLKindTable& table) {
  using R = TRL_RtSt;
  table.Declare<R>("RtSt", "Resource Route Set")
      .Header()
      .b("RType", &R::RType)
      .I("FindCol", &R::FindCol)
      .I("FindRow", &R::FindRow)
      .b("ROwner", &R::ROwner)
      .b("ResIndex", &R::ResIndex)
      .b("Which", &R::Which)
      .W("StepCount", &R::StepCount)
      .Hs("Path", &R::Path, &R::StepCount, kGRLMaxRouteSteps)
      .bs("Steps", &R::Steps, &R::StepCount, kGRLMaxRouteSteps);
}

}  // namespace veltrana
