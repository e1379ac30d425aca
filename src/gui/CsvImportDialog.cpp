#include "gui/CsvImportDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "output/CsvImportModel.h"
#include "output/CsvReader.h"
#include "store/Backup.h"
#include "store/Database.h"

namespace
{

constexpr int kGridColumnWidth = 70;
constexpr int kBrowseImage = 39;
constexpr int kImportImage = 44;
constexpr int kCancelImage = 12;
constexpr int kHelpImage = 54;

// A failure of the file or of the settings, told in the import's own words; an error that is not
// one of the program's is named as the standard error text names it.
QString failureText(CsvFailure kind, const Acting::Failure& failure)
{
    if (const auto* own = dynamic_cast<const VozlogError*>(&failure.error()))
        return CsvFailureText(kind, *own);
    return CsvFailureText(kind, VozlogError(QStringLiteral("Exception"), failure.message()));
}

} // namespace

CsvImportDialog::CsvImportDialog(QWidget* parent)
    : QDialog(parent), m_model(new CsvImportModel(this)), m_popup(new QMenu(this))
{
}

CsvImportDialog::~CsvImportDialog() = default;

void CsvImportDialog::setUpImport(const Controls& controls, const QList<FieldItem>& items)
{
    m_controls = controls;
    m_controls.separator->setCurrentIndex(m_controls.separator->findText(QStringLiteral(",")));
    m_controls.separator->lineEdit()->setMaxLength(3);
    m_controls.grid->setModel(m_model);
    m_controls.grid->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CsvImportDialog::fitColumns);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CsvImportDialog::fitColumns);

    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_unusedItem = m_popup->addAction(QString());
    m_unusedItem->setObjectName(QStringLiteral("Neprevzit1"));
    connect(m_unusedItem, &QAction::triggered, this, [this] { assignSelectedColumn(-1); });
    for (const FieldItem& item : items) {
        QAction* action = m_popup->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.objectName));
        action->setData(item.fieldId);
        const int id = item.fieldId;
        connect(action, &QAction::triggered, this, [this, id] { assignSelectedColumn(id); });
        m_fieldItems << action;
    }
    connect(m_controls.grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1Popup();
        m_popup->popup(m_controls.grid->viewport()->mapToGlobal(pos));
    });

    connect(m_controls.browse, &QPushButton::clicked, this, &CsvImportDialog::BitBtn1Click);
    connect(m_controls.separator, &QComboBox::editTextChanged, this, &CsvImportDialog::cboOddelovacChange);
    connect(m_controls.skipFirst, &QCheckBox::clicked, this, &CsvImportDialog::cbBez1RadkuClick);
    connect(m_controls.check, &QPushButton::clicked, this, &CsvImportDialog::btTestClick);
    connect(m_controls.import, &QPushButton::clicked, this, &CsvImportDialog::btImportClick);
    connect(m_controls.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_controls.help, &QPushButton::clicked, this, &CsvImportDialog::btNapovedaClick);
    PreviewEnterEsc(
        this, [this] { btImportClick(); }, [this] { reject(); },
        AnswerKeyPress(this, Qt::Key_F1, [this] { btNapovedaClick(); }));
    m_controls.file->installEventFilter(this);
}

void CsvImportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_controls.browse->setIcon(AppIcon(kBrowseImage));
    m_controls.import->setIcon(AppIcon(kImportImage));
    m_controls.cancel->setIcon(AppIcon(kCancelImage));
    m_controls.help->setIcon(AppIcon(kHelpImage));
    m_controls.browse->setToolTip(Preloz("Hints", "ChooseCSVFile"));
    m_fileName.clear();
    m_controls.file->clear();
    prepareShowing();
    // The check button has a text and no picture: a style sizes it to its text alone, so a long
    // text touches its edges. It keeps a line's height of room each side, in either language.
    QPushButton* check = m_controls.check;
    check->setMinimumWidth(0);
    const QFontMetrics metrics = check->fontMetrics();
    check->setMinimumWidth(
        std::max(check->sizeHint().width(), metrics.horizontalAdvance(check->text()) + 2 * metrics.height()));
    m_model->clear();
    m_model->setFields(importFields());
    CenterOnScreen(this);
}

void CsvImportDialog::BitBtn1Click()
{
    const QString filter = Preloz("Dialogs", "dlgICSVCSVFiles") + QStringLiteral(" (*.csv);;") +
                           Preloz("Dialogs", "dlgICSVTextFiles") + QStringLiteral(" (*.txt);;") +
                           Preloz("Dialogs", "dlgICSVAllFiles") + QStringLiteral(" (*)");
    const QString path =
        platform().getOpenFileName(this, Preloz("Dialogs", "dlgICSVChooseCSVFile"), m_fileName, filter);
    if (path.isEmpty())
        return;
    m_fileName = path;
    LoadPreview();
}

