#pragma once
// The player at the US entry pools dialog: while a computer waits on it, the
// player makes every move the dialog offers (in the order of its buttons)
// and presses OK.

#include "countries/entry_pool_form.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

inline void PlayEntryPoolsDialogs(Computer& computer) {
  computer.events().AddPump([&computer] {
    TEntryPoolForm* form = EntryPoolForm(computer.session);
    if (form == nullptr || form->Closed()) return false;
    for (int move = 0; move < static_cast<int>(TEntryMoves::leNone); ++move) {
      const auto m = static_cast<TEntryMoves>(move);
      if (form->ButtonVisible(m)) {
        form->ButtonClick(m);
        return true;
      }
    }
    form->OKButClick();
    return true;
  });
}

}  // namespace veltrana::testing
