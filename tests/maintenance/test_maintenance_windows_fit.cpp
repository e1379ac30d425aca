// Every window and dialog of the maintenance subsystem, opened as the program opens it on a small
// database of realistic rows (long Czech descriptions, odometers of 1 234 567, prices in the
// millions, late dates), shows each of its texts whole in English and in Czech, at the size it
// opens with and at its minimum size. Another window is one more entry in kWindows.

#include <functional>
#include <memory>

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "MaintenanceFixtures.h"
#include "WindowFit.h"
#include "core/Settings.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "maintenance/TfmPneu.h"
#include "maintenance/TfmPoznamky.h"
#include "maintenance/TfmUdrzba.h"
#include "maintenance/TfmVymenaTacho.h"

using namespace Mnt;

namespace
{

const QDateTime kNow(QDate(2026, 12, 20), QTime(9, 30));
const QString kVehicle = QStringLiteral("Škoda Octavia Combi 2.0 TDI Style [1AB 2345]");
const QString kLongText = QStringLiteral(
    "Výměna oleje a olejového filtru, kontrola brzdových destiček, kapalin a tlaku v pneumatikách");

// Checks a shown dialog; returns the result it closes with.
using Check = std::function<int(QDialog*)>;

// What a case needs: the main window stand-in and the scripted dialogs.
struct Context {
    VehicleMainWindow& main;
    ScriptedDialogs& dialogs;
    DesktopRecorder& desktop;
    QString templateFile;
};

// Opens one window as the program does and hands it to `check` while it is shown.
using Opener = std::function<void(Context&, const Check&)>;

// The maintenance window in browse mode on a category, with `work` run on it.
void inMaintenanceWindow(Context& context, const std::function<void(TfmUdrzba&)>& work)
{
    TfmUdrzba window;
    context.dialogs.answer([work](QDialog* dialog) {
        work(*qobject_cast<TfmUdrzba*>(dialog));
        return int(QDialog::Accepted);
    });
    window.showBrowse();
}

// The maintenance window on a category in browse mode, checked itself.
Opener maintenanceWindow(void (TfmUdrzba::*category)())
{
    return [category](Context& context, const Check& check) {
        inMaintenanceWindow(context, [category, &check](TfmUdrzba& window) {
            (window.*category)();
            check(&window);
        });
    };
}

void clickIn(QWidget& window, const char* name)
{
    window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

void selectFirstRow(QWidget& window)
{
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
    list->setCurrentItem(list->topLevelItem(0));
}

// A dialog the maintenance window opens from a button: on its first row of a category, or new.
Opener fromMaintenanceWindow(void (TfmUdrzba::*category)(), const char* button, bool onFirstRow)
{
    return [=](Context& context, const Check& check) {
        inMaintenanceWindow(context, [&](TfmUdrzba& window) {
            (window.*category)();
            if (onFirstRow)
                selectFirstRow(window);
            context.dialogs.answer(check);
            clickIn(window, button);
        });
    };
}

// A record window of the current vehicle, opened by its command.
template <class Window> Opener recordWindow()
{
    return [](Context& context, const Check& check) {
        Window window;
        context.dialogs.answer(check);
        window.showForCurrentVehicle();
    };
}

// The dialogs of a template import: the confirmation, then the question for the base.
Opener templateImport(int dialogIndex)
{
    return [dialogIndex](Context& context, const Check& check) {
        context.desktop.openFileAnswers << context.templateFile;
        inMaintenanceWindow(context, [&](TfmUdrzba& window) {
            if (dialogIndex == 1)
                context.dialogs.answer(ResultYes);
            context.dialogs.answer(check);
            window.findChild<QAction*>(QStringLiteral("NacistSablU"))->trigger();
        });
    };
}

// The search box of the maintenance list.
Opener searchBox()
{
    return [](Context& context, const Check& check) {
        inMaintenanceWindow(context, [&](TfmUdrzba& window) {
            context.dialogs.answer(check);
            clickIn(window, "btHledat");
        });
    };
}

const QList<std::pair<const char*, Opener>> kWindows{
    {"TfmUdrzba maintenance", maintenanceWindow(&TfmUdrzba::btUdrzbaClick)},
    {"TfmUdrzba inspections", maintenanceWindow(&TfmUdrzba::btProhlidkyClick)},
    {"TfmUdrzba repairs", maintenanceWindow(&TfmUdrzba::btOpravyClick)},
    {"TfmUdrzba first-aid kit", maintenanceWindow(&TfmUdrzba::btLekarnickaClick)},
    {"TfmUdrzba due",
     [](Context& context, const Check& check) {
         TfmUdrzba window;
         context.dialogs.answer(check);
         window.showDue(Maintenance::Category::Udrzba);
     }},
    {"TfmUdrzbaEdit new", fromMaintenanceWindow(&TfmUdrzba::btUdrzbaClick, "btPridat", false)},
    {"TfmUdrzbaEdit edit", fromMaintenanceWindow(&TfmUdrzba::btUdrzbaClick, "btUpravit", true)},
    {"TfmProhlidkyEdit edit", fromMaintenanceWindow(&TfmUdrzba::btProhlidkyClick, "btUpravit", true)},
    {"TfmOprLekEdit repair", fromMaintenanceWindow(&TfmUdrzba::btOpravyClick, "btUpravit", true)},
    {"TfmOprLekEdit new repair", fromMaintenanceWindow(&TfmUdrzba::btOpravyClick, "btPridat", false)},
    {"TfmOprLekEdit first-aid kit", fromMaintenanceWindow(&TfmUdrzba::btLekarnickaClick, "btUpravit", true)},
    {"maintenance search", searchBox()},
    {"template import question", templateImport(0)},
    {"template base question", templateImport(1)},
    {"TfmPneu", recordWindow<TfmPneu>()},
    {"TfmVymenaTacho", recordWindow<TfmVymenaTacho>()},
    {"TfmPoznamky", recordWindow<TfmPoznamky>()},
};

} // namespace

class TestMaintenanceWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void textsShowWhole_data();
    void textsShowWhole();
    void tyreListShowsEveryKindWhole_data();
    void tyreListShowsEveryKindWhole();

private:
    // Opens window `name` of the table in `language` with the locale of its users and runs
    // `check` on it while it is shown.
    void openInLanguage(const char* name, const QString& language,
                        const std::function<void(QDialog*)>& check);

