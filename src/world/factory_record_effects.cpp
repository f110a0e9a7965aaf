// The record effects of the map's factories, attached to their kinds.

#include "recordlog/grl_kind.h"
#include "recordlog/records_toggles.h"
#include "world/factory_list.h"

namespace veltrana {

void AttachRecordEffects_factory(TGRLKindTable& table) {
  table.Attach<&ApplyRaiF>();
}

}  // namespace veltrana
