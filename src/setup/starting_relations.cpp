/*
 * Builds the political state a new game starts from: who is aligned, conquered, at war or in a
 * force pool, and whose hexes pass to another country. SetRelationships applies the steps common
 * to the scenarios, then ScenarioSteps plays the list of the chosen one through
 * TStartingRelations. The steps change the live country table at once, so a later line sees, and
 * may override, what an earlier one did. Hex changes are only noted in Setup, for a later pass
 * over the map. A closing pass settles the controlling powers before the views are told which
 * countries changed.
 */
#include "setup/starting_relations.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/vichy_france.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "setup/political_setup.h"
#include "units/country_unit_list.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "world/map_queries.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TScenarioType;
using enum TRelations;
using TNames = std::vector<std::string_view>;

// Gives the wording for the illegal relation message. A value outside the four cases yields an
// empty text instead of running off the end of the function.
std::string_view RelationName(TRelations Relation) {
  switch (Relation) {
    case crWar:
      return "War";
    case crNeutral:
      return "Neutral";
    case crAligned:
      return "Aligned";
    case crForcePool:
      return "Force Pool";
  }
  return "";
}

// These names go to Control, so only their hexes move: to France in scDarkness and
// scDeclineAndFall, to Vichy France in the other scenarios that use the list. The ten names also
// stand in kColoniesToVichy, which changes their parent and controlling power.
const TNames kFrenchOverseas{"French Polynesia",
                             "Marquesas Islands",
                             "Guadeloupe",
                             "Martinique",
                             "St. Pierre and Miquelon",
                             "Pondicherry",
                             "Reunion",
                             "Comoros Islands",
                             "French Southern and Antarctic Territories",
                             "Scattered islands in the Indian Ocean"};
// None of these is in kColoniesToVichy. A name put in both would first get Vichy France as parent
// and controlling power and then be aligned with France.
const TNames kFreeFrenchColonies{"Cameroons",         "Chad",  "Middle Congo",
                                 "French Somaliland", "Gabon", "Ubangi-Shari"};
// For the scenarios that align the colonies with France and create no Vichy France. The names go
// to Align, so each must be a minor country, or it is reported as an illegal relation and skipped.
const TNames kFrenchColonies{"Algeria",
                             "Cameroons",
                             "Chad",
                             "Dahomey",
                             "French Guinea",
                             "French Guyana",
                             "French Indo-China",
                             "French Somaliland",
                             "French Sudan",
                             "Gabon",
                             "Ivory Coast",
                             "Madagascar",
                             "Mauritania",
                             "Middle Congo",
                             "Morocco",
                             "Niger Colony",
                             "Senegal",
                             "Syria",
                             "Togo",
                             "Tunisia",
                             "Ubangi-Shari",
                             "Upper Volta"};
const TNames kCentralAmerica{"Panama",   "Guatemala", "British Honduras", "El Salvador",
                             "Honduras", "Nicaragua", "Costa Rica"};
// The three Baltic countries are in this list, so a scenario that uses it does not call
// Soviet1940, which would have the USSR conquer them.
const TNames kAxisMinors{"Rumania", "Bulgaria", "Hungary",  "Finland",
                         "Latvia",  "Estonia",  "Lithuania"};
// Used whole by GiveFrenchColoniesToVichy, whatever shorter list a scenario hands to VichyBlock
// for alignment.
const TNames kColoniesToVichy{"Corsica",
                              "Algeria",
                              "Morocco",
                              "Tunisia",
                              "Syria",
                              "Niger Colony",
                              "French Sudan",
                              "Mauritania",
                              "Senegal",
                              "French Guinea",
                              "Upper Volta",
                              "Ivory Coast",
                              "Dahomey",
                              "Togo",
                              "Madagascar",
                              "St. Pierre and Miquelon",
                              "Guadeloupe",
                              "Martinique",
                              "French Guyana",
                              "French Polynesia",
                              "Marquesas Islands",
                              "Pondicherry",
                              "Reunion",
                              "Comoros Islands",
                              "French Southern and Antarctic Territories",
                              "Scattered islands in the Indian Ocean"};
// Conquered by Japan in 1942, in the order of each scenario's list.
const TNames kJapaneseConquestsGuadalcanal{"Andaman Islands",
                                           "British North Borneo",
                                           "Brunei",
                                           "Burma",
                                           "Christmas Island",
                                           "Cocos Island",
                                           "Gilbert Islands",
                                           "Hong Kong",
                                           "Malaya",
                                           "Nauru",
                                           "Netherlands East Indies",
                                           "East Timor",
                                           "Territory of New Guinea",
                                           "Nicobar Islands",
                                           "Philippines",
                                           "Sarawak"};
// The same sixteen names as in the other three lists of Japanese conquests; only the order
// differs, and Conquer carries out the conquests in that order. A land added here changes this
// scenario alone.
const TNames kJapaneseConquestsBruteForce{"Andaman Islands",
                                          "Nicobar Islands",
                                          "Burma",
                                          "Christmas Island",
                                          "Cocos Island",
                                          "Gilbert Islands",
                                          "Hong Kong",
                                          "Malaya",
                                          "Nauru",
                                          "East Timor",
                                          "Netherlands East Indies",
                                          "Territory of New Guinea",
                                          "British North Borneo",
                                          "Sarawak",
                                          "Brunei",
                                          "Philippines"};
