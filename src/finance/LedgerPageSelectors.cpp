/*
 * Fills and reads one ledger page's category, month and year selectors, and shows the total,
 * incomes and balance beside them. The category and year selectors are refilled from the database
 * each time they drop down, and each refill keeps the previous choice where it still exists.
 * selection() turns the combo indices into a ListSelection; index 0 always means "all", so index 1
 * maps to the first category or year. monthChosen and yearChosen enforce that a month is chosen
 * only together with a year before handing over to the caller's load.
 */
#include "finance/LedgerPageSelectors.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QLocale>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DropDownCombo.h"
#include "gui/FieldAids.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace Finance
{

namespace
{

// An amount with the currency symbol of the settings, as the sums show it.
QString withCurrency(Cents amount)
{
    // This is the text used for the total, incomes and balance labels, e.g. "1 234,50" followed by
    // a space and the symbol.
    return FormatAmount(amount) + QLatin1Char(' ') + Settings::CurrencySymbol(settings());
}

} // namespace

// The connections capture `this` and end with `context`, which is why the class cannot be copied.
LedgerPageSelectors::LedgerPageSelectors(const LedgerKind& kind, const Controls& controls,
                                         std::function<int()> vehicle, QObject* context)
    : m_kind(kind), m_controls(controls), m_vehicle(std::move(vehicle))
{
    QObject::connect(controls.category, &DropDownCombo::aboutToDropDown, context,
                     [this] { fillCategories(); });
    QObject::connect(controls.year, &DropDownCombo::aboutToDropDown, context, [this] { fillYears(); });
}

void LedgerPageSelectors::reset()
{
    // Months are rebuilt here because the month-name setting may have changed since the last
    // showing.
    fillMonths();
    m_controls.year->clear();
    m_controls.year->addItem(Preloz("Other", "All_Vse"));
    m_controls.category->clear();
    m_categories.clear();
    // The categories are read right away so that "all" plus the current categories show before the
    // first drop-down. Index 0 is then chosen.
    fillCategories();
    m_controls.category->setCurrentIndex(0);
}

void LedgerPageSelectors::fillMonths()
{
    DropDownCombo* month = m_controls.month;
    month->clear();
    month->addItem(Preloz("Other", "All_Vsechny"));
    static const char* const kMonthKeys[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    // With the setting on, the month names come from the system locale with the first letter
    // capitalised. Otherwise they are translated keys.
    const bool system = Settings::MesiceZeSystemu.read();
    // Month m lands at combo index m, after "all" at 0, which selection() relies on to read the
    // month straight from the index.
    for (int m = 1; m <= 12; ++m)
        month->addItem(system ? PrvniVelke(QLocale().standaloneMonthName(m, QLocale::LongFormat))
                              : Preloz("Other", kMonthKeys[m - 1]));
    month->setCurrentIndex(0);
    FitComboToItems(month);
}

void LedgerPageSelectors::fillCategories()
{
    DropDownCombo* combo = m_controls.category;
    const int index = combo->currentIndex();
    // The choice is remembered by id: combo index i maps to m_categories[i - 1], and 0 means "all"
    // or an index out of range.
    const int chosenId = index > 0 && index <= m_categories.size() ? m_categories.at(index - 1).id : 0;
    // If the read fails, the message is shown and the combo and the old list stay as they were.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [this] { m_categories = ReadCategories(Database::main(), m_kind); }))
        return;
    combo->clear();
    combo->addItem(Preloz("Other", "All_Vse"));
    // If the remembered id no longer exists, the selector falls back to "all".
    int chosen = 0;
    for (int i = 0; i < m_categories.size(); ++i) {
        combo->addItem(m_categories.at(i).name);
        if (m_categories.at(i).id == chosenId)
            chosen = i + 1;
    }
    combo->setCurrentIndex(chosen);
    FitComboToItems(combo);
}

void LedgerPageSelectors::fillYears()
{
    const int vehicleId = m_vehicle();
    // Without a vehicle (id 0 or below) the year list is left untouched.
    if (vehicleId <= 0)
        return;
    DropDownCombo* combo = m_controls.year;
    const int year = combo->currentIndex() > 0 ? combo->currentText().toInt() : 0;
    QList<int> years;
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { years = ReadYears(Database::main(), m_kind, vehicleId); }))
        return;
    combo->clear();
    combo->addItem(Preloz("Other", "All_Vse"));
    for (int y : years)
        combo->addItem(QString::number(y));
    // indexOf gives -1 for a year that is gone, or for 0 when "all" was chosen, so the result is 0
    // ("all"). A year found at list index 2 is shown at combo index 3.
    combo->setCurrentIndex(std::max(0, int(years.indexOf(year)) + 1));
    FitComboToItems(combo);
}

ListSelection LedgerPageSelectors::selection() const
{
    ListSelection s;
    const int category = m_controls.category->currentIndex();
    // The range check guards against a combo index beyond the category list; such an index leaves
    // categoryId unset.
    if (category > 0 && category <= m_categories.size())
        s.categoryId = m_categories.at(category - 1).id;
    if (m_controls.year->currentIndex() > 0)
        s.period.year = m_controls.year->currentText().toInt();
    // An empty combo reports -1, which is clamped to 0 (all months).
    s.period.month = std::max(0, m_controls.month->currentIndex());
    return s;
}

void LedgerPageSelectors::monthChosen(const std::function<void()>& load)
{
    // A month without a year is refused with a warning and reset to "all" months, and `load` is
    // not called.
    if (m_controls.month->currentIndex() > 0 && m_controls.year->currentIndex() <= 0) {
        ShowWarning(Preloz("Dialogs", "FilterNoYear"));
        m_controls.month->setCurrentIndex(0);
        return;
    }
    load();
}

void LedgerPageSelectors::yearChosen(const std::function<void()>& load)
{
    // Clearing the year also clears the month, which keeps the period valid before loading.
    if (m_controls.year->currentIndex() <= 0)
        m_controls.month->setCurrentIndex(0);
    load();
}

void LedgerPageSelectors::showSums(Cents total, std::optional<Cents> incomes)
{
    showTotal(total);
    // Kinds without incomes and balance show only the total.
    if (!m_kind.showsIncomesAndBalance)
        return;
    const bool shown = incomes.has_value();
    m_controls.incomes->setText(shown ? withCurrency(*incomes) : QString());
    // The balance is incomes minus the total, e.g. incomes 500.00 and total 320.00 give 180.00.
    m_controls.balance->setText(shown ? withCurrency(*incomes - total) : QString());
    m_controls.incomes->setVisible(shown);
    m_controls.balance->setVisible(shown);
}

void LedgerPageSelectors::hideIncomes()
{
    // These labels may be null for ledgers without incomes and balance, so each one is checked.
    for (QLabel* label : {m_controls.incomes, m_controls.balance}) {
        if (label) {
            label->clear();
            label->hide();
        }
    }
}

void LedgerPageSelectors::showTotal(Cents total)
{
    m_controls.total->setText(withCurrency(total));
}

void LedgerPageSelectors::describe(LedgerSnapshot& snapshot) const
{
    // The texts are copied as the combos show them, so a print heads its output exactly as the
    // page reads.
    snapshot.yearText = m_controls.year->currentText();
    snapshot.monthText = m_controls.month->currentText();
    snapshot.categoryText = m_controls.category->currentText();
    snapshot.totalText = m_controls.total->text();
}

} // namespace Finance
