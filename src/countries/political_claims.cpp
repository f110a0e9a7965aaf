/*
 * Carries territorial claims from question to effect. An Ask function saves the deciders, marks
 * the claim as waiting and makes the asked power decide alone. ClaimQuestionControlStep then puts
 * the question on the computer where that power is local and writes the answer as a record. The
 * matching Apply function accepts the record only while its claim waits, carries out the decision
 * and brings the former deciders back. The Hungarian and Bulgarian claims skip this path: one
 * record settles them at once.
 */
#include "countries/political_claims.h"

#include <string>
#include <string_view>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_us_entry.h"
#include "game/declare_war_phase.h"
#include "standins/ui.h"
#include "game/dialog_manager.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// Kept in the game's claim state fields, where 0 means not decided yet.
constexpr std::uint8_t kClaimAllowedState = 1;
constexpr std::uint8_t kClaimDeniedState = 2;

// One claim: its question, the power asked and the power that decides
// again once it is answered.
struct TClaimQuestion {
  std::uint16_t Kind;
  TMajorCountries Asked;
  std::string_view Id;
  std::string_view Text;
};

constexpr TClaimQuestion kFinnishClaim{
    TRL_ClFi::Kind, TMajorCountries::mcGermany, "politics.claim_finnish_borderlands",
    "Allow the USSR claim to the Finnish border lands (Germany)? See the rules on territorial "
    "claims for details."};
constexpr TClaimQuestion kBessarabiaClaim{
    TRL_ClRu::Kind, TMajorCountries::mcGermany, "politics.claim_bessarabia",
    "Allow the USSR claim to Bessarabia (Germany)?  See the rules on territorial claims for "
    "details."};
constexpr TClaimQuestion kNorthernIrelandClaim{
    TRL_ClNI::Kind, TMajorCountries::mcCommonwealth, "politics.claim_northern_ireland",
    "Can the United States occupy Northern Ireland (Commonwealth)?"};

// Null for a number that belongs to no claim, which is how callers learn that nothing is waiting.
// The pointer refers to a constant and stays valid.
const TClaimQuestion* PendingClaim(std::uint16_t Kind) {
  for (const TClaimQuestion* q : {&kFinnishClaim, &kBessarabiaClaim, &kNorthernIrelandClaim}) {
    if (q->Kind == Kind) return q;
  }
  return nullptr;
}

// The claim's effect on every computer: the deciders are kept and the asked
// power decides alone until the answer comes.
void AskClaim(Session& session, const TClaimQuestion& Claim, TMajorCountries RestoreMP,
              std::string_view Code) {
  TKROVGame* game = session.Game();
  // There is one place to save the deciders. A second claim would overwrite the saved group with
  // the asked power of the first, and the real deciders would be lost, so it is refused and
  // traced.
  if (game == nullptr || game->PendingClaimQuestion != 0) {
    session.Trace().Line(
        "[" + std::string(Code) + "]: refused: " +
        (game == nullptr ? std::string("no game") : "a claim is already waiting for its answer"));
    return;
  }
  // Must be read before the decider is changed below; afterwards it would no longer be the group
  // to come back to.
  game->ClaimDeciderGroup = game->DeciderMPGroup();
  game->ClaimRestoreMP = RestoreMP;
  game->PendingClaimQuestion = Claim.Kind;
  game->ForceDeciderMP = true;
  SetDeciderMajorPowerIndex(session, static_cast<int>(Claim.Asked));
  SetIdleCheckOn(session);
}

// The answer's effect begins here: false (and nothing changes) unless the
// claim it answers waits.
bool TakeAnswer(Session& session, std::uint16_t ClaimKind, std::string_view Code) {
  // Only tests; the waiting mark stays until RestoreClaimDeciders clears it. A true result also
  // proves that there is a game, which the callers rely on when they use session.Game() untested.
  TKROVGame* game = session.Game();
  if (game != nullptr && game->PendingClaimQuestion == ClaimKind) return true;
  session.Trace().Line("[" + std::string(Code) + "]: refused: no claim " +
                       std::to_string(ClaimKind) + " waits for an answer");
  return false;
}

