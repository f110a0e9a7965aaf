#pragma once
// The political phases near the end of the turn: intelligence and the
// Ukraine (no work), the minor support count for US entry, the mutual
// peace questions, liberation, and the game's end.

#include <cstdint>
#include <string>

#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TMinorCountry;
class TMajorCountry;

// pIntelligence and pUkraine end as soon as they start.
class TPhaseNoWork : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override { Terminate(true); }
};

// pMinorSupport: on the master computer, an Allied minor country held by a
// foreign Allied power with more than 3 foreign Allied land units in it
// gives the US entry action "minor support" (record 379), once a game.
class TPhaseMinorSupport : public TPhaseObj {
 public:
  TPhaseMinorSupport() : TPhaseObj(TPhase::pMinorSupport) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  bool ProcessedTerminateOnce = false;
};

// The units in Country's home hexes that count for its minor support: land
// units of the Allied side that are not its own.
std::int32_t MinorSupportUnitCount(Session& session, const TMinorCountry& Country);

// pMutualPeace: Germany may enforce peace between the USSR and Finland, then
// Rumania; under "USSR-Japan compulsory peace" the USSR and Japan are asked
// the four peace questions. Each question is put on the asked power's
// computer in a control step; a Yes is record 555, and every answer ends
// with the asked power's Done (record 14), whose effect moves every
// computer on to the next question.
class TPhasePeace : public TPhaseObj {
 public:
  enum TQuestion : std::uint8_t {
    pqFinland,
    pqRumania,
    pqDemandJapan,
    pqDemandUSSR,
    pqPleaUSSR,
    pqPleaJapan,
    pqNone
  };
  TPhasePeace() : TPhaseObj(TPhase::pMutualPeace) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  bool ProcessedTerminateOnce = false;
  // The question under way, alike on every computer.
  TQuestion Question = pqNone;

  // Whether question Q is to be asked now; its power and text.
  bool Applies(Session& session, TQuestion Q) const;
  static TMajorCountries AskedPower(TQuestion Q);
  std::string Text(Session& session, TQuestion Q) const;

 private:
  // Moves Question on past the questions that are not to be asked now.
  void SkipQuestionsNotAsked(Session& session);
  // Not game state: this computer has put the question to its player.
  TQuestion FAsked = pqNone;
  bool FDecidersSet = false;
};

// pLiberation: country by country, the power holding a conquered country's
// capital is asked (on its own computer) whether it liberates it; its
// answer is record 484, whose effect takes the country off the list on
// every computer.
class TPhaseLiberation : public TPhaseObj {
 public:
  TPhaseLiberation() : TPhaseObj(TPhase::pLiberation) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  bool ProcessedTerminateOnce = false;
  bool Liberating = false;
  TCountrySet LiberatedSet;

 private:
  // Not game state: the country this computer has asked about.
  std::int32_t FAsked = -1;
};

// The liberation test: C may be liberated now; P is the power that would.
bool MayBeLiberated(Session& session, const TMinorCountry& C, TMajorCountry*& P);
// The liberator's questions for C, answered; builds record 484.
void AskLiberation(Session& session, TMinorCountry& C, TMajorCountry& P);

// pGameEnd: the victory totals show once; the game stays in this phase.
class TPhaseGameEnd : public TPhaseObj {
 public:
  TPhaseGameEnd() : TPhaseObj(TPhase::pGameEnd) {}
  void Initialize() override { ProcessedTerminateOnce = false; }
  void Process() override;
  void Terminate(bool DidNothing) override;
  bool ProcessedTerminateOnce = false;
};

}  // namespace veltrana
