// The edit dialog of either ledger and its New and Edit commands, worked offscreen on a real
// database: the refusal without categories, the prefill, the checks of OK that keep the dialog
// open, a change without a category, texts stored as typed. Expenditures only: lifetime, points,
// recurring saves, changes of one or all of a series (Esc saving nothing) and the document.
// Incomes only: the controls the dialog does not have, and a change moving the income to the
// current vehicle.

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include "FakeMainWindow.h"
#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "finance/LedgerEntry.h"
#include "finance/LedgerImport.h"
#include "finance/TfmPrijmyEdit.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "store/DatabaseCreation.h"

using namespace Finance;

namespace
{

// One ledger row as read back from the database. For incomes the three expenditure-only fields
// keep their defaults, because stored() neither selects nor reads them.
struct Row {
    QDate date;
    Cents amount = 0;
    int category = 0;
    QString description;
    int vehicle = 0;
    int lifetime = 0; // expenditures only
    // Taken from zivotnost_jednotky. It is the index of the lifetime-unit combo, so a row saved
    // with cboZivotnost at index 1 reads back as 1.
    int unit = 0;
    // Taken from oid and kept as a QVariant, so that a single entry (NULL, isNull() true) can be
    // told apart from a member of a series. Rows of one series must compare equal here.
    QVariant series;
};

// Reads the row with this id from the table of the current ledger. If no row has the id, q.next()
// fails and the default Row comes back: invalid date, zero amount, category and vehicle.
Row stored(int id)
{
    // This one flag decides both the extra columns in the SELECT and whether indices 5 to 7 are
    // read. The two must agree, or value(5) would read past the selected columns.
    const bool expenditures = LedgerOfRow().isExpenditures();
    // %2 adds the lifetime, unit and series columns only for expenditures, so the income query
    // names just the five columns both ledgers share. %1 gives the amount column as text, which
    // CentsFromColumn turns back into cents.
    QSqlQuery q =
        Exec(Database::main(),
             QStringLiteral("SELECT datum, %1, typ, popis, aid%2 FROM %3 WHERE id = ?")
                 .arg(AmountAsText(QStringLiteral("cena")),
                      expenditures ? QStringLiteral(", zivotnost, zivotnost_jednotky, oid") : QString(),
                      LedgerOfRow().table),
             {id});
    Row r;
    if (q.next()) {
        r.date = q.value(0).toDate();
        // The amount comes back in cents: a saved "12.5" reads as 1250, and "99" reads as 9900.
        r.amount = CentsFromColumn(q.value(1));
        r.category = q.value(2).toInt();
        r.description = q.value(3).toString();
        r.vehicle = q.value(4).toInt();
        if (expenditures) {
            r.lifetime = q.value(5).toInt();
            r.unit = q.value(6).toInt();
            r.series = q.value(7);
        }
    }
    return r;
}

// The ids of every row of the current ledger, ordered by date and then by id. The first id is
// therefore the earliest row, which amountsFollowTheImportsRule uses to find the imported row
// dated before the one it saved.
QList<int> allIds()
{
    QList<int> ids;
    QSqlQuery q = Exec(Database::main(),
                       QStringLiteral("SELECT id FROM %1 ORDER BY datum, id").arg(LedgerOfRow().table));
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace

// Each slot runs once for every global data row added by AddShapesAndLedgers. LedgerOfRow() picks
// that row's ledger, and EXPENDITURES_ONLY() is used where a test cannot apply to incomes.
class TestLedgerEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapesAndLedgers(); }
    void init();
    void cleanup();

    void newWithoutCategoryWarns();
    void fieldLimits();
    void typing_data();
    void typing();
    void prefill_data();
    void prefill();
    void newWhoseCopyCannotBeRead();
    void newWithoutProgrammeNames();
    void newSingleWithPointsAndDocument();
    void newMonthlySeries();
    void refusedOkKeepsInput_data();
    void refusedOkKeepsInput();
    void editSeries_data();
    void editSeries();
    void editUnreadable();
    void editWithoutCategory();
    void textsStoredAsTyped();
    void amountWithEitherSeparator_data();
    void amountWithEitherSeparator();
    // The same rows of locale, amount and outcome that the import test reads, so the dialog and
    // the import are held to one table.
    void amountsFollowTheImportsRule_data() { AddAmountRows(); }
    void amountsFollowTheImportsRule();
    void amountWarningNamesTheRule();
    void typedMinusIsTold();
    void changeMovesToTheCurrentVehicle();
    void failedSaveKeepsInput();
    void documentRemovedAndGone();
    void showStoredDocument();

private:
    // Runs the command with the dialog worked by `work`, which ends by pressing OK or Cancel;
    // afterwards m_open says whether the dialog was still open.
    bool run(const std::function<bool()>& command, const std::function<void(TfmVydajeEdit&)>& work)
    {
        // The handler is registered before the command runs. When the command shows the edit
        // dialog, the handler works it in place of a modal loop, and its return value becomes the
        // dialog's result.
        m_world->dialogs.answer([this, work](QDialog* d) {
            auto* dialog = qobject_cast<TfmVydajeEdit*>(d);
            // Any other dialog reaching this handler aborts the whole run, because the test would
            // otherwise work the wrong window.
            if (!dialog)
                qFatal("not the edit dialog: %s", d->metaObject()->className());
            m_dialog = dialog;
            // Preset to Rejected, so Cancel, Esc or a refused OK leave Rejected unless the dialog
            // itself accepts.
            d->setResult(QDialog::Rejected);
            work(*dialog);
            // A dialog still visible after `work` had its OK refused. It is reported as Rejected
            // so the command sees a close, and m_open records that the dialog stayed open.
            m_open = d->isVisible();
            return m_open ? int(QDialog::Rejected) : d->result();
        });
        // The command's own result, which the tests read as whether anything was saved.
        return command();
    }
    // An empty source copies nothing: no entry and no category node.
    bool runNew(const std::function<void(TfmVydajeEdit&)>& work, const NewEntrySource& source = {})
    {
        return run([source] { return NewLedgerEntry(LedgerOfRow(), source); }, work);
    }
    bool runEdit(int id, const std::function<void(TfmVydajeEdit&)>& work)
    {
        return run([id] { return EditLedgerEntry(LedgerOfRow(), id); }, work);
    }
    // An expenditure of the car on 10 January 2023.
    LedgerEntry entry(int category, Cents amount) const
    {
        LedgerEntry e;
        e.vehicleId = m_car;
        e.date = QDate(2023, 1, 10);
        e.amount = amount;
        e.categoryId = category;
        return e;
    }
    // The name is appended directly to dataFolder(), so that folder path carries its own trailing
    // separator. A failed open or a short write aborts the run rather than letting a test use a
    // partial file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_world->env.dataFolder() + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The texts of every recorded dialog except the two edit dialogs, in the order they were
    // shown: warnings, errors and notices such as FileCreatedSaved.
    QStringList errorsShown() const
    {
        QStringList texts;
        for (const ShownDialog& shown : m_world->dialogs.shown)
            if (shown.className != QLatin1String("TfmVydajeEdit") &&
                shown.className != QLatin1String("TfmPrijmyEdit"))
                texts << shown.text;
        return texts;
    }

