// The contact and company edit dialogs on real databases, new and upgraded: the checks, the
// choice lists by id (none, two companies of one name, the refills after a new company and
// after a code list), texts as typed, the typing limits, the time stamp, a failed save and the
// keys.

#include <memory>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "KeyInput.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "gui/ProgramWindow.h"
#include "office/Contacts.h"
#include "office/OfficeCommands.h"
#include "office/TfmFirmyEdit.h"
#include "office/TfmKontaktyEdit.h"
#include "store/CodeLists.h"

namespace
{

const QVariant kNull = QVariant(QMetaType::fromType<int>());

// Inserts a company with only its name given and returns the new id.
int addCompany(const QString& name)
{
    return AddRow(QStringLiteral("firmy"), {QStringLiteral("nazev")}, {name});
}

// Inserts a code-list row (such as pozice or kategorie_firem) with only its name and returns the
// new id.
int addCodeRow(const QString& table, const QString& name)
{
    return AddRow(table, {QStringLiteral("nazev")}, {name});
}

// qFatal ends the whole run when the control is missing, so a renamed control fails at once with
// its name rather than as a null dereference later.
template <class T> T* child(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("No control %s", name);
    return widget;
}

QLineEdit* edit(QWidget* dialog, const char* name)
{
    return child<QLineEdit>(dialog, name);
}

QComboBox* combo(QWidget* dialog, const char* name)
{
    return child<QComboBox>(dialog, name);
}

void click(QWidget* dialog, const char* button)
{
    child<QPushButton>(dialog, button)->click();
}

// The dialog's typed fields (not the time stamp), by object name.
QList<QLineEdit*> typedFields(QWidget* dialog)
{
    QList<QLineEdit*> fields;
    // Relies on the naming: typed fields start with "led", while the read-only stamp fields start
    // with "ed" and are left out.
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        if (field->objectName().startsWith(QLatin1String("led")))
            fields << field;
    return fields;
}

// Makes every save of the table fail on the engine, as a database error mid-save does.
void failSaves(const QString& table)
{
    // The exception and the trigger go in one committed transaction. The message 'refused' is what
    // failedSaveKeepsTheDialogAndWritesNothing later looks for in the shown error.
    Database& db = Database::main();
    Transaction tx(db);
    Exec(db, QStringLiteral("CREATE EXCEPTION save_refused 'refused'"));
    // The trigger fires before every insert and update of the table, so both new and changed
    // records fail mid-save.
    Exec(db, QStringLiteral("CREATE TRIGGER refuse_save FOR %1 BEFORE INSERT OR UPDATE AS BEGIN "
                            "EXCEPTION save_refused; END")
                 .arg(table));
    tx.commit();
}

void allowSaves()
{
    Database& db = Database::main();
    Transaction tx(db);
    // Drops only the trigger and leaves the exception in place, so failSaves can run once per
    // database; each test gets a fresh one from init.
    Exec(db, QStringLiteral("DROP TRIGGER refuse_save"));
    tx.commit();
}

void ageStamp(const QString& table, const QString& column, int id)
{
    // Puts a fixed past time into the stamp column, so a later save's new stamp can be told apart
    // from the old one.
    Exec(Database::main(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, column),
         {QDateTime(QDate(2001, 1, 1), QTime(12, 0)), id});
}

} // namespace

// Every test runs once per database shape through initTestCase_data. init builds a fresh database,
// locale and dialogs for each row, and cleanup tears them down in reverse.
class TestContactDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void checksRefuseBlankNames_data();
    void checksRefuseBlankNames();
    void clearedChoicesStoreNull();
    void sameNamedCompaniesAreToldApartById();
    void textsRoundTripAsTyped_data();
    void textsRoundTripAsTyped();
    void typingStopsAtTheLimits();
    void editShowsTheStampAndEverySaveSetsIt_data();
    void editShowsTheStampAndEverySaveSetsIt();
    void showingForANewRecordClearsEverything();
    void newCompanyRefillsTheCompanies_data();
    void newCompanyRefillsTheCompanies();
    void codeListRefillsItsChoice_data();
    void codeListRefillsItsChoice();
    void failedSaveKeepsTheDialogAndWritesNothing_data();
    void failedSaveKeepsTheDialogAndWritesNothing();
    void enterAndEscAnswerEverywhere_data();
    void enterAndEscAnswerEverywhere();
    void everyFieldHasItsCaption_data();
    void everyFieldHasItsCaption();

