/*
 * Runs the trip book as a top-level, non-modal window on the shared BookWindow machinery, with its
 * own New menu, PDF export and print preview. showBook prepares it for the main window's vehicle,
 * reads the trips and shows it. It also writes the OknoJizdZobrazit flag as true. A close outside
 * the program's end writes that flag as false, together with both layouts and the window's
 * geometry. Each trip command goes through the trip editor and refreshes the book when the editor
 * reports success. Printing and PDF export first ask for a template and the page's rows, then lay
 * the report out as long work.
 */
#include "trips/TfmJizdy.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include "core/AppContext.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DesktopPrograms.h"
#include "gui/ExportWriting.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramPhase.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportPrinting.h"
#include "gui/WindowOpening.h"
#include "gui/WindowPlacement.h"
#include "output/ReportRenderer.h"
#include "store/Database.h"
#include "trips/BookCommands.h"
#include "trips/BookFileExports.h"
#include "trips/BookWindowParts.h"
#include "trips/RouteMenu.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TripBookModels.h"
#include "trips/TripReport.h"
#include "ui_TfmJizdy.h"

namespace Trips
{

namespace
{

// This ini section holds the window's position and size. It is read at construction and written by
// saveOnClose.
const QString kWindowSection = QStringLiteral("oknoJizd");
// Of a PDF's work the layout of the rows takes about half, the painting of its pages the rest.
constexpr double kPdfLayoutShare = 0.5;

QString text(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent.
TfmJizdy::TfmJizdy(QWidget* parent)
    : QWidget(parent, Qt::Window), BookWindow(this, {.kind = &TripKind(),
                                                     .readList = &ReadListRows,
                                                     .routes = RouteMenuKind::Trips,
                                                     .copyInList = true}),
      m_ui(std::make_unique<Ui::TfmJizdy>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmJizdy"));
    // The window owns the New menu. Its action order, 0 single trip and 1 return trip, is what
    // setOwnCaptions relies on.
    m_newMenu = new QMenu(this);
    m_newMenu->setObjectName(QStringLiteral("PopupMenu4"));
    QAction* single = m_newMenu->addAction(QString());
    single->setObjectName(QStringLiteral("pmJednaJizda"));
    // The lambda drops triggered's checked argument, which would otherwise arrive as
    // fromMainWindow.
    connect(single, &QAction::triggered, this, [this] { pmJednaJizdaClick(); });
    QAction* back = m_newMenu->addAction(QString());
    back->setObjectName(QStringLiteral("pmZpatecniJizdaNova"));
    connect(back, &QAction::triggered, this, &TfmJizdy::pmCestaZpetClick);
    // With a menu attached, the Add button drops the New menu down instead of adding at once.
    m_ui->btPridat->setMenu(m_newMenu);

    setUpBook(BookControlsOf(m_ui.get(), m_ui->VSTS));
    // Insert pops up the New menu, and Esc closes the window.
    previewBookKeys([this] { popUpNewMenu(); }, [this] { close(); });
    // The PDF item is found again by its object name, PDF1, when it is connected below.
    m_exportMenu->addAction(AppIcon(56), QStringLiteral("PDF"))->setObjectName(QStringLiteral("PDF1"));
    FollowDesktopPrograms(m_exportMenu, {QStringLiteral("Excel.Application")}, [this] { PopupMenu2Popup(); });
    m_ui->btTisk->setIcon(AppIcon(30));
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->btRefreshAuta, &QToolButton::clicked, this, &TfmJizdy::NactiVozidla);
    connect(m_ui->btTisk, &QToolButton::clicked, this, &TfmJizdy::btTiskClick);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("PDF1")), &QAction::triggered, this,
            &TfmJizdy::PDF1Click);
    // Where and how large the book was when it last closed; made when first needed, it is placed
    // so before it first shows.
    WindowPlacement::RestoreNormalGeometry(this, settings(), kWindowSection, QSize(774, 553));
}