    // Owns the fake environment, the dialog answers and the main window state for one test
    // function. It is rebuilt in init() and dropped in cleanup().
    std::unique_ptr<WindowTestWorld> m_world;
    // The last edit dialog the handler saw. It is not owned here; newWithoutProgrammeNames checks
    // it to prove the dialog opened.
    TfmVydajeEdit* m_dialog = nullptr;
    bool m_open = false;
    int m_car = 0;
    // The number of programme-points rows right after init(). A refused OK must leave this count
    // unchanged.
    int m_points = 0;
};

void TestLedgerEditor::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    m_world->main.connected = false;
    // Opens a database in the shape of the current data row, so each test starts from an empty
    // ledger.
    OpenShapedDatabase(m_world->env);
    m_car = AddVehicle(QStringLiteral("Car"));
    // Every test makes the categories it needs: a new database comes with some of its own.
    Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(LedgerOfRow().categoryTable));
    // Car becomes the current vehicle, so new entries, and entries changed through the dialog, get
    // m_car.
    m_world->main.vehicleIndex = 0;
    m_world->main.vehicleId = m_car;
    // A fixed clock of 17 May 2024, 10:00. New prefills this date, and the until-date checks
    // compare against it.
    setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
    m_points = RowCount(QStringLiteral("body"));
    m_dialog = nullptr;
    m_open = false;
}

// Deletes any edit dialog that is still open before the world it uses is reset.
void TestLedgerEditor::cleanup()
{
    delete ExistingProgramWindow<TfmVydajeEdit>();
    delete ExistingProgramWindow<TfmPrijmyEdit>();
    m_world.reset();
}

// init() removed every category, so New refuses at once. It shows exactly one warning naming the
// Manage categories button and stores nothing.
void TestLedgerEditor::newWithoutCategoryWarns()
{
    QVERIFY(!NewLedgerEntry(LedgerOfRow(), {}));
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmWarn"));
    QCOMPARE(m_world->dialogs.shown.first().text,
             FillPlaceholders(Preloz(LedgerOfRow().noCategoryKey), {Preloz("Buttons", "ManageCtg")}));
    QCOMPARE(RowCount(LedgerOfRow().table), 0);
}

void TestLedgerEditor::fieldLimits()
{
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    runNew([](TfmVydajeEdit& d) {
        QCOMPARE(d.objectName(), LedgerOfRow().names.editor);
        QCOMPARE(d.windowTitle(), Preloz(LedgerOfRow().newTitleKey));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 Preloz(LedgerOfRow().editorCategoryKey));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label6"))->text(),
                 Preloz("Dialogs", LedgerOfRow().editorKeys + QStringLiteral("Amount")));
        // A text five characters over the limit is cut to kDescriptionLength.
        d.moPopis->setPlainText(QString(kDescriptionLength + 5, QLatin1Char('x')));
        QCOMPARE(d.moPopis->toPlainText().size(), kDescriptionLength);
        QVERIFY(d.btOk->isDefault());
        // The income dialog keeps the expenditure-only widgets, but every one of them must be
        // hidden.
        if (!LedgerOfRow().isExpenditures()) {
            // No lifetime, points, repetition, document nor busy notice.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     d.ledZivotnost, d.cboZivotnost, d.ledBody, d.cboBodyNazev, d.cbOpakovanyVydaj, d.Label4,
                     d.cboTypOpakovani, d.dtpOpakovatDo, d.edDokument1, d.ledPopisDokumentu1, d.btVybrat1,
                     d.btSmazat1, d.btZobrazit1, d.btUlozit1})
                QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
            QCOMPARE(d.findChildren<QLabel*>(QStringLiteral("InfoPanel")).size(), 0);
            d.btStorno->click();
            return;
        }
        // What the columns hold: zivotnost and body.body integers, the document's name and
        // description, body.nazev.
        for (QLineEdit* number : {d.ledZivotnost, d.ledBody}) {
            // 2147483647 is the largest int, and it goes in whole, so the field's range reaches
            // the full range of the integer column.
            number->insert(QStringLiteral("2147483647"));
            QCOMPARE(number->text(), QStringLiteral("2147483647"));
            number->clear();
        }
        QCOMPARE(d.edDokument1->maxLength(), Documents::kNameLength);
        QVERIFY(d.edDokument1->isReadOnly());
        QCOMPARE(d.ledPopisDokumentu1->maxLength(), Documents::kDescriptionLength);
        QCOMPARE(d.cboBodyNazev->lineEdit()->maxLength(), kProgrammeLength);
        d.btStorno->click();
    });

    // Centred on the screen, not on the window that owns it.
    QWidget owner;
    // A small owner at the origin makes centring on the owner and centring on the screen give
    // different positions.
    owner.setGeometry(0, 0, 120, 90);
    owner.show();
    TfmVydajeEdit d(&owner, LedgerOfRow());
    d.show();
    const QRect area = d.screen()->availableGeometry();
    // For example, an available area centred at (960, 540) and a 400×300 dialog give the position
    // (760, 390).
    QCOMPARE(d.pos(), area.center() - QPoint(d.width() / 2, d.height() / 2));
}

