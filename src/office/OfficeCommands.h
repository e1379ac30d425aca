#pragma once

namespace Office
{

// The office's menu commands: the drivers, contacts and companies in the office window, and the
// code lists of positions, company categories and licence groups.
void registerCommands();

} // namespace Office
