#pragma once

#include <exception>

#include <QDialog>

#include "gui/DialogOwner.h"

class Ini;
class QFrame;
class QLabel;
class QPushButton;

// Results of the message boxes.
enum MessageResult { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

// The four message boxes. A caller sets the label's text (and, if it wants, the caption and
// the button captions) and shows the box with execModal(). The label is 255 pixels wide, at least
// 90 high and holds plain text; on each showing the box grows to fit it.
class MessageBoxBase : public QDialog
{
    Q_OBJECT

public:
    QFrame* Panel1;

protected:
    MessageBoxBase(const QString& objectName, const QString& caption, QSize designedSize, QWidget* parent);
    // Builds the picture and the message label in Panel1; returns the label.
    QLabel* addPictureAndLabel(const QString& pictureName, const QString& labelName, int standardIcon,
                               QLabel** picture);
    QPushButton* addButton(const QString& objectName, const QString& text, int result);
    void showEvent(QShowEvent* event) override;
    // The buttons in the row below the panel, left to right.
    virtual QList<QPushButton*> buttonRow() const = 0;

private:
    QLabel* m_label = nullptr;
    int m_designedWidth = 0;
};

// Question: Yes (6) or No (7); Esc answers No, closing the window by its title bar Cancel (2).
class TfmAnoNe : public MessageBoxBase
{
    Q_OBJECT

public:
    explicit TfmAnoNe(QWidget* parent = nullptr);
    void reject() override;

    QLabel* Ikona;
    QLabel* lblDotaz;
    QPushButton* btAno;
    QPushButton* btNe;

protected:
    QList<QPushButton*> buttonRow() const override;
    void closeEvent(QCloseEvent* event) override;
};

// Warning, information and error: one OK button (1); Esc closes with OK as well.
class MessageOkBox : public MessageBoxBase
{
    Q_OBJECT

public:
    void reject() override;

    QLabel* Image1;
    QLabel* lblZprava;
    QPushButton* btOk;

protected:
    MessageOkBox(const QString& objectName, const QString& caption, QSize designedSize, int standardIcon,
                 QWidget* parent);
    QList<QPushButton*> buttonRow() const override;
};

class TfmWarn : public MessageOkBox
{
    Q_OBJECT
public:
    explicit TfmWarn(QWidget* parent = nullptr);
};

class TfmInfo : public MessageOkBox
{
    Q_OBJECT
public:
    explicit TfmInfo(QWidget* parent = nullptr);
};

class TfmError : public MessageOkBox
{
    Q_OBJECT
public:
    explicit TfmError(QWidget* parent = nullptr);
};

// One-line use of the boxes, owned by DialogOwner().
int ShowQuestion(const QString& text); // ResultYes or ResultNo
// The question box under the caller's caption, with the program's No picture and the Yes picture
// of the image list that the question calls for.
int AskYesNo(const QString& caption, const QString& question, int yesImage = 13);
// Asks before a record is deleted while the settings ask for it ([obecne] PotvrzovatSmazani);
// true when the deletion may go on.
bool ConfirmDeletion(const QString& question = QString());
// The error box under the caller's caption instead of its own.
void ShowErrorCaptioned(const QString& caption, const QString& text);
void ShowWarning(const QString& text);
void ShowInfo(const QString& text);
void ShowError(const QString& text);
// The standard error text of an operation (its key in section "Dialogs") in the error box. A
// failed read ("CantObtainData") or a lost connection while a window opens keeps that window from
// opening and is shown once for it (WindowOpening); a lost connection is shown once for what
// the user did.
void ShowStandardError(const QString& operationKey, const std::exception& error);
// A save of settings that the user asked for failed: the standard error box names the settings
// file and the reason.
void ShowSettingsNotSaved(const Ini& ini);
// A save the program makes by itself (a window's layout, remembered entries) failed: a warning
// naming the file and the reason, once in the run, so that closing window after window does not
// repeat it. At the program's end, when nothing can be done about it any more and no box may hold
// the end up, only the log gets it.
void NoteSettingsNotSaved(const Ini& ini);
