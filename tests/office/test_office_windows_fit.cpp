// Every window of the office opened as the program opens it, in English and Czech, on a database
// with long Czech names, addresses and dates: no text is cut at the window's default size nor at
// its minimum size.

#include <functional>
#include <memory>

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/ProgramWindow.h"
#include "office/OfficeCommands.h"
#include "office/TfmFirmyEdit.h"
#include "office/TfmKancelar.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmKontaktyEdit.h"
#include "office/TfmRidiciEdit.h"
#include "office/TfmSkupinyRO.h"
#include "office/TfmVyberSkupinyRO.h"

class TestOfficeWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsFit_data();
    void windowsFit();

private:
    // Opens the world in `language`: the locale of its users and the fixture.
    void open(const QString& language);
    // One window on the way to the one checked: its class, the button that opens the next one,
    // and whether its list's first row is selected first.
    struct Step {
        const char* className;
        const char* button = nullptr;
        bool selectFirstRow = false;
    };
    // The problems of the last window of `steps`, the first of which `command` shows modally;
    // each window opens the next through its button. Each is closed with Cancel.
    QStringList opened(const QString& command, const QList<Step>& steps, const QString& name);
    void answerStep(const QList<Step>& steps, int step, const QString& name, QStringList& shown,
                    QStringList& problems);

    using Check = std::function<QStringList(TestOfficeWindowsFit*, const QString& name)>;
    static const QList<QPair<QString, Check>>& windows();

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeMainWindow> m_main;
    QString m_language;
};

void TestOfficeWindowsFit::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_main = std::make_unique<FakeMainWindow>();
    m_main->connected = true;
}

void TestOfficeWindowsFit::cleanup()
{
    // The program's windows are made again in the next language.
    delete ExistingProgramWindow<TfmVyberSkupinyRO>();
    delete ExistingProgramWindow<TfmRidiciEdit>();
    delete ExistingProgramWindow<TfmKontaktyEdit>();
    delete ExistingProgramWindow<TfmFirmyEdit>();
    delete ExistingProgramWindow<TfmKancelar>();
    delete ExistingProgramWindow<TfmKatgPozice>();
    delete ExistingProgramWindow<TfmSkupinyRO>();
    Commands::clearForTesting();
    Database::main().close();
    m_main.reset();
    m_dialogs.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestOfficeWindowsFit::open(const QString& language)
{
    m_language = language;
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    m_env->setLanguage(language);
    setNow(QDateTime(QDate(2027, 1, 15), QTime(9, 30)));
    OpenVehicleDatabase(Shape::New, m_env->dataFolder() + QStringLiteral("office.fdb"));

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
    for (const auto& [code, description] : groups) {
        QVariant group =
            Scalar(Database::main(), QStringLiteral("SELECT id FROM ridicaky WHERE skupina = ?"), {code});
        if (group.isNull())
            group = AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                           {code, description});
        AddRow(QStringLiteral("ridici_ridicaky"), {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
               {driver, group});
    }
    Office::registerCommands();
}

QStringList TestOfficeWindowsFit::opened(const QString& command, const QList<Step>& steps,
                                         const QString& name)
{
    QStringList shown;
    QStringList problems;
    answerStep(steps, 0, name, shown, problems);
    Commands::run(command);
    QStringList expected;
    for (const Step& step : steps)
        expected << QLatin1String(step.className);
    if (shown != expected)
        problems << QStringLiteral("%1: %2 shown instead").arg(name, shown.join(QStringLiteral(", ")));
    return problems;
}

void TestOfficeWindowsFit::answerStep(const QList<Step>& steps, int step, const QString& name,
                                      QStringList& shown, QStringList& problems)
{
    m_dialogs->answer([=, this, &shown, &problems](QDialog* dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        const Step& current = steps.at(step);
        if (step == steps.size() - 1) {
            problems = CutTextsAtDefaultAndMinimum(dialog, name, m_language);
            return int(QDialog::Rejected);
        }
        if (current.selectFirstRow) {
            auto* list = dialog->findChild<QTreeWidget*>();
            list->setCurrentItem(list->topLevelItem(0));
        }
        answerStep(steps, step + 1, name, shown, problems);
        if (auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(current.button)))
            button->click();
        return int(QDialog::Rejected);
    });
}