TfmJizdy::~TfmJizdy() = default;

QTreeView* TfmJizdy::VSTS() const
{
    return m_ui->VSTS;
}

void TfmJizdy::addRecordItems(QMenu* menu, bool tree)
{
    // In the tree's menu the object name gets the "Strom" suffix, giving pmZpatecniJizdaStrom.
    connect(AddBookMenuItem(menu,
                            QStringLiteral("pmZpatecniJizda") + (tree ? QStringLiteral("Strom") : QString()),
                            "Other", "ReturnTrip"),
            &QAction::triggered, this, &TfmJizdy::pmCestaZpetClick);
}

TfmFiltrJizdy& TfmJizdy::filterDialog()
{
    return ProgramWindow<TfmFiltrJizdy>();
}

void TfmJizdy::setOwnCaptions()
{
    setCaptions();
    m_ui->btPridat->setText(text("Buttons", "Add") + QStringLiteral("..."));
    m_ui->btTisk->setText(text("Buttons", "Print"));
    m_newMenu->actions().at(0)->setText(text("Other", "SingleTrip"));
    m_newMenu->actions().at(1)->setText(text("Other", "ReturnTrip"));
}

void TfmJizdy::showBook()
{
    prepareShow();
    setOwnCaptions();
    const Ini& ini = settings();
    // Both the list's and the tree's layouts are restored before any rows are read.
    m_listLayout->restore(ini);
    m_treeLayout->restore(ini);

    // The main window's vehicle; all vehicles when it has none.
    MainWindowApi* main = mainWindow();
    const bool chosen = main && main->currentVehicleIndex() >= 0;
    // An id of -1 stands for all vehicles.
    m_autoId = chosen ? main->currentVehicleId() : -1;
    // The opening guard spans the vehicle read and the trip read. A refusal closes the window
    // instead of showing it.
    const WindowOpening opening(this);
    NactiVozidla();
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == m_autoId) {
            setChoice(i);
            break;
        }
    // Example: the main window's vehicle 5 is deleted, leaving ids [-1, 3]. The combo's entry 0
    // has id -1, not 5, so the book falls back to all vehicles. value() gives a default entry for
    // an index out of range.
    if (m_ui->cboAuto->currentIndex() >= 0 &&
        m_vehicles.value(m_ui->cboAuto->currentIndex()).id != m_autoId) {
        m_autoId = -1; // the main window's vehicle is gone
        setChoice(0);
    }
    m_autoJmeno = m_autoId >= 0 ? m_ui->cboAuto->currentText()
                                : Preloz(QStringLiteral("Other"), QStringLiteral("All_Vse"));
    // For a vehicle that was found, the caption uses the main window's own text for it rather than
    // the combo's.
    if (chosen && m_autoId >= 0)
        m_autoJmeno = main->currentVehicleText();
    setWindowTitle(text("Dialogs", "RideBookOf") + QLatin1Char(' ') + m_autoJmeno);
    // m_listAll is true exactly when all vehicles are shown.
    m_listAll = m_autoId < 0;
    updateCommands();

    AktualizujJizdy();
    if (opening.refused()) {
        close();
        return;
    }
    // The flag is written before the window shows; a failed write is only reported.
    if (!OknoJizdZobrazit.write(true))
        NoteSettingsNotSaved(settings());
    show();
    raise();
    activateWindow();
}

void TfmJizdy::NactiVozidla()
{
    // When the read fails, the earlier vehicle list and choice stay.
    if (!readVehicles())
        return;
    // The choice stays: the entry of the vehicle shown (the views still show its trips).
    int index = 0;
    // The loop has no break, so the last match wins; with no match the index stays 0.
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == m_autoId)
            index = i;
    setChoice(index);
    // The vehicle shown is gone: the book shows all vehicles, as its combo now says.
    if (m_autoId >= 0 && index == 0)
        cboAutoSelect(0);
}

