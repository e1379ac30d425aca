/*
 * Shows the office's drivers, contacts or companies in one QTreeWidget that a SortableList wraps.
 * The kind lives only in the combo box's current index. The kind buttons, the combo box and
 * showEvent all lead to cboKancelarSelect, which rebuilds the columns through VytvorSloupce and
 * then reads the rows again. Add, Edit and Delete pick the edit dialog or the Delete function by
 * kind, and reload the list after a save or a deletion. The pop-up menu's web and e-mail items
 * read the cells of the selected row at the fixed column indices defined below.
 */
#include "office/TfmKancelar.h"

#include <algorithm>

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "office/Contacts.h"
#include "office/Drivers.h"
#include "office/TfmFirmyEdit.h"
#include "office/TfmKontaktyEdit.h"
#include "office/TfmRidiciEdit.h"
#include "ui_TfmKancelar.h"

namespace
{

struct Column {
    const char* key; // section "Other"
    int width;
    // A column of dates or numbers (phones, postal codes) is never narrower than its widest text.
    bool fitsWidest = false;
};

// This order must match the cells that cboKancelarSelect adds for a driver: first name, surname,
// groups, birth date. That is why kDriverBirthColumn is 3.
const QList<Column> kDriverColumns = {
    {"ColName(Person)", 150}, {"ColSurName", 150}, {"ColDLGroups", 150}, {"ColDateOfBirth", 150, true}};
// The web page, the address and the note close the rows of contacts and companies alike.
const QList<Column> kWebAndAddress = {{"ColWeb", 100},
                                      {"ColAddressStreet", 100},
                                      {"ColAddressCity", 100},
                                      {"ColAddressZIPCode", 100, true},
                                      {"ColAddressCountry", 100},
                                      {"ColNote", 100}};
// The 10 contact columns come first, at indices 0 to 9, so kWebAndAddress starts at 10. That index
// is kContactWeb, and the e-mail columns sit at 8 and 9.
const QList<Column> kContactColumns =
    QList<Column>{{"ColName(Person)", 150},    {"ColSurName", 150},           {"ColCompany", 100},
                  {"ColPosition", 100},        {"ColPhoneMobile", 100, true}, {"ColPhoneHome", 100, true},
                  {"ColPhoneWork", 100, true}, {"ColFax", 100, true},         {"ColEmailHome", 100},
                  {"ColEmailWork", 100}} +
    kWebAndAddress;
// The 5 company columns put the e-mail at 4 and the web page at 5, which are the indices
// kCompanyEmail and kCompanyWeb use.
const QList<Column> kCompanyColumns = QList<Column>{{"ColName", 150},
                                                    {"ColCategory", 100},
                                                    {"ColPhone", 100, true},
                                                    {"ColFax", 100, true},
                                                    {"ColEmail", 100}} +
                                      kWebAndAddress;

const QList<Column>& columnsOf(TfmKancelar::Kind kind)
{
    // Any kind other than contacts or companies gets the driver columns.
    return kind == TfmKancelar::KindContacts
               ? kContactColumns
               : (kind == TfmKancelar::KindCompanies ? kCompanyColumns : kDriverColumns);
}

// The columns of dates and numbers as wide as their widest text, at least as designed.
void WidenToValues(QTreeWidget* list, const QList<Column>& columns)
{
    for (int column = 0; column < columns.size(); ++column) {
        // Only columns marked fitsWidest change. For example, a designed width of 100 with a
        // widest cell of 130 gives 130, while a widest cell of 60 gives 100.
        if (!columns.at(column).fitsWidest)
            continue;
        list->setColumnWidth(column, std::max(columns.at(column).width, WidestCellWidth(list, column)));
    }
}

constexpr int kDriverBirthColumn = 3;
// Columns of the e-mail addresses and the web page in the contacts' and the companies' rows.
constexpr int kContactEmailHome = 8;
constexpr int kContactEmailWork = 9;
constexpr int kContactWeb = 10;
constexpr int kCompanyEmail = 4;
constexpr int kCompanyWeb = 5;

// Pictures of the kind buttons.
constexpr int kDriversImage = 68;
constexpr int kContactsImage = 67;
constexpr int kCompaniesImage = 70;

Database& db()
{
    return Database::main();
}

// The program's edit dialog of a kind under its caption, for a new record (id 0) or record id;
// its modal result.
template <class Dialog> int runEditDialog(const char* newCaption, const char* editCaption, int id)
{
    Dialog& dialog = ProgramWindow<Dialog>();
    dialog.setWindowTitle(Preloz("Dialogs", id > 0 ? editCaption : newCaption));
    dialog.setAction(id > 0 ? QStringLiteral("upravit") : QStringLiteral("pridat"));
    if (id > 0 && !dialog.prepareEdit(id))
        return QDialog::Rejected;
    return execModal(&dialog);
}

} // namespace

