#include "finance/TfmVydaje.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/DropDownCombo.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/ListLook.h"
#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/ProgramWindow.h"
#include "core/Settings.h"
#include "core/SortableList.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/LedgerDelete.h"
#include "finance/LedgerFilter.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "store/VersionCheck.h"

using namespace Finance;

namespace
{

const SettingKey<bool> ZobrazitKategorii{"sloupce", "ZobrazitKategorii", false};

constexpr int kDateColumn = 0;
constexpr int kAmountColumn = 2;
constexpr int kRowImage = 0;
constexpr int kSeriesRowImage = 80;
constexpr int kF14 = Qt::Key_F14;

Database& db()
{
    return Database::main();
}

QString withCurrency(Cents amount)
{
    return FormatAmount(amount) + QLatin1Char(' ') + Settings::CurrencySymbol(settings());
}

} // namespace

TfmVydaje::TfmVydaje(QWidget* parent, const LedgerKind& kind) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.isExpenditures() ? QStringLiteral("TfmVydaje") : QStringLiteral("TfmPrijmy"));
    buildWindow();
    m_sorting = new SortableList(lvVydaje, kLedgerSortArrows);
    // After the list's own handler: the ledger remembers the sort for the run.
    connect(lvVydaje->header(), &QHeaderView::sectionClicked, this, [this] {
        if (m_sorting->sortColumn() < 0)
            return;
        state().sortColumn = m_sorting->sortColumn();
        state().sortReverse = m_sorting->sortReversed();
    });
    FollowListLook(lvVydaje, true);
    PreviewKeys(this, this);
}

TfmVydaje::~TfmVydaje() = default;

