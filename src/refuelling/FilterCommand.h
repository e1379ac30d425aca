#pragma once

namespace Refuelling
{

// The filter command (Tools > Filter…, F4, the filter tool button), for the chosen vehicle: while
// the list shows a filter or a check, the normal list again; otherwise the filter window, and
// after its OK the list of the refuellings that meet its conditions.
void mmFiltrClick();

} // namespace Refuelling