private:
    // A dialog of the kind ("contact" or "company") shown in a mode.
    QDialog* shown(const QString& kind, const QString& action);
    // Owns the data folder that holds this test row's database.
    std::unique_ptr<TestEnvironment> m_env;
    // Records the message boxes and dialogs shown during a test, and answers them.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmKontaktyEdit> m_contact;
    std::unique_ptr<TfmFirmyEdit> m_company;
};

void TestContactDialogs::init()
{
    // A fresh database per row, so tables start empty; RowCount(table) == 0 and "SELECT id FROM
    // kontakty" depend on this.
    m_env = OpenShapedDatabase();
    // German formatting gives the day-first, dot-separated stamp text that
    // editShowsTheStampAndEverySaveSetsIt compares.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_contact = std::make_unique<TfmKontaktyEdit>();
    m_company = std::make_unique<TfmFirmyEdit>();
}

void TestContactDialogs::cleanup()
{
    // Deletes the program-wide company dialog that newCompanyRefillsTheCompanies reaches through
    // ProgramWindow, so text typed into it does not carry into the next test.
    delete ExistingProgramWindow<TfmFirmyEdit>();
    m_contact.reset();
    m_company.reset();
    m_dialogs.reset();
    // Drops commands registered by codeListRefillsItsChoice, whose lambdas capture locals of a
    // finished test.
    Commands::clearForTesting();
    QLocale::setDefault(QLocale::c());
    // The connection is closed before the environment that holds its folder is released.
    Database::main().close();
    m_env.reset();
}

// Sets the action ("pridat" for a new record, "upravit" for an edit) and then shows the dialog.
// Edit tests call prepareEdit before this, and showing must keep what it loaded.
QDialog* TestContactDialogs::shown(const QString& kind, const QString& action)
{
    QDialog* dialog = nullptr;
    if (kind == QLatin1String("contact")) {
        m_contact->setAction(action);
        dialog = m_contact.get();
    } else {
        m_company->setAction(action);
        dialog = m_company.get();
    }
    dialog->show();
    return dialog;
}

void TestContactDialogs::checksRefuseBlankNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("first");  // ledJmeno, or the company's ledNazev
    QTest::addColumn<QString>("second"); // ledPrijmeni (contacts only)
    QTest::addColumn<QString>("refusal");

    // The contact's refusal, shared by the two contact rows that must fail.
    const QString names = QStringLiteral("Enter the contact's first name and surname.");
    QTest::newRow("contact without a surname") << "contact"
                                               << "Jan"
                                               << "" << names;
    QTest::newRow("contact with a first name of spaces") << "contact"
                                                         << "   "
                                                         << "Novak" << names;
    // An empty refusal means the save must succeed: names that start with blanks are not blank.
    QTest::newRow("contact with blank-led names") << "contact"
                                                  << " Jan"
                                                  << " Novak"
                                                  << "";
    QTest::newRow("company named with spaces") << "company"
                                               << "   "
                                               << ""
                                               << "Enter the company's name.";
    QTest::newRow("company with a blank-led name") << "company"
                                                   << " X"
                                                   << ""
                                                   << "";
}

