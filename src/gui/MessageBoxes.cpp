#include "gui/MessageBoxes.h"

#include <QCloseEvent>

#include <algorithm>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/Errors.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/Platform.h"
#include "gui/ProgramPhase.h"
#include "gui/WindowOpening.h"
#include "gui/WindowPlacement.h"

namespace
{

constexpr int kLabelWidth = 255;
constexpr int kLabelMinHeight = 90;
constexpr int kLabelLeft = 60;
constexpr int kLabelTop = 8;
constexpr int kPictureMargin = 12;
constexpr int kPictureSize = 32;
constexpr int kPanelBottomGap = 50; // the panel is anchored: it keeps this distance to the bottom
constexpr int kButtonGap = 15;      // button row below the panel
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 8;

} // namespace

MessageBoxBase::MessageBoxBase(const QString& objectName, const QString& caption, QSize designedSize,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(designedSize);
    m_designedWidth = designedSize.width();
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(palette);
    Panel1->setGeometry(0, 0, designedSize.width(), designedSize.height() - kPanelBottomGap);
}

QLabel* MessageBoxBase::addPictureAndLabel(const QString& pictureName, const QString& labelName,
                                           int standardIcon, QLabel** picture)
{
    *picture = new QLabel(Panel1);
    (*picture)->setObjectName(pictureName);
    (*picture)->setPixmap(
        style()->standardIcon(QStyle::StandardPixmap(standardIcon)).pixmap(kPictureSize, kPictureSize));
    (*picture)->setGeometry(kPictureMargin, kPictureMargin, kPictureSize, kPictureSize);

    m_label = new QLabel(Panel1);
    m_label->setObjectName(labelName);
    // Messages carry file names, server texts and exception messages: never read them as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setFixedWidth(kLabelWidth);
    m_label->setMinimumHeight(kLabelMinHeight);
    m_label->move(kLabelLeft, kLabelTop);
    return m_label;
}