void TfmVydaje::buildWindow()
{
    setMinimumSize(500, 400);
    resize(820, 520);
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto combo = [this](const char* name) {
        auto* c = new DropDownCombo(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    btPridat = button("btPridat");
    btUpravit = button("btUpravit");
    btSmazat = button("btSmazat");
    btTisk = button("btTisk");
    btExport = button("btExport");
    btImport = button("btImport");
    btKategorie = button("btKategorie");
    btFiltr = button("btFiltr");
    btRefresh = button("btRefresh");
    btNapoveda = button("btNapoveda");
    btZavrit = button("btZavrit");
    btZvolit = button("btZvolit");
    btZvolit->hide();
    // Added, edited, printed, exported and imported by the windows that are not there yet.
    for (QPushButton* later : {btPridat, btUpravit, btTisk, btExport, btImport, btKategorie})
        later->setEnabled(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, AppIcon(74), QString());

    cboVydaje = combo("cboVydaje");
    cboMesic = combo("cboMesic");
    cboRok = combo("cboRok");
    Label1 = label("Label1");
    Label3 = label("Label3");
    Label2 = label("Label2");
    Label5 = label("Label5");
    Label6 = label("Label6");
    lblSoucet = label("lblSoucet");
    lblPrijmy = label("lblPrijmy");
    lblZustatek = label("lblZustatek");
    Label4 = label("Label4");
    Label4->setFixedWidth(250);
    Label4->setWordWrap(true);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);
    Label4->hide();
    lvVydaje = new QTreeWidget(this);
    lvVydaje->setObjectName(QStringLiteral("lvVydaje"));
    lvVydaje->setRootIsDecorated(false);
    lvVydaje->setUniformRowHeights(true);
    lvVydaje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvVydaje->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvVydaje->header()->setStretchLastSection(false);
    lvVydaje->header()->setSectionsClickable(true);
    lvVydaje->header()->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* page = new QVBoxLayout(TabSheet1);
    auto* selectors = new QGridLayout;
    selectors->addWidget(Label3, 0, 0);
    selectors->addWidget(cboVydaje, 1, 0);
    selectors->addWidget(Label1, 0, 1, 1, 2);
    selectors->addWidget(cboMesic, 1, 1);
    selectors->addWidget(cboRok, 1, 2);
    selectors->setColumnStretch(3, 1);
    selectors->addWidget(Label4, 0, 4, 2, 1);
    page->addLayout(selectors);
    page->addWidget(lvVydaje, 1);
    auto* sums = new QGridLayout;
    sums->addWidget(Label2, 0, 0);
    sums->addWidget(lblSoucet, 0, 1, Qt::AlignRight);
    sums->addWidget(Label5, 1, 0);
    sums->addWidget(lblPrijmy, 1, 1, Qt::AlignRight);
    sums->addWidget(Label6, 2, 0);
    sums->addWidget(lblZustatek, 2, 1, Qt::AlignRight);
    sums->setColumnStretch(2, 1);
    page->addLayout(sums);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btPridat, btUpravit, btSmazat, btTisk, btExport, btImport, btKategorie, btFiltr,
                           btRefresh, btNapoveda})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btZvolit);
    buttons->addWidget(btZavrit);
    auto* window = new QHBoxLayout(this);
    window->addWidget(PageControl1, 1);
    window->addLayout(buttons);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    const struct {
        const char* name;
        const char* key;
        int image;
        QPushButton* button;
    } items[] = {{"pmNovyZaznam", "NewRecord", 7, btPridat},
                 {"pmUpravitZaznam", "EditRecord", 8, btUpravit},
                 {"pmSmazatZaznam", "DeleteRecord", 9, btSmazat}};
    for (const auto& item : items) {
        QAction* action = PopupMenu3->addAction(AppIcon(item.image), QString());
        action->setObjectName(QLatin1String(item.name));
        QPushButton* button = item.button;
        const char* key = item.key;
        // An item does what its button does, while the button may.
        connect(PopupMenu3, &QMenu::aboutToShow, this, [action, button, key] {
            action->setText(Preloz("MenuEdit", key));
            action->setEnabled(button->isEnabled());
        });
        connect(action, &QAction::triggered, button, &QPushButton::click);
    }
    pmSloupce = new QMenu(this);
    pmSloupce->setObjectName(QStringLiteral("pmSloupce"));
    pmKategorie = pmSloupce->addAction(QString());
    pmKategorie->setObjectName(QStringLiteral("pmKategorie"));
    pmKategorie->setCheckable(true);
    connect(pmKategorie, &QAction::triggered, this, &TfmVydaje::pmKategorieClick);

    connect(lvVydaje, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!chooseMode())
            PopupMenu3->popup(lvVydaje->viewport()->mapToGlobal(pos));
    });
    connect(lvVydaje->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmKategorie->setText(Preloz("Other", "ColCategory"));
        pmKategorie->setChecked(ZobrazitKategorii.read());
        pmSloupce->popup(lvVydaje->header()->mapToGlobal(pos));
    });
    connect(lvVydaje, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (chooseMode())
            limitChosenRows();
        const QList<int> ids = selectedIds();
        state().selectedEntryId = ids.size() == 1 ? ids.first() : 0;
    });
    // The selector combos: the category list is read again at each drop-down, the years too;
    // closing a drop-down without a choice keeps the chosen item.
    connect(cboVydaje, &DropDownCombo::aboutToDropDown, this, &TfmVydaje::fillCategories);
    connect(cboRok, &DropDownCombo::aboutToDropDown, this, &TfmVydaje::fillYears);
    connect(cboVydaje, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboVydajeSelect);
    connect(cboMesic, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboMesicSelect);
    connect(cboRok, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboRokSelect);
    connect(btSmazat, &QPushButton::clicked, this, &TfmVydaje::btSmazatClick);
    connect(btFiltr, &QPushButton::clicked, this, &TfmVydaje::btFiltrClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmVydaje::btRefreshClick);
    connect(btNapoveda, &QPushButton::clicked, this, &TfmVydaje::btNapovedaClick);
    connect(btZvolit, &QPushButton::clicked, this, &TfmVydaje::btZvolitClick);
    connect(btZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

LedgerState& TfmVydaje::state() const
{
    return State(m_kind.ledger);
}

TfmFiltrVydaje& TfmVydaje::filterWindow()
{
    if (!m_filter)
        m_filter = new TfmFiltrVydaje(this, m_kind);
    return *m_filter;
}

void TfmVydaje::setChooseMode(bool choose, bool hideImport)
{
    const bool chooseFeature = choose && m_kind.hasChooseMode;
    for (QPushButton* b : {btPridat, btUpravit, btSmazat, btTisk, btExport, btKategorie, btRefresh})
        b->setVisible(!chooseFeature);
    btImport->setVisible(!(chooseFeature && hideImport));
    btZvolit->setVisible(chooseFeature);
    btZavrit->setVisible(true);
    lvVydaje->setSelectionMode(chooseFeature ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    lvVydaje->setContextMenuPolicy(chooseFeature ? Qt::NoContextMenu : Qt::CustomContextMenu);
    m_chosen.reset();
}

bool TfmVydaje::chooseMode() const
{
    return !btZvolit->isHidden();
}

std::optional<ChosenEntries> TfmVydaje::takeChosen()
{
    std::optional<ChosenEntries> chosen = std::move(m_chosen);
    m_chosen.reset();
    return chosen;
}

int TfmVydaje::vehicleId() const
{
    const MainWindowApi* main = mainWindow();
    return main ? main->currentVehicleId().toInt() : 0;
}

void TfmVydaje::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Databases made before the document slot need its columns before any read.
    try {
        AddExpenditureDocumentSlot(db());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    translate();
    fillMonths();
    VytvorSloupce();
    cboRok->clear();
    cboRok->addItem(Preloz("Other", "All_Vse"));
    cboVydaje->clear();
    m_categories.clear();
    fillCategories();
    cboVydaje->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    btFiltr->setEnabled(true);
    m_chosen.reset();
    cboVydajeSelect();
    CenterOnScreen(this);
}

void TfmVydaje::translate()
{
    PageControl1->setTabText(0, Preloz("Other", "List"));
    const QString keys = m_kind.windowKeys;
    const auto text = [&keys](const char* key) { return Preloz("Dialogs", keys + QLatin1String(key)); };
    Label2->setText(text("Total") + QLatin1Char(':'));
    Label5->setText(text("Incomes") + QLatin1Char(':'));
    Label6->setText(text("Balance") + QLatin1Char(':'));
    Label3->setText(text("ExpCtg") + QLatin1Char(':'));
    Label1->setText(text("Date"));
    Label4->setText(text("FilterLabel"));
    const struct {
        QPushButton* button;
        const char* key;
        int image;
    } buttons[] = {{btPridat, "Add", 7},           {btUpravit, "Edit", 8},   {btSmazat, "Delete", 9},
                   {btTisk, "Print", 30},          {btExport, "Export", 66}, {btImport, "Import", 44},
                   {btKategorie, "ManageCtg", -1}, {btFiltr, "Filter", 40},  {btRefresh, nullptr, 35},
                   {btNapoveda, "Help", 54},       {btZavrit, "Close", -1},  {btZvolit, "Choose", -1}};
    for (const auto& b : buttons) {
        if (b.key)
            b.button->setText(Preloz("Buttons", b.key));
        if (b.image >= 0)
            b.button->setIcon(AppIcon(b.image));
    }
}

void TfmVydaje::fillMonths()
{
    cboMesic->clear();
    cboMesic->addItem(Preloz("Other", "All_Vsechny"));
    static const char* const kMonthKeys[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    const bool system = Settings::MesiceZeSystemu.read();
    for (int month = 1; month <= 12; ++month)
        cboMesic->addItem(system ? PrvniVelke(QLocale().standaloneMonthName(month, QLocale::LongFormat))
                                 : Preloz("Other", kMonthKeys[month - 1]));
    cboMesic->setCurrentIndex(0);
}

void TfmVydaje::fillCategories()
{
    // Names may repeat: the chosen category is kept by its id.
    const int index = cboVydaje->currentIndex();
    const int chosenId = index > 0 && index <= m_categories.size() ? m_categories.at(index - 1).id : 0;
    try {
        m_categories = ReadCategories(db(), m_kind);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    cboVydaje->clear();
    cboVydaje->addItem(Preloz("Other", "All_Vse"));
    int chosen = 0;
    for (int i = 0; i < m_categories.size(); ++i) {
        cboVydaje->addItem(m_categories.at(i).name);
        if (m_categories.at(i).id == chosenId)
            chosen = i + 1;
    }
    cboVydaje->setCurrentIndex(chosen);
}

void TfmVydaje::fillYears()
{
    if (vehicleId() <= 0)
        return;
    const int year = cboRok->currentIndex() > 0 ? cboRok->currentText().toInt() : 0;
    QList<int> years;
    try {
        years = ReadYears(db(), m_kind, vehicleId());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    cboRok->clear();
    cboRok->addItem(Preloz("Other", "All_Vse"));
    for (int y : years)
        cboRok->addItem(QString::number(y));
    cboRok->setCurrentIndex(std::max(0, int(years.indexOf(year)) + 1));
}

ListSelection TfmVydaje::selection() const
{
    ListSelection s;
    const int category = cboVydaje->currentIndex();
    if (category > 0 && category <= m_categories.size())
        s.categoryId = m_categories.at(category - 1).id;
    if (cboRok->currentIndex() > 0)
        s.period.year = cboRok->currentText().toInt();
    s.period.month = std::max(0, cboMesic->currentIndex());
    return s;
}

QList<int> TfmVydaje::selectedIds() const
{
    QList<int> ids;
    for (int i = 0; i < lvVydaje->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvVydaje->topLevelItem(i);
        if (row->isSelected())
            ids << SortableList::rowId(row).toInt();
    }
    return ids;
}

void TfmVydaje::VytvorSloupce()
{
    QStringList captions = {Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"),
                            Preloz("Other", "ColAmount") + QStringLiteral(" (") +
                                Settings::CurrencySymbol(settings()) + QLatin1Char(')')};
    QList<int> widths = {90, 395, 80};
    if (ZobrazitKategorii.read()) {
        captions << Preloz("Other", "ColCategory");
        widths << 150;
    }
    lvVydaje->clear();
    lvVydaje->setColumnCount(int(captions.size()));
    lvVydaje->setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i)
        lvVydaje->setColumnWidth(i, widths.at(i));
    m_sorting->setColumnKinds({SortKind::Date, SortKind::Text, SortKind::Number, SortKind::Text});
    // A sort on the category column falls back to the date when the column goes.
    if (state().sortColumn >= lvVydaje->columnCount()) {
        state().sortColumn = kDateColumn;
        state().sortReverse = false;
    }
    m_sorting->resetSort();
}

void TfmVydaje::showRows(const QList<LedgerRow>& rows, bool markSeries)
{
    lvVydaje->clear();
    const bool categoryShown = lvVydaje->columnCount() > 3;
    for (const LedgerRow& r : rows) {
        QStringList texts = {DateFormat::FormatShortDate(r.date), r.description, FormatAmount(r.amount)};
        if (categoryShown)
            texts << r.category;
        QTreeWidgetItem* row = m_sorting->addRow(texts, r.id);
        SortableList::setSortValue(row, kDateColumn, r.date);
        SortableList::setSortValue(row, kAmountColumn, r.amount);
        row->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setIcon(0, AppIcon(markSeries && r.seriesId > 0 ? kSeriesRowImage : kRowImage));
    }
    applySort();
}

void TfmVydaje::applySort()
{
    const LedgerState& s = state();
    if (lvVydaje->topLevelItemCount() == 0)
        return;
    if (m_sorting->sortColumn() == s.sortColumn && m_sorting->sortReversed() == s.sortReverse) {
        m_sorting->sort();
        return;
    }
    m_sorting->resetSort();
    m_sorting->clickHeader(s.sortColumn);
    if (s.sortReverse)
        m_sorting->clickHeader(s.sortColumn);
}

void TfmVydaje::showSums(Cents total, std::optional<Cents> incomes)
{
    lblSoucet->setText(withCurrency(total));
    const bool shown = incomes.has_value();
    lblPrijmy->setText(shown ? withCurrency(*incomes) : QString());
    lblZustatek->setText(shown ? withCurrency(*incomes - total) : QString());
    lblPrijmy->setVisible(shown);
    lblZustatek->setVisible(shown);
    Label5->setVisible(m_kind.showsIncomesAndBalance);
    Label6->setVisible(m_kind.showsIncomesAndBalance);
}

void TfmVydaje::setFiltered(bool filtered)
{
    state().filtered = filtered;
    Label4->setVisible(filtered);
}

void TfmVydaje::cboVydajeSelect()
{
    const ListSelection s = selection();
    LedgerList list;
    try {
        list = LoadList(db(), m_kind, vehicleId(), s);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    // Incomes go with every category only.
    showSums(list.total, s.categoryId > 0 ? std::nullopt : list.incomes);
    const bool markSeries = m_kind.marksSeriesRows && Settings::OdlisitOpakovaneVydaje.read();
    showRows(list.rows, markSeries);
    setFiltered(false);
}

void TfmVydaje::cboMesicSelect()
{
    if (cboMesic->currentIndex() > 0 && cboRok->currentIndex() <= 0) {
        ShowWarning(Preloz("Dialogs", "FilterNoYear"));
        cboMesic->setCurrentIndex(0);
        return;
    }
    cboVydajeSelect();
}

void TfmVydaje::cboRokSelect()
{
    if (cboRok->currentIndex() <= 0)
        cboMesic->setCurrentIndex(0);
    cboVydajeSelect();
}

void TfmVydaje::btRefreshClick()
{
    cboVydajeSelect();
}

void TfmVydaje::btFiltrClick()
{
    if (PageControl1->currentWidget() != TabSheet1)
        return;
    QList<Category> categories;
    try {
        categories = ReadCategories(db(), m_kind);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    TfmFiltrVydaje& dialog = filterWindow();
    dialog.prepare(categories);
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    state().filter = dialog.filter();
    lblPrijmy->clear();
    lblZustatek->clear();
    lblPrijmy->hide();
    lblZustatek->hide();
    std::optional<FilteredRows> rows;
    try {
        rows = LoadFiltered(db(), m_kind, vehicleId(), state().filter);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (!rows)
        return;
    showRows(rows->rows, false);
    lblSoucet->setText(withCurrency(rows->total));
    setFiltered(true);
}

void TfmVydaje::btSmazatClick()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    const int id = ids.first();
    if (Settings::PotvrzovatSmazani.read() && AskYesNo(Preloz("Dialogs", "ConfirmRecordDeletion"),
                                                       Preloz(m_kind.deleteQuestionKey), 14) != ResultYes)
        return;
    try {
        SeriesScope scope = SeriesScope::OnlyThis;
        if (SeriesOf(db(), m_kind, id)) {
            const std::optional<SeriesScope> asked =
                AskSeriesScope(m_kind.windowKeys + QStringLiteral("RecurrentDelAllQuestion"));
            if (!asked)
                return;
            scope = *asked;
        }
        DeleteEntry(db(), m_kind, id, scope);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantDelRecord"), e);
        return;
    }
    cboVydajeSelect();
}

void TfmVydaje::limitChosenRows()
{
    QList<QTreeWidgetItem*> selected;
    for (int i = 0; i < lvVydaje->topLevelItemCount(); ++i)
        if (lvVydaje->topLevelItem(i)->isSelected())
            selected << lvVydaje->topLevelItem(i);
    for (int i = 0; i < selected.size() - kMaxChosen; ++i)
        selected.at(i)->setSelected(false);
}

void TfmVydaje::btZvolitClick()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    try {
        m_chosen = ReadChosen(db(), m_kind, ids);
    } catch (const std::exception& e) {
        m_chosen.reset();
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    accept();
}

void TfmVydaje::btNapovedaClick()
{
    platform().openUrl(
        QUrl(WebAddresses::HelpTopicPage(appContext().WebLanguage, QStringLiteral("prijmy-a-vydaje"))));
}

void TfmVydaje::pmKategorieClick()
{
    ZobrazitKategorii.write(!ZobrazitKategorii.read());
    pmKategorie->setChecked(ZobrazitKategorii.read(settings(), true));
    VytvorSloupce();
    cboVydajeSelect();
}

bool TfmVydaje::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        cboVydajeSelect();
        return true;
    }
    const auto buttonOf = [this](int key) -> QAbstractButton* {
        switch (key) {
        case Qt::Key_Insert:
            return btPridat;
        case Qt::Key_Delete:
            return btSmazat;
        case Qt::Key_F1:
            return btNapoveda;
        case Qt::Key_F5:
            return btRefresh;
        case kF14:
            return btUpravit;
        default:
            return nullptr;
        }
    };
    // Choose mode hides the buttons that change or leave the list, and with them their keys.
    return AnswerListWindowKeys(this, watched, event, btZavrit, buttonOf) ||
           QDialog::eventFilter(watched, event);
}

namespace
{

// Shows the program's expenditures window in browse or choose mode under the vehicle's caption.
TfmVydaje& showExpenditureWindow(bool choose, bool hideImport)
{
    TfmVydaje& window = ProgramWindow<TfmVydaje>();
    window.setChooseMode(choose, hideImport);
    const MainWindowApi* main = mainWindow();
    window.setWindowTitle(Preloz(window.kind().titleKey) + QLatin1Char(' ') +
                          (main ? main->currentVehicleText() : QString()));
    execModal(&window);
    return window;
}

} // namespace

void ShowExpenditures()
{
    showExpenditureWindow(false, false);
}

std::optional<ChosenEntries> ChooseExpenditures(bool hideImport)
{
    TfmVydaje& window = showExpenditureWindow(true, hideImport);
    std::optional<ChosenEntries> chosen = window.takeChosen();
    window.setChooseMode(false, false);
    return chosen;
}