void TestContactDialogs::checksRefuseBlankNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, refusal);
    const bool contact = kind == QLatin1String("contact");
    QDialog* dialog = shown(kind, QStringLiteral("pridat"));
    if (contact) {
        edit(dialog, "ledJmeno")->setText(first);
        edit(dialog, "ledPrijmeni")->setText(second);
    } else {
        edit(dialog, "ledNazev")->setText(first);
        // Focus is moved off the name first, so the later check proves a refusal puts focus back
        // on ledNazev.
        edit(dialog, "ledTelefon")->setFocus();
    }
    click(dialog, "btOK");

    const QString table = contact ? QStringLiteral("kontakty") : QStringLiteral("firmy");
    if (refusal.isEmpty()) {
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // Stored as typed, blanks included.
        const QString column = contact ? QStringLiteral("jmeno") : QStringLiteral("nazev");
        // Compares against first with its leading blank kept, which proves the stored name is not
        // trimmed.
        QCOMPARE(RowCount(table, column + QStringLiteral(" = ?"), {first}), 1);
        return;
    }
    // Exactly one message, the refusal. The dialog stays open and nothing is written.
    QCOMPARE(m_dialogs->texts(), QStringList{refusal});
    QVERIFY(dialog->isVisible());
    QCOMPARE(RowCount(table), 0);
    if (!contact)
        QCOMPARE(dialog->focusWidget(), edit(dialog, "ledNazev"));
}

void TestContactDialogs::clearedChoicesStoreNull()
{
    // One row in each list, so index 0 of each combo is that row.
    addCompany(QStringLiteral("A"));
    addCodeRow(QStringLiteral("pozice"), QStringLiteral("Chief"));
    const int category = addCodeRow(QStringLiteral("kategorie_firem"), QStringLiteral("Service"));

    QDialog* contact = shown(QStringLiteral("contact"), QStringLiteral("pridat"));
    // A new contact starts with no company and no position chosen.
    QCOMPARE(combo(contact, "cboFirma")->currentIndex(), -1);
    QCOMPARE(combo(contact, "cboPozice")->currentIndex(), -1);
    edit(contact, "ledJmeno")->setText(QStringLiteral("Jan"));
    edit(contact, "ledPrijmeni")->setText(QStringLiteral("Novak"));
    combo(contact, "cboFirma")->setCurrentIndex(0);
    combo(contact, "cboPozice")->setCurrentIndex(0);
    // After these two buttons the saved row has both firma and pozice null, so they clear the two
    // choices made just before.
    click(contact, "BitBtn3");
    click(contact, "BitBtn4");
    click(contact, "btOK");
    QCOMPARE(RowCount(QStringLiteral("kontakty"), QStringLiteral("firma IS NULL AND pozice IS NULL")), 1);

    // A company's category cleared while editing: the stored link goes.
    const int company = AddRow(QStringLiteral("firmy"), {QStringLiteral("nazev"), QStringLiteral("ktgid")},
                               {QStringLiteral("B"), category});
    m_company->setAction(QStringLiteral("upravit"));
    QVERIFY(m_company->prepareEdit(company));
    m_company->show();
    QCOMPARE(combo(m_company.get(), "cboKategorie")->currentText(), QStringLiteral("Service"));
    // On the company dialog BitBtn2 clears the category, and the saved row's ktgid is expected to
    // be null.
    click(m_company.get(), "BitBtn2");
    click(m_company.get(), "btOK");
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ? AND ktgid IS NULL"), {company}), 1);
}

void TestContactDialogs::sameNamedCompaniesAreToldApartById()
{
    // Two companies with one name. The list is expected in insert order, so index 1 is the later
    // id; the check at 430 proves it.
    addCompany(QStringLiteral("X"));
    const int second = addCompany(QStringLiteral("X"));
    QDialog* dialog = shown(QStringLiteral("contact"), QStringLiteral("pridat"));
    edit(dialog, "ledJmeno")->setText(QStringLiteral("Jan"));
    edit(dialog, "ledPrijmeni")->setText(QStringLiteral("Novak"));
    combo(dialog, "cboFirma")->setCurrentIndex(1);
    click(dialog, "btOK");
    QVERIFY(m_dialogs->shown.isEmpty());
    const int id = Scalar(Database::main(), QStringLiteral("SELECT id FROM kontakty")).toInt();
    QCOMPARE(Contacts::Read(Database::main(), id)->company, second);

    // Editing chooses the second "X" again.
    m_contact->setAction(QStringLiteral("upravit"));
    QVERIFY(m_contact->prepareEdit(id));
    // The choice is restored by id: a lookup by name would land on index 0, the first "X".
    QCOMPARE(combo(m_contact.get(), "cboFirma")->currentIndex(), 1);
}

