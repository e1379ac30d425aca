#include "refuelling/RefuellingExcelCommands.h"

#include <QCoreApplication>
#include <QIODevice>

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/Helpers.h"
#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/TextAid.h"
#include "output/ExportFiles.h"
#include "output/XlsxWriter.h"
#include "refuelling/RefuellingExcelExport.h"
#include "refuelling/RefuellingExportCommands.h"

namespace Refuelling
{

namespace
{

// Shows the busy notice and takes it away whatever happens.
class BusyNotice
{
public:
    BusyNotice(MainWindowApi& main, const QString& text) : m_main(main) { show(text); }
    ~BusyNotice() { m_main.SkryjPanel(); }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void show(const QString& text)
    {
        m_main.ZobrazPanel(text);
        QCoreApplication::processEvents();
    }

private:
    MainWindowApi& m_main;
};

// Writes a built workbook as an export file and opens it after a good write.
void saveAndOpen(const ExportName& name, const XlsxWorkbook& book)
{
    WriteExport(name, [&book](QIODevice& device) { book.write(device); },
                {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateFile"}});
}

void mmExportExcelClick()
{
    const ShownList list = shownList();
    if (!list)
        return;
    BusyNotice busy(*list.main, Preloz("Dialogs", "ExportingData"));
    const std::unique_ptr<XlsxWorkbook> book =
        ListWorkbook(contextOf(list), list.rows(), Now(), [&busy](const QString& text) { busy.show(text); });
    saveAndOpen(listExportName(list.vehicle, QStringLiteral("xlsx"), true), *book);
}

// Whether a program opens Excel files here, and which.
void mmMamExcelClick()
{
    const QString program = AssociatedProgramName(QStringLiteral("Excel.Application"));
    if (program.isEmpty())
        ShowWarning(Preloz("Other", "ExcelIsNotInstalledOnPC"));
    else
        ShowInfo(DelphiFormat(Preloz("Other", "ExcelIsInstalledOnPC"), QStringList{program}));
}

} // namespace

void registerExcelCommands()
{
    using namespace Commands;
    registerCommand(mmExportExcel, mmExportExcelClick, DatabaseConnected);
    registerCommand(mmMamExcel, mmMamExcelClick);
}

} // namespace Refuelling
