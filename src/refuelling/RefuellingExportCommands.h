#pragma once

// The main list's exports and prints: the CSV and TXT files, the print preview and the PDF file
// of the rows the list shows, in its order and mode.
namespace Refuelling
{

// Registers mmExportCSV, mmExportTXT, mmTisk and PDF1. The print and the PDF share one report
// template for as long as the registrations live: a template chosen with Shift serves both.
void registerExportCommands();

} // namespace Refuelling