void TestContactDialogs::textsRoundTripAsTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fields");
    // The number of "led" fields in each form, which guards that typedFields sees them all.
    QTest::newRow("contact") << "contact" << 14;
    QTest::newRow("company") << "company" << 9;
}

void TestContactDialogs::textsRoundTripAsTyped()
{
    QFETCH(QString, kind);
    QDialog* dialog = shown(kind, QStringLiteral("pridat"));
    // Every field gets quotes and apostrophes (five characters: the title's width).
    QMap<QString, QString> typed;
    int n = 0;
    for (QLineEdit* field : typedFields(dialog)) {
        // For n = 0 the text is '0"' plus x, five characters. A field with maxLength 3 keeps only
        // '0", since left() cuts to the field's limit.
        const QString text = QStringLiteral("'%1\"'").arg(n++ % 10) + QLatin1Char('x');
        field->setText(text.left(field->maxLength()));
        // Records what the field really holds after the cut, because that is what must come back.
        typed.insert(field->objectName(), field->text());
    }
    QTEST(int(typed.size()), "fields");
    // Quotes, a semicolon and a double dash must be stored literally.
    const QString note = QStringLiteral("it's \"quoted\"; --");
    child<QPlainTextEdit>(dialog, "moPoznamka")->setPlainText(note);
    click(dialog, "btOK");
    QVERIFY(m_dialogs->shown.isEmpty());

    const bool contact = kind == QLatin1String("contact");
    const int id = Scalar(Database::main(), contact ? QStringLiteral("SELECT id FROM kontakty")
                                                    : QStringLiteral("SELECT id FROM firmy"))
                       .toInt();
    // A fresh dialog reads it back.
    std::unique_ptr<QDialog> reader;
    if (contact) {
        auto* d = new TfmKontaktyEdit;
        reader.reset(d);
        QVERIFY(d->prepareEdit(id));
    } else {
        auto* d = new TfmFirmyEdit;
        reader.reset(d);
        QVERIFY(d->prepareEdit(id));
    }
    for (QLineEdit* field : typedFields(reader.get()))
        QCOMPARE(field->text(), typed.value(field->objectName()));
    QCOMPARE(child<QPlainTextEdit>(reader.get(), "moPoznamka")->toPlainText(), note);
}

void TestContactDialogs::typingStopsAtTheLimits()
{
    QDialog* dialog = shown(QStringLiteral("contact"), QStringLiteral("pridat"));
    // Eleven digits are typed; the postcode field keeps ten.
    KeyClicks(edit(dialog, "ledPSC"), QStringLiteral("12345678901"));
    QCOMPARE(edit(dialog, "ledPSC")->text(), QStringLiteral("1234567890"));

    auto* memo = child<QPlainTextEdit>(dialog, "moPoznamka");
    // The memo's limit is 100: 99 a's plus "bc" keeps only "b".
    KeyClicks(memo, QString(99, QLatin1Char('a')));
    KeyClicks(memo, QStringLiteral("bc"));
    QCOMPARE(memo->toPlainText(), QString(99, QLatin1Char('a')) + QLatin1Char('b'));
    // Typed in the middle: the text stays whole and the extra character goes.
    memo->moveCursor(QTextCursor::Start);
    KeyClicks(memo, QStringLiteral("Z"));
    QCOMPARE(memo->toPlainText(), QString(99, QLatin1Char('a')) + QLatin1Char('b'));
    // A paste is cut as well.
    memo->clear();
    // 130 pasted characters are cut to the first 100.
    memo->insertPlainText(QString(130, QLatin1Char('p')));
    QCOMPARE(memo->toPlainText().size(), 100);
}

void TestContactDialogs::editShowsTheStampAndEverySaveSetsIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("contact") << "contact";
    QTest::newRow("company") << "company";
}

