// Every window of the office opened as the program opens it, in English and Czech, on a database
// with long Czech names, addresses and dates: no text is cut at the window's default size nor at
// its minimum size.

#include <functional>
#include <memory>

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "gui/ProgramWindow.h"
#include "office/OfficeCommands.h"
#include "office/TfmFirmyEdit.h"
#include "office/TfmKancelar.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmKontaktyEdit.h"
#include "office/TfmRidiciEdit.h"
#include "office/TfmSkupinyRO.h"
#include "office/TfmVyberSkupinyRO.h"
#include "store/DefaultRows.h"

// Each test function below runs once per data row, with init building a fresh world before the row
// and cleanup tearing it down after, so no window or database state carries from one row to the
// next.
class TestOfficeWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsFit_data();
    void windowsFit();
    void licenceGroupListShowsManyGroups_data();
    void licenceGroupListShowsManyGroups();

private:
    // Opens the world in `language`: the locale of its users and the fixture.
    void open(const QString& language);
    // A step that opens the next window with `button`, with the list's first row selected or not.
    static ModalStep click(const char* className, const char* button, bool selectFirstRow = false);

    // Built on the first call and kept for the whole run, so windowsFit_data and windowsFit read
    // the same list and their rows stay aligned.
    static const QList<FitWindow>& windows();

    // Created in init and released in cleanup; open and the checks reach the environment and the
    // modal dialog handler through it.
    std::unique_ptr<WindowTestWorld> m_world;
};

void TestOfficeWindowsFit::init()
{
    m_world = std::make_unique<WindowTestWorld>();
}

void TestOfficeWindowsFit::cleanup()
{
    // The program's windows are made again in the next language.
    delete ExistingProgramWindow<TfmVyberSkupinyRO>();
    // The program's windows are deleted while the world still exists; only m_world is reset after
    // them.
    delete ExistingProgramWindow<TfmRidiciEdit>();
    delete ExistingProgramWindow<TfmKontaktyEdit>();
    delete ExistingProgramWindow<TfmFirmyEdit>();
    delete ExistingProgramWindow<TfmKancelar>();
    delete ExistingProgramWindow<TfmKatgPozice>();
    delete ExistingProgramWindow<TfmSkupinyRO>();
    m_world.reset();
    // The process-wide default QLocale goes back to C, so the next row starts from the same locale
    // whatever language this row used.
    QLocale::setDefault(QLocale::c());
}

