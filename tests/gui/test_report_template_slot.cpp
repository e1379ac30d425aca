/*
 * Checks how ReportTemplateSlot picks a report definition: the built-in one unless Shift is held,
 * and with Shift a template file asked for through the platform's open-file hook. FileDialogScript
 * swaps that hook for a recorder for its own lifetime and restores the saved hook on destruction,
 * so each test keeps it local. setModifiers fakes the keyboard state that choose sees, and titleOf
 * tells templates apart, because the good.vrep fixture's title begins with Marker and the built-in
 * one's does not. Each test gets a fresh ReportWorld for its output files.
 */
#include <QtTest>

#include "../output/PdfTools.h"
#include "../output/ReportFixtures.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/TextAid.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ReportRenderer.h"

using namespace ReportFixtures;

namespace
{

// The open-file questions asked, answered in order from `answers` (empty: Cancel).
struct FileQuestion {
    QString caption;
    QString folder;
    QString filter;
};

class FileDialogScript
{
public:
    // The hook in place is saved first so the destructor can put it back; the lambda captures
    // this, so the script must outlive every call made through it.
    FileDialogScript() : m_saved(platform().getOpenFileName)
    {
        platform().getOpenFileName = [this](QWidget*, const QString& caption, const QString& dir,
                                            const QString& filter) {
            asked.append({caption, dir, filter});
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
    ~FileDialogScript() { platform().getOpenFileName = m_saved; }

    QList<FileQuestion> asked;
    QStringList answers;

private:
    // Typed from the member itself, so it holds whatever callable Platform stores.
    decltype(Platform::getOpenFileName) m_saved;
};

// The definition must have a title band with at least one item; at() is not checked here.
QString titleOf(const ReportDefinition& d)
{
    return d.band(ReportBand::Kind::Title)->items.at(0).text;
}

} // namespace

class TestReportTemplateSlot : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_world = std::make_unique<ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    // Without Shift nothing is asked and the built-in template serves.
    void withoutShiftTheBuiltIn()
    {
        FileDialogScript dialog;
        dialog.answers << fixture(QStringLiteral("good.vrep"));
        // Control alone is not Shift; the queued answer stays unused, which shows no question was
        // asked.
        setModifiers(Qt::ControlModifier);
        ReportTemplateSlot slot(genericDefinition(), {QStringLiteral("x*.vrep")},
                                {QStringLiteral("y*.vrep")});
        QVERIFY(slot.choose(nullptr) == genericDefinition());
        QVERIFY(dialog.asked.isEmpty());
        QVERIFY(slot.currentFile().isEmpty());
    }

    // With Shift the dialog asks in the reports folder for the language's masks; the picked
    // template serves from then on, also without Shift.
    void shiftPicksATemplateForTheRun_data()
    {
        // The filter lists the web language's masks inside one pair of brackets, separated by
        // spaces: en takes the second list, so both fueling masks appear.
        QTest::addColumn<QString>("webLanguage");
        QTest::addColumn<QString>("filter");
        QTest::newRow("cz") << "cz"
                            << "Report template (tankovani*.vrep)";
        QTest::newRow("en") << "en"
                            << "Report template (fueling*.vrep refueling*.vrep)";
    }
    void shiftPicksATemplateForTheRun()
    {
        QFETCH(QString, webLanguage);
        SetWebLanguage(webLanguage);
        FileDialogScript dialog;
        const QString picked = fixture(QStringLiteral("good.vrep"));
        dialog.answers << picked;
        ReportTemplateSlot slot(genericDefinition(), {QStringLiteral("tankovani*.vrep")},
                                {QStringLiteral("fueling*.vrep"), QStringLiteral("refueling*.vrep")});
        setModifiers(Qt::ShiftModifier);
        QVERIFY(titleOf(slot.choose(nullptr)).startsWith(QStringLiteral("Marker")));
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked.at(0).caption, QStringLiteral("Choose a file"));
        // The expected folder is the installed one, the fallback that startFolder shows is used
        // when the user has no reports folder.
        QCOMPARE(dialog.asked.at(0).folder, appContext().ResourceFolder + QStringLiteral("reports"));
        QTEST(dialog.asked.at(0).filter, "filter");
        QCOMPARE(slot.currentFile(), picked);

        // The next report without Shift, here a PDF, is made from the picked template.
        setModifiers(Qt::NoModifier);
        // Without Shift the slot returns the template picked before and asks nothing, so the count
        // stays at one.
        const ReportDefinition& d = slot.choose(nullptr);
        QCOMPARE(dialog.asked.size(), 1);
        const Table table = numberedRows(2);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QString pdf = m_world->file(QStringLiteral("next.pdf"));
        ReportRenderer::writePdf(doc, pdf, QStringLiteral("Next"));
        QVERIFY(
            PdfTools::text(pdf).contains(QStringLiteral("Marker of the user's own template: Test report")));
    }