const TNames kJapaneseConquestsDarkness{"Andaman Islands",
                                        "Nicobar Islands",
                                        "Burma",
                                        "Christmas Island",
                                        "Cocos Island",
                                        "Gilbert Islands",
                                        "Hong Kong",
                                        "Malaya",
                                        "Nauru",
                                        "Netherlands East Indies",
                                        "Territory of New Guinea",
                                        "East Timor",
                                        "British North Borneo",
                                        "Sarawak",
                                        "Brunei",
                                        "Philippines"};
// The Gilbert Islands belong here although the same scenario later has the United States liberate
// them: Liberate starts from what this conquest leaves.
const TNames kJapaneseConquestsDeclineAndFall{"Andaman Islands",
                                              "Nicobar Islands",
                                              "Burma",
                                              "Gilbert Islands",
                                              "Christmas Island",
                                              "Cocos Island",
                                              "Hong Kong",
                                              "Malaya",
                                              "Nauru",
                                              "Netherlands East Indies",
                                              "Territory of New Guinea",
                                              "East Timor",
                                              "British North Borneo",
                                              "Sarawak",
                                              "Brunei",
                                              "Philippines"};

// The country's hexes go to To at the start (255: no change).
void TransferHexes(TPoliticalSetup& Setup, const TGovernedArea& Country, TCountryID To) {
  // One entry for each country, so the last call wins and the order of the scenario steps decides.
  // Writing kNoCountryID takes an earlier transfer back, yet still marks the country as changed.
  Setup.HexControlTransfer[Country.ID] = To;
  Setup.ChangedCountries.set(Country.ID);
}

// Holds no data of its own, only references to the setup, the session and its country table, so it
// must not outlive them. Its methods take countries by name and turn them into relations, parents,
// conquerors or hex transfers.
class TStartingRelations {
 public:
  explicit TStartingRelations(TPoliticalSetup& Setup)
      : S(Setup), session(Setup.session), cs(*Setup.session.countries) {}

  // The country table must hold this power, for the result is used without a test. Vichy France is
  // therefore asked for only after CreateVichyFrance has run.
  TMajorCountry& Major(MC mc) const { return *cs.Major(mc); }

  // --- The operations, each over a list of names in order
  void PartOf(std::string_view Owner, TNames Names) { Assign(Owner, Names, true); }
  // Unlike PartOf, this leaves the parent alone, so the area still counts as part of its old
  // country when that country is conquered later.
  void Control(std::string_view Owner, TNames Names) { Assign(Owner, Names, false); }
  void Align(MC M, TNames Names) { Relate(M, Names, crAligned); }
  // A name here must give a sub-country through AsSubCountry, while Align and War need
  // AsMinorCountry to succeed. SetStartingRelation reports and skips a name of the wrong kind.
  void ForcePool(MC M, TNames Names) { Relate(M, Names, crForcePool); }
  void War(MC M, TNames Names) { Relate(M, Names, crWar); }

  // Works in two passes: the first conquers the named lands one by one, the second walks the whole
  // table to pass their hexes and parts to the conqueror. A conquest overrides transfers written
  // earlier for the same areas.
  void Conquer(MC mc, TNames Names) {
    TMajorCountry& M = Major(mc);
    // crNeutral is only a filler here. It passes both checks on the kind of country, so lands that
    // are no minor countries can be conquered too.
    for (std::string_view name : Names) SetStartingRelation(S, M, name, crNeutral, true);
    const TCountryTable& all = cs.AllCountries;
    std::vector<const TGovernedArea*> named;
    // A name that is not found stays in the list as null, which keeps each position in step with
    // Names; the null is skipped below.
    for (std::string_view n : Names) named.push_back(all.FindData(n));
    for (int id = 0; id < all.Count(); ++id) {
      TGovernedArea* a = all.GetItem(id);
      for (std::size_t i = 0; i < named.size(); ++i) {
        // Two kinds of area qualify: a sub-country whose parent is the conquered land, and the
        // land itself when it is its own parent. For Poland conquered by Germany, Poland's parts
        // get Germany's ID and conqueror, and so does Poland if its parent is Poland. A land with
        // another parent is left to what the first pass did.
        const bool candidate = a->IsExactly(TCountryClass::SubCountry) ||
                               a->Name() == *(Names.begin() + static_cast<std::ptrdiff_t>(i));
        if (!candidate || named[i] == nullptr || a->Parent() != named[i]) continue;
        TransferHexes(S, *a, M.ID);
        a->Conqueror = &M;
      }
    }
  }

  // Lands that fell before the scenario's date: the conqueror's already,
  // with their hexes as the start's control left them (the Ukraine's
  // eastern edge may still be Soviet) and their units where the set-up
  // lists put them.
  void Fallen(MC mc, TNames Names) {
    TMajorCountry& M = Major(mc);
    for (std::string_view name : Names) {
      // A fallen minor that nobody has aligned also gets a controlling power in
      // FixControllingPower, so Fallen has to come before that closing pass.
      if (TGovernedArea* c = FindStartingCountry(session, name)) c->Conqueror = &M;
    }
  }

  // Lands a power holds to protect them, not as their enemy: their hexes
  // are its and, where they are no country of their own, it controls them.
  void Protect(std::string_view Owner, TNames Names) {
    // Control alone moves the hexes. If Owner is unknown or no major power, the loop below sets
    // nothing further.
    Control(Owner, Names);
    TGovernedArea* owner = FindStartingCountry(session, Owner);
    TMajorCountry* power = owner != nullptr ? owner->AsMajorCountry() : nullptr;
    for (std::string_view name : Names) {
      TGovernedArea* c = FindStartingCountry(session, name);
      // A minor country or anything above it keeps its own controlling power and only its hexes
      // move.
      if (c != nullptr && power != nullptr && !c->IsAtLeast(TCountryClass::MinorCountry)) {
        c->SetControllingMajorPower(power);
      }
    }
  }

