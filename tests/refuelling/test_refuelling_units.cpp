// The units of the settings through the refuelling log: the database keeps litres, prices per
// litre and kilometres whatever the unit, while the list, its status bar, the editor, the filter,
// the exports and the import show and take the chosen unit. One table of units, each case run
// for litres per 100 km and for miles per UK and US gallon (which also switch the distance to
// miles), on a real database with two refuellings.

#include <memory>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "KeyInput.h"
#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "output/XlsxWriter.h"
#include "refuelling/MainListFilter.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/RefuellingExcelExport.h"
#include "refuelling/RefuellingImport.h"
#include "refuelling/RefuellingListExport.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/RefuellingReport.h"

using namespace Refuelling;
using Fixture::RefuellingColumn;

namespace
{

// The settings' consumption units, by index; each switches the distance unit with it.
const char* const kUnits[] = {"l/100 km", "MPG (UK)", "MPG (US)"};

QTestData& unitRow(int unit)
{
    return QTest::newRow(kUnits[unit]) << unit;
}

QLineEdit* field(QDialog* dialog, const char* name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        qFatal("no %s", name);
    return edit;
}

// Leaving a price field, as the focus moving on does.
void leave(QDialog* dialog, const char* name)
{
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field(dialog, name), &focusOut);
}

int save(QDialog* dialog)
{
    dialog->findChild<QPushButton*>(QStringLiteral("btUlozit"))->click();
    return dialog->isVisible() ? int(QDialog::Rejected) : dialog->result();
}

} // namespace

class TestRefuellingUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listAndStatus_data();
    void listAndStatus();
    void editorRoundTrip_data();
    void editorRoundTrip();
    void editorComputedRoundedOnce_data();
    void editorComputedRoundedOnce();
    void editKeepsWhatIsStored_data();
    void editKeepsWhatIsStored();
    void rangeInTheTypedUnit_data();
    void rangeInTheTypedUnit();
    void filteredList_data();
    void filteredList();
    void exportCells_data();
    void exportCells();
    void importTakesTheShownUnit_data();
    void importTakesTheShownUnit();

private:
    void showList();
    QString cell(int row, int column) const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Fixture::MainListWindow> m_main;
    int m_car = 0;
};

void TestRefuellingUnits::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<Fixture::MainListWindow>();
    m_car = Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main);
    QVERIFY(m_car > 0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    // 45.46 litres are 10 UK gallons; 30.692 per litre is 116.18 per US gallon.
    Fixture::AddRefuelling(m_car,
                           {QDate(2021, 3, 1), 10000, 45.46, 25.556, "p", {}, {}, {}, {}, {}, {}, 1161.80});
    Fixture::AddRefuelling(m_car,
                           {QDate(2021, 3, 10), 10600, 37.85, 30.692, "p", {}, {}, {}, {}, {}, {}, 1161.69});
}

void TestRefuellingUnits::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestRefuellingUnits::cleanup()
{
    m_dialogs.reset();
    // Only the two refuellings of the fixture stay.
    Exec(Database::main(), QStringLiteral("DELETE FROM tankovani WHERE tachometr > 10600"));
    Fixture::UseDisplayUnits(0);
}

void TestRefuellingUnits::cleanupTestCase()
{
    m_main.reset();
    Fixture::CloseListWorld();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

void TestRefuellingUnits::showList()
{
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, QStringLiteral("Octavia"), 0, 0));
    QCOMPARE(m_main->view->listModel()->rowCount(), 2);
}

QString TestRefuellingUnits::cell(int row, int column) const
{
    const MainListModel* model = m_main->view->listModel();
    return model->data(model->index(row, column)).toString();
}

void TestRefuellingUnits::listAndStatus_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("cells"); // volume and price per unit of both rows, then distance
    QTest::addColumn<QString>("status");    // volume, average price and distance of the summary

    unitRow(0) << QStringList{"45.46", "25.56", "37.85", "30.69", "600"}
               << "Refuelled: 83.31 l | Average price/l: 28.12 CZK | Distance: 600 km";
    unitRow(1) << QStringList{"10", "116.18", "8.33", "139.53", "372.82"}
               << "Refuelled: 18.33 gal | Average price/gal: 127.85 CZK | Distance: 372.82 mi";
    unitRow(2) << QStringList{"12.01", "96.74", "10", "116.18", "372.82"}
               << "Refuelled: 22.01 gal | Average price/gal: 106.46 CZK | Distance: 372.82 mi";
}

