/*
 * Narrows a list of offered units by the ticked kind, country, movement and range boxes, and keeps
 * a selected flag for each unit shown. FormShow sets the boxes from the offered units; after that
 * the filter clicks go through UpdateStackDisplay, which lets FixBoxes settle kinds and section,
 * then refills Displayed by Passes and selects the selectable rows again. Displayed and
 * RowSelected run in parallel and must change together. OKClick copies the selected rows to
 * Picked, and ChooseUnitsToPickUp hands them to the caller. The lists hold plain pointers to units
 * that belong elsewhere.
 */
#include "panels/select_units_form.h"

#include <algorithm>
#include <initializer_list>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "game/options.h"
#include "game/session.h"
#include "platform/messages.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUnitType;

// These kinds may be ticked side by side outside the set-up; KindClick lets frogmen join them.
constexpr TSelectUnitsForm::TKind kSurfaceKinds[] = {
    TSelectUnitsForm::kCarriers,       TSelectUnitsForm::kBattleships,
    TSelectUnitsForm::kHeavyCruisers,  TSelectUnitsForm::kLightCruisers,
    TSelectUnitsForm::kAuxiliaryCruisers, TSelectUnitsForm::kTransports,
    TSelectUnitsForm::kConvoys};

// Both ends are included. The test relies on the order in which TUnitType declares its values, so
// a type inserted there can change a unit's kind.
bool Between(TUnitType T, TUnitType Low, TUnitType High) {
  return static_cast<int>(T) >= static_cast<int>(Low) && static_cast<int>(T) <= static_cast<int>(High);
}

bool SurfaceKind(TSelectUnitsForm::TKind Kind) {
  return std::find(std::begin(kSurfaceKinds), std::end(kSurfaceKinds), Kind) != std::end(kSurfaceKinds);
}

// The first unit of the kind a transport carries, or of the units on it.
TUnit* CarriedUnit(const TUnit& U, int Link) {
  // Links count from 1. A trtyIng2 transport has two, a trtyIng1 transport one and other units
  // none, so link 2 of a trtyIng1 gives null without GetTransLink being asked.
  const TTransType t = U.TransType();
  const int links = t == TTransType::trtyIng2 ? 2 : t == TTransType::trtyIng1 ? 1 : 0;
  return Link <= links ? U.GetTransLink(Link) : nullptr;
}

}  // namespace

// The captions stand in the order of TKind and must be moved along with it.
const char* TSelectUnitsForm::KindCaption(TKind Kind) {
  static constexpr const char* captions[kKindCount] = {
      "Aircraft Carriers", "Battleships", "Heavy Cruisers", "Light Cruisers",
      "Auxiliary Cruisers", "Transports", "Convoys", "Submarines",
      "Frogmen", "Air Units", "Land Units", "Special Units"};
  return Kind < kKindCount ? captions[Kind] : "";
}

// Most kinds go by the type's value, but kSpecial goes by the unit's class, so nothing here keeps
// a special unit from being of a second kind as well. kLand takes every type declared before
// utCarrier.
bool TSelectUnitsForm::OfKind(const TUnit& U, TKind Kind) {
  const TUnitType t = U.UnitType();
  switch (Kind) {
    case kCarriers:
      return t == utCarrier || t == utLightCarrier || t == utASWCarrier;
    case kBattleships:
      return t == utBattleship;
    case kHeavyCruisers:
      return t == utCruiser;
    case kLightCruisers:
      return t == utLightCruiser;
    case kAuxiliaryCruisers:
      return t == utAuxiliaryCruiser;
    case kTransports:
      return Between(t, utAmphibious, utLiner);
    case kConvoys:
      return t == utConvoy;
    case kSubmarines:
      return t == utSubmarine;
    case kFrogmen:
      return t == utFrogmen;
    case kAir:
      return Between(t, utFighter, utABomb);
    case kLand:
      return static_cast<int>(t) < static_cast<int>(utCarrier);
    case kSpecial:
      return dynamic_cast<const TSpecialUnit*>(&U) != nullptr;
    default:
      return false;
  }
}