void CsvImportDialog::cboOddelovacChange()
{
    if (!m_fileName.isEmpty() && !m_controls.separator->currentText().trimmed().isEmpty())
        LoadPreview();
}

void CsvImportDialog::cbBez1RadkuClick()
{
    cboOddelovacChange();
}

CsvReadOptions CsvImportDialog::readOptions() const
{
    CsvReadOptions options;
    options.separator = CsvSeparatorFromText(m_controls.separator->currentText());
    options.skipFirstRow = m_controls.skipFirst->isChecked();
    return options;
}

void CsvImportDialog::LoadPreview()
{
    m_controls.file->setText(m_fileName);
    if (const Acting::Tried loading = Acting::Try([&] {
            CsvReadOptions options = readOptions();
            options.maxRows = 1;
            m_model->load(m_fileName, options);
        });
        loading.failure)
        ShowError(failureText(CsvFailure::Preview, loading.failure));
}

void CsvImportDialog::fitColumns()
{
    // Never narrower than the grid's own column width, and a text longer than the whole grid is
    // cut at the grid's width rather than pushing the other columns out of sight.
    QTableView* grid = m_controls.grid;
    grid->resizeColumnsToContents();
    const int widest = std::max(kGridColumnWidth, grid->viewport()->width());
    for (int column = 0; column < m_model->columnCount(); ++column)
        grid->setColumnWidth(column, std::clamp(grid->columnWidth(column), kGridColumnWidth, widest));
}

void CsvImportDialog::PopupMenu1Popup()
{
    m_unusedItem->setText(Preloz("Other", "Unused"));
    const QList<CsvField>& fields = m_model->fields();
    for (QAction* item : std::as_const(m_fieldItems)) {
        const int id = item->data().toInt();
        for (const CsvField& field : fields)
            if (field.id == id)
                item->setText(field.caption);
        // A field stands above one column at most.
        item->setEnabled(!IsColumnAssigned(*m_model, id));
    }
}

void CsvImportDialog::assignSelectedColumn(int fieldId)
{
    const QModelIndex current = m_controls.grid->currentIndex();
    if (current.isValid())
        m_model->assign(current.column(), fieldId);
}

std::optional<CsvImportDialog::Reading> CsvImportDialog::prepareReading() const
{
    std::optional<Reading> reading;
    if (const Acting::Tried preparing = Acting::Try([&] {
            reading = Reading{m_fileName, readOptions(), m_model->table()};
        });
        preparing.failure)
        ShowError(failureText(CsvFailure::ReadFile, preparing.failure));
    return reading;
}

std::optional<CsvTable> CsvImportDialog::readWholeFile(Reading reading, double share,
                                                       std::optional<CsvProblem>* unclosedQuote)
{
    reading.options.progress = LongOperation::rowSteps(0, share);
    CsvTable& table = reading.table;
    // The file's failure is told in the import's words; the database's by the work around it.
    if (const Acting::Tried read =
            Acting::Try([&] { table.setRows(ReadCsvFile(reading.file, reading.options)); });
        read.failure) {
        const auto* broken = dynamic_cast<const CsvError*>(&read.failure.error());
        if (broken && broken->row() > 0) {
            table.setRows(broken->rowsBefore());
            *unclosedQuote = CsvProblem{broken->row(), broken->message(), broken->line()};
            return std::move(table);
        }
        ShowError(failureText(CsvFailure::ReadFile, read.failure));
        return std::nullopt;
    }
    return std::move(table);
}

CsvProblems CsvImportDialog::checkRead(const CsvTable& table, const std::optional<CsvProblem>& unclosedQuote,
                                       CsvImportRules& rules, const CsvProgress& progress,
                                       CsvProblems* ignored)
{
    if (!unclosedQuote)
        return CheckAll(Database::main(), table, rules, progress, nullptr, ignored);
    // A broken first row leaves no rows to check (the check would take the file for an empty one).
    CsvProblems problems;
    if (!table.rows.isEmpty())
        problems = CheckAll(Database::main(), table, rules, progress, nullptr, ignored);
    problems << *unclosedQuote;
    return problems;
}

void CsvImportDialog::showProblems(const CsvProblems& problems)
{
    ShowError(CsvProblemsText(problems));
    for (const CsvProblem& problem : problems) {
        if (problem.row > 0) {
            // Row 0 of the grid holds the assignments, so data row n is grid row n.
            m_controls.grid->setCurrentIndex(m_model->index(problem.row, 0));
            m_controls.grid->setFocus();
            return;
        }
    }
}