// Connects the list, the kind controls, the buttons and the keys. No rows are loaded here:
// showEvent loads them.
TfmKancelar::TfmKancelar(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmKancelar>())
{
    m_ui->setupUi(this);
    QTreeWidget* list = m_ui->lvKancelar;
    m_sorting = new SortableList(list, kOfficeSortArrows);
    // Without this the last section would stretch, overriding the widths set per column.
    list->header()->setStretchLastSection(false);
    // The list's menu belongs to the rows' area: a right click on a header opens nothing.
    list->header()->setContextMenuPolicy(Qt::PreventContextMenu);
    FollowListLook(list, true);
    buildPopupMenu();

    // pos comes in viewport coordinates, so it is mapped to the screen through the viewport.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { PopupMenu1->popup(list->viewport()->mapToGlobal(pos)); });
    // activated fires only on a user's choice, not on setCurrentIndex, so showEvent and chooseKind
    // call cboKancelarSelect themselves.
    connect(m_ui->cboKancelar, qOverload<int>(&QComboBox::activated), this, [this] { cboKancelarSelect(); });
    // The kind buttons show which kind the list holds: one of them is pressed at a time.
    auto* kindButtons = new QButtonGroup(this);
    kindButtons->setExclusive(true);
    // The buttons must be checkable for the exclusive group to keep exactly one pressed.
    for (QPushButton* button : {m_ui->btRidici, m_ui->btKontakty, m_ui->btFirmy}) {
        button->setCheckable(true);
        kindButtons->addButton(button);
    }
    // The buttons go through chooseKind, so the combo box index stays the one record of the kind.
    connect(m_ui->btRidici, &QPushButton::clicked, this, [this] { chooseKind(KindDrivers); });
    connect(m_ui->btKontakty, &QPushButton::clicked, this, [this] { chooseKind(KindContacts); });
    connect(m_ui->btFirmy, &QPushButton::clicked, this, [this] { chooseKind(KindCompanies); });
    connect(m_ui->btPridat, &QPushButton::clicked, this, &TfmKancelar::btPridatClick);
    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmKancelar::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmKancelar::btSmazatClick);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TfmKancelar::btUpravitClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    // Maps keys to the buttons they press. Return, Enter and F2 all edit, and any other key maps
    // to nullptr.
    const auto buttonOf = [this](int key) -> QAbstractButton* {
        switch (key) {
        case Qt::Key_Delete:
            return m_ui->btSmazat;
        case Qt::Key_Insert:
            return m_ui->btPridat;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            return m_ui->btUpravit;
        default:
            return nullptr;
        }
    };
    PreviewListWindowKeys(this, m_ui->btZavrit, buttonOf);
}

TfmKancelar::~TfmKancelar() = default;