TSelectUnitsForm::TSelectUnitsForm(Session& session, std::vector<TUnit*> Offered)
    : SelUnitsStack(std::move(Offered)), session_(session) {
  // Later loops use the pointers without a test, so nulls must go here.
  std::erase(SelUnitsStack, nullptr);
  InSetup = InSettingUpPhaseNow(session);
  FrogmenVisible = OptionOn(session, TOptionalRule::Frogmen);
}

// With the section buttons hidden the answer depends on Displayed, so it can change whenever the
// list is refilled.
int TSelectUnitsForm::GetSelectedSection() const {
  if (SectionsVisible) return SectionChecked >= 0 && SectionChecked <= 4 ? SectionChecked : 4;
  for (const TUnit* U : Displayed) {
    if (U->Selectable()) return U->Section();
  }
  return 4;
}

bool TSelectUnitsForm::AnySelectableOfKindInSection(TKind Kind, int Section) const {
  return std::any_of(SelUnitsStack.begin(), SelUnitsStack.end(), [&](const TUnit* U) {
    return U->Selectable() && OfKind(*U, Kind) && U->Section() == Section;
  });
}

// One ticked kind that fits is enough, but the home country must be ticked too. A unit without a
// home country never passes here.
bool TSelectUnitsForm::PassesKindAndCountry(const TUnit& U) const {
  bool kind = false;
  for (int k = 0; k < kKindCount && !kind; ++k) {
    kind = Kinds[static_cast<std::size_t>(k)].Checked && OfKind(U, static_cast<TKind>(k));
  }
  if (!kind) return false;
  const TCountryID home = U.HomeCountryOrTerritoryCommonwealth();
  return home != kNoCountryID && CountryListSet.test(home);
}

// A unit that fits by kind and country faces the movement and range boxes if it is naval, and
// failing them is final. A unit that does not fit can still be shown because of what carries it or
// what it carries; movement and range are not asked on that path.
bool TSelectUnitsForm::Passes(const TUnit& U) const {
  if (PassesKindAndCountry(U)) {
    if (!U.IsNavalUnit()) return true;
    // Values above 6 share the last box: movement 7 becomes 6 and looks at Movement[4]. Movement
    // below 2 and range below 1 have no box and are let through.
    const int m = std::min<int>(U.Move(), 6);
    if (m >= 2 && !Movement[static_cast<std::size_t>(m - 2)].Checked) return false;
    const int r = std::min<int>(U.Range(), 6);
    return r < 1 || Range[static_cast<std::size_t>(r - 1)].Checked;
  }
  // A carried unit goes with its transport; a transport with what it carries.
  if (const TUnit* transport = U.AboardTransport() ? U.TransportedByWhom() : nullptr) {
    if (PassesKindAndCountry(*transport)) return true;
    // On a transport with two links, a load of a ticked kind is enough to show the unit, whatever
    // the country boxes say.
    if (transport->TransType() == TTransType::trtyIng2) {
      for (int link = 1; link <= 2; ++link) {
        const TUnit* other = CarriedUnit(*transport, link);
        for (int k = 0; other != nullptr && k < kKindCount; ++k) {
          if (Kinds[static_cast<std::size_t>(k)].Checked && OfKind(*other, static_cast<TKind>(k))) {
            return true;
          }
        }
      }
    }
    return false;
  }
  for (int link = 1; link <= 2; ++link) {
    const TUnit* cargo = CarriedUnit(U, link);
    if (cargo != nullptr && PassesKindAndCountry(*cargo)) return true;
  }
  return false;
}

