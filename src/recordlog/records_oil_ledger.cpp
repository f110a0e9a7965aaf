// The oil ledger record (kind 595).

#include "recordlog/records_oil_ledger.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

void DeclareRecords_oil_ledger(TGRLKindTable& table) {
  using R = TRL_OilL;
  // Index and OilUsed use the form for signed 32-bit integers, so an Index of -1 can be told from
  // a real index.
  table.Declare<R>("OilL", "Oil drawn from a source in the use-oil phase.")
      .Header()
      .b("OilType", &R::OilType)
      .I("Index", &R::Index)
      .H("Hex", &R::Hex)
      .I("OilUsed", &R::OilUsed);
}

}  // namespace veltrana
