// The effects of the political records: the territorial claims (514, 515,
// 517, 518, 520 to 522), the Soviet occupations (505, 507, 510) and the
// closing of the Burma Road (383, 384) and the return of territory (575).

#include "countries/political_claims.h"
#include "countries/soviet_occupations.h"
#include "countries/territory_return.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_us_entry.h"

namespace veltrana {

void AttachRecordEffects_political(TGRLKindTable& table) {
  table.Attach<&AskUSSRClaimFinnishBorderlands>();
  table.Attach<&ApplyUSSRClaimFinnishBorderlandsDecision>();
  table.Attach<&AskUSSRClaimBessarabia>();
  table.Attach<&ApplyUSSRClaimBessarabiaDecision>();
  table.Attach<&ApplyHungaryBulgariaClaims>();
  table.Attach<&AskUSClaimNorthernIreland>();
  table.Attach<&ApplyUSClaimNorthernIrelandDecision>();
  table.Attach<&ApplyUSSROccupiesEasternPoland>();
  table.Attach<&ApplyPolishUnitInterned>();
  table.Attach<&ApplyUSSROccupiesBalticStates>();
  table.Attach<&ApplyBurmaRoadClosedMilitarily>();
  table.Attach<&ApplyBurmaRoadClosedPolitically>();
  table.Attach<&ApplyReturnTerritory>();
}

}  // namespace veltrana