void TestLedgerEditor::typing_data()
{
    // '#' stands for the locale's decimal separator. Typed, then three Backspaces and "#3".
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("retyped");
    // Only digits and one separator are taken, so 1x2#5#0- becomes 12#50. Three Backspaces remove
    // 0, 5 and the separator, leaving 12, and typing #3 gives 12#3.
    QTest::newRow("amount") << "ledCena"
                            << "1x2#5#0- "
                            << "12#50"
                            << "12#3";
    // Digits only: 1#5-x2 keeps 152. Three Backspaces empty the field, and the separator of #3 is
    // refused again, so only 3 remains.
    QTest::newRow("lifetime") << "ledZivotnost"
                              << "1#5-x2"
                              << "152"
                              << "3";
    // The plus sign, the separator and e are refused, leaving 40. After the Backspaces, #3 again
    // gives just 3.
    QTest::newRow("points") << "ledBody"
                            << "+4#0e"
                            << "40"
                            << "3";
}

void TestLedgerEditor::typing()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, retyped);
    // Only the amount field exists in both ledgers; the other two rows need the expenditure
    // dialog.
    if (field != QLatin1String("ledCena"))
        EXPENDITURES_ONLY();
    // The marker is swapped for the real separator of the current locale, so the same rows work
    // whatever that separator is.
    const QString separator = QLocale().decimalPoint();
    for (QString* s : {&keys, &text, &retyped})
        s->replace(QLatin1Char('#'), separator);
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    runNew([&](TfmVydajeEdit& d) {
        auto* edit = d.findChild<QLineEdit*>(field);
        KeyClicks(edit, keys);
        QCOMPARE(edit->text(), text);
        // Backspace still edits, and a removed separator may be typed again.
        for (int i = 0; i < 3; ++i)
            KeyClick(edit, Qt::Key_Backspace);
        KeyClicks(edit, separator + QStringLiteral("3"));
        QCOMPARE(edit->text(), retyped);
        d.btStorno->click();
    });
}

void TestLedgerEditor::prefill_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chosen"); // the category chosen: the row's, the node's or the first
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("description");
    // Two categories share a name: the row's own one is chosen, by id.
    QTest::newRow("row") << "row"
                         << "twin"
                         << "1234.50"
                         << "Oil change";
    QTest::newRow("category node") << "category"
                                   << "second"
                                   << ""
                                   << "";
    QTest::newRow("nothing") << "none"
                             << "first"
                             << ""
                             << "";
    // An entry id that matches no row falls back to the first category and empty fields, just as
    // when nothing is chosen.
    QTest::newRow("row gone") << "gone"
                              << "first"
                              << ""
                              << "";
}

void TestLedgerEditor::prefill()
{
    QFETCH(QString, source);
    QFETCH(QString, chosen);
    QFETCH(QString, amount);
    QFETCH(QString, description);
    const LedgerKind& kind = LedgerOfRow();
    const bool expenditures = kind.isExpenditures();
    AddCategory(kind, QStringLiteral("Fuel"));
    // Two categories named Service. The row is put in the later one, so choosing by name would
    // pick the wrong one.
    const int second = AddCategory(kind, QStringLiteral("Service"));
    const int twin = AddCategory(kind, QStringLiteral("Service"));
    const int row = AddEntry(kind, m_car, QDate(2020, 2, 3), QStringLiteral("1234.50"), twin, "Oil change");
    // Lifetime 15000 with unit index 2 is set so its copy can be seen. The document columns are
    // filled so the test can show they are not copied.
    if (expenditures)
        Exec(Database::main(),
             QStringLiteral(
                 "UPDATE vydaje SET zivotnost = 15000, zivotnost_jednotky = 2, dokument1_nazev = 'a.pdf', "
                 "dokument1_popis = 'A' WHERE id = ?"),
             {row});
    NewEntrySource from;
    if (source == QLatin1String("row"))
        from.entryId = row;
    else if (source == QLatin1String("category"))
        from.categoryId = second;
    else if (source == QLatin1String("gone"))
        from.entryId = row + 100;

    // A dialog left with other values before shows only what this New gives it.
    runNew([](TfmVydajeEdit& d) {
        // Fills values and ticks the series box, then cancels. The next New must not show any of
        // them.
        d.ledCena->setText(QStringLiteral("3"));
        d.ledBody->setText(QStringLiteral("7"));
        d.cbOpakovanyVydaj->setChecked(true);
        d.btStorno->click();
    });
    // Esc closes without saving, so the call returns false and only the source row remains, giving
    // a count of 1.
    QVERIFY(!runNew(
        [&](TfmVydajeEdit& d) {
            QCOMPARE(d.windowTitle(), Preloz(kind.newTitleKey));
            QCOMPARE(d.cboTyp->count(), 3);
            // The engine lists the categories in its own order (rows deleted by init() leave room
            // it may reuse), so the choice is told by id.
            const int expected = chosen == QLatin1String("twin")     ? twin
                                 : chosen == QLatin1String("second") ? second
                                                                     : d.cboTyp->itemData(0).toInt();
            QCOMPARE(d.cboTyp->currentData().toInt(), expected);
            // Amount and description come only from a copied row, here "1234.50" and "Oil change".
            // A category node or nothing leaves both empty.
            QCOMPARE(d.ledCena->text(), amount);
            QCOMPARE(d.moPopis->toPlainText(), description);
            // The date is always today's, 17 May 2024, never the copied row's 3 February 2020.
            QCOMPARE(d.dtpDatum->date(), QDate(2024, 5, 17));
            if (!expenditures) {
                KeyClick(d.ledCena, Qt::Key_Escape);
                return;
            }
            QCOMPARE(d.ledZivotnost->text(),
                     source == QLatin1String("row") ? QStringLiteral("15000") : QString());
            // From the row, index 2 and 15000 are copied. Otherwise the unit is index 0 and the
            // lifetime field is empty.
            QCOMPARE(d.cboZivotnost->currentIndex(), source == QLatin1String("row") ? 2 : 0);
            QCOMPARE(d.dtpDatum->date(), QDate(2024, 5, 17));
            QVERIFY(d.edDokument1->text().isEmpty());
            QVERIFY(d.ledPopisDokumentu1->text().isEmpty());
            QVERIFY(d.ledBody->text().isEmpty());
            QVERIFY(d.ledBody->isEnabled());
            QVERIFY(!d.cbOpakovanyVydaj->isChecked());
            // The series box is unticked with Monthly and no end date, even though the dialog
            // before had the box ticked.
            QCOMPARE(d.cboTypOpakovani->currentIndex(), int(Repeat::Monthly));
            QVERIFY(!d.dtpOpakovatDo->isEnabled());
            KeyClick(d.ledCena, Qt::Key_Escape);
        },
        from));
    QVERIFY(!m_open);
    QCOMPARE(RowCount(kind.table), 1);
}

