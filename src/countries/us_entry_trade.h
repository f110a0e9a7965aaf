#pragma once
// The trade of the US entry options against Japan: the embargo on strategic
// materials, the freeze of Japanese assets and the oil embargo cut the
// agreements between Japan and the United States (and the Netherlands).

#include "countries/us_entry_options.h"

namespace veltrana {

class Session;

// The option's change of the trade agreements; the table must exist.
void USEntryOptionTrade(Session& session, TUSEntryOption Option);

}  // namespace veltrana
