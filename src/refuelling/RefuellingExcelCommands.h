#pragma once

// The main list's Excel exports and the check for a program that opens Excel files.
namespace Refuelling
{

// Registers mmExportExcel (with its tool button), mmExportExcelExtended and mmMamExcel.
void registerExcelCommands();

} // namespace Refuelling
