/*
 * Exercises the message boxes and the no-vehicle notice under Qt Test: their layout when shown,
 * the result each button or key leaves, translated texts, and the helpers that show them. init
 * gives each test a fresh TestEnvironment and an empty command registry, and cleanup clears the
 * main window and the commands before dropping the environment, so nothing set in one test reaches
 * the next. ScriptedDialogs records the dialogs the helpers show instead of running them.
 * Registering or omitting the vehicle-management command switches the notice's link on or off.
 */
#include <memory>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "FakeMainWindow.h"
#include "KeyInput.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/TfmNevybranoVozidlo.h"
#include "gui/WindowPlacement.h"

namespace
{

// Any name other than the first three falls through to TfmError. The caller owns the box; the
// tests hold it in a unique_ptr.
MessageBoxBase* makeBox(const QString& kind)
{
    if (kind == QLatin1String("TfmAnoNe"))
        return new TfmAnoNe;
    if (kind == QLatin1String("TfmWarn"))
        return new TfmWarn;
    if (kind == QLatin1String("TfmInfo"))
        return new TfmInfo;
    return new TfmError;
}

// Looks up a named descendant, a QLabel by default; a missing one stops the whole run with qFatal,
// so callers use the pointer without checking it.
template <typename T = QLabel> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The question box keeps its text in lblDotaz and the others in lblZprava; null comes back when
// neither exists, which layoutOnShowing checks.
QLabel* messageLabel(QDialog* box)
{
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("lblDotaz")))
        return label;
    return box->findChild<QLabel*>(QStringLiteral("lblZprava"));
}