void TestContactDialogs::editShowsTheStampAndEverySaveSetsIt()
{
    QFETCH(QString, kind);
    const bool contact = kind == QLatin1String("contact");
    const QString table = contact ? QStringLiteral("kontakty") : QStringLiteral("firmy");
    // The stamp column is spelled differently in the two tables.
    const QString column = contact ? QStringLiteral("pridan_dne") : QStringLiteral("pridana_dne");
    int id = 0;
    if (contact) {
        Contacts::Contact c;
        c.firstName = QStringLiteral("Jan");
        c.surname = QStringLiteral("Novak");
        id = Contacts::Save(Database::main(), c);
    } else {
        id = addCompany(QStringLiteral("Firma"));
    }
    ageStamp(table, column, id);

    QVERIFY(contact ? m_contact->prepareEdit(id) : m_company->prepareEdit(id));
    QDialog* dialog = shown(kind, QStringLiteral("upravit"));
    QLineEdit* stamp = edit(dialog, contact ? "edPridanDne" : "edPridanaDne");
    // The text is the aged stamp in the German format set in init.
    QCOMPARE(stamp->text(), QStringLiteral("01.01.2001 12:00:00"));
    QVERIFY(stamp->isReadOnly());

    // Saving without any change still rewrites the stamp. The 120-second window allows for a slow
    // run.
    click(dialog, "btOK"); // unchanged
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const QDateTime saved =
        Scalar(Database::main(), QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id})
            .toDateTime();
    QVERIFY(qAbs(saved.secsTo(QDateTime::currentDateTime())) < 120);
    // Still one row: saving in edit mode updates the record instead of inserting a new one.
    QCOMPARE(RowCount(table), 1);

    // A record deleted meanwhile cannot be prepared, and the user is told.
    QVERIFY(!(contact ? m_contact->prepareEdit(id + 1) : m_company->prepareEdit(id + 1)));
    // The one message is the translated "CantObtainData" text from the Dialogs section.
    QCOMPARE(m_dialogs->texts(), QStringList{Preloz("Dialogs", "CantObtainData")});
    // The fixed client area holds the whole form.
    QVERIFY(dialog->layout()->minimumSize().height() <= dialog->height());
}

void TestContactDialogs::showingForANewRecordClearsEverything()
{
    const int company = addCompany(QStringLiteral("A"));
    Contacts::Contact c;
    c.firstName = QStringLiteral("Jan");
    c.surname = QStringLiteral("Novak");
    c.company = company;
    c.note = QStringLiteral("note");
    const int id = Contacts::Save(Database::main(), c);

    // Loads the contact and shows it for editing, so the form holds values that a new-record show
    // must then clear.
    QVERIFY(m_contact->prepareEdit(id));
    QDialog* dialog = shown(QStringLiteral("contact"), QStringLiteral("upravit"));
    QCOMPARE(edit(dialog, "ledJmeno")->text(), QStringLiteral("Jan")); // showing keeps them
    QVERIFY(!edit(dialog, "edPridanDne")->text().isEmpty());
    dialog->hide();

    // A company added while the dialog is hidden must appear when it is shown for a new record, as
    // the count of 2 checks.
    addCompany(QStringLiteral("B"));
    dialog = shown(QStringLiteral("contact"), QStringLiteral("pridat"));
    // Every line edit, the stamp included, is empty.
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    QVERIFY(child<QPlainTextEdit>(dialog, "moPoznamka")->toPlainText().isEmpty());
    QCOMPARE(combo(dialog, "cboFirma")->count(), 2);
    QCOMPARE(combo(dialog, "cboFirma")->currentIndex(), -1);
    // A new record, not the one edited before.
    edit(dialog, "ledJmeno")->setText(QStringLiteral("Eva"));
    edit(dialog, "ledPrijmeni")->setText(QStringLiteral("Mala"));
    click(dialog, "btOK");
    QCOMPARE(RowCount(QStringLiteral("kontakty")), 2);
}

