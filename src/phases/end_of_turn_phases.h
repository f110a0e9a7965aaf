#pragma once
// The phases of the end of the turn from the production planning to the
// naval repair: each lets its major powers decide one after the other (a
// Done, record 14, passes the decision on) and ends when all are done; the
// stay-at-sea phases, the final reorganization, the scrapping of destroyed
// units and the naval repair do work of their own.

#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "game/phase_obj.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class TOilLedger;
class TSASRecordList;
class TUnit;
class TUseOilForm;

// A phase whose deciders each work one dialog; Dialog is its number. The
// scrap dialog (3), the use-oil dialog (36), the production planning (46)
// and the search-and-seizure list (1130) open through the dialog manager
// and their closing is the power's Done.
class TPhaseDialogPerPower : public TPhaseObj {
 public:
  TPhaseDialogPerPower(TPhase Name, int Dialog) : TPhaseObj(Name), FDialog(Dialog) {}
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

 protected:
  // The deciders are NeedToDecide, from the lowest; false when nobody.
  bool LetDecide(Session& session, TMajorCountrySet NeedToDecide);
  // Each local power is asked once (not game state: every computer asks
  // only its own).
  TMajorCountrySet FAsked = 0;

 private:
  int FDialog;
};

// pProdPlanningPrelim and pProdPlanningFinal: every power in the game that
// is not completely conquered plans its production (dialog 46). The
// preliminary phase's end sends the convoys nobody needs back.
class TPhaseProdPlanning : public TPhaseDialogPerPower {
 public:
  explicit TPhaseProdPlanning(TPhase Name) : TPhaseDialogPerPower(Name, 46) {}
  void Initialize() override;
  void Terminate(bool DidNothing) override;
};

// pUseOil: under the oil rules, every power not completely conquered spends
// its oil (dialog 36). The phase keeps the ledger of what each source gave
// (economy/oil_ledger.h): made or emptied at the start, the finished side's
// sources dropped once none of its powers is left to decide, freed at the
// end.
class TPhaseUseOil : public TPhaseDialogPerPower {
 public:
  TPhaseUseOil();
  ~TPhaseUseOil() override;
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;

  // The ledger, game state (saved in section 38); null outside the phase.
  std::unique_ptr<TOilLedger> PhaseOilLocations;
  // The use-oil dialog while it is open on this computer (not game state).
  std::shared_ptr<TUseOilForm> Form;
};

// pSearchAndSeizure: every computer builds the list of the traded resources
// that a warship of a power neutral to their owner and at war with their
// receiver might search at sea (economy/search_and_seizure.h); the powers
// that may search decide one after the other in the search-and-seizure
// form (1130), whose closing is their Done. Never in Internet play.
class TPhaseSearchAndSeizure : public TPhaseDialogPerPower {
 public:
  TPhaseSearchAndSeizure();
  ~TPhaseSearchAndSeizure() override;
  void Initialize() override;
  // The list, game state (saved in section 43); null until the phase first
  // made it.
  std::unique_ptr<TSASRecordList> SASRecords;
};

// pScrapDestroyed: the destroyed units that cannot be scrapped go to the
// force pool (or, under "Unlimited breakdown", small land units with no
// unit id to the broken-down units); under "Scrap Units" the owners of the
// rest decide in the scrap dialog (3). The destroyed stack is emptied at
// the end.
class TPhaseScrapDestroyedUnits : public TPhaseDialogPerPower {
 public:
  TPhaseScrapDestroyedUnits() : TPhaseDialogPerPower(TPhase::pScrapDestroyed, 3) {}
  void Initialize() override;
  void Terminate(bool DidNothing) override;
};

// pStayAtSeaA and pStayAtSeaD: every computer goes over the acting side's
// units at sea itself (its records unsent): a ship that can reach no base
// is lost with its cargo, a unit on sentry that can stay at sea stays (one
// box down), any other is marked to return. Then the side's powers with a
// unit that may still act decide.
class TPhaseStayAtSea : public TPhaseObj {
 public:
  explicit TPhaseStayAtSea(TPhase Name) : TPhaseObj(Name) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  TSides ActingSide(const Session& session) const;
};

// The stay-at-sea step for the acting side, sea hex after sea hex, column by
// column; the records are each computer's own.
void StayAtSeaScan(Session& session, TSides Side);

// pFinalReorganization: supply flags of the turn cleared, disrupted units
// reorganised where they need no oil.
class TPhaseFinalReorganization : public TPhaseObj {
 public:
  TPhaseFinalReorganization() : TPhaseObj(TPhase::pFinalReorganization) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  bool ProcessedTerminateOnce = false;
};

// pNavalRepair (Guadalcanal): each power owning a ship of the repair pool
// may choose one to repair; its computer asks once and sends the choice
// (record 110) before the power's Done.
class TPhaseNavalRepair : public TPhaseObj {
 public:
  TPhaseNavalRepair() : TPhaseObj(TPhase::pNavalRepair) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;

 private:
  TMajorCountrySet FAsked = 0;
};

// The ships of the repair pool that the power may choose from.
std::vector<TUnit*> RepairPoolUnitsOf(Session& session, TMajorCountries MajPow);

}  // namespace veltrana
