// The effects of the United States entry records: the markers of the pools
// (37), the sides the United States can never declare war on (99, 100), the
// options (370 with its tension in 371; 372, 373, 375 to 378) and the actions
// (379 with its roll in 380).

#include "countries/entry_pool_form.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_option_rules.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_units.h"
#include "recordlog/records_us_entry.h"

namespace veltrana {

void AttachRecordEffects_us_entry(TGRLKindTable& table) {
  table.Attach<&ApplyMarkerSelection>();
  table.Attach<&ApplyNeverDeclareWarGermanyItaly>();
  table.Attach<&ApplyNeverDeclareWarJapan>();
  table.Attach<&ApplyEntryOptionTension>();
  table.Attach<&ApplyEntryOptionChosen>();
  table.Attach<&ApplyEO4a>();
  table.Attach<&ApplyEO4b>();
  table.Attach<&ApplyEO09>();
  table.Attach<&ApplyEO24>();
  table.Attach<&ApplyEO30>();
  table.Attach<&ApplyEO44>();
  table.Attach<&ApplyUSEntryActionRoll>();
  table.Attach<&ApplyUSEntryActionRecord>();
}

}  // namespace veltrana