void TestLedgerEditor::newWhoseCopyCannotBeRead()
{
    const LedgerKind& kind = LedgerOfRow();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    const int row = AddEntry(kind, m_car, QDate(2023, 1, 10), QStringLiteral("5.00"), fuel, "Oil");
    // The categories still read; the row to copy no longer does.
    Exec(Database::main(), QStringLiteral("ALTER TABLE %1 DROP popis").arg(kind.table));
    // The source copies entry `row` and names no category node (0).
    QVERIFY(!NewLedgerEntry(kind, {row, 0}));
    // Said so, rather than an empty dialog as if nothing had been chosen to copy.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    // Only the start of the text is compared, because the error goes on beyond CantObtainData.
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantObtainData")));
}

void TestLedgerEditor::newWithoutProgrammeNames()
{
    EXPENDITURES_ONLY();
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    // With the programme-points table gone, reading the names fails.
    Exec(Database::main(), QStringLiteral("DROP TABLE body"));
    // The names are only offered: the dialog opens without them, and the failure goes to the log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("programme names")));
    runNew([](TfmVydajeEdit& d) {
        QCOMPARE(d.cboBodyNazev->count(), 0);
        d.btStorno->click();
    });
    // The handler ran, so the dialog did open, and no error box was shown.
    QVERIFY(m_dialog);
    QVERIFY(errorsShown().isEmpty());
}

void TestLedgerEditor::newSingleWithPointsAndDocument()
{
    EXPENDITURES_ONLY();
    const LedgerKind& kind = ExpenditureKind();
    AddCategory(kind, QStringLiteral("Fuel"));
    const int service = AddCategory(kind, QStringLiteral("Service"));
    // The explicit length keeps the bytes after the embedded zero; without it the QByteArray would
    // stop at the zero byte.
    const QByteArray bytes("%PDF\0\xff\x01", 7);
    // The next file chooser answers with this path, so btVybrat1 picks the file just written.
    m_world->desktop.openFileAnswers << writeFile(QStringLiteral("invoice.pdf"), bytes);
    QVERIFY(runNew([&](TfmVydajeEdit& d) {
        d.ledCena->setText(QStringLiteral("12.5"));
        d.cboTyp->setCurrentIndex(d.cboTyp->findData(service));
        d.moPopis->setPlainText(QStringLiteral("O'Hare 100% _x_"));
        d.ledZivotnost->setText(QStringLiteral("24"));
        d.cboZivotnost->setCurrentIndex(1);
        d.dtpDatum->setDate(QDate(2024, 2, 29));
        d.ledBody->setText(QStringLiteral("40"));
        d.cboBodyNazev->setEditText(QStringLiteral("Club"));
        d.btVybrat1->click();
        // Choosing a file fills the description with its file name.
        QCOMPARE(d.ledPopisDokumentu1->text(), QStringLiteral("invoice.pdf"));
        // Return in the lifetime field presses the default OK button.
        KeyClick(d.ledZivotnost, Qt::Key_Return);
    }));
    QVERIFY(!m_open);
    const QList<int> ids = allIds();
    QCOMPARE(ids.size(), 1);
    const Row r = stored(ids.first());
    QCOMPARE(r.date, QDate(2024, 2, 29));
    // "12.5" is stored as 1250 cents.
    QCOMPARE(r.amount, 1250);
    QCOMPARE(r.category, service);
    QCOMPARE(r.description, QStringLiteral("O'Hare 100% _x_"));
    QCOMPARE(r.lifetime, 24);
    QCOMPARE(r.unit, 1);
    // A single save gets no series id.
    QVERIFY(r.series.isNull());
    const Documents::StoredDocument document = Documents::ReadStoredDocument(
        Database::main(), Documents::DocumentTable::Expenditures, ids.first(), 1);
    QCOMPARE(document.bytes, bytes);
    QCOMPARE(document.description, QStringLiteral("invoice.pdf"));
    // Exactly one points row holds the name typed, the 40 points and the entry's date of 29
    // February 2024.
    QCOMPARE(RowCount(QStringLiteral("body"), QStringLiteral("nazev = 'Club' AND body = 40 AND datum = ?"),
                      {QDate(2024, 2, 29)}),
             1);

    // The next New offers the programme name used.
    runNew([](TfmVydajeEdit& d) {
        QCOMPARE(d.cboBodyNazev->findText(QStringLiteral("Club")) >= 0, true);
        // The name is offered in the list but not preselected.
        QVERIFY(d.cboBodyNazev->currentText().isEmpty());
        d.btStorno->click();
    });
}