QPushButton* MessageBoxBase::addButton(const QString& objectName, const QString& text, int result)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->resize(kButtonWidth, kButtonHeight);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void MessageBoxBase::showEvent(QShowEvent* event)
{
    // The word-wrapped label grows downwards and the box with it.
    const int labelHeight = std::max(kLabelMinHeight, m_label->heightForWidth(kLabelWidth));
    m_label->setFixedHeight(labelHeight);
    const int clientHeight =
        labelHeight + WindowPlacement::ScreenDpiAddedPercent() + (labelHeight > kLabelMinHeight ? 80 : 60);
    // A button is as wide as its caption asks (callers give some a caption of their own), and
    // the box as wide as its buttons ask.
    const QList<QPushButton*> buttons = buttonRow();
    int rowWidth = -kButtonSpacing;
    for (QPushButton* button : buttons) {
        button->resize(std::max(kButtonWidth, button->sizeHint().width()), kButtonHeight);
        rowWidth += button->width() + kButtonSpacing;
    }
    const int boxWidth = std::max(m_designedWidth, rowWidth + 2 * kPictureMargin);
    setFixedSize(boxWidth, clientHeight);
    Panel1->setGeometry(0, 0, boxWidth, clientHeight - kPanelBottomGap);

    const int top = Panel1->geometry().bottom() + 1 + kButtonGap;
    int left = boxWidth - kPictureMargin - rowWidth;
    for (QPushButton* button : buttons) {
        button->move(left, top);
        left += button->width() + kButtonSpacing;
    }
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

TfmAnoNe::TfmAnoNe(QWidget* parent)
    : MessageBoxBase(QStringLiteral("TfmAnoNe"), QStringLiteral("Vozlog - question"), QSize(360, 125), parent)
{
    lblDotaz = addPictureAndLabel(QStringLiteral("Ikona"), QStringLiteral("lblDotaz"),
                                  QStyle::SP_MessageBoxQuestion, &Ikona);
    btAno = addButton(QStringLiteral("btAno"), Preloz("Buttons", "Yes"), ResultYes);
    btNe = addButton(QStringLiteral("btNe"), Preloz("Buttons", "No"), ResultNo);
}

void TfmAnoNe::reject()
{
    done(ResultNo);
}

void TfmAnoNe::closeEvent(QCloseEvent* event)
{
    // Only Esc is an answer; a box closed by its title bar was not answered at all.
    if (isVisible())
        done(ResultCancel);
    event->accept();
}

QList<QPushButton*> TfmAnoNe::buttonRow() const
{
    return {btAno, btNe};
}

MessageOkBox::MessageOkBox(const QString& objectName, const QString& caption, QSize designedSize,
                           int standardIcon, QWidget* parent)
    : MessageBoxBase(objectName, caption, designedSize, parent)
{
    lblZprava =
        addPictureAndLabel(QStringLiteral("Image1"), QStringLiteral("lblZprava"), standardIcon, &Image1);
    btOk = addButton(QStringLiteral("btOk"), Preloz("Buttons", "OK"), ResultOk);
}

void MessageOkBox::reject()
{
    done(ResultOk);
}

QList<QPushButton*> MessageOkBox::buttonRow() const
{
    return {btOk};
}

TfmWarn::TfmWarn(QWidget* parent)
    : MessageOkBox(QStringLiteral("TfmWarn"), QStringLiteral("Vozlog - ") + Preloz("Other", "Warning"),
                   QSize(355, 136), QStyle::SP_MessageBoxWarning, parent)
{
}

TfmInfo::TfmInfo(QWidget* parent)
    : MessageOkBox(QStringLiteral("TfmInfo"), QStringLiteral("Vozlog - ") + Preloz("Other", "Information"),
                   QSize(360, 135), QStyle::SP_MessageBoxInformation, parent)
{
}

TfmError::TfmError(QWidget* parent)
    : MessageOkBox(QStringLiteral("TfmError"), QStringLiteral("Vozlog - ") + Preloz("Other", "Error"),
                   QSize(355, 152), QStyle::SP_MessageBoxCritical, parent)
{
}

namespace
{

// Boxes are widgets: they show on the window thread. One that long work asks for on its worker
// follows the runner's rule (LongWork): a notice is shown after the work, a question at once.
template <typename Box> void showBox(const QString& text, const QString& caption = QString())
{
    LongWork::tell([text, caption] {
        Box box(DialogOwner());
        if (!caption.isEmpty())
            box.setWindowTitle(caption);
        box.lblZprava->setText(text);
        execModal(&box);
    });
}

// The standard error box, on the window thread, of an error already read into its text.
void showStandardError(const QString& operationKey, bool lost, const QString& text)
{
    // A lost connection is told once for what the user did: the failures that follow from it
    // until the program waits for the user again are not shown.
    static bool lostConnectionTold = false;
    if ((lost || operationKey == QLatin1String("CantObtainData")) && !WindowOpening::noteReadFailure())
        return;
    if (lost && lostConnectionTold)
        return;
    ShowError(text);
    if (lost) {
        lostConnectionTold = true;
        QTimer::singleShot(0, qApp, [] { lostConnectionTold = false; });
    }
}

} // namespace

int ShowQuestion(const QString& text)
{
    return LongWork::ask([&] {
        TfmAnoNe box(DialogOwner());
        box.lblDotaz->setText(text);
        return execModal(&box);
    });
}

int AskYesNo(const QString& caption, const QString& question, int yesImage)
{
    return LongWork::ask([&] {
        TfmAnoNe box(DialogOwner());
        box.setWindowTitle(caption);
        box.lblDotaz->setText(question);
        box.btAno->setIcon(AppIcon(yesImage));
        box.btNe->setIcon(AppIcon(12));
        return execModal(&box);
    });
}

void ShowErrorCaptioned(const QString& caption, const QString& text)
{
    showBox<TfmError>(text, caption);
}

void ShowWarning(const QString& text)
{
    showBox<TfmWarn>(text);
}

void ShowInfo(const QString& text)
{
    showBox<TfmInfo>(text);
}

void ShowError(const QString& text)
{
    showBox<TfmError>(text);
}

void ShowStandardError(const QString& operationKey, const std::exception& error)
{
    // The error is read where it was caught: a notice of long work is shown after the error has
    // gone.
    LongWork::tell(
        [operationKey, lost = IsConnectionLost(error), text = StandardErrorText(operationKey, error)] {
            showStandardError(operationKey, lost, text);
        });
}

void ShowSettingsNotSaved(const Ini& ini)
{
    ShowStandardError("CantSaveData", SettingsSaveError(ini));
}

void NoteSettingsNotSaved(const Ini& ini)
{
    // Told once for the run's settings file: it is written often, and each later failure is the
    // same one.
    static QString toldFor;
    if (ProgramPhase::ending() || toldFor == ini.fileName()) {
        qWarning("%s", qPrintable(SettingsSaveError(ini).message()));
        return;
    }
    toldFor = ini.fileName();
    ShowWarning(FillPlaceholders(Preloz("Dialogs", "SettingsNotKept"), {ini.fileName(), ini.lastError()}));
}

bool ConfirmDeletion(const QString& question)
{
    if (!Settings::PotvrzovatSmazani.read())
        return true;
    return AskYesNo(Preloz("Dialogs", "ConfirmRecordDeletion"),
                    question.isEmpty() ? Preloz("Dialogs", "DeleteRecordQuestion") : question,
                    14) == ResultYes;
}