void TfmKancelar::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto addItem = [](QMenu* menu, const char* name, const QString& caption, int image) {
        QAction* action = menu->addAction(AppIcon(image), caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    // The captions until the menu first opens over rows, which translates them.
    m_new = addItem(PopupMenu1, "pmNovyZaznam", QStringLiteral("New record"), 7);
    m_edit = addItem(PopupMenu1, "pmUpravitZaznam", QStringLiteral("Edit record"), 8);
    m_delete = addItem(PopupMenu1, "pmSmazatZaznam", QStringLiteral("Delete record"), 9);
    PopupMenu1->addSeparator();
    m_web = addItem(PopupMenu1, "pmJitNaWWW", QStringLiteral("Go to web page"), 57);
    // The e-mail items form a submenu; PopupMenu1Popup sets its title with setTitle.
    m_mail = PopupMenu1->addMenu(AppIcon(36), QStringLiteral("Send an email"));
    m_mail->setObjectName(QStringLiteral("pmPoslatMail"));
    m_mailHome = addItem(m_mail, "pmEmailDomu", QStringLiteral("Home"), 63);
    m_mailWork = addItem(m_mail, "pmEmailPrace", QStringLiteral("Work"), 69);

    // aboutToShow runs before each opening, so the enabled states follow the row selected at that
    // moment.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfmKancelar::PopupMenu1Popup);
    connect(m_new, &QAction::triggered, this, &TfmKancelar::btPridatClick);
    connect(m_edit, &QAction::triggered, this, &TfmKancelar::btUpravitClick);
    connect(m_delete, &QAction::triggered, this, &TfmKancelar::btSmazatClick);
    connect(m_web, &QAction::triggered, this, &TfmKancelar::pmJitNaWWWClick);
    connect(m_mailHome, &QAction::triggered, this, &TfmKancelar::pmEmailDomuClick);
    connect(m_mailWork, &QAction::triggered, this, &TfmKancelar::pmEmailPraceClick);
}

void TfmKancelar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. It skips the reload, so the sort and the selection survive.
    if (event->spontaneous())
        return;
    m_ui->btPridat->setIcon(AppIcon(7));
    m_ui->btUpravit->setIcon(AppIcon(8));
    m_ui->btSmazat->setIcon(AppIcon(9));
    m_ui->btRidici->setIcon(AppIcon(kDriversImage));
    m_ui->btKontakty->setIcon(AppIcon(kContactsImage));
    m_ui->btFirmy->setIcon(AppIcon(kCompaniesImage));
    m_ui->btRidici->setToolTip(Preloz("Other", "Drivers"));
    m_ui->btKontakty->setToolTip(Preloz("Other", "Contacts"));
    m_ui->btFirmy->setToolTip(Preloz("Other", "Companies"));
    setWindowTitle(Preloz("Dialogs", "dlgOfcCaption"));
    QComboBox* kinds = m_ui->cboKancelar;
    // The box is emptied before the three translated kinds are added. Their indices 0, 1 and 2
    // must match the Kind values.
    kinds->clear();
    kinds->addItems({Preloz("Other", "Drivers"), Preloz("Other", "Contacts"), Preloz("Other", "Companies")});
    m_ui->btPridat->setText(Preloz("Buttons", "Add"));
    m_ui->btUpravit->setText(Preloz("Buttons", "Edit"));
    m_ui->btSmazat->setText(Preloz("Buttons", "Delete"));
    m_ui->btZavrit->setText(Preloz("Buttons", "Close"));
    // An empty or unknown kind shows the drivers.
    const int asked = m_ui->lblKancelar->text().trimmed().toInt();
    kinds->setCurrentIndex(asked >= KindDrivers && asked <= KindCompanies ? asked : KindDrivers);
    // setCurrentIndex does not emit activated, so the load is started here.
    cboKancelarSelect();
    CenterOnScreen(this);
}

TfmKancelar::Kind TfmKancelar::kind() const
{
    // An index of -1 (an empty box) or any index that is not a kind reads as drivers.
    const int index = m_ui->cboKancelar->currentIndex();
    return index == KindContacts || index == KindCompanies ? Kind(index) : KindDrivers;
}

void TfmKancelar::chooseKind(Kind kind)
{
    // The enum value doubles as the combo box index.
    m_ui->cboKancelar->setCurrentIndex(kind);
    cboKancelarSelect();
}

void TfmKancelar::VytvorSloupce()
{
    const QList<Column>& columns = columnsOf(kind());
    QTreeWidget* list = m_ui->lvKancelar;
    // The rows go first, before the columns change under them.
    list->clear();
    list->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const Column& column : columns)
        captions << Preloz("Other", column.key);
    list->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i) {
        list->setColumnWidth(i, columns.at(i).width);
        FitColumnToCaption(list, i);
    }
    QList<SortKind> kinds;
    // Only the drivers get column kinds, so their birth column sorts as dates by the value stored
    // with each row.
    if (kind() == KindDrivers)
        kinds = {SortKind::Text, SortKind::Text, SortKind::Text, SortKind::Date};
    m_sorting->setColumnKinds(kinds);
}