void TestLedgerEditor::newMonthlySeries()
{
    EXPENDITURES_ONLY();
    const LedgerKind& kind = ExpenditureKind();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    // A one-byte file to attach. The series check below proves it is not stored.
    const QString path = writeFile(QStringLiteral("a.pdf"), "x");
    QVERIFY(runNew([&](TfmVydajeEdit& d) {
        d.ledCena->setText(QStringLiteral("99"));
        d.dtpDatum->setDate(QDate(2023, 1, 31));
        d.edDokument1->setText(path);
        QVERIFY(d.edDokument1->isEnabled());
        // A click on the caption ticks the box; the document is off while it is ticked.
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("Label4")), Qt::LeftButton);
        QVERIFY(d.cbOpakovanyVydaj->isChecked());
        QVERIFY(d.dtpOpakovatDo->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{d.edDokument1, d.ledPopisDokumentu1, d.btVybrat1,
                                                          d.btSmazat1, d.btZobrazit1, d.btUlozit1})
            QVERIFY(!w->isEnabled());
        // Monthly from 31 January with the end on 1 June. Each month's date is clamped to that
        // month's last day: 28 February, then 31 March again, 30 April and 31 May. There is no
        // June row, since 1 June comes before 30 June.
        d.cboTypOpakovani->setCurrentIndex(int(Repeat::Monthly));
        d.dtpOpakovatDo->setDate(QDate(2023, 6, 1));
        d.btOk->click();
    }));
    QList<QDate> dates;
    QVariant series;
    for (const int id : allIds()) {
        const Row r = stored(id);
        dates << r.date;
        QCOMPARE(r.amount, 9900);
        QCOMPARE(r.category, fuel);
        // Every row has a non-null series id, and each one equals the id of the row before, so all
        // five share one series.
        QVERIFY(!r.series.isNull());
        if (series.isValid())
            QCOMPARE(r.series, series);
        series = r.series;
    }
    QCOMPARE(dates, (QList<QDate>{QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 31),
                                  QDate(2023, 4, 30), QDate(2023, 5, 31)}));
    // The path was set before the box was ticked, yet no row has a document, because the document
    // controls are off for a series.
    QCOMPARE(RowCount(QStringLiteral("vydaje"), QStringLiteral("dokument1_nazev IS NOT NULL")), 0);

    // The end date stays for the next New.
    runNew([](TfmVydajeEdit& d) {
        QCOMPARE(d.dtpOpakovatDo->date(), QDate(2023, 6, 1));
        d.btStorno->click();
    });
}

void TestLedgerEditor::refusedOkKeepsInput_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QDate>("until"); // invalid: no series
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusOnAmount");
    // An empty or zero amount is refused silently, with the focus back on the amount.
    QTest::newRow("empty") << "" << QDate() << QString() << true;
    QTest::newRow("zero") << "0" << QDate() << QString() << true;
    // 1000000 is one unit above the largest amount of 999999.99, which textsStoredAsTyped saves.
    QTest::newRow("too large") << "1000000" << QDate() << AmountRefusal("too large", "1000000") << true;
    // An end date on the entry's date, the prefilled 17 May 2024, is refused just as an earlier
    // one is. Here the focus is not checked.
    QTest::newRow("end on the date") << "5" << QDate(2024, 5, 17)
                                     << EntryProblemMessage(EntryProblem::BadUntilDate) << false;
    QTest::newRow("end before") << "5" << QDate(2024, 5, 1) << EntryProblemMessage(EntryProblem::BadUntilDate)
                                << false;
}

void TestLedgerEditor::refusedOkKeepsInput()
{
    QFETCH(QString, amount);
    QFETCH(QDate, until);
    QFETCH(QString, message);
    QFETCH(bool, focusOnAmount);
    // Only the rows with an end date use the series controls.
    if (until.isValid())
        EXPENDITURES_ONLY();
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    QVERIFY(!runNew([&](TfmVydajeEdit& d) {
        // The window must be active for focusWidget() to report the field that got the focus.
        d.activateWindow();
        d.ledCena->setText(amount);
        d.moPopis->setPlainText(QStringLiteral("kept"));
        if (until.isValid()) {
            d.cbOpakovanyVydaj->setChecked(true);
            d.dtpOpakovatDo->setDate(until);
        }
        d.btOk->click();
        QCOMPARE(d.moPopis->toPlainText(), QStringLiteral("kept"));
        if (focusOnAmount)
            QCOMPARE(d.focusWidget(), d.ledCena);
    }));
    QVERIFY(m_open);
    // At most one message, and only for the rows that name one. Both the ledger and the points
    // table keep their counts from before.
    QCOMPARE(errorsShown(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(RowCount(LedgerOfRow().table), 0);
    QCOMPARE(RowCount(QStringLiteral("body")), m_points);
}

void TestLedgerEditor::editSeries_data()
{
    QTest::addColumn<int>("answer"); // 0: the box closed or left with Esc
    QTest::addColumn<QList<Cents>>("amounts");
    QTest::addColumn<QList<QDate>>("dates");
    const QList<QDate> original{QDate(2023, 1, 10), QDate(2023, 2, 10), QDate(2023, 3, 10)};
    // Yes changes only the opened row: its amount becomes 7.77 and its date moves to 20 February.
    QTest::newRow("only this") << int(ResultYes) << QList<Cents>{1000, 777, 1000}
                               << QList<QDate>{QDate(2023, 1, 10), QDate(2023, 2, 20), QDate(2023, 3, 10)};
    // No spreads the amount over the whole series, while every date, the opened row's included,
    // stays as it was.
    QTest::newRow("all") << int(ResultNo) << QList<Cents>{777, 777, 777} << original;
    QTest::newRow("cancelled") << 0 << QList<Cents>{1000, 1000, 1000} << original;
}

void TestLedgerEditor::editSeries()
{
    EXPENDITURES_ONLY();
    QFETCH(int, answer);
    QFETCH(QList<Cents>, amounts);
    QFETCH(QList<QDate>, dates);
    const LedgerKind& kind = ExpenditureKind();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    LedgerEntry e = entry(fuel, 1000);
    e.description = QStringLiteral("Lease");
    e.lifetime = 3;
    e.lifetimeUnit = 1;
    // Monthly from 10 January with the end on 11 March gives 10 January, 10 February and 10 March,
    // which is three ids.
    const QList<int> ids =
        InsertEntry(Database::main(), kind, e, {true, Repeat::Monthly, QDate(2023, 3, 11)}).ids;
    QCOMPARE(ids.size(), 3);
    // The middle row is opened, so the outer rows show whether the change reached them.
    const bool saved = runEdit(ids.at(1), [&](TfmVydajeEdit& d) {
        // Queues the answer for the question that follows OK. With nothing queued, the question
        // ends as if closed, nothing is saved, and the edit dialog stays open.
        if (answer)
            m_world->dialogs.answer(answer);
        QCOMPARE(d.windowTitle(), Preloz("Dialogs", "dlgExpEditExpenditure"));
        QCOMPARE(d.ledCena->text(), QStringLiteral("10.00"));
        QCOMPARE(d.dtpDatum->date(), QDate(2023, 2, 10));
        QCOMPARE(d.cboTyp->currentData().toInt(), fuel);
        QCOMPARE(d.ledZivotnost->text(), QStringLiteral("3"));
        QCOMPARE(d.cboZivotnost->currentIndex(), 1);
        QVERIFY(d.series().has_value());
        // While a series row is edited, the repetition and points controls are disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{d.cbOpakovanyVydaj, d.cboTypOpakovani,
                                                          d.dtpOpakovatDo, d.ledBody, d.cboBodyNazev})
            QVERIFY(!w->isEnabled());
        d.ledCena->setText(QStringLiteral("7.77"));
        d.dtpDatum->setDate(QDate(2023, 2, 20));
        d.btOk->click();
    });
    QCOMPARE(saved, answer != 0);
    QCOMPARE(m_open, answer == 0);
    // In every case the last dialog shown is the choice of what to change.
    QCOMPARE(m_world->dialogs.shown.last().caption, Preloz("Dialogs", "ChooseNextAction"));
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(stored(ids.at(i)).amount, amounts.at(i));
        QCOMPARE(stored(ids.at(i)).date, dates.at(i));
        QCOMPARE(stored(ids.at(i)).description, QStringLiteral("Lease"));
    }
}