void TSelectUnitsForm::FormShow() {
  FilterSection = GetSelectedSection();
  // Leaves before front() is used below, which needs at least one unit.
  if (SelUnitsStack.empty()) {
    Displayed.clear();
    RowSelected.clear();
    Notify();
    return;
  }
  // While this is set, KindClick only records the tick and does not refill the display.
  preparingToShow_ = true;
  for (int k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<TKind>(k);
    Kinds[static_cast<std::size_t>(k)].Enabled =
        std::any_of(SelUnitsStack.begin(), SelUnitsStack.end(),
                    [kind](const TUnit* U) { return OfKind(*U, kind); });
  }
  // Box 0 stands for range 1, and the last box, index 5, for 6 to 9. The movement boxes below
  // start at 2, so their last, index 4, also covers 6 to 9.
  for (std::size_t b = 0; b < Range.size(); ++b) {
    const int low = static_cast<int>(b) + 1;
    const int high = b + 1 == Range.size() ? 9 : low;
    Range[b].Enabled = std::any_of(SelUnitsStack.begin(), SelUnitsStack.end(), [&](const TUnit* U) {
      return U->IsNavalUnit() && U->Range() >= low && U->Range() <= high;
    });
  }
  for (std::size_t b = 0; b < Movement.size(); ++b) {
    const int low = static_cast<int>(b) + 2;
    const int high = b + 1 == Movement.size() ? 9 : low;
    Movement[b].Enabled = std::any_of(SelUnitsStack.begin(), SelUnitsStack.end(), [&](const TUnit* U) {
      return U->IsNavalUnit() && U->Move() >= low && U->Move() <= high;
    });
  }
  // The sections, for an all-sea hex: the highest with a selectable unit
  // is checked, a lower one only while that leaves OK disabled.
  const TUnit& first = *SelUnitsStack.front();
  SectionsVisible = session_.map && first.OnMap &&
                    session_.map->GetTerrain(first.Hex().x, first.Hex().y) == TTerrainTypes::teSea;
  SectionEnabled.fill(false);
  if (SectionsVisible) {
    bool searching = true;
    // The loop runs through all five sections even once one is checked, because SectionEnabled is
    // filled on the way.
    for (int s = 4; s >= 0; --s) {
      SectionEnabled[static_cast<std::size_t>(s)] =
          std::any_of(SelUnitsStack.begin(), SelUnitsStack.end(),
                      [s](const TUnit* U) { return U->Selectable() && U->Section() == s; });
      if (searching && SectionEnabled[static_cast<std::size_t>(s)]) {
        SectionChecked = s;
        FilterSection = s;
        bool any = false;
        for (int k = 0; k < kKindCount && !any; ++k) {
          any = AnySelectableOfKindInSection(static_cast<TKind>(k), s);
        }
        searching = !any;
      }
    }
  }
  // The countries of the selectable units, by name, all checked.
  Countries.clear();
  CountryListSet.reset();
  for (const TUnit* U : SelUnitsStack) {
    if (!U->Selectable()) continue;
    const TCountryID home = U->HomeCountryOrTerritoryCommonwealth();
    // CountryListSet also serves as the record of countries already listed, so each gets one entry
    // however many units it has.
    if (home == kNoCountryID || CountryListSet.test(home)) continue;
    CountryListSet.set(home);
    const TGovernedArea* area =
        session_.countries ? session_.countries->AllCountries.GetItem(home) : nullptr;
    // A country that cannot be looked up gets an empty name, which sorts first.
    Countries.push_back({home, area != nullptr ? area->Name() : std::string(), true});
  }
  std::stable_sort(Countries.begin(), Countries.end(),
                   [](const TCountryEntry& a, const TCountryEntry& b) { return a.Name < b.Name; });
  // A lone country cannot be unticked, as that would leave nothing to show.
  CountriesEnabled = Countries.size() != 1;
  bool radio = false;
  for (const TUnit* U : SelUnitsStack) {
    if (!U->Selectable()) continue;
    // Only the first selectable unit decides. If it is a surface ship or frogman, the kind boxes
    // keep their ticks; otherwise FixBoxes ticks them anew from its section.
    radio = OfKind(*U, kAir) || OfKind(*U, kLand) || OfKind(*U, kSpecial) || OfKind(*U, kSubmarines);
    break;
  }
  // The viewer holds every offered unit until the display is refilled.
  Displayed = SelUnitsStack;
  preparingToShow_ = false;
  // FixBoxes runs before the refill, so with the section buttons hidden it takes the section from
  // the first selectable unit of the whole offer.
  UpdateStackDisplay(radio);
}