void TestRefuellingUnits::listAndStatus()
{
    QFETCH(int, unit);
    QFETCH(QString, status);
    Fixture::UseDisplayUnits(unit);
    showList();
    using C = MainListModel;
    QTEST((QStringList{cell(0, C::Volume), cell(0, C::PricePerVolume), cell(1, C::Volume),
                       cell(1, C::PricePerVolume), cell(1, C::Distance)}),
          "cells");
    const QString summary = m_main->panels[0]->text();
    QVERIFY2(summary.contains(status), qPrintable(summary));

    // The tank check names the 50-litre tank in the shown unit too.
    m_main->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    const QString tank = unit == 0 ? QStringLiteral("( > 50 l )")
                                   : QStringLiteral("( > %1 gal )").arg(unit == 1 ? "11" : "13.21");
    QVERIFY2(m_main->panels[0]->text().endsWith(tank), qPrintable(m_main->panels[0]->text()));
}

void TestRefuellingUnits::editorRoundTrip_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("volume"); // typed
    QTest::addColumn<QString>("price");  // typed per unit; the total is computed from both
    QTest::addColumn<QString>("total");
    QTest::addColumn<double>("litres");   // stored
    QTest::addColumn<double>("perLitre"); // stored
    QTest::addColumn<QString>("shownVolume");

    // 116.18 a gallon is above the 99.999 that the price per litre can hold, though its litre
    // price is not.
    unitRow(0) << "45.46"
               << "25.56"
               << "1161.96" << 45.46 << 25.56 << "45.46";
    unitRow(1) << "10"
               << "116.18"
               << "1161.8" << 45.46 << 25.556 << "10.00";
    unitRow(2) << "10"
               << "116.18"
               << "1161.8" << 37.85 << 30.692 << "10.00";
}