  // Undoes a conquest made earlier in the same scenario, so the conqueror's step must come first.
  // Only minor countries whose names match exactly are treated; other names have no effect on the
  // table.
  void Liberate(MC mc, TNames Names) {
    TMajorCountry& M = Major(mc);
    for (std::string_view name : Names) FindStartingCountry(session, name);
    const TCountryTable& all = cs.AllCountries;
    for (int id = 0; id < all.Count(); ++id) {
      TMinorCountry* a = all.GetItem(id)->AsMinorCountry();
      if (a == nullptr) continue;
      bool listed = false;
      for (std::string_view n : Names) listed = listed || a->Name() == n;
      if (!listed) continue;
      // The country's own counters leave: militia to the reserve, the rest
      // out of the game as a conquered country's; factories stay.
      std::vector<TUnit*> own;
      // The units are copied out first, since sending counters to the reserve or out of the game
      // may change the list being walked.
      for (std::int32_t i = 0; i < a->CUnits().Count(); ++i) own.push_back(a->CUnits().GetItem(i));
      for (TUnit* unit : own) {
        if (dynamic_cast<const TFactoryUnit*>(unit) != nullptr) continue;
        if (unit->UnitType() == TUnitType::utMilitia) {
          PlaceUnitInReserve(session, *unit);
        } else {
          RemoveConqueredUnit(session, *unit);
        }
      }
      M.Liberate(*a);
      a->Liberator = &M;
      // The country's own ID replaces the conqueror's in the transfer table. Ethiopia, for
      // example, first gets Italy's ID from ItalianAfrica and then its own, and as a minor country
      // its hexes then go to its own starting controller.
      TransferHexes(S, *a, a->ID);
    }
  }

  // C's government sits in H; a home that is no country of its own (the
  // United Kingdom, a part of the Commonwealth in the country files) is
  // its home country's.
  void NewHome(std::string_view C, std::string_view H) {
    TGovernedArea* country = FindStartingCountry(session, C);
    TGovernedArea* home = FindStartingCountry(session, H);
    // If either name is not found the exile is dropped and the country keeps the home it had.
    if (country == nullptr || home == nullptr) return;
    TMinorCountry* exiled = country->AsMinorCountry();
    TMinorCountry* seat =
        home->AsMinorCountry() != nullptr ? home->AsMinorCountry() : home->HomeCountry();
    if (exiled != nullptr) exiled->NewHomeCountry = seat;
  }

  // --- The blocks
  void ItalianAfrica() {
    // Call this before the Commonwealth's conquest of Eritrea and Italian Somaliland and before
    // the liberation of Ethiopia; run later, it would align or conquer them for Italy again.
    Align(MC::mcItaly, {"Eritrea", "Italian Somaliland", "Libya"});
    Conquer(MC::mcItaly, {"Ethiopia"});
  }
  void BalkanBorder() {
    // The new parent also counts for the hexes: Transylvania is entered under Hungary's ID, so
    // unless alternate control applies, whoever controls Hungary at the start gets them.
    PartOf("Hungary", {"Transylvania"});
    PartOf("Bulgaria", {"South Dobruja"});
  }
  void Soviet1940() {
    // The first two areas become parts of the USSR, while Eastern Poland changes only its hexes
    // and keeps its parent. Germany's conquest of Poland must therefore come first: Conquer hands
    // over the sub-countries whose parent is Poland, and would overwrite the Soviet entry if
    // Eastern Poland is one of them.
    PartOf("USSR", {"Finnish Borderlands", "Bessarabia"});
    Control("USSR", {"Eastern Poland"});
    Conquer(MC::mcUSSR, {"Estonia", "Latvia", "Lithuania"});
  }
  void CreateVichy() {
    CreateVichyFrance(session, Major(MC::mcGermany));
    // Owner and member are the same country: it becomes its own parent and its hexes are entered
    // under its own ID.
    PartOf("Vichy France", {"Vichy France"});
  }
  // The order is fixed: the country is created, the listed colonies are aligned with it, then the
  // full list of colonies gets it as parent and controlling power. Steps that take a colony away
  // again, such as the conquest of Syria, must follow this block.
  void VichyBlock(TNames Colonies) {
    CreateVichy();
    Align(MC::mcVichyFrance, Colonies);
    GiveFrenchColoniesToVichy();
  }
  void RenameFranceWithHome() {
    RenameFrance(session);
    // Free France is looked up by that name from here on, so every step that names it has to come
    // after the renaming. Scenarios that never rename the country go on using France.
    NewHome("Free France", "Gabon");
  }
  // Aligns the colonies before the renaming and declares the wars after it, as the war lists look
  // the country up by its new name. Scenarios that also align Syria with France write these steps
  // out instead of calling the block.
  void FreeFranceBlock() {
    Align(MC::mcFrance, kFreeFrenchColonies);
    RenameFranceWithHome();
    War(MC::mcGermany, {"Free France"});
    War(MC::mcItaly, {"Free France"});
  }
  void GiveFrenchColoniesToVichy() {
    TMajorCountry& vichy = Major(MC::mcVichyFrance);
    // Takes the whole list, so Syria gets Vichy France as parent even where a scenario left it out
    // of the alignment. Colonies that are not found are passed over.
    for (std::string_view name : kColoniesToVichy) {
      TGovernedArea* colony = FindStartingCountry(session, name);
      if (colony == nullptr) continue;
      colony->SetParent(&vichy);
      colony->SetControllingMajorPower(&vichy);
    }
    TKROVGame& game = *session.Game();
    // Every group starts under Vichy control except vgEAfrica. The fill must come first, or it
    // would set that group again.
    game.VichyControl.fill(true);
    game.VichyControl[static_cast<std::size_t>(TVichyGroup::vgEAfrica)] = false;
  }
  // Sets only the parent and the controlling power; no hex transfer is entered.
  void GiveFaeroesToCommonwealth() {
    TGovernedArea* faeroes = FindStartingCountry(session, "Faeroes");
    if (faeroes == nullptr) return;
    faeroes->SetParent(&Major(MC::mcCommonwealth));
    faeroes->SetControllingMajorPower(&Major(MC::mcCommonwealth));
  }
  void NeutralThisYear(MC mc) { Major(mc).SetNeutralThisYear(true); }