// With RadioBu the section decides the kind boxes; without it the ticked kinds may move the
// section. A call made while another is running returns at once.
void TSelectUnitsForm::FixBoxes(bool RadioBu) {
  if (fixing_) return;
  fixing_ = true;
  FilterSection = GetSelectedSection();
  const int sec = FilterSection;
  const auto box = [this](TKind K) -> TBox& { return Kinds[static_cast<std::size_t>(K)]; };
  if (RadioBu) {
    // The kinds present in the section are checked group by group, as the
    // type boxes exclude one another outside the set-up: the surface ships
    // and frogmen, else the submarines, else the air, land or special
    // units; in the set-up every kind present.
    bool taken = false;
    const auto group = [&](std::initializer_list<TKind> Members) {
      bool any = false;
      for (TKind k : Members) {
        // taken changes only after a whole group, so members of one group can be ticked together.
        // In a section with cruisers and aircraft, the first group ticks kHeavyCruisers and kAir
        // is then unticked; in the set-up both are ticked.
        box(k).Checked = AnySelectableOfKindInSection(k, sec) && (InSetup || !taken);
        any = any || box(k).Checked;
      }
      taken = taken || any;
    };
    group({kCarriers, kBattleships, kHeavyCruisers, kLightCruisers, kAuxiliaryCruisers,
           kTransports, kConvoys, kFrogmen});
    group({kSubmarines});
    group({kAir});
    group({kLand});
    group({kSpecial});
  } else if (SectionsVisible) {
    const auto anyChecked = [&](int s) {
      for (int k = 0; k < kKindCount; ++k) {
        if (Kinds[static_cast<std::size_t>(k)].Checked &&
            AnySelectableOfKindInSection(static_cast<TKind>(k), s)) {
          return true;
        }
      }
      return false;
    };
    // If the section has no selectable unit of a ticked kind, the highest section that has one is
    // checked. With only battleships in section 4 and a submarine in 2, ticking kSubmarines moves
    // the check to 2. If no section fits, it stays.
    if (!anyChecked(sec)) {
      for (int s = 4; s >= 0; --s) {
        if (anyChecked(s)) {
          SectionChecked = s;
          FilterSection = s;
          break;
        }
      }
    }
  }
  fixing_ = false;
}

// Every refill selects all selectable rows again, so rows the player deselected by hand do not
// stay so after a change of filter.
void TSelectUnitsForm::UpdateStackDisplay(bool RadioBu) {
  FixBoxes(RadioBu);
  Displayed.clear();
  for (TUnit* U : SelUnitsStack) {
    if (Passes(*U)) Displayed.push_back(U);
  }
  RowSelected.assign(Displayed.size(), false);
  for (std::size_t i = 0; i < Displayed.size(); ++i) RowSelected[i] = Displayed[i]->Selectable();
  if (ItemIndex >= Displayed.size()) ItemIndex = 0;
  Notify();
}

void TSelectUnitsForm::KindClick(TKind Kind, bool Checked) {
  if (Kind >= kKindCount) return;
  Kinds[Kind].Checked = Checked;
  if (preparingToShow_) return;
  // Ticking a box unticks the kinds that may not stand beside it; unticking one leaves the others
  // alone. Ticking kAir clears all other kinds, while ticking kFrogmen clears only submarines,
  // air, land and special units. In the set-up any mixture is allowed.
  if (Checked && !InSetup) {
    const auto uncheck = [this](TKind K) { Kinds[static_cast<std::size_t>(K)].Checked = false; };
    if (SurfaceKind(Kind) || Kind == kFrogmen) {
      for (TKind k : {kSubmarines, kAir, kLand, kSpecial}) uncheck(k);
    } else {
      for (int k = 0; k < kKindCount; ++k) {
        if (k != Kind) uncheck(static_cast<TKind>(k));
      }
    }
  }
  // False keeps FixBoxes from ticking the kinds anew and undoing the click.
  UpdateStackDisplay(false);
}