// The deciders of before the claim come back.
void RestoreClaimDeciders(Session& session) {
  TKROVGame& game = *session.Game();
  game.PendingClaimQuestion = 0;
  // The group and the power are copied out before the fields are cleared, since the calls below
  // still need them.
  const TMajorCountrySet group = game.ClaimDeciderGroup;
  TMajorCountry* restore =
      session.countries ? session.countries->Major(game.ClaimRestoreMP) : nullptr;
  game.ClaimDeciderGroup = 0;
  // Just a resting value while no claim waits; the next AskClaim sets it anew.
  game.ClaimRestoreMP = TMajorCountries::mcGermany;
  // An empty group means that nobody was deciding when the claim was made, and that state is
  // brought back as such.
  if (group == 0) {
    SetDeciders(session, kDecideNobody, nullptr, 0, TSides::sdNone);
  } else {
    SetDeciderGroup(session, group, restore);
  }
}

// The USSR's claim on Territory, owned by Owner, is decided.
void DecideUSSRClaim(Session& session, bool Allowed, TNamedCountry Territory, TNamedCountry Owner,
                     std::uint8_t& ClaimState, std::string_view Name) {
  // Shared by both USSR claims. ClaimState refers to a field of the game, so writing it here
  // records the decision there. The decision is carried out first and the deciders return last,
  // whichever way the answer went.
  CountryState* cs = session.countries.get();
  TMajorCountry* ussr = cs != nullptr ? cs->Major(TMajorCountries::mcUSSR) : nullptr;
  TGovernedArea* territory = cs != nullptr ? cs->Named(Territory) : nullptr;
  TGovernedArea* owner = cs != nullptr ? cs->Named(Owner) : nullptr;
  const std::string claim = "The USSR claim to " + std::string(Name);
  if (Allowed) {
    ShowInformativeMessage(session, "politics.claim_allowed", claim + " was allowed.");
    ClaimState = kClaimAllowedState;
    // The territory changes hands by getting the USSR as its parent. If either is not found the
    // claim still counts as allowed, but nothing moves.
    if (territory != nullptr && ussr != nullptr) territory->SetParent(ussr);
    if (session.tradeAgreements && ussr != nullptr && owner != nullptr) {
      // The transfer can affect agreements between the USSR and the former owner, so these are
      // checked once the new parent is set.
      session.tradeAgreements->CheckToDeleteAll(ussr, owner, TTradeChange::tcClaim);
    }
  } else {
    ShowInformativeMessage(session, "politics.claim_denied", claim + " was denied.");
    // A denial leads to a recorded war declaration by the USSR on the owner. An owner can only
    // have been found through cs, so cs needs no test of its own inside.
    if (owner != nullptr) {
      const TMajorCountry* ussr = cs->Major(TMajorCountries::mcUSSR);
      if (ussr != nullptr) AddRecordedWarDeclaration(session, ussr->ID, owner->ID, false, true);
    }
    ClaimState = kClaimDeniedState;
  }
  RestoreClaimDeciders(session);
  // Comes after the restore, so the phase goes on with the claim closed and its former deciders
  // back.
  if (session.Game()->LocalDeciding) OpenPhaseDialog(session, session.Game()->Phase());
}

}  // namespace

