/*
 * Tests the program's GUI helpers under Qt Test: file type names in the program's language,
 * decimal truncation, colour strings, number field rules and keystrokes, modifier state, desktop
 * program lookups, folder and input dialogs, and bold captions. Each test function gets a fresh
 * TestEnvironment from init, and cleanup destroys it and puts the default locale back to C, so a
 * row's locale never reaches the next test. Desktop tests either replace the seam
 * hasAssociatedProgramWithoutWaiting with a lambda that records each MIME type asked, or put a
 * scripted xdg-mime alone on PATH through PathOnly and read back what it logged. Dialog tests
 * queue answers in ScriptedDialogs or DesktopRecorder before calling the helper whose modal dialog
 * they answer.
 */
#include <memory>
#include <optional>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "KeyInput.h"
#include "TestSupport.h"
#include "core/FieldText.h"
#include "gui/DesktopPrograms.h"
#include "gui/FieldAids.h"
#include "gui/FileTypeNames.h"
#include "gui/InputDialogs.h"
#include "gui/Platform.h"
#include "gui/StoredColor.h"

namespace
{

// The program's seams find the desktop's helpers (xdg-mime) on PATH: while it lives, PATH is one
// folder of the test's own, and the seams start anew from it; then both are as before.
class PathOnly
{
public:
    // The old value is read before qputenv replaces it, so the destructor can put back exactly
    // what was there.
    explicit PathOnly(const QString& folder) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", folder.toUtf8());
        // The reset comes after the new PATH is in place, so the rebuilt seams look up helpers in
        // the test's folder.
        resetPlatform();
    }
    ~PathOnly()
    {
        // Resetting again on the way out drops whatever the seams learned or remembered under the
        // test's folder, so later tests do not see it.
        qputenv("PATH", m_saved);
        resetPlatform();
    }
    // Copies are forbidden: each copy would restore PATH and reset the seams once more in its own
    // destructor.
    PathOnly(const PathOnly&) = delete;
    PathOnly& operator=(const PathOnly&) = delete;

private:
    // The PATH bytes read at construction, written back unchanged by the destructor.
    QByteArray m_saved;
};