// At the 255-pixel label width this wraps past the 90-pixel minimum height, so the long rows test
// the layout that grows.
const QString kLongText = QStringLiteral(
    "This message is long enough to need many lines in a label that is only two hundred and fifty-five "
    "pixels wide, so the label must grow downwards beyond its minimum height and the box must grow with "
    "it. It goes on a little longer still, to be sure that the text takes more than ninety pixels of "
    "height in any ordinary font that the test platform may choose for it.");

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        Commands::clearForTesting();
    }
    void cleanup()
    {
        setMainWindow(nullptr);
        Commands::clearForTesting();
        env.reset();
    }

    // Four kinds, two texts and added DPI percents of 0 and 25 make 16 rows.
    void layoutOnShowing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("designedWidth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dpi");
        const struct {
            const char* kind;
            const char* caption;
            int width;
        } boxes[] = {{"TfmAnoNe", "Vozlog - question", 360},
                     {"TfmWarn", "Vozlog - Warning", 355},
                     {"TfmInfo", "Vozlog - Information", 360},
                     {"TfmError", "Vozlog - Error", 355}};
        for (const auto& b : boxes) {
            for (int dpi : {0, 25}) {
                QTest::addRow("%s short, dpi %d", b.kind, dpi)
                    << b.kind << b.caption << b.width << "Saved." << dpi;
                QTest::addRow("%s long, dpi %d", b.kind, dpi)
                    << b.kind << b.caption << b.width << kLongText << dpi;
            }
        }
    }
    void layoutOnShowing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, dpi);
        // Set before the box is built so its layout uses it; the expected box heights grow by the
        // same number of pixels.
        WindowPlacement::SetScreenDpiAddedPercent(dpi);
        std::unique_ptr<MessageBoxBase> box(makeBox(kind));
        QLabel* label = messageLabel(box.get());
        QVERIFY(label);
        label->setText(text);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        QCOMPARE(box->objectName(), kind);
        QTEST(box->windowTitle(), "caption");
        QTEST(box->width(), "designedWidth");
        QCOMPARE(label->width(), 255);
        QVERIFY(label->height() >= 90);
        // A grown label keeps 80 pixels around it plus the DPI addition: a label 120 high at dpi
        // 25 gives a box 225 high.
        if (text == kLongText) {
            QVERIFY2(label->height() > 90, "the long text should need more than the minimum height");
            QCOMPARE(box->height(), label->height() + 80 + dpi);
        } else {
            // Short text leaves the label at its 90-pixel minimum, so the box is 150 plus the
            // addition, 175 at dpi 25.
            QCOMPARE(label->height(), 90);
            QCOMPARE(box->height(), 150 + dpi);
        }
        // The white panel keeps its distance to the bottom; the buttons sit 15 pixels below it.
        const QRect panel = box->Panel1->geometry();
        // The label's geometry is relative to the panel, so moving it by the panel's top-left puts
        // it in the box's coordinates.
        QVERIFY(panel.contains(label->geometry().translated(panel.topLeft())));
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), kind == QLatin1String("TfmAnoNe") ? 2 : 1);
        for (QPushButton* button : buttons) {
            // QRect::bottom() is the panel's last row, so the 1 reaches the first row below it and
            // the 15 is the gap.
            QCOMPARE(button->y(), panel.bottom() + 1 + 15);
            QVERIFY(button->geometry().bottom() < box->height());
            QVERIFY(button->geometry().right() < box->width());
        }
        // The yes button must end at or left of the no button, so the two never overlap.
        if (auto* question = qobject_cast<TfmAnoNe*>(box.get()))
            QVERIFY(question->btAno->x() + question->btAno->width() <= question->btNe->x());
    }

    void labelShowsPlainText()
    {
        TfmError box;
        box.lblZprava->setText(QStringLiteral("<b>file</b> & more"));
        // Markup must show literally, so the label has to be plain text.
        QCOMPARE(box.lblZprava->textFormat(), Qt::PlainText);
    }

    // An action is a verb and a button name, or just close; result is what result() must return
    // afterwards. Escape gives the btNe code on either question button and the btOk code on the
    // single-button boxes.
    void results_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << "TfmAnoNe"
                             << "click btAno" << 6;
        QTest::newRow("no") << "TfmAnoNe"
                            << "click btNe" << 7;
        QTest::newRow("esc on yes") << "TfmAnoNe"
                                    << "esc btAno" << 7;
        QTest::newRow("esc on no") << "TfmAnoNe"
                                   << "esc btNe" << 7;
        QTest::newRow("window closed") << "TfmAnoNe"
                                       << "close" << 2;
        for (const char* kind : {"TfmWarn", "TfmInfo", "TfmError"}) {
            QTest::addRow("%s ok", kind) << kind << "click btOk" << 1;
            QTest::addRow("%s esc", kind) << kind << "esc btOk" << 1;
        }
    }
    void results()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        std::unique_ptr<MessageBoxBase> box(makeBox(kind));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QStringList parts = action.split(QLatin1Char(' '));
        if (parts[0] == QLatin1String("close")) {
            box->close();
        } else {
            auto* button = box->findChild<QPushButton*>(parts[1]);
            QVERIFY(button);
            // Focus comes first so the Escape press goes to that button.
            button->setFocus();
            if (parts[0] == QLatin1String("click"))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                KeyClick(button, Qt::Key_Escape);
        }
        QVERIFY(!box->isVisible());
        QTEST(box->result(), "result");
    }

    void buttonsFollowTheLanguage()
    {
        // The language is set before the box is built, so the constructor takes the Czech
        // captions; the last check shows the two languages differ, without which the first two
        // checks would prove nothing.
        env->setLanguage(QStringLiteral("czech"));
        TfmAnoNe question;
        QCOMPARE(question.btAno->text(), Preloz("Buttons", "Yes", "czech"));
        QCOMPARE(question.btNe->text(), Preloz("Buttons", "No", "czech"));
        QVERIFY(question.btAno->text() != Preloz("Buttons", "Yes", "english"));
    }

    void oneLineHelpers()
    {
        // One answer is queued; every helper's dialog is recorded in call order instead of waiting
        // for a user.
        ScriptedDialogs dialogs;
        dialogs.answer(ResultYes);
        QCOMPARE(ShowQuestion(QStringLiteral("Delete?")), int(ResultYes));
        QCOMPARE(ShowQuestion(QStringLiteral("Really?")), int(ResultNo)); // unanswered: the reject result
        ShowWarning(QStringLiteral("Careful"));
        ShowInfo(QStringLiteral("Done"));
        ShowError(QStringLiteral("Failed"));
        // The expected text is built the same way with StandardErrorText and must name both the
        // exception class and its message.
        ShowStandardError(QStringLiteral("CantSaveData"), FileError(QStringLiteral("disk full")));

        QCOMPARE(dialogs.shown.size(), 6);
        const QStringList classes = {"TfmAnoNe", "TfmAnoNe", "TfmWarn", "TfmInfo", "TfmError", "TfmError"};
        const QStringList texts = {
            "Delete?", "Really?", "Careful",
            "Done",    "Failed",  StandardErrorText("CantSaveData", FileError(QStringLiteral("disk full")))};
        for (int i = 0; i < classes.size(); ++i) {
            QCOMPARE(dialogs.shown[i].className, classes[i]);
            QCOMPARE(dialogs.shown[i].text, texts[i]);
        }
        QVERIFY(dialogs.shown[5].text.contains(QLatin1String("EInOutError")));
        QVERIFY(dialogs.shown[5].text.contains(QLatin1String("disk full")));
    }

    void noticeTexts()
    {
        env->setLanguage(QStringLiteral("czech"));
        TfmNevybranoVozidlo notice;
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QCOMPARE(notice.windowTitle(), Preloz("Dialogs", "dlgNVSCaption", "czech"));
        QCOMPARE(child(&notice, "Label1")->text(), Preloz("Dialogs", "dlgNVSCantPerformAction", "czech"));
        QCOMPARE(child(&notice, "Label2")->text(), Preloz("Dialogs", "dlgNVSWhereToChooseVehicle", "czech"));
        QCOMPARE(child(&notice, "Label3")->text(), Preloz("Dialogs", "dlgNVSCreateNewVehicle", "czech"));
        QCOMPARE(child(&notice, "Label4")->text(), Preloz("Dialogs", "dlgNVSVehicleManagementLink", "czech"));
        QCOMPARE(child<QPushButton>(&notice, "btOk")->text(), Preloz("Buttons", "OK", "czech"));
        // The width is fixed at 376; the height may grow with the texts as long as OK stays inside
        // the notice.
        QCOMPARE(notice.width(), 376);
        QVERIFY(notice.height() >= 158);
        QVERIFY(child<QPushButton>(&notice, "btOk")->geometry().bottom() < notice.height());
        // The texts stand beside the picture, with no blank stretch between them.
        const QRect picture = child(&notice, "Image1")->geometry();
        // Measured from the picture's right edge to the first label's left edge.
        const int gap = child(&notice, "Label1")->geometry().left() - picture.right();
        QVERIFY2(gap <= 16, qPrintable(QString::number(gap)));
    }

    void noticeLinkWithoutVehicleManagement()
    {
        TfmNevybranoVozidlo notice;
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QLabel* link = child(&notice, "Label4");
        // No vehicle-management command is registered, so the link is off: no hand cursor, and a
        // click leaves the notice open until OK accepts it.
        QVERIFY(!link->isEnabled());
        QVERIFY(link->cursor().shape() != Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(notice.isVisible());
        QTest::mouseClick(child<QPushButton>(&notice, "btOk"), Qt::LeftButton);
        QVERIFY(!notice.isVisible());
        QCOMPARE(notice.result(), int(QDialog::Accepted));
    }

    void noticeLinkOpensVehicleManagement()
    {
        TfmNevybranoVozidlo notice;
        bool noticeOpenMeanwhile = false;
        int runs = 0;
        // The lambda captures notice by reference, so notice is declared first; the click must run
        // the command once while the notice is still shown, and then close it accepted.
        Commands::registerCommand(Commands::VehicleManagement, [&] {
            ++runs;
            noticeOpenMeanwhile = notice.isVisible();
        });
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QLabel* link = child(&notice, "Label4");
        QVERIFY(link->isEnabled());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link->font().underline());
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(noticeOpenMeanwhile);
        QVERIFY(!notice.isVisible());
        QCOMPARE(notice.result(), int(QDialog::Accepted));
    }

    void requireVehicle_data()
    {
        QTest::addColumn<bool>("hasMainWindow");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("expected");
        QTest::newRow("vehicle selected") << true << 0 << true;
        QTest::newRow("none selected") << true << -1 << false;
        QTest::newRow("no main window") << false << 0 << false;
    }
    void requireVehicle()
    {
        QFETCH(bool, hasMainWindow);
        QFETCH(int, index);
        FakeMainWindow main;
        main.vehicleIndex = index;
        // Clearing after FakeMainWindow exists leaves RequireVehicle with no main window at all.
        if (!hasMainWindow)
            setMainWindow(nullptr);
        ScriptedDialogs dialogs;
        QTEST(RequireVehicle(), "expected");
        // QTEST reads the column on its own; QFETCH is still needed to use expected here.
        QFETCH(bool, expected);
        // A false answer shows exactly one TfmNevybranoVozidlo notice, whether nothing is selected
        // or there is no main window; a true one shows none.
        QCOMPARE(dialogs.shown.size(), expected ? 0 : 1);
        if (!expected)
            QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmNevybranoVozidlo"));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"