void ClaimQuestionControlStep(Session& session) {
  TKROVGame* game = session.Game();
  TGameControl& c = session.control;
  // Waiting for the answer may let further control steps run; the flag keeps them from putting the
  // same question again.
  if (game == nullptr || c.ClaimQuestionAsking) return;
  const std::uint16_t kind = game->PendingClaimQuestion;
  const TClaimQuestion* claim = PendingClaim(kind);
  if (claim == nullptr || !session.countries) return;
  const TMajorCountry* asked = session.countries->Major(claim->Asked);
  // Only a computer on which the asked power is local asks. The others go on waiting for the
  // answer's record.
  if (asked == nullptr || !asked->Local()) return;
  c.ClaimQuestionAsking = true;
  bool answered = false;
  bool allowed = false;
  // The flag has to be cleared on an exception too, or this session would never ask a claim again.
  try {
    WaitForYesNoAnswer(session, answered, allowed, claim->Id, claim->Text);
  } catch (...) {
    c.ClaimQuestionAsking = false;
    throw;
  }
  c.ClaimQuestionAsking = false;
  // A closing program answers nothing; the answer may also have come meanwhile
  // (hot seat: a second control step).
  game = session.Game();
  // Leaving here without an answer keeps the claim waiting, so a later control step asks again.
  if (!answered || game == nullptr || game->PendingClaimQuestion != kind) return;
  // Lives to the end of the function and so covers every record written below, including the
  // option that follows a consent.
  const TSendGRLScope sending(session, true);
  // Each claim has its own answer record. The last branch needs no test, because PendingClaim
  // knows just three kinds and the other two are handled first.
  if (kind == TRL_ClFi::Kind) {
    TRL_ClFD answer;
    answer.Allow = allowed;
    MakeGRLRecord(session, answer, TGRLTransaction::New, true);
  } else if (kind == TRL_ClRu::Kind) {
    TRL_ClRD answer;
    answer.Allow = allowed;
    MakeGRLRecord(session, answer, TGRLTransaction::New, true);
  } else {
    TRL_ClND answer;
    answer.Allow = allowed;
    // Opens the transaction that the option below joins with Same, so the answer has to be written
    // first.
    MakeGRLRecord(session, answer, TGRLTransaction::New, true);
    // The consent's option: a decision of this computer, not of the effect.
    if (allowed) MakeGRLRecord(session, TRL_EO44{}, TGRLTransaction::Same, true);
  }
}

// Reports a claim as asked only while it is undecided and waiting; a decision already made takes
// precedence. Only the two USSR claims have a state here: each kind other than the Finnish one
// reads Bessarabia's.
std::uint8_t SavedClaimState(const TKROVGame& game, std::uint16_t ClaimKind) {
  const std::uint8_t state =
      ClaimKind == TRL_ClFi::Kind ? game.FinnishClaimState : game.BessarabiaClaimState;
  return state == 0 && game.PendingClaimQuestion == ClaimKind ? kClaimAskedState : state;
}

// Marks a claim as waiting again without going through AskClaim, which would save the current
// deciders, already the asked power, as the group to return to. An unknown kind changes nothing.
void RestoreWaitingClaim(Session& session, std::uint16_t ClaimKind) {
  TKROVGame* game = session.Game();
  if (game == nullptr || PendingClaim(ClaimKind) == nullptr) return;
  // The deciding group of the declaration-of-war phase is the powers still
  // to decide there; the deciders of the moment come from the file.
  game->ClaimDeciderGroup = game->NeedToDecideMajorPowers;
  // Fits the two USSR claims, whose Ask functions name the same power.
  game->ClaimRestoreMP = TMajorCountries::mcUSSR;
  game->PendingClaimQuestion = ClaimKind;
}

// Germany is asked, and the USSR is the power that decides again afterwards.
void AskUSSRClaimFinnishBorderlands(Session& session, const TRL_ClFi&) {
  AskClaim(session, kFinnishClaim, TMajorCountries::mcUSSR, "AskUSSRClaimFinnishBorderlands");
}

void ApplyUSSRClaimFinnishBorderlandsDecision(Session& session, const TRL_ClFD& record) {
  // Has to come first: it refuses an answer that no claim waits for, and without it session.Game()
  // below might be null. A repeated record is refused as well, since the first one has cleared the
  // waiting mark.
  if (!TakeAnswer(session, TRL_ClFi::Kind, "ApplyUSSRClaimFinnishBorderlandsDecision")) return;
  DecideUSSRClaim(session, record.Allow, TNamedCountry::ncFinnishBorderlands,
                  TNamedCountry::ncFinland, session.Game()->FinnishClaimState,
                  "the Finnish border lands");
}

void AskUSSRClaimBessarabia(Session& session, const TRL_ClRu&) {
  AskClaim(session, kBessarabiaClaim, TMajorCountries::mcUSSR, "AskUSSRClaimBessarabia");
}