void TestRefuellingUnits::editorRoundTrip()
{
    QFETCH(int, unit);
    QFETCH(QString, volume);
    QFETCH(QString, price);
    QFETCH(QString, total);
    QFETCH(QString, shownVolume);
    QFETCH(double, litres);
    QFETCH(double, perLitre);
    Fixture::UseDisplayUnits(unit);
    showList();

    QString computed;
    m_dialogs->answer([&](QDialog* dialog) {
        field(dialog, "ledTachometr")->setText("11200");
        field(dialog, "ledLitru")->setText(volume);
        field(dialog, "ledCenaZaLitr")->setText(price);
        leave(dialog, "ledCenaZaLitr");
        computed = field(dialog, "ledCena")->text();
        return save(dialog);
    });
    mmNovyZaznamClick();
    QCOMPARE(computed, total);
    QStringList problems = m_dialogs->texts();
    QVERIFY2(problems.size() == 1, qPrintable(problems.join(QLatin1Char('\n'))));
    const int id =
        Scalar(Database::main(), QStringLiteral("SELECT id FROM tankovani WHERE tachometr = 11200")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(RefuellingColumn(id, "litru").toDouble(), litres);
    QCOMPARE(RefuellingColumn(id, "cena_za_l").toDouble(), perLitre);
    QCOMPARE(RefuellingColumn(id, "celkova_cena").toString(), total);

    // Reopened: the values as typed; the third value computed again from them; saved unchanged.
    QStringList shown;
    m_dialogs->answer([&](QDialog* dialog) {
        shown << field(dialog, "ledLitru")->text() << field(dialog, "ledCenaZaLitr")->text()
              << field(dialog, "ledCena")->text();
        field(dialog, "ledCena")->clear();
        leave(dialog, "ledLitru");
        shown << field(dialog, "ledCena")->text();
        return save(dialog);
    });
    UpravitZaznamExecute(id);
    QCOMPARE(shown, (QStringList{shownVolume, price, total, total}));
    problems = m_dialogs->texts();
    QVERIFY2(problems.size() == 2, qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(RefuellingColumn(id, "litru").toDouble(), litres);
    QCOMPARE(RefuellingColumn(id, "cena_za_l").toDouble(), perLitre);
}

void TestRefuellingUnits::editorComputedRoundedOnce_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("rate"); // a foreign currency's; empty: none
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("price"); // per unit; the blank one of the three is computed
    QTest::addColumn<QString>("computed");
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("perLitre");

    // 4.6953 a gallon, shown 4.7: converted from 4.7 it was 1.242 a litre.
    QTest::newRow("MPG (US), price") << 2 << ""
                                     << "49.77"
                                     << "10.6"
                                     << ""
                                     << "4.7" << 40.13 << 1.240;
    // 9.9739 gallons, shown 9.97: converted from 9.97 they were 37.74 litres.
    QTest::newRow("MPG (US), volume") << 2 << ""
                                      << "49.77"
                                      << ""
                                      << "4.99"
                                      << "9.97" << 37.76 << 1.318;
    // 13.208 gallons fill the 50-litre tank: converted from 13.21 they were 50.01 litres, refused.
    QTest::newRow("MPG (US), full tank") << 2 << ""
                                         << "66.04"
                                         << ""
                                         << "5"
                                         << "13.21" << 50.0 << 1.321;
    // 0.18 a gallon at 25.9 is 4.662, shown cut to 4.66: converted from 4.66 it was 1.231 a litre.
    QTest::newRow("MPG (US), foreign price") << 2 << "25.9"
                                             << ""
                                             << "10"
                                             << "0.18"
                                             << "46.6" << 37.85 << 1.232;
    // In litres what the field shows is stored.
    QTest::newRow("l/100 km, price") << 0 << ""
                                     << "49.77"
                                     << "10.6"
                                     << ""
                                     << "4.7" << 10.6 << 4.7;
    QTest::newRow("l/100 km, foreign price") << 0 << "25.9"
                                             << ""
                                             << "10"
                                             << "0.18"
                                             << "46.6" << 10.0 << 4.66;
}

// The volume or the price per unit that the window computes, or a price it converts from a
// foreign currency, is shown cut or rounded to its decimals; in gallons the save converts the
// full figure and rounds once, to the column's decimals. Typed as a user types it.
void TestRefuellingUnits::editorComputedRoundedOnce()
{
    QFETCH(int, unit);
    QFETCH(QString, rate);
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, price);
    Fixture::UseDisplayUnits(unit);
    showList();
    QString computed;
    m_dialogs->answer([&](QDialog* dialog) {
        if (!rate.isEmpty()) {
            KeyClick(dialog->findChild<QCheckBox*>(QStringLiteral("cbCiziMena")), Qt::Key_Space);
            KeyClick(field(dialog, "ledKurz"), Qt::Key_End);
            KeyClick(field(dialog, "ledKurz"), Qt::Key_Home, Qt::ShiftModifier);
            KeyClicks(field(dialog, "ledKurz"), rate);
        }
        KeyClicks(field(dialog, "ledTachometr"), "11200");
        KeyClicks(field(dialog, "ledCena"), total);
        KeyClicks(field(dialog, "ledLitru"), volume);
        KeyClicks(field(dialog, "ledCenaZaLitr"), price);
        KeyClick(field(dialog, "moPoznamky"), Qt::Key_Tab); // leaving the price computes
        const char* blank = total.isEmpty() ? "ledCena" : (volume.isEmpty() ? "ledLitru" : "ledCenaZaLitr");
        computed = field(dialog, blank)->text();
        if (!rate.isEmpty())
            computed = field(dialog, "ledCenaZaLitr")->text() + QLatin1Char(' ') + computed;
        KeyClick(field(dialog, "moPoznamky"), Qt::Key_Return);
        return dialog->result();
    });
    mmNovyZaznamClick();
    QTEST(computed.section(QLatin1Char(' '), -1), "computed");
    if (!rate.isEmpty())
        QCOMPARE(computed.section(QLatin1Char(' '), 0, 0), QStringLiteral("4.66"));
    const QStringList problems = m_dialogs->texts();
    QVERIFY2(problems.size() == 1, qPrintable(problems.join(QLatin1Char('\n'))));
    const QVariantMap row =
        Rows(Database::main(),
             QStringLiteral("SELECT litru, cena_za_l FROM tankovani WHERE tachometr = 11200"))
            .value(0);
    QTEST(row.value("LITRU").toDouble(), "litres");
    QTEST(row.value("CENA_ZA_L").toDouble(), "perLitre");
}

void TestRefuellingUnits::editKeepsWhatIsStored_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("perLitre");

    // Shown 10.59 gallons at 4.69: converted back they were 40.09 litres at 1.239.
    QTest::newRow("MPG (US)") << 2 << 40.10 << 1.240;
    // Shown 8.82 gallons at 6.61: converted back they were 40.10 litres at 1.454.
    QTest::newRow("MPG (UK)") << 1 << 40.11 << 1.455;
}

