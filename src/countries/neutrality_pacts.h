#pragma once
// Neutrality pacts between two major powers: each side with its pools of
// offensive and defensive entry markers, the date the pact was made and
// last reconfirmed, and the game's table of pacts, kept in the order of the
// first side's major power and then the second's; the garrison arithmetic
// that decides whether a side may break its pact (neutrality_pact_rules.cpp).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "tables/game_date.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TNeutralityPact;
class TUnit;
struct TRL_NPBk;
struct TRL_NPMM;
struct TRL_NPMS;

// A garrison as an exact fraction of half garrison points (a division
// counts 1, a corps 2): the age factors of a pact give thirds and quarters,
// and the breaking test compares by cross-multiplying, never in floating
// point.
struct TPactGarrison {
  std::int64_t Halves = 0;   // numerator, in half points
  std::int64_t Divisor = 1;  // 1, 2, 3 or 4
  // The garrison in points, for the dialogs' texts.
  double Points() const { return static_cast<double>(Halves) / 2.0 / static_cast<double>(Divisor); }
  bool IsZero() const { return Halves == 0; }
};

// Entry markers (values 0 to 6), kept in ascending order.
class TEntryPool {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  std::uint8_t GetItem(std::int32_t Index) const {
    return FItems.at(static_cast<std::size_t>(Index));
  }
  void Add(std::uint8_t Value);
  void Delete(std::int32_t Index) { FItems.erase(FItems.begin() + Index); }
  // The sum of the markers' values.
  std::int32_t Total() const;
  const std::vector<std::uint8_t>& Items() const { return FItems; }

 private:
  std::vector<std::uint8_t> FItems;
};

// One side of a pact.
class TNeutralityPactCountry {
 public:
  TNeutralityPactCountry(TMajorCountry* APactCountry, TNeutralityPact* APact)
      : PactCountry(APactCountry), Pact(APact) {}

  // The other side of the same pact.
  TNeutralityPactCountry* OtherCountry() const;
  bool ForceBreak() const { return FForceBreak; }
  // Sets the flag; set while no game is being loaded, everyone hears that
  // the side may now break its pact.
  void SetForceBreak(Session& session, bool Value);

  // This computer may see the side's offensive garrison, its offensive
  // markers and its breaking answer: in solitaire play, or when the local
  // major power's player commands the side.
  bool Known(const Session& session) const;
  // Half points of the side's units within 3 hexes of the other side's
  // hexes.
  std::int64_t BorderGarrison(const Session& session) const;
  // The border garrison plus the offensive markers, at most doubled.
  TPactGarrison OGarrison(const Session& session) const;
  // The same from the border garrison counted already (a dialog that shows
  // a pact's numbers counts each side's once).
  TPactGarrison OGarrison(std::int64_t Border) const;
  // The border garrison weighed by the pact's age, plus the defensive
  // markers, at most doubled.
  TPactGarrison DGarrison(const Session& session, bool NaziSoviet) const;
  TPactGarrison DGarrison(const Session& session, bool NaziSoviet, std::int64_t Border) const;
  bool CanBreakPact(const Session& session) const;
  // The same from this side's border garrison and the other side's.
  bool CanBreakPact(const Session& session, std::int64_t OwnBorder, std::int64_t OtherBorder) const;
  // "Yes", "No" or "?" for the pact dialogs.
  std::string BreakText(const Session& session) const;
  std::string BreakText(const Session& session, std::int64_t OwnBorder,
                        std::int64_t OtherBorder) const;
  // Record 103 from this side.
  void BreakPact(Session& session) const;

  bool FForceBreak = false;
  TMajorCountry* PactCountry;
  TNeutralityPact* Pact;  // not owned
  TEntryPool OEntry;
  TEntryPool DEntry;
};

class TNeutralityPact {
 public:
  // The pact made on Start (a date of the game); it is reconfirmed that day.
  TNeutralityPact(TMajorCountry* ACountry1, TDate AStart, TMajorCountry* ACountry2);

  TDate EffectiveDate() const { return Reconfirmed.value_or(Start); }
  bool InPact(const TMajorCountry* MC) const;
  // Null when MC is not in the pact.
  TMajorCountry* OtherCountry(const TMajorCountry* MC) const;
  TNeutralityPactCountry* PactCountry(const TMajorCountry* MC) const;
  TNeutralityPactCountry* OtherPactCountry(const TMajorCountry* MC) const;
  void Reconfirm(const TDate& ADate) { Reconfirmed = ADate; }
  // Germany (first) and the USSR (second).
  bool NaziSoviet() const;
  // The border garrisons of Country1 and Country2 (their BorderGarrison),
  // the map's hex control read once for both.
  std::array<std::int64_t, 2> BorderGarrisons(const Session& session) const;

  std::unique_ptr<TNeutralityPactCountry> Country1;
  std::unique_ptr<TNeutralityPactCountry> Country2;
  TDate Start;
  std::optional<TDate> Reconfirmed;
};

class TNeutralityPactTable {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FPacts.size()); }
  // Null for an index out of range.
  TNeutralityPact* GetItem(std::int32_t Index) const;
  std::int32_t IndexOf(const TNeutralityPact* Pact) const;
  // The pact between the two, in either order; null for none.
  TNeutralityPact* FindPact(const TMajorCountry* ACountry1, const TMajorCountry* ACountry2) const;
  TNeutralityPactCountry* FindPactCountry(const TMajorCountry* ACountry1,
                                          const TMajorCountry* ACountry2) const;
  // The pact the two already have, else a new one made on Turn of Year (the
  // game's date for Year 0), put in its place in the order.
  TNeutralityPact* Add(Session& session, TMajorCountry* ACountry1, TMajorCountry* ACountry2,
                       std::uint16_t Year, TTurn Turn);
  void Delete(const TMajorCountry* ACountry1, const TMajorCountry* ACountry2);
  // On the master computer of the local major power: Offensive offensive and
  // then Defensive defensive markers drawn for ACountry's side of NPact, each
  // placed by record 367.
  void AddChits(Session& session, const TNeutralityPact& NPact, const TMajorCountry& ACountry,
                std::int32_t Defensive, std::int32_t Offensive);
  // No pact between them, or ACountry1's side may break theirs.
  bool CanBreakPact(const Session& session, const TMajorCountry* ACountry1,
                    const TMajorCountry* ACountry2) const;
  // The pact side that U's move from the old hex to the new one frees to
  // break its pact; null for none.
  TNeutralityPactCountry* UnitForcesBreak(const Session& session, const TUnit& U,
                                          TSmallPoint OldLocationU,
                                          TSmallPoint NewLocationU) const;

  // The pairs of major powers in the table's order, for the searches that
  // only ask who is bound to whom.
  const std::vector<std::pair<TMajorCountries, TMajorCountries>>& Pairs() const { return FPairs; }

  bool JapanCanPick = true;

 private:
  void UpdatePairs();

  std::vector<std::unique_ptr<TNeutralityPact>> FPacts;
  std::vector<std::pair<TMajorCountries, TMajorCountries>> FPairs;
};

// The effect of record 367: the marker joins the pool of its side.
void ApplyPactMarkerPlaced(Session& session, const TRL_NPMS& record);
// The effect of record 368: a marker moves between the pools of a side, or
// to the same pool of another of the power's pacts.
void ApplyPactMarkerMoved(Session& session, const TRL_NPMM& record);
// The effect of record 103: the pact is gone; the Nazi-Soviet pact takes
// the trade agreements between its two powers with it.
void ApplyPactBroken(Session& session, const TRL_NPBk& record);

}  // namespace veltrana
