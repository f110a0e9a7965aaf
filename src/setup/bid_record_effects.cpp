// The records of the bidding for the major-power groups: each goes to the
// bid form, and changes nothing on a computer where the form is not open.

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_toggles.h"
#include "setup/bid_form_model.h"

namespace veltrana {

void ApplyBid(Session& session, const TRL_Bid& record) {
  if (TBidForm* form = session.view.bidForm.get()) form->SetBid(record.Player, record.Bid, record.Auto);
}

void ApplyBidH(Session& session, const TRL_BidH& record) {
  if (TBidForm* form = session.view.bidForm.get()) form->SetBidHigh(record.Player, record.Bid);
}

void ApplyBidS(Session& session, const TRL_BidS& record) {
  if (TBidForm* form = session.view.bidForm.get()) form->SetBidNoMore(record.Player);
}

void ApplyBidW(Session& session, const TRL_BidW& record) {
  if (TBidForm* form = session.view.bidForm.get()) form->SetBidWon(record.AutoIn);
}

void ApplyBidD(Session& session, const TRL_BidD& record) {
  if (TBidForm* form = session.view.bidForm.get()) form->SetBidDone(record.AutoIn, record.Group);
}

// Record 549: the new game's set-up takes the choice.
void ApplyBoCh(Session& session, const TRL_BoCh& record) { session.setup.BidOrChoose = record.BidOrChoose; }

void AttachRecordEffects_bid(TGRLKindTable& table) {
  table.Attach<&ApplyBoCh>();
  table.Attach<&ApplyBid>();
  table.Attach<&ApplyBidH>();
  table.Attach<&ApplyBidS>();
  table.Attach<&ApplyBidW>();
  table.Attach<&ApplyBidD>();
}

}  // namespace veltrana
