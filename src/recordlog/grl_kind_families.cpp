// Joins every family of record kinds. The build writes the list from the
// files src/recordlog/records_*.cpp: a new family needs no edit here.

#include "recordlog/grl_kind.h"

namespace veltrana {

#define VELTRANA_RECORD_FAMILY(family) void DeclareRecords_##family(TGRLKindTable& table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY

namespace {
TGRLKindTable DeclareAllKinds() {
  TGRLKindTable table;
#define VELTRANA_RECORD_FAMILY(family) DeclareRecords_##family(table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY
  return table;
}
}  // namespace

const TGRLKindTable& GRLKinds() {
  static const TGRLKindTable kinds = DeclareAllKinds();
  return kinds;
}

}  // namespace veltrana