void TestContactDialogs::newCompanyRefillsTheCompanies_data()
{
    QTest::addColumn<int>("chosen"); // index chosen before; -1 none
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("choiceAfter");
    QTest::addColumn<int>("countAfter");

    // Database order: B, A, then the one added meanwhile, then the new company.
    QTest::newRow("A chosen stays chosen") << 1 << true << "A" << 4;
    // With nothing chosen, the refill picks the first entry, "B", by the same rule as
    // RefillKeepingChoice.
    QTest::newRow("none chosen: the first entry") << -1 << true << "B" << 4;
    // Cancelling leaves the list unrefilled: a count of 2 means even "Meanwhile" has not come in.
    QTest::newRow("cancel: list and choice untouched") << 1 << false << "A" << 2;
    QTest::newRow("cancel with none chosen") << -1 << false << "" << 2;
}

void TestContactDialogs::newCompanyRefillsTheCompanies()
{
    QFETCH(int, chosen);
    QFETCH(bool, accepted);
    addCompany(QStringLiteral("B"));
    addCompany(QStringLiteral("A"));
    QDialog* dialog = shown(QStringLiteral("contact"), QStringLiteral("pridat"));
    edit(dialog, "ledJmeno")->setText(QStringLiteral("Jan"));
    edit(dialog, "ledPrijmeni")->setText(QStringLiteral("Novak"));
    child<QPlainTextEdit>(dialog, "moPoznamka")->setPlainText(QStringLiteral("own note"));
    combo(dialog, "cboFirma")->setCurrentIndex(chosen);
    // Added after the dialog was filled, so it shows up only through a refill; with "New" this
    // makes four entries.
    addCompany(QStringLiteral("Meanwhile"));

    // The program's company dialog still holds what it showed last.
    edit(&ProgramWindow<TfmFirmyEdit>(), "ledNazev")->setText(QStringLiteral("Left over"));
    bool cleared = false;
    // Answers the modal company dialog that opens. It returns the result code the dialog would
    // give, so cancelling does not need to click anything.
    m_dialogs->answer([accepted, &cleared](QDialog* company) {
        cleared = edit(company, "ledNazev")->text().isEmpty() &&
                  combo(company, "cboKategorie")->currentIndex() == -1;
        edit(company, "ledNazev")->setText(QStringLiteral("New"));
        if (!accepted)
            return int(QDialog::Rejected);
        click(company, "btOK");
        return company->result();
    });
    // BitBtn2 on the contact form opens the new-company dialog.
    click(dialog, "BitBtn2");

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmFirmyEdit"));
    QCOMPARE(m_dialogs->shown.first().caption, QStringLiteral("New company"));
    QVERIFY(cleared);
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("nazev = 'New'")), accepted ? 1 : 0);
    QTEST(combo(dialog, "cboFirma")->currentText(), "choiceAfter");
    QTEST(combo(dialog, "cboFirma")->count(), "countAfter");
    // The contact's own fields are untouched.
    QVERIFY(dialog->isVisible());
    QCOMPARE(edit(dialog, "ledJmeno")->text(), QStringLiteral("Jan"));
    QCOMPARE(child<QPlainTextEdit>(dialog, "moPoznamka")->toPlainText(), QStringLiteral("own note"));
    QCOMPARE(RowCount(QStringLiteral("kontakty")), 0);
}

void TestContactDialogs::codeListRefillsItsChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("renameChosen"); // else a row is added
    QTest::addColumn<QString>("choiceAfter");
    QTest::addColumn<int>("countAfter");

    QTest::newRow("position added: choice kept") << "contact" << false << "Second" << 3;
    QTest::newRow("chosen position renamed: the first entry") << "contact" << true << "First" << 2;
    QTest::newRow("category added: choice kept") << "company" << false << "Second" << 3;
    QTest::newRow("chosen category renamed: the first entry") << "company" << true << "First" << 2;
}

