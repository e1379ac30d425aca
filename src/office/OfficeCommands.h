#pragma once

namespace Office
{

// The office's menu commands: the code lists of positions, company categories and licence groups.
void registerCommands();

} // namespace Office