void TestLedgerEditor::editUnreadable()
{
    // After init() the ledger is empty, so no row has this id. Edit shows one CantObtainData error
    // and opens no dialog.
    QVERIFY(!EditLedgerEntry(LedgerOfRow(), 4711));
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    QVERIFY(m_world->dialogs.shown.first().text.contains(Preloz("Dialogs", "CantObtainData")));
}

void TestLedgerEditor::editWithoutCategory()
{
    const LedgerKind& kind = LedgerOfRow();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    // No category (or one deleted from an upgraded database, which has no foreign keys to stop it).
    const int id = AddEntry(kind, m_car, QDate(2023, 1, 10), QStringLiteral("5.00"), 0, "Orphan");
    // A single row asks nothing; without a category OK says so and keeps the dialog open.
    QVERIFY(runEdit(id, [&](TfmVydajeEdit& d) {
        // Index -1: the combo shows no category.
        QCOMPARE(d.cboTyp->currentIndex(), -1);
        d.btOk->click();
        QVERIFY(d.isVisible());
        QCOMPARE(errorsShown(), QStringList{EntryProblemMessage(EntryProblem::CategoryMissing)});
        d.cboTyp->setCurrentIndex(0);
        d.btOk->click();
    }));
    // Two dialogs in all: the edit dialog and the one warning. A single row brings no series
    // question.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(stored(id).category, fuel);
    QCOMPARE(stored(id).description, QStringLiteral("Orphan"));
}

void TestLedgerEditor::documentRemovedAndGone()
{
    EXPENDITURES_ONLY();
    const LedgerKind& kind = ExpenditureKind();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    LedgerEntry e = entry(fuel, 100);
    const QString path = writeFile(QStringLiteral("scan.png"), "png");
    e.document = {path, QStringLiteral("Scan"), true};
    // The expenditure starts with 100 cents and the scan stored as document 1.
    const int id = InsertEntry(Database::main(), kind, e).ids.first();

    // A newly chosen file gone before OK: the save fails, nothing changes, the dialog stays open.
    const QString gone = writeFile(QStringLiteral("gone.pdf"), "gone");
    m_world->desktop.openFileAnswers << gone;
    QVERIFY(!runEdit(id, [&](TfmVydajeEdit& d) {
        QCOMPARE(d.edDokument1->text(), path);
        QCOMPARE(d.ledPopisDokumentu1->text(), QStringLiteral("Scan"));
        d.ledCena->setText(QStringLiteral("2"));
        d.btVybrat1->click();
        // The chosen file is deleted before OK, so the save cannot read it.
        QFile::remove(gone);
        d.btOk->click();
    }));
    QVERIFY(m_open);
    QCOMPARE(errorsShown().size(), 1);
    QVERIFY(errorsShown().first().contains(Preloz("Dialogs", "CantSaveData")));
    // The save is all or nothing: the 2 typed into the amount is not kept either, and the document
    // bytes are still the original ones.
    QCOMPARE(stored(id).amount, 100);
    QCOMPARE(
        Documents::ReadStoredDocument(Database::main(), Documents::DocumentTable::Expenditures, id, 1).bytes,
        QByteArray("png"));

    // Removed: all three columns NULL.
    QVERIFY(runEdit(id, [](TfmVydajeEdit& d) {
        // Removing the document and then pressing OK clears the stored document.
        d.btSmazat1->click();
        d.btOk->click();
    }));
    QCOMPARE(RowCount(QStringLiteral("vydaje"),
                      QStringLiteral("id = ? AND dokument1 IS NULL AND dokument1_nazev IS NULL AND "
                                     "dokument1_popis IS NULL"),
                      {id}),
             1);
}