  // The closing pass over the table.
  void FixControllingPower() {
    // Depends on the conquerors and alignments left by the scenario steps, so it must run once
    // they are all done.
    const TCountryTable& all = cs.AllCountries;
    for (int id = 0; id < all.Count(); ++id) {
      TGovernedArea* c = all.GetItem(id);
      // The exact class test keeps major powers out of the two steps for minors, even if
      // AsMinorCountry would accept them.
      TMinorCountry* minor =
          c->IsExactly(TCountryClass::MinorCountry) ? c->AsMinorCountry() : nullptr;
      if (minor != nullptr && minor->Conqueror != nullptr && minor->AlignedWith() == nullptr) {
        // Poland is the one exception to the search by distance: when conquered and unaligned it
        // goes to the Commonwealth, however near another opponent lies.
        if (cs.Is(minor, TNamedCountry::ncPoland)) {
          minor->SetControllingMajorPower(&Major(MC::mcCommonwealth));
        } else {
          NearestOpponentControls(*minor);
        }
      }
      // Each major power serves as its own force pool power.
      if (TMajorCountry* major = c->AsMajorCountry()) major->SetForcePoolMP(major);
      TMajorCountry* parent = c->Parent() != nullptr ? c->Parent()->AsMajorCountry() : nullptr;
      // A minor country whose parent is a major power is aligned with it unless it already has an
      // alignment. A conquered minor can meet this test as well as the one above.
      if (parent != nullptr && minor != nullptr && minor->AlignedWith() == nullptr) {
        parent->AlignCountry(*minor, false, false, nullptr, false);
      }
    }
  }

  void ShowChangedCountries() {
    // Walks every possible ID rather than the table, as the bits are indexed by ID. A country
    // moved by several steps is announced once, after its last change.
    for (int id = 0; id < 256; ++id) {
      if (S.ChangedCountries.test(static_cast<std::size_t>(id))) {
        session.Views().ChangeDisplayedCountry(id);
      }
    }
  }

  // These stay public because ScenarioSteps and SetRelationships reach the session and the country
  // table through this object.
  TPoliticalSetup& S;
  Session& session;
  CountryState& cs;

 private:
  void Relate(MC mc, TNames Names, TRelations Relation) {
    TMajorCountry& M = Major(mc);
    // Each name is handled on its own, so one that is unknown or of the wrong kind does not stop
    // those after it.
    for (std::string_view name : Names) SetStartingRelation(S, M, name, Relation);
  }

  void Assign(std::string_view Owner, TNames Names, bool Parent) {
    TGovernedArea* owner = nullptr;
    // An empty owner is allowed and means none: the transfer is then reset to kNoCountryID and
    // PartOf also clears the parent. An owner that is named but not found ends the whole call,
    // while a missing member is merely skipped.
    if (!Owner.empty()) {
      owner = FindStartingCountry(session, Owner);
      if (owner == nullptr) return;
    }
    for (std::string_view name : Names) {
      TGovernedArea* c = FindStartingCountry(session, name);
      if (c == nullptr) continue;
      if (Parent) c->SetParent(owner);
      // Control of Crete by Germany, for instance, stores Germany's ID under Crete's; the control
      // on the map itself changes only in the later pass.
      TransferHexes(S, *c, owner != nullptr ? owner->ID : kNoCountryID);
    }
  }

  // The nearest major power in the game of another side than the
  // conqueror, capital to capital, controls a conquered country that
  // nobody has aligned.
  void NearestOpponentControls(TMinorCountry& c) {
    // The start value is also a limit: a power 10000 or more hexes away is never chosen. If none
    // qualifies, the controlling power stays as it was.
    std::uint16_t best = 10000;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* m = cs.Major(static_cast<MC>(mc));
      // The caller must have made sure that the country has a conqueror, as its side is read here.
      // Powers on that side are ruled out, the conqueror among them.
      if (m == nullptr || !m->LegalMajorCountry() || m->Side() == c.Conqueror->Side()) continue;
      const std::uint16_t distance = PlainHexDistance(m->Capital(), c.Capital());
      // The strict comparison lets the first power in MC order win a tie: with distances 30, 22
      // and 22 the second one is set and kept.
      if (distance < best) {
        best = distance;
        c.SetControllingMajorPower(m);
      }
    }
  }
};