void TSelectUnitsForm::MovementClick(std::size_t Box, bool Checked) {
  if (Box >= Movement.size()) return;
  Movement[Box].Checked = Checked;
  UpdateStackDisplay(false);
}

void TSelectUnitsForm::RangeClick(std::size_t Box, bool Checked) {
  if (Box >= Range.size()) return;
  Range[Box].Checked = Checked;
  UpdateStackDisplay(false);
}

void TSelectUnitsForm::SectionClick(int Section) {
  if (Section < 0 || Section > 4) return;
  SectionChecked = Section;
  // True ticks the kinds anew from the new section. If it holds no selectable unit, every kind is
  // unticked and the list becomes empty.
  UpdateStackDisplay(true);
}

void TSelectUnitsForm::CountryClick(std::size_t Entry, bool Checked) {
  if (Entry >= Countries.size()) return;
  Countries[Entry].Checked = Checked;
  // The set is rebuilt from the entries, so it matches the boxes exactly.
  CountryListSet.reset();
  for (const TCountryEntry& c : Countries) {
    if (c.Checked) CountryListSet.set(c.ID);
  }
  UpdateStackDisplay(false);
}

void TSelectUnitsForm::RowClick(std::size_t Row, bool Select) {
  if (Row >= Displayed.size()) return;
  ItemIndex = Row;
  RowSelected[Row] = Select;
  // Clears the clicked row again if its unit is not selectable; ItemIndex moves there all the
  // same.
  for (std::size_t i = 0; i < Displayed.size(); ++i) {
    if (!Displayed[i]->Selectable()) RowSelected[i] = false;
  }
  Notify();
}

void TSelectUnitsForm::SelectAllClick() {
  for (std::size_t i = 0; i < Displayed.size(); ++i) RowSelected[i] = Displayed[i]->Selectable();
  Notify();
}

void TSelectUnitsForm::SelectNoneClick() {
  RowSelected.assign(Displayed.size(), false);
  ItemIndex = 0;
  Notify();
}

bool TSelectUnitsForm::OKEnabled() const {
  return std::find(RowSelected.begin(), RowSelected.end(), true) != RowSelected.end();
}

// Each shown row is looked at once, so a plane selected together with its carrier is not counted
// twice. An unselected plane counts only if its carrier is shown and selected.
std::int32_t TSelectUnitsForm::SelectedCountValue() const {
  TUnitStack counted;
  for (std::size_t i = 0; i < Displayed.size(); ++i) {
    TUnit* U = Displayed[i];
    bool count = RowSelected[i];
    if (!count && U->IsAirUnit() && U->AboardTransport()) {
      const auto carrier = std::find(Displayed.begin(), Displayed.end(), U->TransportedByWhom());
      count = carrier != Displayed.end() &&
              RowSelected[static_cast<std::size_t>(carrier - Displayed.begin())];
    }
    if (count) counted.Add(U);
  }
  const std::int32_t total =
      counted.Values([](const TUnit&) { return true; }, TSides::sdNone, true).NDef;
  counted.Clear();
  return total;
}

void TSelectUnitsForm::OKClick() {
  if (!OKEnabled()) return;
  Picked.clear();
  // The index is tested before it is lowered, which lets an unsigned count down through 0. With
  // rows 0 and 2 of three selected, Picked holds row 2 and then row 0.
  for (std::size_t i = Displayed.size(); i-- > 0;) {
    if (RowSelected[i]) Picked.push_back(Displayed[i]);
  }
  UnitsSelected = true;
  ModResult = 1;
  Closed = true;
}

void TSelectUnitsForm::CancelClick() {
  Picked.clear();
  ModResult = 2;
  Closed = true;
}

// The form lives only for this call, so the picked units are copied out. UnitsSelected is set by
// OKClick alone, so closing the window in another way also gives an empty list.
std::vector<TUnit*> ChooseUnitsToPickUp(Session& session, std::vector<TUnit*> Offered) {
  TSelectUnitsForm form(session, std::move(Offered));
  session.Messages().ShowSelectUnitsForm(form);
  if (!form.UnitsSelected) return {};
  return form.Picked;
}

}  // namespace veltrana
