#pragma once
// The declaration-of-war phase (pDeclareWar), after the weather of every
// impulse: the phasing side declares war on major powers and on minor
// countries, the declarations are recorded (93, 94), pacts may be broken,
// reserves called out, an attacked minor country is offered to the nearest
// willing major power of the other side (109 aligns it, 110 refuses; the
// last refusal makes it surrender), the minors' units are set up, and the
// phasing side may align minors of its own. Every subphase change is the
// master's record 12.
//
// The declarations made in a dialog stay on the deciding computer (its
// LocalDeclarations) until it records them; the table every computer holds
// alike (WarDeclarations) gets them from their records' effects.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "game/game_subphases.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
struct TRL_RejA;

inline constexpr std::uint8_t kNoTargetCountry = 255;

struct TWarDeclaration {
  std::uint8_t ByC = 0;
  std::uint8_t OnC = 0;
  bool AutomaticDOW = false;
  bool USE_Chit_Draw = false;
  // The index of the candidate asked now: the nearest sits here, the others
  // before it from the farthest.
  std::uint8_t PossAlignerCount = 0;
  std::array<std::uint8_t, kMajorCountryCount> PossAligners{};
};

class TPhaseDOW : public TPhaseObj {
 public:
  // The nine flags of the phase, in their saved order.
  enum TFlag : std::uint8_t {
    ItDOWCWFr,
    GeItDOWUS,
    GeItDOWChina,
    GeItDOWUSSR,
    CWFrDOWIt,
    CWFrDOWJa,
    CWFrDOWGe,
    USSRDOWGeIt,
    USDOWFailedThisTurn,
    kFlagCount
  };

  TPhaseDOW() : TPhaseObj(TPhase::pDeclareWar) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  std::uint8_t CurrentSubPhase(TMajorCountries /*MajPow*/) const override {
    return static_cast<std::uint8_t>(FCurrentSubPhase);
  }
  void SetCurrentSubPhase(TMajorCountries /*MajPow*/, std::uint8_t SubPhase) override {
    FCurrentSubPhase = static_cast<TDOWSubPhase>(SubPhase);
  }
  void ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) override;
  void Digest(TStateDigest& digest) const override;

  TDOWSubPhase FCurrentSubPhase = TDOWSubPhase::DspDOWMajor;
  std::vector<TWarDeclaration> WarDeclarations;
  // Made in this computer's dialogs, not yet recorded.
  std::vector<TWarDeclaration> LocalDeclarations;
  std::array<bool, kFlagCount> Flags{};
  bool MayCallOutReserves = false;
  bool SettingUpReserves = false;
  bool SubPhaseEnded = false;
  TMajorCountries FirstMP = TMajorCountries::mcGermany;
  std::uint8_t TargetCountry = kNoTargetCountry;
  std::int32_t CurrentDeclarationIndex = 0;
  bool RecordingDeclarations = false;
  bool MinorSurrendered = false;
  // The master asked for the recording of the scenario's own declarations.
  bool ScenarioDeclarationsRequested = false;

  // Whom a subphase asks (NeedToDecideMajorPowers); for DspChooseAligner the
  // candidates of every attacked minor, false when none has any.
  bool DetermineDOWDeciders(Session& session);
  // The candidate aligners of the minor Target attacked while Phasing moves,
  // nearest first.
  static std::vector<TMajorCountries> CandidateAligners(Session& session, TGovernedArea& Target,
                                                       TSides Phasing);
  // A declaration of this computer's dialog; false when the power already
  // declared war on the country in this phase.
  bool AddLocalDeclaration(std::uint8_t ByC, std::uint8_t OnC);
  // Every declaration of the phase, in table order, the recorded ones first.
  std::vector<TWarDeclaration> AllDeclarations() const;
  // An alignment (109) or refusal (110) of the attacked minor TargetCountry
  // took effect: the walk goes on, alike on every computer.
  void DeclarationWalkAligned(Session& session);
  void DeclarationWalkRefused(Session& session, TMajorCountries Refuser, std::uint8_t Minor);

 private:
  // The declarations a scenario makes by itself in subphase Sub of its
  // first impulses, by and on whom (country numbers); Skips: the subphase
  // goes straight on to their recording.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> ScenarioDeclarations(Session& session, TDOWSubPhase Sub,
                                                                          bool& Skips) const;
  // Puts them in the table as the phase (the majors) or the minors'
  // subphase begins, on every computer alike: every computer runs both
  // starts, and the computer that records them may be any of the side's.
  void MakeScenarioDeclarations(Session& session, TDOWSubPhase Sub);
  void RecordDeclarations(Session& session);
  void AskAlignMinor(Session& session);
  void AskCallOutReserves(Session& session);
  void EndDOWDecision(Session& session, TMajorCountries MajPow, TDOWSubPhase Next);
  void RequestSubPhase(Session& session, TDOWSubPhase Next);
  void NextDeclarationOnMinor(Session& session, std::int32_t From, TMajorCountry* Aligner);
  void SetUpNextMinor(Session& session);
  bool FirstTurnImpulse(const Session& session, std::uint8_t ImpulseNumber) const;
  bool Asking = false;
  // This computer has recorded its declarations and said so in this
  // DspUSEntry: its control steps until the master's next subphase arrives
  // record nothing more and send no second Done.
  bool DeclarationsRecorded = false;
};

// The phase object of the session's game, null outside a game.
TPhaseDOW* DeclareWarPhase(Session& session);
const TPhaseDOW* DeclareWarPhase(const Session& session);
// The declaration of war of Declarer on Target joins the phase's table on
// every computer (the effects of 93 and 94, a USSR claim denied).
void AddRecordedWarDeclaration(Session& session, TCountryID Declarer, TCountryID Target,
                               bool Automatic, bool ChitDraw);
// On Germany's computer: Rumania's alignment or the Hungarian and
// Bulgarian claims waiting since the last impulse; false when neither.
bool HandlePendingRumaniaQuestions(Session& session);
// Records 93 or 94 for one declaration.
void RecordWarDeclaration(Session& session, const TWarDeclaration& Declaration);
// The effect of record 110: the power refuses to align the minor.
void ApplyRejectAlignment(Session& session, const TRL_RejA& record);

}  // namespace veltrana
