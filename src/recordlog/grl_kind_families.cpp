// Joins every family of record kinds and attaches every subsystem's effects.
// The build writes both lists from the files src/recordlog/records_*.cpp and
// src/*/*_record_effects.cpp: a new family or effect needs no edit here.

#include "recordlog/grl_kind.h"

namespace veltrana {

#define VELTRANA_RECORD_FAMILY(family) void DeclareRecords_##family(TGRLKindTable& table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY
#define VELTRANA_RECORD_EFFECTS(topic) void AttachRecordEffects_##topic(TGRLKindTable& table);
#include "recordlog/record_effects.inc"
#undef VELTRANA_RECORD_EFFECTS

namespace {
TGRLKindTable DeclareAllKinds() {
  TGRLKindTable table;
#define VELTRANA_RECORD_FAMILY(family) DeclareRecords_##family(table);
#include "recordlog/record_families.inc"
#undef VELTRANA_RECORD_FAMILY
#define VELTRANA_RECORD_EFFECTS(topic) AttachRecordEffects_##topic(table);
#include "recordlog/record_effects.inc"
#undef VELTRANA_RECORD_EFFECTS
  return table;
}
}  // namespace

const TGRLKindTable& GRLKinds() {
  static const TGRLKindTable kinds = DeclareAllKinds();
  return kinds;
}

}  // namespace veltrana