void TestOfficeWindowsFit::open(const QString& language)
{
    // The language is set before the database opens and before any window is made, so every text
    // the windows build later uses it.
    UseWindowFitLanguage(m_world->env, language);
    // Late enough for the fixture dated at the end of 2026.
    setNow(QDateTime(QDate(2027, 1, 15), QTime(9, 30)));
    // A new database file in the world's data folder; every row below is added to it.
    OpenVehicleDatabase(Shape::New, m_world->env.dataFolder() + QStringLiteral("office.fdb"));

    // AddRow returns the new row's id, which later rows use as a foreign key: the position is
    // referenced by both the contact and the driver.
    const int position =
        AddRow(QStringLiteral("pozice"), {QStringLiteral("nazev"), QStringLiteral("poznamka")},
               {QStringLiteral("Vedoucí autoprovozu a dopravy"),
                QStringLiteral("Odpovídá za vozový park celé pobočky")});
    const int category =
        AddRow(QStringLiteral("kategorie_firem"), {QStringLiteral("nazev"), QStringLiteral("poznamka")},
               {QStringLiteral("Dodavatelé pohonných hmot"), QStringLiteral("Smluvní čerpací stanice")});
    const QStringList address{QStringLiteral("adresa_ulice"), QStringLiteral("adresa_mesto"),
                              QStringLiteral("adresa_psc"), QStringLiteral("adresa_stat")};
    const QVariantList place{QStringLiteral("Pražská třída 1234/56"), QStringLiteral("Hradec Králové"),
                             QStringLiteral("500 02"), QStringLiteral("Česká republika")};
    // The address column names and the place values are appended with +, so each name list and its
    // value list must keep the same order and length.
    const int company =
        AddRow(QStringLiteral("firmy"),
               QStringList{QStringLiteral("nazev"), QStringLiteral("ktgid"), QStringLiteral("telefon"),
                           QStringLiteral("fax"), QStringLiteral("email"), QStringLiteral("web")} +
                   address,
               QVariantList{QStringLiteral("Východočeská dopravní společnost, s.r.o."), category,
                            QStringLiteral("+420 495 123 456"), QStringLiteral("+420 495 123 457"),
                            QStringLiteral("objednavky@vychodoceska-doprava.cz"),
                            QStringLiteral("https://www.vychodoceska-doprava.cz")} +
                   place);
    AddRow(QStringLiteral("kontakty"),
           QStringList{QStringLiteral("jmeno"), QStringLiteral("prijmeni"), QStringLiteral("titul"),
                       QStringLiteral("firma"), QStringLiteral("pozice"), QStringLiteral("telefon_mobilni"),
                       QStringLiteral("telefon_prace"), QStringLiteral("email_prace")} +
               address,
           QVariantList{QStringLiteral("Bartoloměj"), QStringLiteral("Křižanovský-Šťastný"),
                        QStringLiteral("Ing."), company, position, QStringLiteral("+420 777 123 456"),
                        QStringLiteral("+420 495 123 458"),
                        QStringLiteral("b.krizanovsky@vychodoceska-doprava.cz")} +
               place);
    // The driver's id links the licence groups to this driver in the loop below.
    const int driver = AddRow(QStringLiteral("ridici"),
                              {QStringLiteral("jmeno"), QStringLiteral("prijmeni"), QStringLiteral("pozice"),
                               QStringLiteral("narozen"), QStringLiteral("poznamka")},
                              {QStringLiteral("Jaroslava"), QStringLiteral("Nováková-Šťastná"), position,
                               QDate(1978, 12, 28), QStringLiteral("Řidičský průkaz platný do 28.12.2031")});
    // The groups of a database made in Czech; in English the user enters them.
    const QList<QPair<QString, QString>> groups{
        {QStringLiteral("B"), QStringLiteral("Osobní automobily do 3 500 kg")},
        {QStringLiteral("C1"), QStringLiteral("Nákladní automobily od 3 500 do 7 500 kg")},
        {QStringLiteral("C1E"),
         QStringLiteral("Souprava vozidla skupiny C1 s přípojným vozidlem nad 750 kg")}};
    // The code is looked up first so that a group the database already has is reused and not added
    // twice. For example, if "C1" exists, its id is linked; if it is absent, AddRow makes it and
    // returns the new id.
    for (const auto& [code, description] : groups) {
        QVariant group =
            Scalar(Database::main(), QStringLiteral("SELECT id FROM ridicaky WHERE skupina = ?"), {code});
        // A null result means that no row has this code.
        if (group.isNull())
            group = AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                           {code, description});
        AddRow(QStringLiteral("ridici_ridicaky"), {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
               {driver, group});
    }
    // Registered only after the data is in place, so a command run by a later check opens its
    // window on these rows.
    Office::registerCommands();
}

// A step of a modal chain: once a dialog of class className shows, it optionally selects the first
// row and then presses the button with that object name.
ModalStep TestOfficeWindowsFit::click(const char* className, const char* button, bool selectFirstRow)
{
    return {className, [button, selectFirstRow](QDialog* dialog) {
                if (selectFirstRow) {
                    // The first QTreeWidget the dialog holds is taken as its list; selecting its
                    // first row gives the edit button a record to open.
                    auto* list = dialog->findChild<QTreeWidget*>();
                    list->setCurrentItem(list->topLevelItem(0));
                }
                // The button is found by object name, so the names passed here must match the
                // form's.
                dialog->findChild<QAbstractButton*>(QLatin1String(button))->click();
            }};
}