    std::unique_ptr<World> m_world;
    QTemporaryDir m_files;
    QString m_templateFile;
};

void TestMaintenanceWindowsFit::initTestCase()
{
    m_world = std::make_unique<World>(1);
    const int car = m_world->vehicles.first();
    m_world->window.names = {kVehicle};
    Exec(Database::main(),
         QStringLiteral("UPDATE auta SET nazev=?, koupeno=?, vyrobeno=?, tachometr=? WHERE id=?"),
         {kVehicle.left(50), QDate(2019, 12, 28), 2019, 1234567, car});
    setNow(kNow);
    QVERIFY(Settings::Mena.write(QStringLiteral("Kč")));
    AddRefuelling(car, QDate(2026, 12, 18), 1234000);
    AddTrip(car, QDateTime(QDate(2026, 12, 19), QTime(23, 58)), 1234000, 1234500);
    // Due by odometer and by date, and some far ahead.
    AddItem(car, 2, 1234567, QDate(2026, 12, 28), kLongText, 1, 150000, 108);
    AddItem(car, 0, 1234567, QDate(2026, 12, 28), QStringLiteral("Kontrola geometrie náprav"));
    AddItem(car, 1, 9999999, QDate(2028, 12, 28), QStringLiteral("Výměna rozvodového řemene a vodní pumpy"),
            1, 0, 120);
    AddInspection(car, QDate(2026, 12, 28), 24,
                  QStringLiteral("Státní technická kontrola a měření emisí (STK + ME) ve stanici Praha-Řepy"),
                  1);
    AddInspection(car, QDate(2028, 11, 30), 12, QStringLiteral("Prohlídka klimatizace"));
    const int part = AddPriced(car, QStringLiteral("998765.43"), kLongText, QDate(2026, 12, 28));
    const int labour =
        AddPriced(car, QStringLiteral("235802.46"), QStringLiteral("Práce"), QDate(2026, 12, 28));
    AddRepair(car, QDate(2026, 12, 28),
              QStringLiteral("Oprava převodovky, výměna spojky a dvouhmotného setrvačníku"), {part, labour});
    AddRepair(car, QDate(2025, 11, 30), QStringLiteral("Výměna čelního skla"));
    AddKit(car, QDate(2026, 12, 28), QStringLiteral("Autolékárnička podle vyhlášky č. 341/2014 Sb., typ II"));
    Insert(QStringLiteral("pneu"), QStringLiteral("aid, datum, tachometr, typ_pneu, poznamka"),
           {car, QDate(2026, 12, 28), 1234567, 2, QStringLiteral("Zimní pneumatiky Nokian 205/55 R16")});
    Insert(QStringLiteral("pneu"), QStringLiteral("aid, datum, tachometr, typ_pneu, poznamka"),
           {car, QDate(2026, 4, 30), 1199999, 1, QString()});
    // The longest kind's name: all-season tyres.
    Insert(QStringLiteral("pneu"), QStringLiteral("aid, datum, tachometr, typ_pneu, poznamka"),
           {car, QDate(2025, 10, 30), 1100000, 0, QString()});
    Insert(QStringLiteral("vymena_tacho"), QStringLiteral("aid, datum, tacho_stare, tacho_nove"),
           {car, QDate(2025, 12, 28), 1234567, 7654321});
    Insert(QStringLiteral("poznamky"), QStringLiteral("aid, datum, poznamka"),
           {car, QDate(2026, 12, 28), kLongText});
    Insert(QStringLiteral("poznamky"), QStringLiteral("aid, datum, poznamka"),
           {car, QDate(2026, 11, 30), QStringLiteral("Objednat servis u autorizovaného prodejce")});
    m_templateFile = m_files.filePath(QStringLiteral("plan.vlu"));
    QFile file(m_templateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("[0]\ntachometr=15000\ndatum=28.12.2026\nhlidat=2\nopakovat=1\nopakovat-km=15000\n"
                       "opakovat-mesice=12\npopis=%1\n")
            .arg(kLongText)
            .toUtf8());
}