    // The dialog opens on the user's own templates once their folder exists in the data folder,
    // and on the installed ones (which cannot be edited in place) while it does not. A file of
    // that name is no folder; nothing is made for the user.
    void startFolder_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("usersFolder");
        QTest::newRow("no folder of the user's") << "none" << false;
        QTest::newRow("the user's folder, empty") << "folder" << true;
        QTest::newRow("the user's folder with a copy") << "copy" << true;
        QTest::newRow("a file named reports") << "file" << false;
    }
    void startFolder()
    {
        QFETCH(QString, own);
        QFETCH(bool, usersFolder);
        const QString ownFolder = appContext().DataFolder + QStringLiteral("reports");
        if (own == QLatin1String("file")) {
            // Opening write-only creates an empty file at the folder's path; it is closed when
            // file leaves scope.
            QFile file(ownFolder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (own != QLatin1String("none")) {
            QVERIFY(QDir().mkpath(ownFolder));
            if (own == QLatin1String("copy"))
                QVERIFY(QFile::copy(fixture(QStringLiteral("good.vrep")),
                                    ownFolder + QStringLiteral("/x-mine.vrep")));
        }
        const QString installed = appContext().ResourceFolder + QStringLiteral("reports");
        // The fallback rows compare against this folder, so it has to exist.
        QVERIFY2(QFileInfo(installed).isDir(), qPrintable(installed));
        FileDialogScript dialog;
        setModifiers(Qt::ShiftModifier);
        ReportTemplateSlot slot(genericDefinition(), {}, {QStringLiteral("x*.vrep")});
        slot.choose(nullptr);
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked.at(0).folder, usersFolder ? ownFolder : installed);
        // choose creates nothing: the path exists afterwards only in the rows that made it.
        QCOMPARE(QFileInfo(ownFolder).exists(), own != QLatin1String("none"));
    }

    // Cancel and a file that does not load both keep the template in use: the built-in one, or
    // one picked earlier. The failure reaches the caller with the file and the fault named.
    void cancelAndBadFileKeepTheCurrent_data()
    {
        QTest::addColumn<bool>("pickedBefore");
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel, built-in") << false << "";
        QTest::newRow("cancel, picked") << true << "";
        QTest::newRow("bad file, built-in") << false << "unknown-key.vrep";
        QTest::newRow("bad file, picked") << true << "band-too-tall.vrep";
        QTest::newRow("not JSON, picked") << true << "not-json.vrep";
    }
    void cancelAndBadFileKeepTheCurrent()
    {
        QFETCH(bool, pickedBefore);
        QFETCH(QString, answer);
        FileDialogScript dialog;
        // With pickedBefore the first answer feeds the priming choose, and the row's answer, empty
        // for Cancel, feeds the choose under test.
        if (pickedBefore)
            dialog.answers << fixture(QStringLiteral("good.vrep"));
        dialog.answers << (answer.isEmpty() ? QString() : fixture(answer));
        setModifiers(Qt::ShiftModifier);
        ReportTemplateSlot slot(genericDefinition(), {}, {QStringLiteral("x*.vrep")});
        if (pickedBefore)
            slot.choose(nullptr);
        // Copied by value, so the checks below compare against the state before the call and not
        // against the slot's own current definition.
        const ReportDefinition before = slot.current();
        const QString fileBefore = slot.currentFile();
        // Cancel must return the current definition without throwing, and a bad file must throw
        // ReportError naming the answered file; both paths then reach the same checks that nothing
        // changed.
        try {
            QVERIFY(slot.choose(nullptr) == before);
            QVERIFY(answer.isEmpty());
        } catch (const ReportError& error) {
            QVERIFY(!answer.isEmpty());
            QVERIFY2(error.message().startsWith(
                         QStringLiteral("The report template %1 cannot be used: ").arg(answer)),
                     qPrintable(error.message()));
        }
        QVERIFY(slot.current() == before);
        QCOMPARE(slot.currentFile(), fileBefore);
        // Marker titles come only from good.vrep, so the title shows which template survived.
        QCOMPARE(titleOf(slot.current()).startsWith(QStringLiteral("Marker")), pickedBefore);
    }

private:
    std::unique_ptr<ReportWorld> m_world;
};

QTEST_MAIN(TestReportTemplateSlot)
#include "test_report_template_slot.moc"
