#pragma once

#include <QString>

class QWidget;

// The maintenance window's Templates menu: the dialogs and messages around the template logic
// (MaintenanceTemplate.h), for the current vehicle of the main window.
namespace Maintenance
{

// Writes the vehicle's items into its template file after asking before an older one is
// replaced, tells so and opens the templates folder; a failure is shown with its reason.
void ExportTemplate(int vehicleId, const QString& vehicleText);

enum class ImportOutcome {
    Nothing,     // cancelled or refused before anything was written: the list stays
    Reload,      // items imported, or an insert that failed and stored nothing: reload the list
    CloseWindow, // the vehicle lacked its base data; the vehicle management was shown
};
// Asks for a template file and the base of the re-basing, checks every item, backs the database
// up and inserts all items in one transaction.
ImportOutcome ImportTemplate(QWidget* parent, int vehicleId, const QString& vehicleText);

// The web page with maintenance templates (only offered for the Czech web language).
void OpenTemplatesPage();

} // namespace Maintenance