void TestContactDialogs::codeListRefillsItsChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, renameChosen);
    const bool contact = kind == QLatin1String("contact");
    const CodeList list = contact ? CodeList::Positions : CodeList::CompanyCategories;
    const QString table = contact ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem");
    addCodeRow(table, QStringLiteral("First"));
    const int second = addCodeRow(table, QStringLiteral("Second"));
    int runs = 0;
    // The code list's menu command is replaced by one that counts its runs and writes the list
    // directly. It either renames "Second" or, with id 0, adds "Third".
    Commands::registerCommand(contact ? Commands::mmPozice : Commands::mmKategorieFirem, [&] {
        ++runs;
        SaveCodeListEntry(Database::main(), list, renameChosen ? second : 0,
                          renameChosen ? QStringLiteral("Renamed") : QStringLiteral("Third"), QString());
    });

    QDialog* dialog = shown(kind, QStringLiteral("pridat"));
    QComboBox* choice = combo(dialog, contact ? "cboPozice" : "cboKategorie");
    // Index 1 is "Second", since the entries were added in that order.
    choice->setCurrentIndex(1);
    // BitBtn1 runs the command of the form's code list.
    click(dialog, "BitBtn1");
    QCOMPARE(runs, 1);
    // A rename removes "Second" by name, so the choice falls back to "First" and the count stays
    // 2. An added row keeps "Second" chosen.
    QTEST(choice->currentText(), "choiceAfter");
    QTEST(int(choice->count()), "countAfter");
    QVERIFY(dialog->isVisible());
}

void TestContactDialogs::failedSaveKeepsTheDialogAndWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::newRow("new contact") << "contact"
                                 << "pridat";
    QTest::newRow("changed contact") << "contact"
                                     << "upravit";
    QTest::newRow("new company") << "company"
                                 << "pridat";
    QTest::newRow("changed company") << "company"
                                     << "upravit";
}

void TestContactDialogs::failedSaveKeepsTheDialogAndWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    const bool contact = kind == QLatin1String("contact");
    const QString table = contact ? QStringLiteral("kontakty") : QStringLiteral("firmy");
    const char* nameField = contact ? "ledJmeno" : "ledNazev";
    int id = 0;
    if (action == QLatin1String("upravit")) {
        if (contact) {
            Contacts::Contact c;
            c.firstName = QStringLiteral("Old");
            c.surname = QStringLiteral("Novak");
            id = Contacts::Save(Database::main(), c);
            // Edit rows load an existing "Old" record before saves start failing.
            QVERIFY(m_contact->prepareEdit(id));
        } else {
            id = AddRow(table, {QStringLiteral("nazev")}, {QStringLiteral("Old")});
            QVERIFY(m_company->prepareEdit(id));
        }
    }
    const int rowsBefore = RowCount(table);
    QDialog* dialog = shown(kind, action);
    edit(dialog, nameField)->setText(QStringLiteral("Typed"));
    if (contact)
        edit(dialog, "ledPrijmeni")->setText(QStringLiteral("Novak"));
    // Saves are made to fail only after all preparation, so the rows written before it exist.
    failSaves(table);
    click(dialog, "btOK");

    QCOMPARE(m_dialogs->shown.size(), 1);
    // The shown error starts with the program's own text and carries the engine's message from the
    // trigger.
    QVERIFY(m_dialogs->shown.first().text.startsWith(QStringLiteral("The data could not be saved.")));
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("refused")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(edit(dialog, nameField)->text(), QStringLiteral("Typed"));
    // The failed save leaves no transaction open, so the retry below starts clean.
    QVERIFY(!Database::main().inTransaction());
    QCOMPARE(RowCount(table), rowsBefore);
    QCOMPARE(RowCount(table, QString::fromLatin1(contact ? "jmeno" : "nazev") + QStringLiteral(" = 'Typed'")),
             0);

    // Once the database takes it, the same input saves the same record.
    allowSaves();
    click(dialog, "btOK");
    QVERIFY(!dialog->isVisible());
    // id is nonzero only in the edit rows, which update their record instead of adding one.
    QCOMPARE(RowCount(table), rowsBefore + (id ? 0 : 1));
    QCOMPARE(RowCount(table, QString::fromLatin1(contact ? "jmeno" : "nazev") + QStringLiteral(" = 'Typed'")),
             1);
}

