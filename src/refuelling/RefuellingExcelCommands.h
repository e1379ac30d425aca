#pragma once

// The main list's Excel exports and the check for a program that opens Excel files.
namespace Refuelling
{

// The list as the main window shows it, written to an Excel file and opened.
void mmExportExcelClick();
// The vehicle's refuellings in the main window's year and month, after the options window.
void mmExportExcelExtendedClick();
// Whether a program opens Excel files here, and which.
void mmMamExcelClick();

} // namespace Refuelling