void TestMaintenanceWindowsFit::cleanupTestCase()
{
    m_world.reset();
}

void TestMaintenanceWindowsFit::cleanup()
{
    m_world->env.setLanguage(QStringLiteral("english"));
    QLocale::setDefault(QLocale::c());
}

void TestMaintenanceWindowsFit::textsShowWhole_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("language");
    for (int i = 0; i < kWindows.size(); ++i)
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", kWindows.at(i).first, qPrintable(language)) << i << language;
}

void TestMaintenanceWindowsFit::textsShowWhole()
{
    QFETCH(int, window);
    QFETCH(QString, language);
    m_world->env.setLanguage(language);
    // The locale a user of that language has: its dates, groups and decimals.
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    m_world->window.status.currentOdometer = 1234500;
    m_world->window.status.lastRefuelOdometer = 1234000;
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    Context context{m_world->window, dialogs, desktop, m_templateFile};
    const QString name = QString::fromLatin1(kWindows.at(window).first);
    bool checked = false;
    QStringList problems;
    kWindows.at(window).second(context, [&](QDialog* dialog) {
        checked = true;
        problems = CutTextsAtDefaultAndMinimum(dialog, name, language);
        return int(QDialog::Rejected);
    });
    QVERIFY2(checked, "the window was not shown");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestMaintenanceWindowsFit::openInLanguage(const char* name, const QString& language,
                                               const std::function<void(QDialog*)>& check)
{
    UseWindowFitLanguage(m_world->env, language);
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    Context context{m_world->window, dialogs, desktop, m_templateFile};
    bool checked = false;
    for (const auto& [windowName, open] : kWindows)
        if (qstrcmp(windowName, name) == 0)
            open(context, [&](QDialog* dialog) {
                checked = true;
                check(dialog);
                return int(QDialog::Rejected);
            });
    QVERIFY2(checked, name);
}

void TestMaintenanceWindowsFit::tyreListShowsEveryKindWhole_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kWindowFitLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestMaintenanceWindowsFit::tyreListShowsEveryKindWhole()
{
    // The kinds are texts of the language: their column is as wide as the longest, and every
    // caption fits its column.
    QFETCH(QString, language);
    QStringList cut;
    int rows = 0;
    openInLanguage("TfmPneu", language, [&](QDialog* dialog) {
        const auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lvPneu"));
        rows = list->topLevelItemCount();
        for (int column = 0; column < list->columnCount(); ++column) {
            const int width = list->columnWidth(column);
            if (list->header()->sectionSizeHint(column) > width)
                cut << QStringLiteral("caption \"%1\"").arg(list->headerItem()->text(column));
            for (int row = 0; row < rows; ++row) {
                const QString text = list->topLevelItem(row)->text(column);
                if (CellWidthFor(list, text) > width)
                    cut << QStringLiteral("\"%1\" needs %2 px, has %3")
                               .arg(text)
                               .arg(CellWidthFor(list, text))
                               .arg(width);
            }
        }
    });
    QCOMPARE(rows, 3);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMaintenanceWindowsFit)
#include "test_maintenance_windows_fit.moc"