void CsvImportDialog::btTestClick()
{
    if (m_fileName.isEmpty()) {
        ShowError(Preloz("Dialogs", "dlgICSVDefineFile"));
        return;
    }
    const std::optional<Reading> reading = prepareReading();
    if (!reading)
        return;
    const std::unique_ptr<CsvImportRules> rules = makeRules();
    std::optional<CsvTable> table;
    CsvProblems problems;
    CsvProblems ignored;
    // Stopped, nothing was stored: the check only reads.
    if (!Acting::Run(
            QStringLiteral("CantObtainData"),
            [&] {
                std::optional<CsvProblem> unclosedQuote;
                table = readWholeFile(*reading, 0.3, &unclosedQuote);
                if (table)
                    problems =
                        checkRead(*table, unclosedQuote, *rules, LongOperation::rowSteps(0.3, 1), &ignored);
            },
            Acting::AsLongWork{this, Preloz("Dialogs", "ReadingData")}))
        return;
    if (!table)
        return;
    m_model->setRows(table->rows);
    if (!problems.isEmpty())
        showProblems(problems);
    else if (ignored.isEmpty())
        ShowInfo(Preloz("Dialogs", "dlgICSVCheckOK"));
    else
        ShowInfo(Preloz("Dialogs", "dlgICSVCheckOK") + QStringLiteral("\n\n") +
                 CsvIgnoredText(ignored, false));
}

void CsvImportDialog::btImportClick()
{
    if (m_fileName.isEmpty()) {
        ShowError(Preloz("Dialogs", "dlgICSVDefineFile"));
        return;
    }
    if (!mayImport())
        return;
    const std::optional<Reading> reading = prepareReading();
    if (!reading)
        return;
    const std::unique_ptr<CsvImportRules> rules = makeRules();
    std::optional<CsvTable> table;
    CsvImportResult result;
    // What the backup has to tell waits for the end of the work, so that the import's own end is
    // told last and no box stands over the progress.
    StoreNotices backupNotices;
    const auto backUp = [&backupNotices] {
        const BackupOutcome backup = ImportBackup();
        backupNotices = backup.notices;
        // A stop from here on stores no row, but the backup stays in its folder.
        if (backup.made)
            LongWork::backupKeptAfterStop(backup.file);
        return backup.made;
    };
    // Stopped, the transaction of the rows is rolled back and nothing is stored.
    const Acting::Tried importing = Acting::Try(
        [&] {
            std::optional<CsvProblem> unclosedQuote;
            table = readWholeFile(*reading, 0.2, &unclosedQuote);
            if (!table)
                return;
            // A broken file is not imported: its faults are named, as a check names them.
            if (unclosedQuote)
                result.problems = checkRead(*table, unclosedQuote, *rules, LongOperation::rowSteps(0.2, 1),
                                            &result.ignored);
            else
                result = RunImport(Database::main(), *table, *rules, backUp, LongOperation::rowSteps(0.2, 1));
        },
        Acting::AsLongWork{this, Preloz("Dialogs", "SavingData")});
    // A stop tells nothing but that nothing was changed; a failure comes after what the backup had
    // to tell.
    if (importing.failure) {
        ShowStoreNotices(backupNotices);
        importing.failure.tell(QStringLiteral("CantObtainData"));
    }
    if (importing.outcome != Acting::Outcome::Done)
        return;
    if (!table)
        return;
    m_model->setRows(table->rows);
    switch (result.outcome) {
    case CsvImportResult::Outcome::Imported: {
        // One box at the end: what the backup made, how many rows were stored, what was left out.
        QStringList lines;
        StoreNotices others;
        for (const StoreNotice& notice : std::as_const(backupNotices)) {
            if (notice.kind == StoreNotice::Kind::Information)
                lines << notice.text;
            else
                others << notice;
        }
        ShowStoreNotices(others);
        lines << FillPlaceholders(Preloz("Dialogs", "dlgICSVImported"),
                                  {QLocale().toString(result.imported)});
        if (!result.ignored.isEmpty())
            lines << QString() << CsvIgnoredText(result.ignored, true);
        ShowInfo(lines.join(QLatin1Char('\n')));
        accept();
        break;
    }
    case CsvImportResult::Outcome::BackupFailed:
        // The backup tells its failure itself.
        ShowStoreNotices(backupNotices);
        done(resultAfterFailedBackup());
        break;
    case CsvImportResult::Outcome::Problems:
    case CsvImportResult::Outcome::Failed:
        ShowStoreNotices(backupNotices);
        showProblems(result.problems);
        break;
    }
}

void CsvImportDialog::btNapovedaClick()
{
    OpenAddress(QUrl(WebAddresses::ImportCsvHelpPage(WebLanguage())));
}

bool CsvImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_controls.file) {
        BitBtn1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