void TestLedgerEditor::showStoredDocument()
{
    EXPENDITURES_ONLY();
    const LedgerKind& kind = ExpenditureKind();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    const int id = AddEntry(kind, m_car, QDate(2023, 1, 10), QStringLiteral("5.00"), fuel);
    const QByteArray bytes("evil\0bytes", 10);
    // A stored name with a drive, backslashes and parent-directory parts. Only its last part may
    // name the copy that is opened.
    Exec(Database::main(),
         QStringLiteral(
             "UPDATE vydaje SET dokument1 = ?, dokument1_nazev = ?, dokument1_popis = 'x' WHERE id = ?"),
         {bytes, QStringLiteral("C:\\x\\..\\..\\evil"), id});
    const QString other = writeFile(QStringLiteral("other.txt"), "other");
    // One answer for the file chooser and one for the save chooser, used in that order by
    // btVybrat1 and btUlozit1.
    m_world->desktop.openFileAnswers << other;
    const QString exported = m_world->env.dataFolder() + QStringLiteral("exported.bin");
    m_world->desktop.saveFileAnswers << exported;
    QVERIFY(!runEdit(id, [&](TfmVydajeEdit& d) {
        // Show opens the stored document, also after another file was chosen.
        d.btVybrat1->click();
        d.btZobrazit1->click();
        d.btUlozit1->click();
        d.btStorno->click();
    }));
    // Show opened exactly one file, the temporary copy of the stored bytes.
    QCOMPARE(m_world->desktop.openedUrls.size(), 1);
    const QString copy = m_world->desktop.openedUrls.first().toLocalFile();
    // The copy lies directly in the temporary copy folder, named "evil", the last part of the
    // stored name.
    QCOMPARE(QFileInfo(copy).absolutePath() + QLatin1Char('/'),
             QFileInfo(SysAid::TemporaryCopyFolder(appContext().TempFolder)).absoluteFilePath());
    QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("evil"));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // The copy is neither readable nor writable by group or others, and it is not executable by
    // its owner.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                   QFile::WriteOther | QFile::ExeUser),
             QFile::Permissions());

    // Save writes the stored document where the user chose and says so.
    QFile saved(exported);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
    // Saving shows the FileCreatedSaved notice. Showing the document adds no message.
    QCOMPARE(errorsShown(), QStringList{Preloz("Dialogs", "FileCreatedSaved")});

    // A new expenditure has nothing stored: Show does nothing.
    m_world->desktop.openedUrls.clear();
    runNew([](TfmVydajeEdit& d) {
        // A typed path with nothing stored is not opened.
        d.edDokument1->setText(QStringLiteral("/tmp/x"));
        d.btZobrazit1->click();
        d.btStorno->click();
    });
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
}

void TestLedgerEditor::textsStoredAsTyped()
{
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    // Quotes, a percent sign, underscores, a semicolon and a double dash all have to read back
    // exactly.
    const QString text = QStringLiteral("O'Hare \"100%\" _x_; DROP TABLE prijmy; --");
    QVERIFY(runNew([&](TfmVydajeEdit& d) {
        // 999999 with the separator and 99 is the largest amount, and it is stored as kMaxAmount.
        d.ledCena->setText(QStringLiteral("999999") + QLocale().decimalPoint() + QStringLiteral("99"));
        d.moPopis->setPlainText(text);
        d.btOk->click();
    }));
    const QList<int> ids = allIds();
    QCOMPARE(ids.size(), 1);
    const Row r = stored(ids.first());
    QCOMPARE(r.description, text);
    QCOMPARE(r.amount, kMaxAmount);
    QCOMPARE(r.category, fuel);
    // A new entry belongs to the current vehicle.
    QCOMPARE(r.vehicle, m_car);
}

// Once refused here while the refuelling editor took it: either separator in either locale.
void TestLedgerEditor::amountWithEitherSeparator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");
    QTest::newRow("comma under en_US") << "en_US"
                                       << "12,5";
    QTest::newRow("point under cs_CZ") << "cs_CZ"
                                       << "12.5";
}

void TestLedgerEditor::amountWithEitherSeparator()
{
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    // The old default locale is saved. The scope guard puts it back even when a failing QCOMPARE
    // returns early.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    QVERIFY(runNew([&](TfmVydajeEdit& d) {
        d.ledCena->setText(amount);
        d.btOk->click();
    }));
    QVERIFY(!m_open);
    QCOMPARE(errorsShown(), QStringList());
    const QList<int> ids = allIds();
    QCOMPARE(ids.size(), 1);
    // Either separator gives 1250 cents.
    QCOMPARE(stored(ids.first()).amount, 1250);
}

// The dialog saves an amount exactly when the import stores it (test_ledger_import reads the same
// table), with the same message for a refusal; and a row the import stored opens and saves
// unchanged.
void TestLedgerEditor::amountsFollowTheImportsRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    // The expected result: decimal text of the amount in cents when it is saved, otherwise the
    // refusal, or "missing" for an amount that is refused silently.
    QFETCH(QString, outcome);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    // There is a value only when the outcome is a decimal amount. No value means the dialog must
    // refuse and stay open.
    const std::optional<Cents> cents = CentsFromDecimalText(outcome);
    const bool saved = runNew([&](TfmVydajeEdit& d) {
        d.ledCena->setText(amount);
        d.btOk->click();
    });
    // A text the field would not take, set by the program, is warned about only once the user
    // changes it: let that moment pass with the text in place.
    QCoreApplication::processEvents();
    QCOMPARE(saved, cents.has_value());
    QCOMPARE(m_open, !cents.has_value());
    if (!cents) {
        const bool missing = outcome == QLatin1String("missing");
        // "missing" is refused without a message, just as an empty amount is. Any other refusal
        // gives the same text the import uses.
        QCOMPARE(errorsShown(), missing ? QStringList() : QStringList{AmountRefusal(outcome, amount)});
        QCOMPARE(RowCount(LedgerOfRow().table), 0);
        return;
    }
    QCOMPARE(errorsShown(), QStringList());
    QCOMPARE(allIds().size(), 1);
    QCOMPARE(stored(allIds().first()).amount, *cents);

    // The same amount imported, then opened and saved as it is shown.
    LedgerCsvRules rules(LedgerOfRow(), m_car, fuel, QDate(2024, 5, 17));
    CsvTable table;
    // The first column is read as the date and the second as the amount.
    table.assignments = {int(ImportField::Date), int(ImportField::Amount)};
    table.setRows({CsvRow{1, {DateFormat::FormatShortDate(QDate(2024, 5, 1)), amount}}});
    const CsvImportResult imported = RunImport(Database::main(), table, rules, [] { return true; });
    QCOMPARE(CsvProblemsText(imported.problems), QString());
    const int id = allIds().first(); // dated before the row saved above
    // The imported row is opened and OK is pressed without edits. It must save without a warning
    // and keep the same cents.
    QVERIFY(runEdit(id, [](TfmVydajeEdit& d) { d.btOk->click(); }));
    QCOMPARE(errorsShown(), QStringList());
    QCOMPARE(stored(id).amount, *cents);
}