void TfmJizdy::btSmazatClick()
{
    const TJizda* row = focusedTrip();
    // Year and month rows and an empty focus delete nothing.
    if (!row)
        return;
    const int id = row->Index;
    if (!ConfirmDeletion())
        return;
    // The book is refreshed only after a successful transaction.
    if (!Acting::InTransaction(QStringLiteral("CantSaveData"), [&](Database& db) { DeleteTrip(db, id); }))
        return;
    btRefreshClick();
}

const TJizda* TfmJizdy::focusedTrip() const
{
    const TJizda* row = FocusedRow(activeView());
    // Year and month rows are filtered out here for Edit, Delete, Copy and Return trip.
    return row && row->isTrip() ? row : nullptr;
}

void TfmJizdy::popUpNewMenu()
{
    if (!m_ui->btPridat->isEnabled())
        return;
    // The menu opens 3 pixels below the button's bottom edge.
    m_newMenu->popup(m_ui->btPridat->mapToGlobal(QPoint(0, m_ui->btPridat->height() + 3)));
    // Opened by a key, the menu starts on its first item, as a menu opened from the keyboard does:
    // Return then chooses it rather than nothing.
    m_newMenu->setActiveAction(m_newMenu->actions().value(0));
}

void TfmJizdy::pmJednaJizdaClick(bool fromMainWindow)
{
    // Called from the main window, the new trip is for the main window's current vehicle. That
    // call skips the newAllowed check and the book's refresh.
    const int vehicle = fromMainWindow ? CurrentVehicleId() : m_autoId;
    if (!fromMainWindow && !newAllowed())
        return;
    // The focused list row, or the tree's focused month or trip row (a month finds no trip),
    // gives the start odometer when its trip is of the vehicle the new one is for.
    const TJizda* row = FocusedRow(activeView());
    EditorRequest request;
    request.mode = EditMode::New;
    request.vehicleId = vehicle;
    // Month and trip rows pass their Index as the start trip; year rows pass none.
    if (row && row->kind != TJizda::Kind::Year)
        request.startTripId = row->Index;
    if (OpenEditor(TripEditor(), RecordKind::Trip, request) && !fromMainWindow)
        btRefreshClick();
}