const QList<FitWindow>& TestOfficeWindowsFit::windows()
{
    using namespace Commands;
    // Each entry names the row, gives the command that opens the office, and lists the dialogs to
    // pass through; the last step only names the window that is measured. For example,
    // "TfmVyberSkupinyRO" runs mmRidici, presses btPridat in TfmKancelar, presses BitBtn1 in the
    // new driver editor, and then measures the group picker.
    static const QList<FitWindow> windows{
        CommandWindow("TfmKancelar drivers", mmRidici, {{"TfmKancelar"}}),
        CommandWindow("TfmKancelar contacts", mmKontakty, {{"TfmKancelar"}}),
        CommandWindow("TfmKancelar companies", mmFirmy, {{"TfmKancelar"}}),
        CommandWindow("TfmRidiciEdit new", mmRidici, {click("TfmKancelar", "btPridat"), {"TfmRidiciEdit"}}),
        CommandWindow("TfmRidiciEdit edit", mmRidici,
                      {click("TfmKancelar", "btUpravit", true), {"TfmRidiciEdit"}}),
        CommandWindow(
            "TfmVyberSkupinyRO", mmRidici,
            {click("TfmKancelar", "btPridat"), click("TfmRidiciEdit", "BitBtn1"), {"TfmVyberSkupinyRO"}}),
        CommandWindow("TfmKontaktyEdit new", mmKontakty,
                      {click("TfmKancelar", "btPridat"), {"TfmKontaktyEdit"}}),
        CommandWindow("TfmKontaktyEdit edit", mmKontakty,
                      {click("TfmKancelar", "btUpravit", true), {"TfmKontaktyEdit"}}),
        CommandWindow("TfmFirmyEdit new", mmFirmy, {click("TfmKancelar", "btPridat"), {"TfmFirmyEdit"}}),
        CommandWindow("TfmFirmyEdit edit", mmFirmy,
                      {click("TfmKancelar", "btUpravit", true), {"TfmFirmyEdit"}}),
        CommandWindow("TfmKatgPozice positions", mmPozice, {{"TfmKatgPozice"}}),
        CommandWindow("TfmKatgPozice categories", mmKategorieFirem, {{"TfmKatgPozice"}}),
        CommandWindow("TfmSkupinyRO", mmSkupinyRO, {{"TfmSkupinyRO"}}),
    };
    return windows;
}

void TestOfficeWindowsFit::windowsFit_data()
{
    // The rows are made from the same list that VerifyWindowFitRow reads, so each row's name
    // selects its window in that list.
    AddWindowFitRows(windows());
}

void TestOfficeWindowsFit::windowsFit()
{
    QFETCH(QString, language);
    open(language);
    // If open already recorded a failure, measuring the windows would only add noise on a broken
    // database.
    if (QTest::currentTestFailed())
        return;
    VerifyWindowFitRow(m_world->env, windows());
}

void TestOfficeWindowsFit::licenceGroupListShowsManyGroups_data()
{
    QTest::addColumn<QString>("language");
    // One row per language, with each row named by its language.
    for (const QString& language : kWindowFitLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestOfficeWindowsFit::licenceGroupListShowsManyGroups()
{
    // The groups a new database has, many with a description of two lines: the list opens tall
    // enough to show most of them, not a handful.
    QFETCH(QString, language);
    open(language);
    if (QTest::currentTestFailed())
        return;
    // Every group that a new database holds is added when no row has its code yet, so the groups
    // from open and any groups the database already holds are not duplicated.
    for (const LicenceGroup& group : DrivingLicenceGroups())
        if (RowCount(QStringLiteral("ridicaky"), QStringLiteral("skupina = ?"),
                     {QLatin1String(group.skupina)}) == 0)
            AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                   {QLatin1String(group.skupina), QString::fromUtf8(group.popis)});
    // These stay at -1 and 0 if the window never opens, so both checks at the end fail.
    int whole = -1;
    int groups = 0;
    // The chain holds just the group list window; the last lambda runs the command that opens it,
    // and the middle lambda inspects it while it is showing.
    CheckModalChain(
        m_world->dialogs, {{"TfmSkupinyRO"}},
        [&](QWidget* window) {
            // The list of groups is found by its object name.
            auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lvSeznam"));
            groups = list->topLevelItemCount();
            // The list has the room it shows: it reaches into none of the fields and buttons.
            for (const char* other :
                 {"ledSkupina", "moPopis", "btUpravit", "btUlozit", "btSmazat", "btZavrit"}) {
                const auto* widget = window->findChild<QWidget*>(QLatin1String(other));
                // The failure message is the name of the overlapped widget.
                QVERIFY2(!list->geometry().intersects(widget->geometry()), other);
            }
            whole = 0;
            // A row counts only when its whole rectangle lies inside the viewport; a row cut off
            // at the bottom edge is not counted.
            for (int row = 0; row < groups; ++row)
                if (list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(row))))
                    ++whole;
        },
        [] { Commands::run(Commands::mmSkupinyRO); });
    QVERIFY2(groups >= 12, qPrintable(QString::number(groups)));
    // With 14 groups and 9 fully shown, the message reads "9 of 14 groups in view".
    QVERIFY2(whole >= 10, qPrintable(QStringLiteral("%1 of %2 groups in view").arg(whole).arg(groups)));
}

// QTEST_MAIN creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestOfficeWindowsFit)
#include "test_office_windows_fit.moc"