// Same course as the Finnish claim, with Rumania as the owner who loses Bessarabia or, on a
// denial, has war declared on it.
void ApplyUSSRClaimBessarabiaDecision(Session& session, const TRL_ClRD& record) {
  if (!TakeAnswer(session, TRL_ClRu::Kind, "ApplyUSSRClaimBessarabiaDecision")) return;
  DecideUSSRClaim(session, record.Allow, TNamedCountry::ncBessarabia, TNamedCountry::ncRumania,
                  session.Game()->BessarabiaClaimState, "Bessarabia");
}

void ApplyHungaryBulgariaClaims(Session& session, const TRL_ClHB& record) {
  TKROVGame* game = session.Game();
  CountryState* cs = session.countries.get();
  // No claim has to be waiting here, so TakeAnswer is not used and the game and countries are
  // tested directly.
  if (game == nullptr || cs == nullptr) {
    session.Trace().Line("[ApplyHungaryBulgariaClaims]: refused: no game");
    return;
  }
  // The question is answered on every computer alike.
  game->HungaryBulgariaClaimsPending = false;
  TGovernedArea* hungary = cs->Named(TNamedCountry::ncHungary);
  TGovernedArea* bulgaria = cs->Named(TNamedCountry::ncBulgaria);
  if (record.Allow) {
    ShowInformativeMessage(session, "politics.hungary_bulgaria_claims_allowed",
                           "The Bulgarian claim to South Dobruja and the Hungarian claim to "
                           "Transylvania were allowed.");
    game->HungaryBulgariaClaimState = kClaimAllowedState;
    TGovernedArea* transylvania = cs->Named(TNamedCountry::ncTransylvania);
    TGovernedArea* dobruja = cs->Named(TNamedCountry::ncSouthDobruja);
    // The two transfers are independent: if one territory or its new parent is not found, the
    // other still changes hands.
    if (transylvania != nullptr && hungary != nullptr) transylvania->SetParent(hungary);
    if (dobruja != nullptr && bulgaria != nullptr) dobruja->SetParent(bulgaria);
  } else {
    ShowInformativeMessage(session, "politics.hungary_bulgaria_claims_denied",
                           "The Bulgarian claim to South Dobruja and the Hungarian claim to "
                           "Transylvania were denied.");
    game->HungaryBulgariaClaimState = kClaimDeniedState;
    // A denial touches only Hungary, whose agreement with Germany is deleted; nothing is done
    // about Bulgaria.
    const TMinorCountry* lender = hungary != nullptr ? hungary->AsMinorCountry() : nullptr;
    if (session.tradeAgreements && lender != nullptr) {
      session.tradeAgreements->Delete(lender, cs->Major(TMajorCountries::mcGermany));
    }
  }
  SetIdleCheckOn(session);
}

void AskUSClaimNorthernIreland(Session& session, const TRL_ClNI&) {
  // The claimant decides again afterwards on every computer alike (not each
  // computer's own local power, which would part them).
  AskClaim(session, kNorthernIrelandClaim, TMajorCountries::mcUnitedStates,
           "AskUSClaimNorthernIreland");
}

// Changes no territory itself: it notes that the question was answered, reports a refusal and
// gives the decision back to the United States.
void ApplyUSClaimNorthernIrelandDecision(Session& session, const TRL_ClND& record) {
  if (!TakeAnswer(session, TRL_ClNI::Kind, "ApplyUSClaimNorthernIrelandDecision")) return;
  TKROVGame& game = *session.Game();
  // Set for a consent and a refusal alike, so it tells that an answer came, not which one.
  game.USOccupyNorthernIrelandAnswered = true;
  // A consent's option comes in the answering computer's record 378.
  if (!record.Allow) {
    ShowInformativeMessage(
        session, "politics.northern_ireland_refused",
        "The Commonwealth has refused to allow the United States to occupy Northern Ireland.");
  }
  RestoreClaimDeciders(session);
}

}  // namespace veltrana