// Decided from the scenarios' dates: lands conquered before a start are
// conquered at it, so the first conquest step of the game finds nothing new:
// Crete (taken by Germany in June 1941), Guam and Wake (by Japan in December
// 1941) and the Ukraine (held by Germany from the autumn of 1941 until 1943)
// wherever the start gives their cities to the conqueror. Greenland and
// Iceland were occupied by the United States in 1941 by agreement, to keep
// them from Germany: a protection, not a conquest (Protect).
void ScenarioSteps(TStartingRelations& r) {
  // The order inside a case matters. Alignments and conquests of one country follow each other on
  // purpose, and transfers overwrite earlier ones, so check each name in a line before moving it.
  switch (r.session.setup.scenario) {
    case scBarbarossa:
      r.BalkanBorder();
      r.Align(MC::mcGermany, {"Rumania"});
      r.Conquer(MC::mcGermany, {"Belgium", "Denmark", "France", "Greece", "Netherlands", "Norway",
                                "Poland", "Yugoslavia"});
      // Comes after the conquest of Greece, so that Crete's hexes go to the Commonwealth whatever
      // that conquest entered for them.
      r.Control("Commonwealth", {"Crete"});
      r.Control("Germany", {"Syria"});
      r.War(MC::mcGermany, {"Commonwealth"});
      // Italy is put under Germany through its controlling power alone; this line records no
      // alignment, conquest or hex transfer.
      r.Major(MC::mcItaly).SetControllingMajorPower(&r.Major(MC::mcGermany));
      r.Soviet1940();
      r.NeutralThisYear(MC::mcUSSR);
      break;
    case scGuadalcanal:
      r.ItalianAfrica();
      r.Align(MC::mcCommonwealth, {"Belgian Congo", "Netherlands", "Netherlands East Indies"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Italian Somaliland"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.War(MC::mcItaly, {"Commonwealth", "United States", "USSR"});
      r.NewHome("Netherlands", "United Kingdom");
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "Syria", "French Guyana", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta"});
      r.Align(MC::mcGermany, {"Rumania", "Bulgaria", "Iraq"});
      r.Conquer(MC::mcGermany,
                {"Belgium", "Denmark", "Greece", "Netherlands", "Norway", "Poland", "Yugoslavia"});
      r.Control("Vichy France", kFrenchOverseas);
      r.War(MC::mcGermany, {"Commonwealth", "United States", "USSR"});
      // Iraq has just been aligned with Germany and Syria given to Vichy France, so the conquest
      // has to follow both steps.
      r.Conquer(MC::mcCommonwealth, {"Iraq", "Syria"});
      r.FreeFranceBlock();
      r.Align(MC::mcUnitedStates, kCentralAmerica);
      r.Control("United States", {"New Caledonia"});
      r.Protect("United States", {"Greenland", "Iceland"});
      r.Align(MC::mcJapan, {"French Indo-China", "Siam", "Korea", "Manchuria"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.Conquer(MC::mcJapan, kJapaneseConquestsGuadalcanal);
      r.War(MC::mcJapan, {"China", "Commonwealth", "Free France", "United States"});
      r.Fallen(MC::mcJapan, {"Guam", "Wake Island"});
      break;
    // The two scenarios share one list. No Vichy France is created in it, so the French colonies
    // are aligned with France itself.
    case scFascistTide:
    case scGlobalWar:
      r.ItalianAfrica();
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya"});
      r.ForcePool(MC::mcCommonwealth, {"Burma"});
      r.Align(MC::mcFrance, kFrenchColonies);
      r.ForcePool(MC::mcFrance, {"Senegal"});
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.War(MC::mcJapan, {"China"});
      break;
    case scDayOfInfamy:
      r.Conquer(MC::mcUSSR, {"Persia"});
      r.ItalianAfrica();
      r.War(MC::mcItaly, {"Commonwealth", "USSR"});
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya", "Belgian Congo", "Netherlands",
                                   "Netherlands East Indies", "Norway"});
      r.ForcePool(MC::mcCommonwealth, {"Burma"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Italian Somaliland"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      // Here the Commonwealth is the one declaring war; in the other scenarios where the two are
      // at war, Germany declares it.
      r.War(MC::mcCommonwealth, {"Germany"});
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "French Guyana", "Syria", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta"});
      r.War(MC::mcGermany, {"USSR"});
      r.Conquer(MC::mcCommonwealth, {"Iraq", "Syria"});
      r.Control("Vichy France", kFrenchOverseas);
      r.FreeFranceBlock();
      r.NewHome("Netherlands", "Netherlands East Indies");
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.NeutralThisYear(MC::mcUnitedStates);
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.War(MC::mcJapan, {"China"});
      r.Fallen(MC::mcGermany, {"Ukraine"});
      break;
    case scMissedTheBus:
      r.BalkanBorder();
      r.ItalianAfrica();
      r.War(MC::mcItaly, {"Commonwealth"});
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya", "Belgian Congo", "Norway", "Netherlands",
                                   "Netherlands East Indies"});
      r.ForcePool(MC::mcCommonwealth, {"Burma"});
      // French Indo-China is aligned with Vichy France only in this scenario. Several others give
      // it to Japan, whose alignment list below leaves it out.
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "French Guyana", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta", "Syria", "French Indo-China"});
      r.Conquer(MC::mcGermany, {"Belgium", "Denmark", "Netherlands", "Norway", "Poland"});
      r.GiveFaeroesToCommonwealth();
      r.Control("Vichy France", kFrenchOverseas);
      r.War(MC::mcGermany, {"Commonwealth"});
      r.FreeFranceBlock();
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "Netherlands East Indies");
      r.Soviet1940();
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.War(MC::mcJapan, {"China"});
      break;
    case scLebensraum:
      r.BalkanBorder();
      r.ItalianAfrica();
      r.War(MC::mcItaly, {"Commonwealth"});
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya", "Belgian Congo", "Norway", "Greece",
                                   "Netherlands", "Netherlands East Indies"});
      r.ForcePool(MC::mcCommonwealth, {"Burma"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Italian Somaliland"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "Syria", "French Guyana", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta"});
      r.War(MC::mcVichyFrance, {"Commonwealth"});
      r.Align(MC::mcGermany, {"Rumania", "Bulgaria", "Iraq"});
      r.Conquer(MC::mcGermany,
                {"Belgium", "Denmark", "Greece", "Netherlands", "Norway", "Poland", "Yugoslavia"});
      r.GiveFaeroesToCommonwealth();
      // The conquest of Greece above may have entered Crete for Germany, so this line must stay
      // below it.
      r.Control("Commonwealth", {"Crete"});
      r.Control("Vichy France", kFrenchOverseas);
      r.War(MC::mcGermany, {"Commonwealth"});
      r.FreeFranceBlock();
      // Has to follow the Free France block, which brings in the name it looks up.
      r.War(MC::mcVichyFrance, {"Free France"});
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "Netherlands East Indies");
      r.Soviet1940();
      r.NeutralThisYear(MC::mcUSSR);
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.War(MC::mcJapan, {"China"});
      break;
    case scWakingGiant:
      r.BalkanBorder();
      r.ItalianAfrica();
      r.War(MC::mcItaly, {"Commonwealth", "USSR"});
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya", "Belgian Congo", "Norway", "Greece",
                                   "Netherlands", "Netherlands East Indies"});
      r.ForcePool(MC::mcCommonwealth, {"Burma"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Iraq", "Italian Somaliland"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "French Guyana", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta"});
      r.War(MC::mcVichyFrance, {"Commonwealth"});
      r.Align(MC::mcGermany, kAxisMinors);
      r.Conquer(MC::mcGermany,
                {"Belgium", "Denmark", "Greece", "Netherlands", "Norway", "Poland", "Yugoslavia"});
      r.GiveFaeroesToCommonwealth();
      // KeepsOwnControl exempts Crete in this scenario, so this transfer holds even where the map
      // has an alternate controller for the year.
      r.Control("Germany", {"Crete"});
      r.Control("Vichy France", kFrenchOverseas);
      r.War(MC::mcGermany, {"Commonwealth", "USSR"});
      r.Align(MC::mcFrance, kFreeFrenchColonies);
      // Syria is missing from the Vichy alignment above, yet the Vichy block has already made
      // Vichy France its parent and controlling power. Aligning it with France therefore has to
      // come after that block.
      r.Align(MC::mcFrance, {"Syria"});
      r.RenameFranceWithHome();
      r.War(MC::mcGermany, {"Free France"});
      r.War(MC::mcItaly, {"Free France"});
      r.War(MC::mcVichyFrance, {"Free France"});
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "Netherlands East Indies");
      r.Conquer(MC::mcUSSR, {"Persia"});
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.NeutralThisYear(MC::mcUnitedStates);
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.War(MC::mcJapan, {"China"});
      r.Fallen(MC::mcGermany, {"Crete", "Ukraine"});
      break;
    case scBruteForce:
      r.BalkanBorder();
      r.ItalianAfrica();
      r.Align(MC::mcCommonwealth, {"Burma", "Malaya", "Belgian Congo", "Norway", "Greece",
                                   "Netherlands", "Netherlands East Indies"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Iraq", "Italian Somaliland"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.War(MC::mcItaly, {"Commonwealth", "United States", "USSR"});
      r.VichyBlock({"Algeria", "Dahomey", "French Guinea", "French Guyana", "French Sudan",
                    "Ivory Coast", "Madagascar", "Mauritania", "Morocco", "Niger Colony", "Senegal",
                    "Togo", "Tunisia", "Upper Volta"});
      r.War(MC::mcVichyFrance, {"Commonwealth"});
      r.Align(MC::mcGermany, kAxisMinors);
      r.Conquer(MC::mcGermany,
                {"Belgium", "Denmark", "Greece", "Netherlands", "Norway", "Poland", "Yugoslavia"});
      r.GiveFaeroesToCommonwealth();
      r.Control("Germany", {"Crete"});
      r.Control("Vichy France", kFrenchOverseas);
      r.War(MC::mcGermany, {"Commonwealth", "United States", "USSR"});
      r.Align(MC::mcFrance, kFreeFrenchColonies);
      r.Align(MC::mcFrance, {"Syria"});
      r.RenameFranceWithHome();
      r.War(MC::mcGermany, {"Free France"});
      r.War(MC::mcItaly, {"Free France"});
      r.War(MC::mcVichyFrance, {"Free France"});
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "United Kingdom");
      r.Conquer(MC::mcUSSR, {"Persia"});
      r.Align(MC::mcUnitedStates, {"Philippines"});
      r.Protect("United States", {"Greenland", "Iceland"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China", "Siam"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.Conquer(MC::mcJapan, kJapaneseConquestsBruteForce);
      // Control moves the hexes but sets no conqueror; the Fallen step at the end of the case adds
      // that for Wake Island.
      r.Control("Japan", {"Wake Island"});
      r.War(MC::mcJapan, {"China", "Commonwealth", "Free France", "United States"});
      r.Fallen(MC::mcGermany, {"Crete", "Ukraine"});
      r.Fallen(MC::mcJapan, {"Guam", "Wake Island"});
      break;
    case scDarkness:
      r.BalkanBorder();
      r.ItalianAfrica();
      r.War(MC::mcItaly, {"Commonwealth", "United States", "USSR"});
      r.Align(MC::mcCommonwealth,
              {"Belgian Congo", "Norway", "Greece", "Netherlands", "Netherlands East Indies"});
      // Libya joins the list here. ItalianAfrica has aligned it with Italy first, so the conquest
      // must stay below that call.
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Iraq", "Italian Somaliland", "Libya"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.Align(MC::mcGermany, kAxisMinors);
      r.Conquer(MC::mcGermany, {"Belgium", "Denmark", "Greece", "France", "Netherlands", "Norway",
                                "Poland", "Yugoslavia", "Corsica"});
      r.GiveFaeroesToCommonwealth();
      r.Control("Germany", {"Crete"});
      r.War(MC::mcGermany, {"Commonwealth", "United States", "USSR"});
      // Germany has conquered France and no Vichy France is created, so the colonies are aligned
      // with France, which the later steps still look up under that name.
      r.Align(MC::mcFrance, kFrenchColonies);
      r.ForcePool(MC::mcFrance, {"Senegal"});
      r.Control("France", {"New Caledonia"});
      r.Control("France", kFrenchOverseas);
      r.NewHome("France", "Gabon");
      r.War(MC::mcGermany, {"France"});
      r.War(MC::mcItaly, {"France"});
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "United Kingdom");
      r.Conquer(MC::mcUSSR, {"Persia"});
      r.Align(MC::mcUnitedStates, kCentralAmerica);
      r.Align(MC::mcUnitedStates, {"Philippines", "Brazil"});
      r.Protect("United States", {"Greenland", "Iceland"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China", "Siam"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.Conquer(MC::mcJapan, kJapaneseConquestsDarkness);
      r.Control("Japan", {"Wake Island"});
      r.War(MC::mcJapan, {"China", "Commonwealth", "France", "United States"});
      r.Fallen(MC::mcGermany, {"Crete", "Ukraine"});
      r.Fallen(MC::mcJapan, {"Guam", "Wake Island"});
      break;
    case scDeclineAndFall:
      r.BalkanBorder();
      // Replaces the ItalianAfrica block: Eritrea, Italian Somaliland and Libya are conquered by
      // the Commonwealth below without first being aligned with Italy. Ethiopia is still conquered
      // first, to be liberated afterwards.
      r.Conquer(MC::mcItaly, {"Ethiopia"});
      r.Align(MC::mcCommonwealth,
              {"Belgian Congo", "Norway", "Greece", "Netherlands", "Netherlands East Indies"});
      r.War(MC::mcItaly, {"Commonwealth", "United States", "USSR"});
      r.Conquer(MC::mcCommonwealth, {"Eritrea", "Iraq", "Italian Somaliland", "Libya", "Italy"});
      r.Liberate(MC::mcCommonwealth, {"Ethiopia"});
      r.Align(MC::mcGermany, kAxisMinors);
      r.Conquer(MC::mcGermany, {"Belgium", "Denmark", "Greece", "France", "Netherlands", "Norway",
                                "Poland", "Yugoslavia"});
      r.GiveFaeroesToCommonwealth();
      r.Control("Germany", {"Crete"});
      r.War(MC::mcGermany, {"Commonwealth", "United States", "USSR"});
      r.Align(MC::mcFrance, kFrenchColonies);
      r.ForcePool(MC::mcFrance, {"Senegal"});
      r.Control("France", {"New Caledonia"});
      r.Control("France", kFrenchOverseas);
      r.NewHome("France", "Gabon");
      r.War(MC::mcGermany, {"France"});
      r.War(MC::mcItaly, {"France"});
      r.NewHome("Belgium", "United Kingdom");
      r.NewHome("Netherlands", "United Kingdom");
      r.Conquer(MC::mcUSSR, {"Persia"});
      r.Align(MC::mcJapan, {"Korea", "Manchuria", "French Indo-China", "Siam"});
      r.ForcePool(MC::mcJapan, {"Korea", "Manchuria"});
      r.Conquer(MC::mcJapan, kJapaneseConquestsDeclineAndFall);
      r.Control("Japan", {"Wake Island"});
      r.War(MC::mcJapan, {"China", "Commonwealth", "France", "United States"});
      r.Align(MC::mcUnitedStates, kCentralAmerica);
      r.Align(MC::mcUnitedStates, {"Philippines", "Brazil"});
      r.Protect("United States", {"Greenland", "Iceland"});
      r.Conquer(MC::mcUnitedStates, {"Marshall Islands", "Sardinia"});
      // Must follow Japan's conquests, which include these islands; placed earlier, the liberation
      // would be overwritten.
      r.Liberate(MC::mcUnitedStates, {"Gilbert Islands"});
      r.Fallen(MC::mcGermany, {"Crete"});
      r.Fallen(MC::mcJapan, {"Guam", "Wake Island"});
      break;
    default:
      // Only the scenario's own steps are missing after this message: SetRelationships still goes
      // on to its closing passes.
      r.session.Messages().Show(platform::MessageKind::Error, political_setup_ids::kUnknownScenario,
                                "GameData.SetRelationships - unknown scenario.");
      break;
  }
}

}  // namespace

// Carries out one relation between a power and a named country, or a conquest when Conquer is set,
// in which case the relation serves only for the checks. An unknown name ends the call without any
// change.
void SetStartingRelation(TPoliticalSetup& Setup, TMajorCountry& M, std::string_view Name,
                         TRelations Relation, bool Conquer) {
  Session& session = Setup.session;
  TGovernedArea* c = FindStartingCountry(session, Name);
  if (c == nullptr) return;
  const bool forcePool = Relation == crForcePool && c->AsSubCountry() == nullptr;
  // The war lists name major powers such as the Commonwealth, so a major power has to answer
  // AsMinorCountry as well to get through. The casts in the switch below rely on these two checks.
  const bool minorOnly =
      (Relation == crWar || Relation == crAligned) && c->AsMinorCountry() == nullptr;
  if (forcePool || minorOnly) {
    session.Messages().Show(platform::MessageKind::Error, political_setup_ids::kIllegalRelation,
                            "Illegal relation: " + M.Name() + " -> " + c->Name() + " (" +
                                std::string(RelationName(Relation)) + ").");
    return;
  }
  if (!Conquer) {
    switch (Relation) {
      case crWar:
        M.DeclareWar(*c->AsMinorCountry(), true);
        break;
      case crAligned:
        M.AlignCountry(*c->AsMinorCountry(), false, false, nullptr, false);
        break;
      case crForcePool:
        M.AddToForcePool(*c->AsSubCountry());
        break;
      // Neutral without a conquest changes nothing.
      case crNeutral:
        break;
    }
    return;
  }
  const TCountryTable& all = session.countries->AllCountries;
  // A conquest is complete unless another minor country has this one as its parent. If the
  // Netherlands were the parent of a minor in the East Indies, taking the Netherlands alone would
  // not be complete. The country itself is left out of the test, as it may be its own parent.
  bool completely = true;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* other = all.GetItem(id);
    if (other != c && other->AsMinorCountry() != nullptr && other->Parent() == c)
      completely = false;
  }
  M.ConquerCountry(*c, completely, false, false, false);
  // A minor gets no transfer at this point, since StartingController looks at its conqueror;
  // Conquer may still enter one afterwards. An area that is no minor country needs the entry to
  // pass straight to the conqueror.
  if (c->AsMinorCountry() == nullptr) TransferHexes(Setup, *c, M.ID);
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* part = all.GetItem(id);
    // Parts of the country go with it. Other minor countries under the same parent are not
    // touched, which is what the completeness test above is about.
    if (part->IsExactly(TCountryClass::SubCountry) && part->Parent() == c) {
      TransferHexes(Setup, *part, M.ID);
    }
  }
}

