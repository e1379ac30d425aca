// The report templates shipped in resources/reports: one file per built-in report and web
// language, named for the masks of the Shift dialog, each the written form of its built-in
// definition; and a user's hand-edited copy of one, picked with Shift, printing its own caption.
//
// After a built-in report changes, write the files again with:
//   VOZLOG_WRITE_REPORT_TEMPLATES=1 QT_QPA_PLATFORM=offscreen build/bin/app_test_shipped_report_templates
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "../output/PdfTools.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/TextAid.h"
#include "finance/LedgerReport.h"
#include "maintenance/MaintenanceReport.h"
#include "output/ReportRenderer.h"
#include "output/ReportTemplateFile.h"
#include "refuelling/RefuellingReport.h"
#include "trips/TripReport.h"

namespace
{

const char* const kRegenerate =
    "VOZLOG_WRITE_REPORT_TEMPLATES=1 QT_QPA_PLATFORM=offscreen build/bin/app_test_shipped_report_templates";

struct ShippedTemplate {
    const char* file;
    std::function<ReportDefinition()> definition;
};

// Every shipped file. The Czech name and the other languages' name of a report carry the same
// definition: its captions are variables, answered in the user's language when it prints.
const QList<ShippedTemplate>& shippedTemplates()
{
    using Finance::LedgerReportDefinition;
    using Maintenance::MaintenanceReportDefinition;
    using Maintenance::PrintKind;
    static const QList<ShippedTemplate> all = [] {
        const auto refuelling = [] { return Refuelling::RefuellingReportDefinition(); };
        const auto expenditures = [] { return LedgerReportDefinition(Finance::ExpenditureKind()); };
        const auto incomes = [] { return LedgerReportDefinition(Finance::IncomeKind()); };
        const auto maintenance = [] { return MaintenanceReportDefinition(PrintKind::Maintenance); };
        const auto repairs = [] { return MaintenanceReportDefinition(PrintKind::Repairs); };
        const auto trips = [] { return Trips::TripReportDefinition(); };
        return QList<ShippedTemplate>{
            {"tankovani.vrep", refuelling}, {"refueling.vrep", refuelling},
            {"vydaje.vrep", expenditures},  {"expenses.vrep", expenditures},
            {"prijmy.vrep", incomes},       {"incomes.vrep", incomes},
            {"udrzba.vrep", maintenance},   {"maintenance.vrep", maintenance},
            {"opravy.vrep", repairs},       {"repairs.vrep", repairs},
            {"jizdy.vrep", trips},          {"trips.vrep", trips},
        };
    }();
    return all;
}

QString sourceReports()
{
    return sourceDir() + QStringLiteral("/resources/reports/");
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A report of a window as its print makes it: the window's template slot and the window's own
// layout of one sample row, written as a PDF.
struct WindowReport {
    std::function<ReportTemplateSlot&()> slot;
    std::function<void(const ReportDefinition&, const QString& pdf)> writePdf;
};

WindowReport tripReport()
{
    return {Trips::TripTemplateSlot, [](const ReportDefinition& definition, const QString& pdf) {
                Trips::BookExportPage page;
                page.vehicle = QStringLiteral("Van [AB123]");
                Trips::TJizda trip;
                trip.Odjezd = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
                trip.Prijezd = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
                trip.Odkud = QStringLiteral("Brno");
                trip.Kam = QStringLiteral("Praha");
                trip.Ucel = QStringLiteral("Delivery");
                trip.TachoStart = 1000;
                trip.TachoCil = 1205;
                page.rows << trip;
                const ReportDocument document = Trips::LayoutTripReport(definition, page);
                ReportRenderer::writePdf(document, pdf, QStringLiteral("Trips"));
            }};
}

WindowReport ledgerReport(const Finance::LedgerKind& kind)
{
    return {[&kind]() -> ReportTemplateSlot& { return Finance::LedgerTemplateSlot(kind); },
            [&kind](const ReportDefinition& definition, const QString& pdf) {
                Finance::LedgerSnapshot snapshot;
                snapshot.kind = &kind;
                snapshot.vehicle = QStringLiteral("Van [AB123]");
                snapshot.currency = QStringLiteral("CZK");
                snapshot.rows << Finance::SnapshotRow{QDate(2026, 3, 2),          QStringLiteral("3/2/2026"),
                                                      QStringLiteral("Tyres"),    450000,
                                                      QStringLiteral("4,500.00"), QStringLiteral("Car")};
                const ReportDocument document = Finance::LayoutLedgerReport(definition, snapshot);
                ReportRenderer::writePdf(document, pdf, QStringLiteral("Ledger"));
            }};
}

WindowReport maintenanceReport(Maintenance::PrintKind kind)
{
    return {[kind]() -> ReportTemplateSlot& { return Maintenance::MaintenanceTemplateSlot(kind); },
            [kind](const ReportDefinition& definition, const QString& pdf) {
                Maintenance::PrintSnapshot snapshot;
                snapshot.kind = kind;
                snapshot.vehicle = QStringLiteral("Van [AB123]");
                snapshot.rows << Maintenance::PrintRow{QStringLiteral("3/2/2026"), QStringLiteral("12,000"),
                                                       QStringLiteral("Oil change"), 1250};
                const ReportDocument document = Maintenance::LayoutMaintenanceReport(definition, snapshot);
                ReportRenderer::writePdf(document, pdf, QStringLiteral("Maintenance"));
            }};
}

} // namespace

class TestShippedReportTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }
    void filesAreTheBuiltIns_data();
    void filesAreTheBuiltIns();
    void nothingElseIsShipped();
    void editedCopyPrintsItsCaption_data();
    void editedCopyPrintsItsCaption();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestShippedReportTemplates::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VOZLOG_WRITE_REPORT_TEMPLATES"))
        return;
    for (const ShippedTemplate& shipped : shippedTemplates())
        ReportTemplateFile::save(shipped.definition(), sourceReports() + QLatin1String(shipped.file));
}

