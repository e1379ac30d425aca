// What every CSV import window shares, on a small window of its own with two fields: the file
// through the file dialog (also by a click on the file field), the preview that keeps its
// assignments when the separator or the skip box change, the pop-up items of used fields, a new
// showing, Enter (also in the separator box), Esc, F1, a refusal before the file is read, a
// separator the reader refuses and a file gone before the check.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include "CsvImportDriver.h"
#include "KeyInput.h"
#include "TestSupport.h"
#include "core/TextAid.h"
#include "gui/CsvImportDialog.h"
#include "gui/MessageBoxes.h"
#include "output/CsvImportModel.h"

using namespace ImportDriver;

namespace
{

enum Field { Date, Amount };

class SmallImport : public CsvImportDialog
{
public:
    SmallImport()
    {
        auto* layout = new QVBoxLayout(this);
        const auto add = [layout](auto* widget, const char* name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
            return widget;
        };
        auto* separator = add(new QComboBox, "cboOddelovac");
        separator->setEditable(true);
        separator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB")});
        auto* grid = add(new QTableView, "SG1");
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        setUpImport({add(new QLineEdit, "ledSouborCSV"), add(new QPushButton, "BitBtn1"),
                     add(new QCheckBox, "cbBez1Radku"), separator, grid, add(new QPushButton, "btTest"),
                     add(new QPushButton, "btImport"), add(new QPushButton, "btStorno"),
                     add(new QPushButton, "btNapoveda")},
                    {{"Datum1", Date}, {"Cena1", Amount}});
    }

    bool refuse = false;
    int prepared = 0;
    int rulesMade = 0;

protected:
    void prepareShowing() override { ++prepared; }
    QList<CsvField> importFields() const override
    {
        return {{Date, QStringLiteral("Date"), true}, {Amount, QStringLiteral("Amount"), true}};
    }
    std::unique_ptr<CsvImportRules> makeRules() override
    {
        ++rulesMade;
        return nullptr;
    }
    bool mayImport() override
    {
        if (refuse)
            ShowError(QStringLiteral("refused"));
        return !refuse;
    }
};

} // namespace

class TestCsvImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_desktop = std::make_unique<DesktopRecorder>();
        m_window = std::make_unique<SmallImport>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_desktop.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    void previewKeepsItsAssignments()
    {
        const QString path = m_env->dataFolder() + QStringLiteral("file.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("date;amount\n1.3.2022;10\n2.3.2022;20\n");
        file.close();
        QCOMPARE(child<QComboBox>(m_window.get(), "cboOddelovac")->currentText(), QStringLiteral(","));
        // A click on the file field asks for the file as the button does.
        m_desktop->openFileAnswers << path;
        QTest::mouseClick(child<QLineEdit>(m_window.get(), "ledSouborCSV"), Qt::LeftButton);
        QCOMPARE(m_window->fileName(), path);
        QCOMPARE(child<QLineEdit>(m_window.get(), "ledSouborCSV")->text(), path);
        child<QComboBox>(m_window.get(), "cboOddelovac")->setEditText(QStringLiteral(";"));
        const CsvImportModel& grid = m_window->model();
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.index(1, 0).data().toString(), QStringLiteral("date"));

        auto* view = child<QTableView>(m_window.get(), "SG1");
        view->setCurrentIndex(grid.index(1, 1));
        m_window->PopupMenu1Popup();
        QVERIFY(item(m_window.get(), "Cena1")->isEnabled());
        item(m_window.get(), "Cena1")->trigger();
        m_window->PopupMenu1Popup();
        QVERIFY(!item(m_window.get(), "Cena1")->isEnabled());
        QVERIFY(item(m_window.get(), "Datum1")->isEnabled());
        QCOMPARE(item(m_window.get(), "Neprevzit1")->text(), QStringLiteral("Unused"));

        // The skip box reloads the preview; the assignment stays.
        child<QCheckBox>(m_window.get(), "cbBez1Radku")->click();
        QCOMPARE(grid.index(1, 0).data().toString(), QStringLiteral("1.3.2022"));
        QCOMPARE(grid.index(0, 1).data().toString(), QStringLiteral("Amount"));
        view->setCurrentIndex(grid.index(1, 1));
        item(m_window.get(), "Neprevzit1")->trigger();
        m_window->PopupMenu1Popup();
        QVERIFY(item(m_window.get(), "Cena1")->isEnabled());

        // A new showing forgets the file and the grid, not the separator or the skip box.
        m_window->hide();
        m_window->show();
        QCOMPARE(m_window->prepared, 2);
        QVERIFY(m_window->fileName().isEmpty());
        QVERIFY(child<QLineEdit>(m_window.get(), "ledSouborCSV")->text().isEmpty());
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(child<QComboBox>(m_window.get(), "cboOddelovac")->currentText(), QStringLiteral(";"));
        QVERIFY(child<QCheckBox>(m_window.get(), "cbBez1Radku")->isChecked());
    }

    void keys()
    {
        SetWebLanguage(QStringLiteral("cz"));
        KeyClick(child<QComboBox>(m_window.get(), "cboOddelovac")->lineEdit(), Qt::Key_Return);
        KeyClick(child<QTableView>(m_window.get(), "SG1"), Qt::Key_F1);
        SetWebLanguage(QStringLiteral("en"));
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Choose the file to import first.")});
        QCOMPARE(m_desktop->openedUrls,
                 QList<QUrl>{QUrl(QStringLiteral("https://www.vozlog.org/vozlog-napoveda/import-csv/"))});
        KeyClick(child<QTableView>(m_window.get(), "SG1"), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
    }

    // Nothing is read or checked when the window refuses, or when the separator cannot be one.
    void stopsBeforeTheRules()
    {
        const QString path = m_env->dataFolder() + QStringLiteral("file.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1.3.2022;10\n");
        file.close();
        m_desktop->openFileAnswers << path;
        child<QPushButton>(m_window.get(), "BitBtn1")->click();
        m_window->refuse = true;
        child<QPushButton>(m_window.get(), "btImport")->click();
        child<QComboBox>(m_window.get(), "cboOddelovac")->setEditText(QStringLiteral("\""));
        child<QPushButton>(m_window.get(), "btTest")->click();
        QCOMPARE(m_dialogs->texts().value(0), QStringLiteral("refused"));
        QCOMPARE(m_dialogs->texts().size(), 3); // the preview and the check cannot read the file
        QVERIFY(
            m_dialogs->texts().at(2).startsWith(QStringLiteral("The data could not be read from the file.")));
        QVERIFY(
            m_dialogs->texts().at(2).contains(QStringLiteral("The double quote cannot be the separator.")));
        QCOMPARE(m_window->rulesMade, 0);
        QVERIFY(m_window->isVisible());
    }

    // A file gone after its preview fails the check's reading, in the work: told once, in the
    // import's words with the reason, and no success follows.
    void fileGoneBeforeTheCheck()
    {
        const QString path = m_env->dataFolder() + QStringLiteral("file.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1.3.2022;10\n");
        file.close();
        m_desktop->openFileAnswers << path;
        child<QPushButton>(m_window.get(), "BitBtn1")->click();
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(QFile::remove(path));
        child<QPushButton>(m_window.get(), "btTest")->click();
        QCOMPARE(m_dialogs->shown.size(), 1);
        const ShownDialog& box = m_dialogs->shown.first();
        QCOMPARE(box.className, QStringLiteral("TfmError"));
        QVERIFY2(box.text.startsWith(Preloz("Dialogs", "dlgICSVCantObtainCSVData")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("EInOutError")), qPrintable(box.text)); // the reason
        QVERIFY2(box.text.endsWith(Preloz("Dialogs", "dlgICSVCheckSettings")), qPrintable(box.text));
        QCOMPARE(m_window->rulesMade, 1);
        QVERIFY(m_window->isVisible());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<SmallImport> m_window;
};

QTEST_MAIN(TestCsvImportDialog)
#include "test_csv_import_dialog.moc"