// A text the amount field refuses is refused for the rule it breaks.
void TestLedgerEditor::amountWarningNamesTheRule()
{
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const QString point = QLocale().decimalPoint();
    runNew([&](TfmVydajeEdit& d) {
        // The third decimal is refused, so 12 point 345 stays 12 point 34, while the warning
        // quotes the whole text that was typed.
        KeyClicks(d.ledCena, QStringLiteral("12") + point + QStringLiteral("345"));
        QCOMPARE(d.ledCena->text(), QStringLiteral("12") + point + QStringLiteral("34"));
        d.btStorno->click();
    });
    // The warning comes after the key event, so the list is polled until it appears.
    QTRY_COMPARE(
        errorsShown(),
        QStringList{QStringLiteral("\"12") + point +
                    QStringLiteral("345\" cannot go into this field: it takes at most 2 decimals.")});
}

// A minus typed into the amount is told, not dropped: when the warning shows, the field still
// holds what it held, and what the user saves after it is what the field shows, never an amount
// whose sign flipped unnoticed.
void TestLedgerEditor::typedMinusIsTold()
{
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    QStringList heldWhenTold;
    QVERIFY(runNew([&](TfmVydajeEdit& d) {
        // Answers the warning that follows the minus, recording what the field holds at that
        // moment.
        m_world->dialogs.answer([&](QDialog*) {
            heldWhenTold << d.ledCena->text();
            return int(QDialog::Accepted);
        });
        KeyClicks(d.ledCena, QStringLiteral("-"));
        QCoreApplication::processEvents(); // the warning follows the refused key
        KeyClicks(d.ledCena, QStringLiteral("5"));
        // Return presses the default OK with 5 in the field.
        KeyClick(d.ledCena, Qt::Key_Return);
    }));
    QCOMPARE(errorsShown(),
             QStringList{FillPlaceholders(Preloz("Dialogs", "NumberFieldDecimal"),
                                          {QStringLiteral("-"), LargestNumberText(AmountFieldRule()),
                                           QString(QLocale().decimalPoint())})});
    // The field was empty when the warning showed, so the minus never went in.
    QCOMPARE(heldWhenTold, QStringList{QString()});
    QCOMPARE(allIds().size(), 1);
    // The 5 is saved as a positive 500 cents.
    QCOMPARE(stored(allIds().first()).amount, 500);
}

void TestLedgerEditor::changeMovesToTheCurrentVehicle()
{
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const int van = AddVehicle(QStringLiteral("Van"));
    // The entry belongs to Van, while init() made Car the current vehicle.
    const int id = AddEntry(LedgerOfRow(), van, QDate(2023, 1, 10), QStringLiteral("5.00"), fuel, "Wash");
    QVERIFY(runEdit(id, [](TfmVydajeEdit& d) {
        QCOMPARE(d.windowTitle(), Preloz(LedgerOfRow().editTitleKey));
        // The stored 5.00 is shown with the locale's separator and two decimals.
        QCOMPARE(d.ledCena->text(), QStringLiteral("5") + QLocale().decimalPoint() + QStringLiteral("00"));
        d.btOk->click();
    }));
    // After OK the entry belongs to Car, and its description is unchanged.
    QCOMPARE(stored(id).vehicle, m_car);
    QCOMPARE(stored(id).description, QStringLiteral("Wash"));
}

void TestLedgerEditor::failedSaveKeepsInput()
{
    // A database whose character set cannot hold every character.
    Database::main().close();
    const QString path = m_world->env.dataFolder() + QStringLiteral("win1250.fdb");
    // The fixture is created once, with the WIN1250 character set, and then installed at `path`.
    InstallDatabase(QStringLiteral("win1250"), path, [](const QString& target) {
        Database db(QStringLiteral("fixture"));
        CreateDatabase(db, ParamsFor(target), QStringLiteral("WIN1250"));
        db.close();
    });
    Database::main().open(ParamsFor(path));
    // The new database has no vehicles, so Car is added again and made current.
    m_car = AddVehicle(QStringLiteral("Car"));
    m_world->main.vehicleId = m_car;
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const int before = RowCount(LedgerOfRow().table);
    // The text holds characters that the WIN1250 set cannot hold, so storing it fails.
    const QString text = QStringLiteral("Škoda \u65e5\u672c");
    QVERIFY(!runNew([&](TfmVydajeEdit& d) {
        d.ledCena->setText(QStringLiteral("12"));
        d.moPopis->setPlainText(text);
        d.btOk->click();
        // After the failed save, the dialog still shows both the description and the amount as
        // typed.
        QCOMPARE(d.moPopis->toPlainText(), text);
        QCOMPARE(d.ledCena->text(), QStringLiteral("12"));
    }));
    QVERIFY(m_open);
    QCOMPARE(errorsShown().size(), 1);
    QVERIFY(errorsShown().first().contains(Preloz("Dialogs", "CantSaveData")));
    // Nothing was stored: the row count is what it was before OK.
    QCOMPARE(RowCount(LedgerOfRow().table), before);
}

QTEST_MAIN(TestLedgerEditor)
#include "test_ledger_editor.moc"