// A stand-in for a desktop helper in `folder`: the shell script `body`.
bool WriteStandIn(const QString& folder, const QString& name, const QString& body)
{
    QFile script(QDir(folder).filePath(name));
    // A short write counts as failure: the byte count written is compared with the UTF-8 size of
    // the body.
    if (!script.open(QIODevice::WriteOnly) || script.write(body.toUtf8()) != body.toUtf8().size())
        return false;
    // The file is closed before its permissions change; the result reports only whether
    // setPermissions succeeded.
    script.close();
    // Owner execute is what lets the shell run the script as the helper; no group or other bits
    // are set.
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestHelpers : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test function by init and destroyed by cleanup, so no test inherits
    // another's language or data folder.
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        env.reset();
        // fitsNumberRule and numberFieldKeys change the default locale; resetting it here keeps
        // each later test on C.
        QLocale::setDefault(QLocale::c());
    }

    // Types named in Czech whatever the system's locale calls them: by their content where the
    // name says little, by the extension where the program has no name for the type, by the MIME
    // type alone where there is no extension either.
    void fileTypesInTheProgramsLanguage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // The expected text is the Czech type name followed by the MIME type in parentheses; the
        // PDF content lets the type be found by its bytes.
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF-1.4\n") << "dokument PDF (application/pdf)";
        // Empty content leaves only the extension to decide the type.
        QTest::newRow("xlsx")
            << "a.xlsx" << QByteArray()
            << "tabulka XLSX (application/vnd.openxmlformats-officedocument.spreadsheetml.sheet)";
        QTest::newRow("csv") << "a.csv" << QByteArray("a;b\r\n") << "soubor CSV (text/csv)";
        QTest::newRow("text") << "a.txt" << QByteArray("text\n") << "textový soubor (text/plain)";
        QTest::newRow("7z") << "a.7z" << QByteArray("7z\xBC\xAF\x27\x1C")
                            << "archiv 7z (application/x-7z-compressed)";
        QTest::newRow("unnamed type")
            << "a.odp" << QByteArray() << "soubor ODP (application/vnd.oasis.opendocument.presentation)";
        // With no extension and unrecognised bytes, only the MIME type is shown, with no name or
        // parentheses.
        QTest::newRow("no extension") << "a" << QByteArray("\x01\x02\x03") << "application/octet-stream";
    }
    void fileTypesInTheProgramsLanguage()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        // The language is set before the file is named, so FileTypeText uses the program's
        // language whatever the system locale is.
        env->setLanguage(QStringLiteral("czech"));
        const QString path = env->dataFolder() + file;
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        // Content is written even when empty, so rows with no content still leave a zero-byte file
        // for FileTypeText to inspect.
        written.write(content);
        written.close();
        QCOMPARE(FileTypeText(path), expected);
    }

    // Qt's file dialog lists the types in the program's language too.
    void fileDialogNamesTypesInTheProgramsLanguage()
    {
        env->setLanguage(QStringLiteral("czech"));
        const QString path = env->dataFolder() + QStringLiteral("a.pdf");
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("%PDF-1.4\n");
        written.close();
        // Reset after the language change, so the seam that opens the dialog is built anew rather
        // than reused from an earlier state.
        resetPlatform();
        QString listed;
        // getOpenFileName blocks in its own event loop; this timer runs inside that loop every 10
        // ms, reads the type from the dialog's icon provider and rejects the dialog to end the
        // call.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is modal and active find nothing and wait for the
            // next tick.
            if (!dialog)
                return;
            listed = dialog->iconProvider()->type(QFileInfo(path));
            dialog->reject();
        });
        answer.start(10);
        platform().getOpenFileName(nullptr, QStringLiteral("Open"), env->dataFolder(), QString());
        // The icon provider gives the bare name, without the MIME type that FileTypeText adds.
        QCOMPARE(listed, QStringLiteral("dokument PDF"));
    }

    void truncateToDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("expected");
        QTest::newRow("cuts") << 1.239 << 2 << 1.23;
        QTest::newRow("cuts towards zero") << -1.239 << 2 << -1.23;
        // 0.29 * 100 is 28.999999999999996 in doubles, so a plain multiply-and-floor would give
        // 0.28; the rows here require the value as written to survive.
        QTest::newRow("0.29 stays") << 0.29 << 2 << 0.29;
        // Likewise 1.15 * 100 is 114.99999999999999, which a naive floor would cut to 1.14.
        QTest::newRow("1.15 stays") << 1.15 << 2 << 1.15;
        QTest::newRow("-0.29 stays") << -0.29 << 2 << -0.29;
        // 0.7 * 3 is 2.0999999999999996 in doubles, yet must truncate to 2.1.
        QTest::newRow("product just below a decimal") << 0.7 * 3 << 2 << 2.1;
        // 0.1 + 0.2 is 0.30000000000000004 and must come out exactly equal to the literal 0.3.
        QTest::newRow("product just above a decimal") << 0.1 + 0.2 << 2 << 0.3;
        QTest::newRow("no decimals") << 12.99 << 0 << 12.0;
        QTest::newRow("fewer decimals than allowed") << 4.5 << 3 << 4.5;
        QTest::newRow("too small to keep") << 0.004 << 2 << 0.0;
        // Cutting -0.004 towards zero gives zero, and the sign check below requires it to be +0.
        QTest::newRow("negative too small") << -0.004 << 2 << 0.0;
        QTest::newRow("large value") << 123456.789 << 1 << 123456.7;
        QTest::newRow("price per litre") << 36.9 << 3 << 36.9;
        QTest::newRow("zero") << 0.0 << 2 << 0.0;
    }
    void truncateToDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, expected);
        const double got = TruncateToDecimals(value, digits);
        // Exact equality rather than a fuzzy compare; on failure the result is printed with 17
        // significant digits so a one-ulp miss is visible.
        QVERIFY2(got == expected, qPrintable(QString::number(got, 'g', 17)));
        // -0.0 == 0.0 passes the check above, so signbit is needed to catch a negative zero where
        // the expected value is not negative.
        QVERIFY(!std::signbit(got) || expected < 0); // never "-0"
    }

    void colorToHtml_data()
    {
        QTest::addColumn<qint32>("color");
        QTest::addColumn<QString>("expected");
        // The input keeps red in the low byte and blue in bits 16 to 23; the output reverses them
        // into #RRGGBB, e.g. 0x00ABCDEF gives #EFCDAB.
        QTest::newRow("red") << qint32(0x000000FF) << "#FF0000";
        QTest::newRow("green") << qint32(0x0000FF00) << "#00FF00";
        QTest::newRow("blue") << qint32(0x00FF0000) << "#0000FF";
        QTest::newRow("mixed, upper case") << qint32(0x00ABCDEF) << "#EFCDAB";
        QTest::newRow("black") << qint32(0) << "#000000";
        // Each byte is padded to two hex digits: 0x00010203 gives #030201, not #321.
        QTest::newRow("leading zeros kept") << qint32(0x00010203) << "#030201";
    }
    void colorToHtml()
    {
        QFETCH(qint32, color);
        // QTEST fetches the "expected" column itself and compares it with the call's result.
        QTEST(ColorToHtml(color), "expected");
    }

    // What a number field takes, for the columns behind the fields.
    void fitsNumberRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("precision"); // 0: a whole number up to `largest`
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("largest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // The largest 32-bit signed integer, the limit for the whole-number rows unless a row
        // passes a smaller one.
        const double integer = 2147483647.0;
        // Blank text fits: a field may be left empty.
        QTest::newRow("blank") << "C" << 0 << 0 << integer << "  " << true;
        QTest::newRow("largest integer") << "C" << 0 << 0 << integer << "2147483647" << true;
        QTest::newRow("one above") << "C" << 0 << 0 << integer << "2147483648" << false;
        // Leading zeros do not count towards any limit: the value is compared, not the length.
        QTest::newRow("leading zeros") << "C" << 0 << 0 << integer << "0000000000002147483647" << true;
        QTest::newRow("largest smallint") << "C" << 0 << 0 << 32767.0 << "32767" << true;
        QTest::newRow("above smallint") << "C" << 0 << 0 << 32767.0 << "32768" << false;
        QTest::newRow("blanks around") << "C" << 0 << 0 << integer << " 12 " << true;
        QTest::newRow("blank inside") << "C" << 0 << 0 << integer << "1 2" << false;
        // Whole-number fields take digits only, so signs, exponents and separators are all
        // refused.
        QTest::newRow("sign") << "C" << 0 << 0 << integer << "-5" << false;
        QTest::newRow("plus") << "C" << 0 << 0 << integer << "+5" << false;
        QTest::newRow("exponent") << "C" << 0 << 0 << integer << "1e3" << false;
        QTest::newRow("separator in a whole number") << "C" << 0 << 0 << integer << "1.0" << false;
        // A digit character outside 0-9 is refused even though it is a digit.
        QTest::newRow("other digits") << "C" << 0 << 0 << integer << "1\u0663" << false;
        // decimal(7,2) allows 7 digits, 2 of them after the separator, which leaves 5 before it:
        // 99999.99 is the largest.
        QTest::newRow("largest decimal(7,2)") << "C" << 7 << 2 << 0.0 << "99999.99" << true;
        QTest::newRow("above decimal(7,2)") << "C" << 7 << 2 << 0.0 << "100000" << false;
        QTest::newRow("a hundredth above") << "C" << 7 << 2 << 0.0 << "99999.991" << false;
        QTest::newRow("third decimal") << "C" << 7 << 2 << 0.0 << "0.001" << false;
        // decimal(5,3) leaves 2 digits before the separator: 99.999.
        QTest::newRow("largest decimal(5,3)") << "C" << 5 << 3 << 0.0 << "99.999" << true;
        // Half-typed text with a separator and no decimals yet fits, so the user can go on typing.
        QTest::newRow("separator typed first") << "C" << 7 << 2 << 0.0 << "." << true;
        QTest::newRow("no decimals yet") << "C" << 7 << 2 << 0.0 << "12." << true;
        QTest::newRow("two separators") << "C" << 7 << 2 << 0.0 << "1..2" << false;
        // The decimal separator follows the default locale: a comma under cs_CZ, where the point
        // is refused.
        QTest::newRow("Czech comma") << "cs_CZ" << 7 << 2 << 0.0 << "12,5" << true;
        QTest::newRow("point in Czech") << "cs_CZ" << 7 << 2 << 0.0 << "12.5" << false;
        // A group separator is refused, not read as grouping.
        QTest::newRow("grouping") << "C" << 7 << 2 << 0.0 << "1,500" << false;
        QTest::newRow("infinity") << "C" << 7 << 2 << 0.0 << "inf" << false;
    }
    void fitsNumberRule()
    {
        QFETCH(QString, locale);
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(double, largest);
        QFETCH(QString, text);
        // FitsNumberRule reads the default locale, which this row sets; cleanup puts C back.
        QLocale::setDefault(QLocale(locale));
        // Precision 0 selects the whole-number rule with the row's largest value; decimal rows
        // ignore largest.
        const NumberRule rule =
            precision ? NumberRule::decimal(precision, scale) : NumberRule::whole(largest);
        QTEST(FitsNumberRule(text, rule), "fits");
    }

    // Keys typed into a number field, sent to its window: what the field holds after them, and the
    // warning a key whose loss would change the number gets. The warning names the text the field
    // would have had; when it shows, the field still holds its own (the scripted box answers at
    // once, so the keys after it reach the field, as they would once a user closed the box).
    void numberFieldKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("decimal"); // a decimal(7,2) column's field; else an integer's
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::addColumn<QString>("held");    // the field's text when the warning shows
        // Builds the warning an integer field gives, around the text the field would have held
        // after the refused key.
        const auto whole = [](const QString& refused) {
            return QStringLiteral("\"%1\" cannot go into this field: it takes a whole number from 0 to "
                                  "2147483647, written in digits only.")
                .arg(refused);
        };
        // Builds the decimal(7,2) field's warning; the largest value is written with the locale's
        // separator, e.g. 99999,99 under cs_CZ.
        const auto number = [](const QString& refused, const QString& separator) {
            return QStringLiteral("\"%1\" cannot go into this field: it takes a number from 0 to %2, written "
                                  "in digits with at most one decimal separator \"%3\".")
                .arg(refused, QStringLiteral("99999") + separator + QStringLiteral("99"), separator);
        };
        const int none = Qt::NoModifier;
        QTest::newRow("whole: minus") << "C" << false << none << "-5"
                                      << "5" << whole("-") << "";
        QTest::newRow("whole: plus") << "cs_CZ" << false << none << "+5"
                                     << "5" << whole("+") << "";
        // Typing "1e3": '1' is accepted, 'e' is refused with a warning naming "1e" while the field
        // holds "1", then '3' gives "13".
        QTest::newRow("whole: exponent") << "C" << false << none << "1e3"
                                         << "13" << whole("1e") << "1";
        QTest::newRow("whole: point") << "C" << false << none << "12.5"
                                      << "125" << whole("12.") << "12";
        QTest::newRow("whole: comma under cs_CZ") << "cs_CZ" << false << none << "12,5"
                                                  << "125" << whole("12,") << "12";
        // Letters and blanks are dropped silently: no warning and nothing held.
        QTest::newRow("whole: letters and blanks") << "C" << false << none << "1a 2x"
                                                   << "12"
                                                   << ""
                                                   << "";
        QTest::newRow("decimal: point under C") << "C" << true << none << "12.5"
                                                << "12.5"
                                                << ""
                                                << "";
        QTest::newRow("decimal: comma under en_US") << "en_US" << true << none << "12,5"
                                                    << "125" << number("12,", ".") << "12";
        QTest::newRow("decimal: comma under cs_CZ") << "cs_CZ" << true << none << "12,5"
                                                    << "12,5"
                                                    << ""
                                                    << "";
        QTest::newRow("decimal: point under cs_CZ") << "cs_CZ" << true << none << "12.5"
                                                    << "125" << number("12.", ",") << "12";
        // Under cs_CZ the second comma of "1,2,3" is refused with the field holding "1,2"; the
        // following '3' then makes "1,23".
        QTest::newRow("decimal: second separator") << "cs_CZ" << true << none << "1,2,3"
                                                   << "1,23" << number("1,2,", ",") << "1,2";
        QTest::newRow("decimal: minus") << "cs_CZ" << true << none << "-5"
                                        << "5" << number("-", ",") << "";
        QTest::newRow("decimal: plus") << "C" << true << none << "+5"
                                       << "5" << number("+", ".") << "";
        QTest::newRow("decimal: exponent") << "en_US" << true << none << "1E3"
                                           << "13" << number("1E", ".") << "1";
        // Going past two decimals gets a different warning naming the full refused text; the field
        // keeps "1.23".
        QTest::newRow("decimal: third decimal")
            << "C" << true << none << "1.234"
            << "1.23" << QStringLiteral("\"1.234\" cannot go into this field: it takes at most 2 decimals.")
            << "1.23";
        QTest::newRow("decimal: letters") << "cs_CZ" << true << none << "1x,y5"
                                          << "1,5"
                                          << ""
                                          << "";
        // Keys held with Ctrl or Alt are no typing: never told, never in the field.
        QTest::newRow("minus with Alt") << "C" << true << int(Qt::AltModifier) << "-"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("exponent with Ctrl") << "C" << false << int(Qt::ControlModifier) << "e"
                                            << ""
                                            << ""
                                            << "";
    }
    void numberFieldKeys()
    {
        QFETCH(QString, locale);
        QFETCH(bool, decimal);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        // The locale is set before the field is built, in case HoldNumber reads it when it is set
        // up.
        QLocale::setDefault(QLocale(locale));
        QWidget window;
        auto* field = new QLineEdit(&window);
        HoldNumber(field, decimal ? NumberRule::decimal(7, 2) : NumberRule::whole());
        // A real, exposed window lets the keys reach the field through normal event delivery.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScriptedDialogs dialogs;
        QStringList held;
        // Three answers are queued, more than any row needs; each records the field's text at the
        // moment its box shows and closes the box at once.
        for (int i = 0; i < 3; ++i)
            dialogs.answer([&](QDialog*) {
                held << field->text();
                return int(QDialog::Accepted);
            });
        // Keys go one at a time, with events processed after each, so a warning set off by one key
        // shows before the next key is sent.
        for (const QChar key : typed) {
            if (modifiers == Qt::NoModifier)
                KeyClicks(field, QString(key));
            else
                KeyClick(field, Qt::Key(QTest::asciiToKey(key.toLatin1())), Qt::KeyboardModifiers(modifiers));
            QCoreApplication::processEvents(); // a refused key's warning shows now
        }
        QTEST(field->text(), "shown");
        // The whole list of warning texts is compared, so a row passes only with exactly its one
        // warning or none.
        QCOMPARE(dialogs.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (!warning.isEmpty()) {
            // The box shown must be the program's warning dialog class, named TfmWarn.
            QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmWarn"));
            QTEST(held.value(0), "held");
        }
    }

    void shiftAndCtrl_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("none") << int(Qt::NoModifier) << false << false;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << false << true;
        QTest::newRow("both and alt")
            << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << true << true;
    }
    void shiftAndCtrl()
    {
        QFETCH(int, modifiers);
        // setModifiers sets the state IsShiftDown and IsCtrlDown read; Alt in the last row must
        // change neither.
        setModifiers(Qt::KeyboardModifiers(modifiers));
        QTEST(IsShiftDown(), "shift");
        QTEST(IsCtrlDown(), "ctrl");
    }

    // A program id is a question about one MIME type, put to the desktop seam that menus ask.
    void classesRootKeyExists_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("associated"); // the MIME type the desktop has a program for
        QTest::addColumn<QString>("asked");      // the MIME type the question must be about ("" = none)
        QTest::addColumn<bool>("expected");
        const QString sheet =
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        const QString document =
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        const QString mail = QStringLiteral("x-scheme-handler/mailto");
        // Each program id maps to one MIME type; the id is true only when the desktop has a
        // program for that type.
        QTest::newRow("spreadsheet program") << "Excel.Application" << sheet << sheet << true;
        QTest::newRow("no spreadsheet program") << "Excel.Application" << document << sheet << false;
        QTest::newRow("word processor") << "Word.Application" << document << document << true;
        QTest::newRow("mail program") << "Outlook.Application" << mail << mail << true;
        // Ids match regardless of case.
        QTest::newRow("case of the id") << "excel.application" << sheet << sheet << true;
        // An id the program does not know asks the desktop nothing and is false.
        QTest::newRow("unknown id") << "Foo.Application" << sheet << QString() << false;
    }
    void classesRootKeyExists()
    {
        QFETCH(QString, key);
        QFETCH(QString, associated);
        QFETCH(QString, asked);
        QStringList questions;
        // The seam is replaced for this test: it records each type asked and answers true only for
        // the row's associated type.
        platform().hasAssociatedProgramWithoutWaiting = [&](const QString& mimeType) {
            questions << mimeType;
            return mimeType == associated;
        };
        QTEST(ClassesRootKeyExists(key), "expected");
        // Exactly one question, about the expected type, so the id never falls back to asking
        // about other types.
        QCOMPARE(questions, asked.isEmpty() ? QStringList() : QStringList{asked});
    }

    // The real seams ask xdg-mime (a stand-in on PATH here). A program found is remembered for
    // the run; a type without one is asked again, so a program associated meanwhile is found.
    void desktopAskedUntilAssociated()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("asked"));
        const QString answerFile = bin.filePath(QStringLiteral("answer"));
        // Shell built-ins only: PATH holds nothing else.
        QVERIFY(WriteStandIn(
            bin.path(), QStringLiteral("xdg-mime"),
            QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n"
                           "[ -s '%2' ] && read -r program < '%2' && echo \"$program\"\nexit 0\n")
                .arg(log, answerFile)));
        // Overwrites the file the script reads; writing an empty array leaves it empty, so the
        // script prints nothing and reports no program.
        const auto associate = [&answerFile](const QByteArray& program) {
            QFile answer(answerFile);
            return answer.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   answer.write(program) == program.size();
        };
        // Held in an optional so PATH can be given back by reset before the checks, rather than at
        // the end of scope.
        std::optional<PathOnly> onlyBin(std::in_place, bin.path());
        const QString type = QStringLiteral("text/csv");
        QList<bool> answers;
        // Both calls before any association return false, and both reach the script, because a
        // type without a program is not remembered.
        answers << platform().hasAssociatedProgram(type) << platform().hasAssociatedProgram(type);
        const bool associated = associate("calc.desktop\n");
        answers << platform().hasAssociatedProgram(type);
        // Returns the line the script printed, without its newline, from the remembered answer
        // rather than a new query.
        const QString program = platform().associatedProgram(type);
        associate(""); // remembered: not asked again
        answers << platform().hasAssociatedProgram(type);
        onlyBin.reset();
        QVERIFY(associated);
        QCOMPARE(answers, (QList<bool>{false, false, true, true}));
        QCOMPARE(program, QStringLiteral("calc.desktop"));
        QFile asked(log);
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // Three queries: the two misses and the first hit; neither associatedProgram nor the final
        // call after the answer file was emptied adds one.
        QCOMPARE(asked.readAll(), QByteArray("query default text/csv\n").repeated(3));
    }

    // A menu's question does not wait for the desktop: it is asked in the background, once at a
    // time, as the menu opens; a program found is remembered (the file openings' question shares
    // it) and an open menu offers it at once.
    void desktopAskedInTheBackgroundForMenus()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("asked"));
        const QString go = bin.filePath(QStringLiteral("go"));
        // The stand-in answers only once the test lets it: an answer waited for never comes.
        QVERIFY(WriteStandIn(
            bin.path(), QStringLiteral("xdg-mime"),
            QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n"
                           "while [ ! -e '%2' ]; do sleep 0.01; done\necho calc.desktop\nexit 0\n")
                .arg(log, go)));
        // sleep is not a shell built-in, so it is linked into the folder; its path is found here,
        // before PathOnly narrows PATH to that folder.
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("sleep")),
                            bin.filePath(QStringLiteral("sleep"))));
        const QString sheet =
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        // Counts the lines the script logged, one per question; 0 before the script has written
        // anything.
        const auto questions = [&log] {
            QFile asked(log);
            return asked.open(QIODevice::ReadOnly) ? asked.readAll().count('\n') : 0;
        };
        const PathOnly onlyBin(bin.path());

        QMenu menu;
        QAction* excel = menu.addAction(QStringLiteral("Excel"));
        // The callback enables the action from ClassesRootKeyExists each time the followed
        // program's answer may have changed.
        FollowDesktopPrograms(&menu, {QStringLiteral("Excel.Application")}, [excel] {
            excel->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
        });
        // Opening the menu is what starts the background question.
        menu.popup(QPoint(0, 0));
        QVERIFY(menu.isVisible());
        // Waits until the script has logged its question; the script then blocks, so the action
        // stays disabled and ClassesRootKeyExists answers false without waiting.
        QTRY_COMPARE(questions(), 1);
        QVERIFY(!excel->isEnabled());
        QVERIFY(!ClassesRootKeyExists(QStringLiteral("Excel.Application")));

        // The spy is connected before the go file is created, so a programFound emitted soon after
        // cannot be missed.
        QSignalSpy found(&DesktopAnswers::instance(), &DesktopAnswers::programFound);
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(found.wait());
        QVERIFY(excel->isEnabled());
        // The program found for the menu is also what the file openings' lookup returns.
        QCOMPARE(platform().associatedProgram(sheet), QStringLiteral("calc.desktop"));
        QVERIFY(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
        // Still one question: the menu's answer was not asked again by ClassesRootKeyExists or
        // associatedProgram.
        QCOMPARE(questions(), 1);
        menu.close();
    }

    // Once the window has painted, the desktop is asked ahead about what the menus follow, those
    // made later too, each program once.
    void desktopAskedAheadAfterTheFirstPaint()
    {
        const QString sheet =
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        const QString document =
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        QStringList asked;
        platform().hasAssociatedProgramWithoutWaiting = [&asked](const QString& mimeType) {
            asked << mimeType;
            return false;
        };
        QWidget window;
        QMenu first;
        FollowDesktopPrograms(&first, {QStringLiteral("Excel.Application")}, [] {});
        // Delay 0, so asking waits only for the first paint; the check below shows nothing is
        // asked before the window is shown.
        AskDesktopAheadAfterFirstPaint(&window, 0);
        QCOMPARE(asked, QStringList());
        window.show();
        QTRY_VERIFY(asked.contains(sheet));
        QMenu later;
        FollowDesktopPrograms(
            &later, {QStringLiteral("Excel.Application"), QStringLiteral("Word.Application")}, [] {});
        // A menu created after the first paint still gets its new type asked.
        QTRY_VERIFY(asked.contains(document));
        // Each type is asked once, although the later menu also follows the first menu's program.
        QCOMPARE(asked.count(sheet), 1);
        QCOMPARE(asked.count(document), 1);
    }

    // The look-ahead's processes would compete with what the user's keys start: it waits until the
    // user has left the program alone for its while.
    void desktopAskedAheadOnlyWhenLeftAlone()
    {
        // Passed as the quiet time the look-ahead waits for.
        constexpr int kSettleMs = 1000;
        int asked = 0;
        platform().hasAssociatedProgramWithoutWaiting = [&asked](const QString&) {
            ++asked;
            return false;
        };
        QWidget window;
        auto* field = new QLineEdit(&window);
        QMenu menu;
        FollowDesktopPrograms(&menu, {QStringLiteral("Excel.Application")}, [] {});
        AskDesktopAheadAfterFirstPaint(&window, kSettleMs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QElapsedTimer typing;
        typing.start();
        // A key every 100 ms for twice the quiet time: a look-ahead timed only from the first
        // paint would already have run.
        while (typing.elapsed() < 2 * kSettleMs) {
            KeyClick(field, Qt::Key_A);
            QTest::qWait(100);
        }
        QCOMPARE(asked, 0);
        QElapsedTimer left;
        left.start();
        QTRY_VERIFY(asked > 0);
        // The first question comes no sooner than the quiet time after the typing stopped, with
        // 200 ms allowed for timer slack.
        QVERIFY2(left.elapsed() >= kSettleMs - 200, qPrintable(QString::number(left.elapsed())));
    }

    void desktopWithoutXdgMime()
    {
        QTemporaryDir empty;
        // PATH holds only an empty folder, so no xdg-mime can be found; the lookup must then
        // report no program.
        const PathOnly onlyEmpty(empty.path());
        QVERIFY(!platform().hasAssociatedProgram(QStringLiteral("text/csv")));
    }

    void selectFolderDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("folder");
        QTest::newRow("chosen") << "/home/u/exports" << true << "/home/u/exports";
        // An empty answer stands for a cancelled dialog: the call returns false and the folder
        // string is left as it was.
        QTest::newRow("cancelled") << "" << false << "unchanged";
    }
    void selectFolderDialog()
    {
        QFETCH(QString, answer);
        DesktopRecorder desktop;
        desktop.folderAnswers << answer;
        QString folder = QStringLiteral("unchanged");
        QTEST(SelectFolderDialog(QStringLiteral("Choose"), &folder), "expected");
        QTEST(folder, "folder");
    }

    void inputQuery_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("value");
        QTest::newRow("ok") << "ok" << true << "Shell Praha";
        QTest::newRow("enter") << "enter" << true << "Shell Praha";
        QTest::newRow("cancel") << "cancel" << false << "Benzina";
        QTest::newRow("esc") << "esc" << false << "Benzina";
    }
    void inputQuery()
    {
        QFETCH(QString, action);
        ScriptedDialogs dialogs;
        QString seen;
        dialogs.answer([&](QDialog* dialog) {
            // Returns -1 when the edit is missing, which cannot equal any expected result.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edValue"));
            if (!edit)
                return -1;
            // Read before editing: the initial value must be shown fully selected, and the edit
            // limited to 255 characters.
            seen = edit->selectedText() + QLatin1Char('|') + QString::number(edit->maxLength());
            edit->setText(QStringLiteral("Shell Praha"));
            if (action == QLatin1String("ok") || action == QLatin1String("cancel"))
                QTest::mouseClick(
                    dialog->findChild<QPushButton*>(action == QLatin1String("ok") ? "btOk" : "btCancel"),
                    Qt::LeftButton);
            else
                KeyClick(edit, action == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Escape);
            // The dialog's own result, set by the button or key, is what the scripted answer
            // returns.
            return dialog->result();
        });
        QString value = QStringLiteral("Benzina");
        QTEST(InputQueryTranslated(QStringLiteral("Rename"), QStringLiteral("New name:"), value), "expected");
        // The value changes only on OK or Enter; cancelling keeps the initial one.
        QTEST(value, "value");
        QCOMPARE(seen, QStringLiteral("Benzina|255"));
        QCOMPARE(dialogs.shown.first().caption, QStringLiteral("Rename"));
    }

    void inputQueryLayout()
    {
        ScriptedDialogs dialogs;
        QSize client;
        QSize unit;
        QRect ok, cancel, edit, label;
        dialogs.answer([&](QDialog* dialog) {
            client = dialog->size();
            unit = GetAverageCharSize(dialog->font());
            ok = dialog->findChild<QPushButton*>(QStringLiteral("btOk"))->geometry();
            cancel = dialog->findChild<QPushButton*>(QStringLiteral("btCancel"))->geometry();
            edit = dialog->findChild<QLineEdit*>(QStringLiteral("edValue"))->geometry();
            label = dialog->findChild<QLabel*>(QStringLiteral("lblPrompt"))->geometry();
            return int(QDialog::Rejected);
        });
        QString value;
        InputQueryTranslated(QStringLiteral("Caption"), QStringLiteral("Prompt"), value);
        QVERIFY(unit.width() > 0 && unit.height() > 0);
        // Horizontal dialog units are a quarter of the average character width, vertical ones an
        // eighth of its height; e.g. with a width of 8 pixels, hu(180) is 360.
        const auto hu = [&](int units) { return qRound(double(units) * unit.width() / 4); };
        QCOMPARE(client.width(), hu(180));
        QCOMPARE(label.topLeft(), QPoint(hu(8), qRound(8.0 * unit.height() / 8)));
        // QRect::bottom is the last pixel row, so bottom() + 1 is the edge below it; the gaps
        // between controls are added in pixels.
        QCOMPARE(edit.top(), label.bottom() + 1 + 5);
        QCOMPARE(edit.width(), hu(164));
        QCOMPARE(ok.top(), edit.bottom() + 1 + 15);
        QCOMPARE(cancel.top(), ok.top());
        QCOMPARE(ok.left(), hu(38));
        QCOMPARE(cancel.left(), hu(92));
        QCOMPARE(client.height(), cancel.bottom() + 1 + 13);
    }

    // A caption made bold keeps its own size, and is normal again afterwards.
    void setBoldKeepsTheFont()
    {
        QLabel caption;
        QFont font = caption.font();
        // Size and italic are set first so the test can tell that SetBold changes only the weight.
        font.setPointSize(17);
        font.setItalic(true);
        caption.setFont(font);
        SetBold(&caption, true);
        QVERIFY(caption.font().bold());
        QCOMPARE(caption.font().pointSize(), 17);
        QVERIFY(caption.font().italic());
        // Clearing bold must also keep the size.
        SetBold(&caption, false);
        QVERIFY(!caption.font().bold());
        QCOMPARE(caption.font().pointSize(), 17);
    }
};

// QTEST_MAIN builds the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHelpers)
#include "test_helpers.moc"