void TfmKancelar::cboKancelarSelect()
{
    m_sorting->resetSort();
    VytvorSloupce();
    m_sorting->resetSort(); // no arrows on the new headers
    const Kind shown = kind();
    m_ui->btRidici->setChecked(shown == KindDrivers);
    m_ui->btKontakty->setChecked(shown == KindContacts);
    m_ui->btFirmy->setChecked(shown == KindCompanies);
    QTreeWidget* list = m_ui->lvKancelar;
    // When Run reports false, the rows added before that point are removed, leaving the headers
    // only.
    const bool read = Acting::Run(QStringLiteral("CantObtainData"), [&] {
        if (kind() == KindDrivers) {
            for (const Drivers::ListRow& driver : Drivers::ReadList(db())) {
                // An invalid birth date shows an empty cell.
                const QString born =
                    driver.birthDate.isValid() ? DateFormat::FormatShortDate(driver.birthDate) : QString();
                QTreeWidgetItem* row =
                    m_sorting->addRow({driver.firstName, driver.surname, driver.groups, born}, driver.id);
                SortableList::setSortValue(row, kDriverBirthColumn, driver.birthDate);
            }
        } else {
            // Contacts and companies share the row type. The order of their cells must follow
            // kContactColumns or kCompanyColumns.
            const QList<OfficeListRow> rows =
                kind() == KindContacts ? Contacts::ReadList(db()) : Companies::ReadList(db());
            for (const OfficeListRow& row : rows)
                m_sorting->addRow(row.cells, row.id);
        }
    });
    if (!read)
        list->clear();
    // This runs after the rows are in, because it measures their cells.
    WidenToValues(list, columnsOf(kind()));
    // The first phone number of a contact or a company stays in view however small the window.
    list->setMinimumWidth(0);
    if (kind() != KindDrivers) {
        const QList<Column>& columns = columnsOf(kind());
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).fitsWidest) {
                KeepFirstColumnsInView(list, i + 1);
                break;
            }
    }
}

QTreeWidgetItem* TfmKancelar::selectedRow() const
{
    const QList<QTreeWidgetItem*> rows = m_ui->lvKancelar->selectedItems();
    // With several rows selected, only the first counts.
    return rows.isEmpty() ? nullptr : rows.first();
}

int TfmKancelar::selectedId() const
{
    const QTreeWidgetItem* row = selectedRow();
    // With no selection the id is 0, which the edit and delete handlers treat as nothing to act
    // on.
    return row ? SortableList::rowId(row).toInt() : 0;
}

QString TfmKancelar::selectedCell(int column) const
{
    const QTreeWidgetItem* row = selectedRow();
    return row ? row->text(column) : QString();
}

void TfmKancelar::btPridatClick()
{
    editRecord(0);
}

void TfmKancelar::btUpravitClick()
{
    const int id = selectedId();
    if (id > 0)
        editRecord(id);
}

void TfmKancelar::editRecord(int id)
{
    int result = QDialog::Rejected;
    switch (kind()) {
    case KindDrivers:
        // Each case passes the captions for a new record and for an existing one. The dialog picks
        // one of them by id.
        result = runEditDialog<TfmRidiciEdit>("dlgDrvEditNewRecord", "dlgDrvEditEditRecord", id);
        break;
    case KindContacts:
        result = runEditDialog<TfmKontaktyEdit>("dlgContEditNewContact", "dlgContEditEditContact", id);
        break;
    case KindCompanies:
        result = runEditDialog<TfmFirmyEdit>("dlgCompEditNewCompany", "dlgCompEditEditCompany", id);
        break;
    }
    // Anything but a save leaves the list and its sort as they are.
    if (result != QDialog::Accepted)
        return;
    // After a new record (id 0) nothing is selected again.
    cboKancelarSelect();
    // The reload empties the list: the edited record is chosen again, so that the keys and the
    // buttons act on it as they did before the edit.
    if (id > 0)
        selectRecord(id);
}

void TfmKancelar::selectRecord(int id)
{
    QTreeWidget* list = m_ui->lvKancelar;
    // Scans the top-level rows for the first one carrying the id; when none matches, the current
    // item stays as it is.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (SortableList::rowId(row).toInt() == id) {
            list->setCurrentItem(row);
            list->scrollToItem(row);
            return;
        }
    }
}