// An edit in gallons shows the stored volume and price per unit rounded; saving it with only the
// note changed keeps the stored litres and price per litre as they were.
void TestRefuellingUnits::editKeepsWhatIsStored()
{
    QFETCH(int, unit);
    QFETCH(double, litres);
    QFETCH(double, perLitre);
    Fixture::UseDisplayUnits(unit);
    showList();
    const int id =
        Fixture::AddRefuelling(m_car, {QDate(2021, 3, 12), 11200, litres, perLitre, "p", "before"});
    m_dialogs->answer([](QDialog* dialog) {
        KeyClick(field(dialog, "moPoznamky"), Qt::Key_End);
        KeyClicks(field(dialog, "moPoznamky"), " and after");
        KeyClick(field(dialog, "moPoznamky"), Qt::Key_Return);
        return dialog->result();
    });
    UpravitZaznamExecute(id);
    const QStringList problems = m_dialogs->texts();
    QVERIFY2(problems.size() == 1, qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(RefuellingColumn(id, "poznamky").toString(), QStringLiteral("before and after"));
    QCOMPARE(RefuellingColumn(id, "litru").toDouble(), litres);
    QCOMPARE(RefuellingColumn(id, "cena_za_l").toDouble(), perLitre);
}

void TestRefuellingUnits::rangeInTheTypedUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message"); // none: passes

    QTest::newRow("price per litre") << 0 << "45"
                                     << "100"
                                     << "The value 100 is outside the range from 0 to 99.999.";
    QTest::newRow("UK gallon within") << 1 << "10"
                                      << "454.6"
                                      << "";
    QTest::newRow("UK gallon above") << 1 << "10"
                                     << "455"
                                     << "The value 455 is outside the range from 0 to 454.604.";
    QTest::newRow("US gallon within") << 2 << "10"
                                      << "378.5"
                                      << "";
    QTest::newRow("volume in UK gallons") << 1 << "220"
                                          << "1"
                                          << "The value 220 is outside the range from 0.01 to 219.96.";
}

void TestRefuellingUnits::rangeInTheTypedUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, volume);
    QFETCH(QString, price);
    QFETCH(QString, message);
    Fixture::UseDisplayUnits(unit);
    const QDate day(2021, 3, 12);
    const std::variant<CheckedEntry, FieldFailure> checked =
        CheckEntry({day, QStringLiteral("11200"), QStringLiteral("100"), volume, price}, {day});
    const FieldFailure* failure = std::get_if<FieldFailure>(&checked);
    QCOMPARE(failure ? failure->message.text() : QString(), message);
}

void TestRefuellingUnits::filteredList_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("cells"); // volume and price per unit of the one row
    QTest::addColumn<QString>("status");

    unitRow(0) << QStringList{"45.46", "25.56"} << "Refuelled: 45.46 l | Distance: 0 km";
    unitRow(1) << QStringList{"10", "116.18"} << "Refuelled: 10.00 gal | Distance: 0.00 mi";
    unitRow(2) << QStringList{"12.01", "96.74"} << "Refuelled: 12.01 gal | Distance: 0.00 mi";
}

void TestRefuellingUnits::filteredList()
{
    QFETCH(int, unit);
    QFETCH(QString, status);
    Fixture::UseDisplayUnits(unit);
    showList();
    // The bound is a total price, which no unit changes: the first refuelling only.
    FilterConditions conditions;
    conditions.comparison = QStringLiteral(">=");
    conditions.price = QStringLiteral("1161.75");
    Transaction tx(Database::main());
    FilteredList filtered = LoadFilteredList(Database::main(), m_car, conditions);
    tx.commit();
    m_main->view->showFilteredList(std::move(filtered));
    QCOMPARE(m_main->view->listModel()->rowCount(), 1);
    QTEST((QStringList{cell(0, MainListModel::Volume), cell(0, MainListModel::PricePerVolume)}), "cells");
    const QString summary = m_main->panels[0]->text();
    QVERIFY2(summary.contains(status), qPrintable(summary));
    // The trip costs take their price per litre from the filtered rows.
    QCOMPARE(m_main->log.filteredPricesPerLitre(), QList<double>{25.556});
}

