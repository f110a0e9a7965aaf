#pragma once
// The basic link of a tertiary candidate S to a source that already has a
// path (a target), and what each link found means for S: the search of one
// candidate (tertiary_link_search.cpp) and the registration of a link in S's
// path slots and the tertiary lists (tertiary_registration.cpp).
//
// The land search is the unit search's twin (the same score, the same
// evaluation against each target in range), but it runs straight on from a
// node with an open hexside, scans the whole list only when stuck, and goes
// on past a target it reached while other targets may still give S more.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "game/supply_types.h"
#include "tables/small_point.h"

namespace veltrana {

class CountryState;
class Session;
class TMajorCountry;
class TMap;
class TSubCountry;
class TSupply_Source;
class TSupplySearch;
class TSupplySourcesList;
struct TSupplyPath;
struct TSupplyTables;

// The tertiary search's targets: the sources of List with a path of Kind
// (0 pure, 1 coop, 2 aligned, 3 mixed), appended to the search's
// SearchSources without duplicates. A source reached overseas only with
// OverseasOK.
void BuildSecondarySupplySources(Session& session, const TSupplySourcesList& List, int Kind,
                                 bool OverseasOK);

// The basic land (or, with Overseas, land then sea) link of candidate S for
// MajPow. ListKind: S comes from the power's own lists (0), a partner's (1),
// an aligned country's (2). CheckExisting: S keeps its paths while they
// still hold (not while a game is restored). Every link found is
// registered as it is found and raises the search's NewTertiaryLink.
bool FindBasicSupplyPath3rd2nd(Session& session, TMajorCountry& MajPow, TSupply_Source& S,
                               int ListKind, const TSupplyNode& StartNode, bool Overseas,
                               bool CheckExisting);

class TTertiaryLink {
 public:
  TTertiaryLink(Session& InSession, TMajorCountry& InMajPow, TSupply_Source& InS, int InListKind,
                const TSupplyNode& InStartNode, bool InOverseas);

  bool Run(bool CheckExisting);
  // Tests: the link to Target through Connection registered as a search
  // that reached it registers it, with InRange the targets still in range.
  // Answers whether the search would stop there.
  bool AcceptForTests(TSupply_Source& Target, std::int32_t Connection,
                      std::vector<std::int32_t> InRange);

 private:
  // --- The search (tertiary_link_search.cpp).
  bool TertiaryPathsStillValid();
  bool TertiaryPathStillValid(const TSupplyPath* Path, bool& AnyValidated);
  bool SearchBasicLinkOLand();
  bool Check_Within_Range(std::int32_t Index);
  bool AlignCFits(const TSupplyPath& Path) const;
  void CalcAdjHexesForOLand();
  bool EvaluateOLandCurrSHex();
  void SelectNextOLandSearchHex(std::int32_t NodeIndex);
  void SaveTertiaryLink();
  bool SearchTertiaryOverseas();
  void CompleteTertiaryOverseasPath(std::uint8_t SeaArea);

  // --- The registration (tertiary_registration.cpp).
  bool AcceptTertiaryLink();
  void RegisterTertiaryPath(const TSupplyPath& TP, bool IsHQ);
  // The tables of the registration, for a path of T of the kind TP has.
  void RegisterByKind(const TSupplyPath& TP, bool IsHQ);
  // A link overseas to a primary source: registered as a pure path of it.
  void RegisterOverseasPrimary();
  void AssignTertiarySlot(std::int32_t PathIndex);
  void PropagateSuppliedSources(TSupply_Source& Src);
  void PropagateConnection(std::int32_t Conn);
  void AddTertiaryToPartnerLists(bool IsHQ);
  void EnterList(TSubCountry* Country, int Which, bool IsHQ);
  // S's coop slot whose Coops byte passes the test, else the slot the walk
  // stopped at, its Coops byte set to Coops; Found tells which.
  template <class Test>
  std::int32_t CoopSlot(Test&& Passes, TMajorCountries Coops, bool& Found);
  std::int32_t AlignedSlot(const TSupplyPath& TP, bool& Found);
  TSupplyPath& Slot(std::int32_t PathIndex);
  void PruneTargetsAfterNonPure();
  void PruneTargetsByPartner();
  bool ResultingPathType(const TSupplyPath& Path, int Mode, TSupplyPathTypes& Kind,
                         TMajorCountries& Partner) const;
  int ModeOfOwner(bool ConquerorCounts) const;
  TMajorCountry* Power(TMajorCountries Value) const;
  std::vector<TMajorCountry*> GamePowers() const;

  Session& session;
  TSupplyTables& tables;
  TSupplySearch& s;
  const CountryState& countries;
  TMap& map;

  TMajorCountry& MajPow;
  TSupply_Source& S;
  TSubCountry* Owner;
  int ListKind;
  TSupplyNode StartNode;
  bool Overseas;
  bool SwedenOK = false;
  TSmallPoint Start{};
  // The targets within range of the start, by source index.
  std::vector<std::int32_t> DestClose;
  TSupply_Source* EndSS = nullptr;
  TSupplyPathTypes EndSSPathType = TSupplyPathTypes::sptPure;
  bool NoSourceInRange = false;
  std::int32_t BestAdAway = 0;
  std::int32_t BestAdCount = 0;
  std::int32_t NewConnection = -1;
  bool LinkSaved = false;
  // The registration under way: the primary source's power, and the slot
  // (a path index) assigned last, -1 for none.
  TMajorCountry* PriCountry = nullptr;
  std::int32_t CurrentSlot = -1;
  // The kind ResultingPathType found last (a minor path in Mode 1 leaves it).
  TSupplyPathTypes LastKind = TSupplyPathTypes::sptMixed;
};

}  // namespace veltrana