void TfmJizdy::btUpravitClick()
{
    QTreeView* view = activeView();
    const TJizda* row = focusedTrip();
    if (!row)
        return;
    const int selected = SelectedRowCount(view);
    // With several rows selected, one multi-edit runs over all their ids and refreshes the book
    // through its callback.
    if (selected > 1) {
        RunMultiEdit(TripEditor(), RecordKind::Trip, SelectedRecordIds(view), [this] { btRefreshClick(); });
        return;
    }
    // A focused row that is not selected, so the count is 0, edits nothing.
    if (selected != 1)
        return;
    EditorRequest request;
    request.mode = EditMode::Edit;
    request.recordId = row->Index;
    // The duration the arrival keeps to the departure: their times of day apart.
    request.adjust = [](const BookRecord& r) {
        // Only the times of day are compared, not the dates. Example: 08:00 to 09:30 keeps 5400 s,
        // while 22:00 to 01:00 gives -75600 and keeps no duration.
        const int seconds = r.departure.time().secsTo(r.arrival.time());
        TripEditor().setRememberedDuration(seconds > 0 ? std::optional<int>(seconds) : std::nullopt);
    };
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

void TfmJizdy::pmKopirovatClick()
{
    const TJizda* row = focusedTrip();
    // Copy needs a focused trip row and at least one selected row in the active view.
    if (row && SelectedRowCount(activeView()) > 0)
        clipboard().copy(row->Index, RecordKind::Trip);
}

void TfmJizdy::pmVlozitClick()
{
    const int copied = clipboard().pasteId(RecordKind::Trip);
    // Nothing copied, or no positive id, ends the paste here.
    if (copied <= 0)
        return;
    EditorRequest request;
    request.mode = EditMode::Copy;
    request.recordId = copied;
    // The copy goes to the book's chosen vehicle, m_autoId.
    request.vehicleId = m_autoId;
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

void TfmJizdy::pmCestaZpetClick()
{
    const TJizda* row = focusedTrip();
    if (!row || SelectedRowCount(activeView()) == 0)
        return;
    // The source trip is also put on the clipboard, so a later Paste takes the same trip.
    clipboard().copy(row->Index, RecordKind::Trip);
    EditorRequest request;
    request.mode = EditMode::ReturnTrip;
    request.recordId = row->Index;
    request.vehicleId = m_autoId;
    request.adjust = [](const BookRecord& source) {
        // Unlike Edit, this uses the full date-time difference. Example: 22:00 on one day to 01:00
        // the next keeps 10800 s.
        TripEditor().setRememberedDuration(int(source.departure.secsTo(source.arrival)));
    };
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

void TfmJizdy::PopupMenu2Popup()
{
    for (QAction* action : m_exportMenu->actions())
        if (action->objectName() == QLatin1String("Excel1"))
            action->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
}

void TfmJizdy::keyPressEvent(QKeyEvent* event)
{
    // Keys the book does not take go on to QWidget.
    if (!bookKeyPressed(event))
        QWidget::keyPressEvent(event);
}

void TfmJizdy::closeEvent(QCloseEvent* event)
{
    // At the program's end the book keeps [oknoJizd] zobrazit and the stored layout, so it opens
    // again as it was at the next start.
    if (!ProgramPhase::ending() && isVisible())
        saveOnClose();
    // The close goes on whether or not anything was saved.
    QWidget::closeEvent(event);
}

void TfmJizdy::saveOnClose()
{
    SettingsBatch batch;
    // All settings go into one batch and are committed together. Unlike the documents book, this
    // section is not erased first.
    batch.set(OknoJizdZobrazit, false);
    m_listLayout->save(batch.ini());
    m_treeLayout->save(batch.ini());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("width"), width());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("height"), height());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("left"), x());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("top"), y());
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
}

// The template question and the page's rows (the tree read whole) come first, on the window; the
// layout, and for the PDF the painting, is the long work.
void TfmJizdy::btTiskClick()
{
    // An empty page on top stops printing before the template question is asked.
    if (pageOnTopEmpty())
        return;
    Acting::Run(QStringLiteral("CantPrintRecords"), [&] {
        const ReportDefinition& definition = TripTemplateSlot().choose(this);
        // Without a page, nothing is printed.
        const std::optional<BookExportPage> page = exportPage();
        if (!page)
            return;
        ReportDocument document;
        // Only the layout runs as long work. When LongWork::run returns false, no preview opens.
        if (!LongWork::run(
                this, text("Dialogs", "Printing"),
                [&] { document = LayoutTripReport(definition, *page, LongOperation::rowSteps()); },
                LongWork::Attach::None))
            return;
        ReportRenderer::preview(document, this);
    });
}

void TfmJizdy::PDF1Click()
{
    // An empty page on top stops the export before the template question is asked.
    if (pageOnTopEmpty())
        return;
    Acting::Run(QStringLiteral("CantExportPDF"), [&] {
        const ReportDefinition& definition = TripTemplateSlot().choose(this);
        const std::optional<BookExportPage> page = exportPage();
        if (!page)
            return;
        // The heading is worked out once, before writing starts, and is passed to the PDF writer.
        const QString heading = TripReportHeading(*page).heading;
        WriteExport(this, TripPdfName(*page),
                    [&](QIODevice& device) {
                        const ReportDocument document =
                            LayoutTripReport(definition, *page, LongOperation::rowSteps(0, kPdfLayoutShare));
                        // Progress is set to the halfway mark, 0.5, before painting starts. The
                        // painting then reports the remaining half.
                        LongOperation::Part().at(kPdfLayoutShare);
                        ReportRenderer::writePdf(document, device, heading);
                    },
                    {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantExportPDF"}});
    });
}

} // namespace Trips