const QList<QPair<QString, TestOfficeWindowsFit::Check>>& TestOfficeWindowsFit::windows()
{
    using T = TestOfficeWindowsFit;
    using namespace Commands;
    static const QList<QPair<QString, Check>> list{
        {QStringLiteral("TfmKancelar drivers"),
         [](T* t, const QString& name) { return t->opened(mmRidici, {{"TfmKancelar"}}, name); }},
        {QStringLiteral("TfmKancelar contacts"),
         [](T* t, const QString& name) { return t->opened(mmKontakty, {{"TfmKancelar"}}, name); }},
        {QStringLiteral("TfmKancelar companies"),
         [](T* t, const QString& name) { return t->opened(mmFirmy, {{"TfmKancelar"}}, name); }},
        {QStringLiteral("TfmRidiciEdit new"),
         [](T* t, const QString& name) {
             return t->opened(mmRidici, {{"TfmKancelar", "btPridat"}, {"TfmRidiciEdit"}}, name);
         }},
        {QStringLiteral("TfmRidiciEdit edit"),
         [](T* t, const QString& name) {
             return t->opened(mmRidici, {{"TfmKancelar", "btUpravit", true}, {"TfmRidiciEdit"}}, name);
         }},
        {QStringLiteral("TfmVyberSkupinyRO"),
         [](T* t, const QString& name) {
             return t->opened(
                 mmRidici, {{"TfmKancelar", "btPridat"}, {"TfmRidiciEdit", "BitBtn1"}, {"TfmVyberSkupinyRO"}},
                 name);
         }},
        {QStringLiteral("TfmKontaktyEdit new"),
         [](T* t, const QString& name) {
             return t->opened(mmKontakty, {{"TfmKancelar", "btPridat"}, {"TfmKontaktyEdit"}}, name);
         }},
        {QStringLiteral("TfmKontaktyEdit edit"),
         [](T* t, const QString& name) {
             return t->opened(mmKontakty, {{"TfmKancelar", "btUpravit", true}, {"TfmKontaktyEdit"}}, name);
         }},
        {QStringLiteral("TfmFirmyEdit new"),
         [](T* t, const QString& name) {
             return t->opened(mmFirmy, {{"TfmKancelar", "btPridat"}, {"TfmFirmyEdit"}}, name);
         }},
        {QStringLiteral("TfmFirmyEdit edit"),
         [](T* t, const QString& name) {
             return t->opened(mmFirmy, {{"TfmKancelar", "btUpravit", true}, {"TfmFirmyEdit"}}, name);
         }},
        {QStringLiteral("TfmKatgPozice positions"),
         [](T* t, const QString& name) { return t->opened(mmPozice, {{"TfmKatgPozice"}}, name); }},
        {QStringLiteral("TfmKatgPozice categories"),
         [](T* t, const QString& name) { return t->opened(mmKategorieFirem, {{"TfmKatgPozice"}}, name); }},
        {QStringLiteral("TfmSkupinyRO"),
         [](T* t, const QString& name) { return t->opened(mmSkupinyRO, {{"TfmSkupinyRO"}}, name); }},
    };
    return list;
}

void TestOfficeWindowsFit::windowsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    for (const auto& [window, check] : windows())
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", qPrintable(window), qPrintable(language)) << window << language;
}

void TestOfficeWindowsFit::windowsFit()
{
    QFETCH(QString, window);
    QFETCH(QString, language);
    open(language);
    QStringList problems;
    for (const auto& [name, check] : windows())
        if (name == window)
            problems = check(this, name);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestOfficeWindowsFit)
#include "test_office_windows_fit.moc"