void TfmKancelar::btSmazatClick()
{
    const int id = selectedId();
    // An id of 0 or a declined confirmation returns before any database work.
    if (id < 1 || !ConfirmDeletion())
        return;
    std::optional<LangKey> refusal;
    // The Delete functions return a key for a refused deletion, or nothing when the record is
    // gone. When Run reports false, the method returns without reloading.
    if (!Acting::Run(QStringLiteral("CantDelRecord"), [&] {
            switch (kind()) {
            case KindDrivers:
                refusal = Drivers::Delete(db(), id);
                break;
            case KindContacts:
                refusal = Contacts::Delete(db(), id);
                break;
            case KindCompanies:
                refusal = Companies::Delete(db(), id);
                break;
            }
        }))
        return;
    // A refused deletion shows its translated message and leaves the list as it was.
    if (refusal) {
        ShowError(Preloz(*refusal));
        return;
    }
    // Reloads only after a deletion that went through.
    cboKancelarSelect();
}

void TfmKancelar::PopupMenu1Popup()
{
    // Over an empty list the menu keeps the captions and states it had last.
    if (m_ui->lvKancelar->topLevelItemCount() == 0)
        return;
    m_new->setText(Preloz("MenuEdit", "NewRecord"));
    m_edit->setText(Preloz("MenuEdit", "EditRecord"));
    m_delete->setText(Preloz("MenuEdit", "DeleteRecord"));
    m_web->setText(Preloz("Dialogs", "dlgOfcGoToWeb"));
    m_mail->setTitle(Preloz("Dialogs", "dlgOfcSendEmail"));
    m_mailHome->setText(Preloz("Other", "ColEmailHome"));
    m_mailWork->setText(Preloz("Other", "ColEmailWork"));
    // Without a selected row the web and e-mail items have nothing to open.
    const bool chosen = selectedRow() != nullptr;
    // An item counts as filled only when a row is selected and its cell in that column is not
    // empty.
    const auto filled = [this, chosen](int column) { return chosen && !selectedCell(column).isEmpty(); };
    switch (kind()) {
    case KindDrivers:
        // Drivers have no web or e-mail columns. Companies have one e-mail, offered under the Work
        // item.
        m_mailHome->setEnabled(false);
        m_mailWork->setEnabled(false);
        m_web->setEnabled(false);
        break;
    case KindContacts:
        m_mailHome->setEnabled(filled(kContactEmailHome));
        m_mailWork->setEnabled(filled(kContactEmailWork));
        m_web->setEnabled(filled(kContactWeb));
        break;
    case KindCompanies:
        m_mailHome->setEnabled(false);
        m_mailWork->setEnabled(filled(kCompanyEmail));
        m_web->setEnabled(filled(kCompanyWeb));
        break;
    }
}

void TfmKancelar::pmJitNaWWWClick()
{
    // Drivers have no web column, so nothing opens for them.
    if (!selectedRow() || kind() == KindDrivers)
        return;
    // Stored text: only a web or mail address opens, and one without a scheme as http.
    OpenStoredUrl(selectedCell(kind() == KindContacts ? kContactWeb : kCompanyWeb));
}

void TfmKancelar::sendMail(int contactColumn, int companyColumn)
{
    if (!selectedRow())
        return;
    // A column of -1 means this kind has no such address. For example, companies have no home
    // e-mail.
    const int column =
        kind() == KindContacts ? contactColumn : (kind() == KindCompanies ? companyColumn : -1);
    if (column < 0)
        return;
    // Trimming makes a cell of spaces count as empty.
    const QString address = selectedCell(column).trimmed();
    if (address.isEmpty())
        return;
    // The whole address is the path, so "?cc=" or "&body=" in it stays part of the address.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    OpenAddress(url);
}

void TfmKancelar::pmEmailDomuClick()
{
    sendMail(kContactEmailHome, -1);
}

void TfmKancelar::pmEmailPraceClick()
{
    sendMail(kContactEmailWork, kCompanyEmail);
}

void TfmKancelar::askFor(Kind kind)
{
    // Stored as number text, which showEvent reads back; for example, KindContacts becomes "1".
    m_ui->lblKancelar->setText(QString::number(kind));
}

void ShowKancelar(TfmKancelar::Kind kind)
{
    // The kind is set before showing, because it is read when the window is shown.
    ProgramWindow<TfmKancelar>().askFor(kind);
    ShowProgramWindow<TfmKancelar>();
}