void TestContactDialogs::enterAndEscAnswerEverywhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saved");

    // Enter in the memo saves the record instead of adding a line break, as the check of the memo
    // text at 780 shows.
    QTest::newRow("contact: Enter in the memo") << "contact"
                                                << "moPoznamka" << int(Qt::Key_Return) << true;
    QTest::newRow("contact: keypad Enter in a field") << "contact"
                                                      << "ledMobil" << int(Qt::Key_Enter) << true;
    QTest::newRow("contact: Enter on a list") << "contact"
                                              << "cboFirma" << int(Qt::Key_Return) << true;
    QTest::newRow("contact: Esc in the memo") << "contact"
                                              << "moPoznamka" << int(Qt::Key_Escape) << false;
    QTest::newRow("company: Enter in the memo") << "company"
                                                << "moPoznamka" << int(Qt::Key_Return) << true;
    QTest::newRow("company: Esc in the name") << "company"
                                              << "ledNazev" << int(Qt::Key_Escape) << false;
}

void TestContactDialogs::enterAndEscAnswerEverywhere()
{
    QFETCH(QString, kind);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saved);
    addCompany(QStringLiteral("A"));
    const bool contact = kind == QLatin1String("contact");
    QDialog* dialog = shown(kind, QStringLiteral("pridat"));
    if (contact) {
        edit(dialog, "ledJmeno")->setText(QStringLiteral("Jan"));
        edit(dialog, "ledPrijmeni")->setText(QStringLiteral("Novak"));
    } else {
        edit(dialog, "ledNazev")->setText(QStringLiteral("Firma"));
    }
    auto* memo = child<QPlainTextEdit>(dialog, "moPoznamka");
    memo->setPlainText(QStringLiteral("note"));
    // Looked up as a plain widget, so one lookup serves line edits, combos and the memo.
    QWidget* target = dialog->findChild<QWidget*>(focus);
    QVERIFY(target);
    KeyClick(target, Qt::Key(key));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(saved ? QDialog::Accepted : QDialog::Rejected));
    const QString table = contact ? QStringLiteral("kontakty") : QStringLiteral("firmy");
    QCOMPARE(RowCount(table, QStringLiteral("poznamka = 'note'")), saved ? 1 : 0);
    QCOMPARE(memo->toPlainText(), QStringLiteral("note")); // no line break went in
}

void TestContactDialogs::everyFieldHasItsCaption_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("language");
    // Each form is checked in both languages, since caption texts come from the language set
    // below.
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")}) {
        QTest::addRow("contact, %s", qPrintable(language)) << "contact" << language;
        QTest::addRow("company, %s", qPrintable(language)) << "company" << language;
    }
}

// Each field of the form, the read-only time of the last save included, has a caption on its
// left in its row.
void TestContactDialogs::everyFieldHasItsCaption()
{
    QFETCH(QString, kind);
    QFETCH(QString, language);
    // Switches the texts for this row. English is restored before the comparison, because a
    // failing QCOMPARE returns at once and would skip the restore.
    m_env->setLanguage(language);
    QDialog* dialog = shown(kind, QStringLiteral("pridat"));
    auto* grid = dialog->findChild<QGridLayout*>(QStringLiteral("fieldGrid"));
    QVERIFY(grid);
    QStringList unlabelled;
    // Walks every grid item, skipping non-widget items, labels, buttons and hidden widgets; what
    // is left are the fields.
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* field = grid->itemAt(i)->widget();
        if (!field || qobject_cast<QLabel*>(field) || qobject_cast<QAbstractButton*>(field) ||
            !field->isVisible())
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // The caption is looked for in column 0 of the field's row. A field placed in column 0
        // finds itself, which is not a label, so it is reported.
        QLayoutItem* left = grid->itemAtPosition(row, 0);
        auto* caption = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
        // A missing, hidden or blank caption lists the field by name. They are all collected so
        // one failure reports every field without a caption.
        if (!caption || !caption->isVisible() || caption->text().trimmed().isEmpty())
            unlabelled << field->objectName();
    }
    m_env->setLanguage(QStringLiteral("english"));
    QCOMPARE(unlabelled, QStringList());
}

QTEST_MAIN(TestContactDialogs)
#include "test_contact_dialogs.moc"