void TestShippedReportTemplates::filesAreTheBuiltIns_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < shippedTemplates().size(); ++i)
        QTest::newRow(shippedTemplates().at(i).file) << i;
}

// Each file is what the writer makes of the built-in definition today, the strict reader takes
// it and reads the same definition back, and the build lays it out where the program looks.
void TestShippedReportTemplates::filesAreTheBuiltIns()
{
    QFETCH(int, index);
    const ShippedTemplate& shipped = shippedTemplates().at(index);
    const QString path = sourceReports() + QLatin1String(shipped.file);
    const ReportDefinition builtIn = shipped.definition();
    const QByteArray expected = ReportTemplateFile::toJson(builtIn);
    QVERIFY2(contents(path) == expected,
             qPrintable(QStringLiteral("%1 differs from its built-in report; write it again with: %2")
                            .arg(path, QLatin1String(kRegenerate))));
    QVERIFY(ReportTemplateFile::load(path) == builtIn);
    const QString installed =
        appContext().ResourceFolder + QStringLiteral("reports/") + QLatin1String(shipped.file);
    QVERIFY2(contents(installed) == expected, qPrintable(installed));
}

// No file is left over from a report that no longer exists or was renamed.
void TestShippedReportTemplates::nothingElseIsShipped()
{
    QStringList expected{QStringLiteral("README.txt")};
    for (const ShippedTemplate& shipped : shippedTemplates())
        expected << QLatin1String(shipped.file);
    expected.sort();
    QCOMPARE(QDir(sourceReports()).entryList(QDir::Files, QDir::Name), expected);
}

void TestShippedReportTemplates::editedCopyPrintsItsCaption_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption"); // the caption's variable in the file
    QTest::addColumn<QString>("captionKey");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<WindowReport>("report");
    const struct {
        const char* name;
        const char* czech;
        const char* other;
        const char* caption;
        const char* captionKey;
        const char* editedCz; // UTF-8
        const char* editedEn;
        WindowReport report;
    } reports[] = {
        {"trips", "jizdy.vrep", "trips.vrep", "slUcel", "ColPurpose", "Poslání", "Errand", tripReport()},
        {"expenditures", "vydaje.vrep", "expenses.vrep", "slPopis", "ColDescription", "Za co",
         "What was bought", ledgerReport(Finance::ExpenditureKind())},
        {"incomes", "prijmy.vrep", "incomes.vrep", "slPopis", "ColDescription", "Příjem za", "Paid for what",
         ledgerReport(Finance::IncomeKind())},
        {"maintenance", "udrzba.vrep", "maintenance.vrep", "slPopis", "ColDescription", "Práce", "Work to do",
         maintenanceReport(Maintenance::PrintKind::Maintenance)},
        {"repairs", "opravy.vrep", "repairs.vrep", "slPopis", "ColDescription", "Oprava vozu", "Repair work",
         maintenanceReport(Maintenance::PrintKind::Repairs)},
    };
    for (const auto& r : reports) {
        QTest::addRow("%s, cz", r.name)
            << "czech" << r.czech << r.caption << r.captionKey << QString::fromUtf8(r.editedCz) << r.report;
        QTest::addRow("%s, en", r.name)
            << "english" << r.other << r.caption << r.captionKey << QString::fromUtf8(r.editedEn) << r.report;
    }
}

// As a user would: the installed template copied into the data folder's "reports", a caption
// changed in its text, Shift held at the print, the copy picked in the folder the dialog opens
// on among the files its masks show. The PDF prints the edited caption in its place.
void TestShippedReportTemplates::editedCopyPrintsItsCaption()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QString, captionKey);
    QFETCH(QString, edited);
    QFETCH(WindowReport, report);
    TestEnvironment& env = *m_env;
    env.setLanguage(language);
    const QString savedWebLanguage = WebLanguage();
    SetWebLanguage(language == QLatin1String("czech") ? QStringLiteral("cz") : QStringLiteral("en"));
    ReportTemplateSlot& slot = report.slot();
    const ReportTemplateSlot builtIn = slot;

    const QString copy = EditedTemplateCopy(file, "\"text\": \"[" + caption.toUtf8() + "]\"",
                                            "\"text\": \"" + edited.toUtf8() + "\"");
    QVERIFY(!copy.isEmpty());

    DesktopRecorder desktop;
    QStringList offered;
    platform().getOpenFileName = PickOfferedFile(&offered);
    setModifiers(Qt::ShiftModifier);
    const QString pdf = env.dataFolder() + QStringLiteral("report.pdf");
    try {
        report.writePdf(slot.choose(nullptr), pdf);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    setModifiers(Qt::NoModifier);
    const QString picked = slot.currentFile();
    slot = builtIn;
    SetWebLanguage(savedWebLanguage);

    QCOMPARE(offered, QStringList{file});
    QCOMPARE(picked, copy);
    const QString text = PdfTools::text(pdf);
    QVERIFY2(text.contains(edited), qPrintable(text));
    QVERIFY2(!text.contains(Preloz(QStringLiteral("Other"), captionKey)), qPrintable(text));
}

QTEST_MAIN(TestShippedReportTemplates)
#include "test_shipped_report_templates.moc"