// Runs the common relations first, then the scenario's own, so that a scenario can override them,
// and last the closing passes.
void SetRelationships(TPoliticalSetup& Setup) {
  TStartingRelations r(Setup);
  Session& session = Setup.session;
  CountryState& cs = r.cs;
  // Reads the legal countries as they stand, before this game's are made.
  if (TGovernedArea* aoi = cs.Named(TNamedCountry::ncAOI);
      aoi != nullptr && session.setup.legalCountries.test(aoi->ID)) {
    // As its own parent it no longer counts as a part of another country, so a conquest of its
    // former parent does not sweep it along.
    aoi->SetParent(aoi);
  }
  // Starts in 1939 or later have Austria as a part of Germany; a start in 1938 or before leaves it
  // alone.
  if (session.setup.currentScenario.StartYear > 1938) r.PartOf("Germany", {"Austria"});
  r.Align(MC::mcGermany, {"Czechoslovakia"});
  // Italy is itself conquered in this scenario, and Albania is aligned with Germany instead.
  if (session.setup.scenario == scDeclineAndFall) {
    r.Align(MC::mcGermany, {"Albania"});
  } else {
    r.Align(MC::mcItaly, {"Albania"});
  }
  r.Align(MC::mcUSSR, {"Mongolia"});
  // Burma and Malaya are left to the scenario lists, as not every scenario aligns them with the
  // Commonwealth.
  r.Align(MC::mcCommonwealth, {"Aden",
                               "Anglo-Egyptian Sudan",
                               "Bechuanaland",
                               "British Guyana",
                               "British Honduras",
                               "Ceylon",
                               "Egypt",
                               "Gambia",
                               "Gold Coast",
                               "Transjordan",
                               "Kenya",
                               "Nigeria",
                               "Northern Rhodesia",
                               "Nyasaland",
                               "Palestine",
                               "Sierra Leone",
                               "Southern Rhodesia",
                               "South West Africa",
                               "Tanganyika",
                               "Uganda"});
  r.ForcePool(MC::mcGermany, {"German SS"});
  r.Align(MC::mcJapan, {"Formosa"});
  // A country can be both aligned with a power and in its force pool; where a name is in both
  // kinds of list, the alignment comes first.
  r.ForcePool(MC::mcJapan, {"Formosa"});
  r.ForcePool(MC::mcChina, {"Communist China", "Nationalist China"});
  r.ForcePool(MC::mcCommonwealth,
              {"Australia", "Canada", "India", "New Zealand", "South Africa", "United Kingdom"});
  r.ForcePool(MC::mcUSSR, {"Mongolia"});
  if (OptionOn(session, TOptionalRule::Siberians)) r.ForcePool(MC::mcUSSR, {"Siberia"});
  ScenarioSteps(r);
  // Placed after the scenario's steps because it looks for countries that were conquered and that
  // none of those steps has aligned.
  r.FixControllingPower();
  // Comes last, so the views are told of the changes when parents, conquerors and controlling
  // powers are settled.
  r.ShowChangedCountries();
}

}  // namespace veltrana