void TestRefuellingUnits::exportCells_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("csv"); // volume, price per unit and distance of the second row
    QTest::addColumn<QList<double>>("excel");
    QTest::addColumn<QString>("distanceFormat");
    QTest::addColumn<QString>("tank");

    unitRow(0) << QStringList{"37.85", "30.69", "600"} << QList<double>{37.85, 30.692, 600} << "#,##0"
               << "> 50 l";
    unitRow(1) << QStringList{"8.33", "139.53", "372.82"} << QList<double>{8.33, 139.53, 372.82} << "0.00"
               << "> 11 gal";
    unitRow(2) << QStringList{"10", "116.18", "372.82"} << QList<double>{10, 116.18, 372.82} << "0.00"
               << "> 13.21 gal";
}

void TestRefuellingUnits::exportCells()
{
    QFETCH(int, unit);
    QFETCH(QStringList, csv);
    QFETCH(QList<double>, excel);
    QFETCH(QString, distanceFormat);
    Fixture::UseDisplayUnits(unit);
    showList();
    const std::vector<TTankovani>& rows = m_main->view->listModel()->rows();

    const QStringList fields = ListExportFields(rows.at(1));
    QCOMPARE((QStringList{fields.at(2), fields.at(3), fields.at(6)}), csv);

    const QString path = m_env->dataFolder() + QStringLiteral("list.xlsx");
    ListExportContext context;
    context.vehicle = QStringLiteral("Octavia");
    context.tankVolume = 50;
    ListWorkbook(context, rows, QDateTime(QDate(2021, 3, 15), QTime(12, 0)))->save(path);
    const XlsxReadSheet sheet = ReadXlsx(path).sheets.value(0);
    const int row = 7; // the header on 5, the rows from 6
    QCOMPARE((QList<double>{sheet.cell(row, 3).value.toDouble(), sheet.cell(row, 4).value.toDouble(),
                            sheet.cell(row, 7).value.toDouble()}),
             excel);
    QCOMPARE(sheet.cell(row, 7).numberFormat, distanceFormat);

    const ReportData report = RefuellingReportData(rows);
    QCOMPARE(report.value(1, QStringLiteral("cerpano")).toDouble(), excel.at(0));
    QCOMPARE(report.value(1, QStringLiteral("cena/l")).toString(), csv.at(1));
    QCOMPARE(report.value(1, QStringLiteral("ujeto")).toDouble(), excel.at(2));

    context.mode = MainListMode::TankVolumeCheck;
    QTEST(ListCheckValue(context), "tank");
}

void TestRefuellingUnits::importTakesTheShownUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("perLitre");
    QTest::addColumn<QString>("overTank"); // a volume over the 50-litre tank in the file's unit

    unitRow(0) << "45.46"
               << "25.56" << 45.46 << 25.56 << "50.5";
    unitRow(1) << "10"
               << "116.18" << 45.46 << 25.556 << "11.01";
    unitRow(2) << "10"
               << "116.18" << 37.85 << 30.692 << "13.22";
}

void TestRefuellingUnits::importTakesTheShownUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, volume);
    QFETCH(QString, price);
    QFETCH(QString, overTank);
    Fixture::UseDisplayUnits(unit);
    ImportOptions options = ImportOptions::current(m_car, m_main->vehicleStatus());
    options.tankVolume = 50;
    Transaction tx(Database::main());
    RefuellingImportRules rules(Database::main(), options);
    tx.commit();
    const auto imported = rules.check(1, {DateFormat::FormatShortDate(QDate(2021, 3, 12)),
                                          QStringLiteral("11200"),
                                          QString(),
                                          price,
                                          volume,
                                          {}});
    const auto* r = std::get_if<ImportedRefuelling>(&imported);
    QVERIFY2(r, qPrintable(r ? QString() : std::get<QString>(imported)));
    QTEST(r->volume, "litres");
    QTEST(r->pricePerUnit, "perLitre");

    const auto refused = rules.check(2, {DateFormat::FormatShortDate(QDate(2021, 3, 13)),
                                         QStringLiteral("11800"),
                                         QString(),
                                         price,
                                         overTank,
                                         {}});
    QVERIFY(std::holds_alternative<QString>(refused));
    QCOMPARE(std::get<QString>(refused), Preloz("Dialogs", "dlgICSVWrongRefueling"));
}

QTEST_MAIN(TestRefuellingUnits)
#include "test_refuelling_units.moc"
