/*
 * Shared helpers for the program's windows: modifier state, number parsing and truncation, input
 * filters for number and text fields, program lookups by file type through the platform layer,
 * JPEG conversion and a translated input dialog. The key helpers work together in a window's event
 * filter. PreviewKeys installs the filter on the window and its children, and AnswerListWindowKeys
 * or AnswerWindowEnterEsc, which uses AnswerEnterEsc, decide there which events are answered. The
 * field filters rewrite a field's text from its change reaction and set it only when it changes,
 * so the reaction they fire again ends at once.
 */
#include "core/Helpers.h"

#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <QAbstractButton>
#include <QBuffer>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTreeWidget>

#include "core/Errors.h"
#include "core/Ini.h"
#include "core/KeyRelease.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"

bool IsShiftDown()
{
    return platform().keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsCtrlDown()
{
    return platform().keyboardModifiers().testFlag(Qt::ControlModifier);
}

namespace
{

// The file type (or URL scheme) a program id stands for; empty for an unknown id.
QString mimeTypeOfProgramId(const QString& key)
{
    // Program ids compare without regard to case, so "excel.application" finds the first entry.
    static const struct {
        const char* programId;
        const char* mimeType;
    } kPrograms[] = {
        {"Excel.Application", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"Word.Application", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"Outlook.Application", "x-scheme-handler/mailto"},
    };
    for (const auto& program : kPrograms)
        if (key.compare(QLatin1String(program.programId), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(program.mimeType);
    return QString();
}

} // namespace

bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal)
{
    if (typed.isEmpty())
        return false;
    const QChar c = typed.at(0);
    // Only the first character decides for digits. The separator must be the whole typed text and
    // is refused when the field holds one already, as a second "," in "3,5".
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    const QString separator = QLocale().decimalPoint();
    return decimal && typed == separator && !fieldText.contains(separator);
}

bool ClassesRootKeyExists(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    // An unknown id gives false without asking the platform.
    return !mimeType.isEmpty() && platform().hasAssociatedProgram(mimeType);
}

QString AssociatedProgramName(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    const QString desktopId = mimeType.isEmpty() ? QString() : platform().associatedProgram(mimeType);
    if (desktopId.isEmpty())
        return QString();
    // The desktop file id is looked up in the applications folders. Its trimmed Name under
    // "Desktop Entry" wins, and the id itself is returned when no file is found or the Name is
    // blank.
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (!entry.isEmpty()) {
        const Ini desktopFile(entry, Ini::Access::ReadOnly);
        const QString name =
            desktopFile.ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Name")).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return desktopId;
}

QString NthField(const QString& text, QChar delimiter, int n)
{
    QString rest = text;
    // Each pass drops one field and its delimiter. "a;b;c" with n 2 leaves "b;c" and returns "b";
    // with n 4 the third pass finds no ";" in "c" and returns empty.
    for (int k = 2; k <= n; ++k) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at < 0)
            return QString();
        rest.remove(0, at + 1);
    }
    const qsizetype end = rest.indexOf(delimiter);
    return end < 0 ? rest : rest.left(end);
}

double TruncateToDecimals(double value, int digits)
{
    // Infinities, NaN and zero come back untouched.
    if (!std::isfinite(value) || value == 0)
        return value;
    // The value's decimal digits (15 significant, so binary noise such as 0.28999999999999998 for
    // 0.29 or 2.0999999999999996 for 0.7 * 3 is gone); then the digits are cut, not the double.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, written.ptr); // "[-]d.dddddddddddddde[+-]x"
    const bool negative = text.front() == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t e = text.find('e');
    // The digits without the point: "1.23900000000000e+00" gives "123900000000000" and exponent 0.
    std::string mantissa = text.substr(start, 1) + text.substr(start + 2, e - start - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    // value = 0.<mantissa> x 10^(exponent + 1)
    const int keep = exponent + 1 + digits;
    if (keep <= 0)
        return 0.0;
    if (keep >= int(mantissa.size()))
        return value;
    mantissa.resize(std::size_t(keep));
    const std::string cut =
        std::string(negative ? "-" : "") + "0." + mantissa + "e" + std::to_string(exponent + 1);
    double result = 0;
    std::from_chars(cut.data(), cut.data() + cut.size(), result);
    // A zero here comes back as plain 0.0, never -0.0.
    return result == 0 ? 0.0 : result;
}

bool IsWholeNumber(const QString& text, int* value)
{
    // The pattern allows leading blanks only, so "12 " and "1.0" fail. toInt then rejects values
    // outside the 32-bit range such as "2147483648", leaving *value untouched.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

void KeepDigitsOnly(QLineEdit* edit, bool allowDecimal)
{
    const QString text = edit->text();
    if (text.trimmed().isEmpty())
        return;
    // Blank text and whole numbers, sign included, stay as typed, so "-5" survives while "-5a"
    // becomes "5".
    if (IsWholeNumber(text))
        return;

    const QString separator = QLocale().decimalPoint();
    QString cleaned;
    int cursor = edit->cursorPosition();
    const int oldCursor = cursor;
    for (qsizetype i = 0; i < text.size();) {
        // Every occurrence of the separator is kept whole, even one longer than a character.
        if (allowDecimal && !separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
            cleaned += separator;
            i += separator.size();
            continue;
        }
        // Each dropped character before the old cursor moves the cursor one left: "1a2" with the
        // cursor at 3 becomes "12" with it at 2.
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cleaned += c;
        else if (i < oldCursor)
            --cursor;
        ++i;
    }
    // The change reaction runs again after setText; that call finds nothing to clean and stops
    // here.
    if (cleaned == text)
        return;
    edit->setText(cleaned);
    edit->setCursorPosition(cursor);
}

bool BitmapFileToJpegFile(const QString& bitmapFile, const QString& jpegFile)
{
    QImage image;
    if (!image.load(bitmapFile))
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantReadPictureFile"), {bitmapFile}));
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: lay the picture on white as a viewer would show it.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    // The picture is encoded in memory first, so no file is written when the encoder fails.
    // SaveFileWhole then writes it, and its failure reason is added to the same message.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString failed = DelphiFormat(Preloz("Dialogs", "CantWritePictureFile"), {jpegFile});
    if (!image.save(&buffer, "JPG"))
        throw FileError(failed);
    try {
        SaveFileWhole(jpegFile, bytes);
    } catch (const FileSaveError& e) {
        throw FileError(failed + QLatin1Char(' ') + e.reason());
    }
    return true;
}

bool SelectFolderDialog(const QString& title, QString* folder)
{
    const QString chosen = platform().getExistingDirectory(DialogOwner(), title, QString());
    // An empty choice means the picker was cancelled; *folder keeps its value then.
    if (chosen.isEmpty())
        return false;
    *folder = chosen;
    return true;
}

QString ColorToHtml(qint32 color)
{
    const QColor resolved = ColorFromStored(color);
    // Each channel is two zero-padded hex digits: red 255, green 0, blue 128 gives "#FF0080".
    return QStringLiteral("#%1%2%3")
        .arg(resolved.red(), 2, 16, QLatin1Char('0'))
        .arg(resolved.green(), 2, 16, QLatin1Char('0'))
        .arg(resolved.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QSize GetAverageCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Integer division: letters 364 pixels wide give 7.
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

namespace
{

// Rounded multiply-divide, as dialog units are converted to pixels.
int mulDiv(int number, int numerator, int denominator)
{
    // Rounds half away from zero: 3 units at width 7 over 4 is 5.25, so 5.
    return int(std::lround(double(number) * numerator / denominator));
}

} // namespace

bool InputQueryTranslated(const QString& caption, const QString& prompt, QString& value)
{
    QDialog dialog(DialogOwner(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(QStringLiteral("InputQueryTranslated"));
    dialog.setWindowTitle(caption);
    const QSize unit = GetAverageCharSize(dialog.font());
    // Horizontal dialog units are a quarter of the average character width, vertical ones an
    // eighth of its height. With width 7, hu(164) is 287 pixels.
    const auto hu = [&](int units) { return mulDiv(units, unit.width(), 4); };
    const auto vu = [&](int units) { return mulDiv(units, unit.height(), 8); };

    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("lblPrompt"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(hu(8), vu(8), hu(164), label->heightForWidth(hu(164)));

    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("edValue"));
    edit->setMaxLength(255);
    edit->setText(value);
    edit->selectAll();
    // QRect::bottom() is the last row inside, so +1 is the row below. The field sits 5 pixels
    // under the label, the buttons 15 under the field, and the dialog ends 13 under them.
    edit->setGeometry(hu(8), label->geometry().bottom() + 1 + 5, hu(164), edit->sizeHint().height());

    const int buttonTop = edit->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(Preloz("Buttons", "OK"), &dialog);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    ok->setGeometry(hu(38), buttonTop, hu(50), vu(14));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(Preloz("Buttons", "Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setGeometry(hu(92), buttonTop, hu(50), vu(14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject); // Esc rejects as well

    dialog.setFixedSize(hu(180), cancel->geometry().bottom() + 1 + 13);
    CenterOnScreen(&dialog);
    edit->setFocus();
    // On anything but OK the value stays as it came in.
    if (execModal(&dialog) != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

void PreviewKeys(QWidget* window, QObject* filter)
{
    window->installEventFilter(filter);
    // Only children present now get the filter; widgets added later are not previewed.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

void ToggleSortColumn(int column, int& sortColumn, bool& sortReverse)
{
    if (column == sortColumn) {
        sortReverse = !sortReverse;
    } else {
        sortColumn = column;
        sortReverse = false;
    }
}

std::optional<double> ReadTypedNumber(const QString& text)
{
    // Every "," becomes "." before the conversion, so "1,5" gives 1.5 and "1,000.5" fails. A
    // non-finite result gives none.
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool AnswerListWindowKeys(QWidget* window, QObject* watched, QEvent* event, QAbstractButton* close,
                          const std::function<QAbstractButton*(int key)>& onRelease)
{
    const bool press = event->type() == QEvent::KeyPress;
    // Only key presses and releases are looked at; every other event passes on.
    if (!press && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window) // an open drop-down list keeps its keys
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (press) {
        if (key->key() == Qt::Key_Escape) {
            close->click();
            return true;
        }
        // Enter acts on its release; its press must not click the focused button as well.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // onRelease is asked on the press too, only to learn whether Enter has a button. The press
        // is then eaten, so the focused button is not clicked by it.
        return enter && onRelease(key->key()) != nullptr;
    }
    // A release the focused control leaves unused travels on to its parents: answer it once, and
    // only when its press happened there too.
    QWidget* focus = window->focusWidget();
    // Answered only from the focused widget, or from the window itself when nothing has the focus.
    // Repeats and releases whose press was elsewhere pass on.
    if (key->isAutoRepeat() || (widget != focus && !(widget == window && !focus)) ||
        !ReleasedWherePressed(key))
        return false;
    QAbstractButton* target = onRelease(key->key());
    // A key without a button passes on unanswered.
    if (!target)
        return false;
    // A button that is hidden (a mode without its command) or disabled does not run.
    if (!target->isHidden() && target->isEnabled())
        target->click();
    // A hidden or disabled button still consumes the release, so it does not travel on to the
    // parents.
    return true;
}

bool AnswerEnterEsc(const QKeyEvent* key, const std::function<void()>& enter,
                    const std::function<void()>& escape)
{
    // The event type is not checked here; AnswerWindowEnterEsc passes only presses.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    default:
        return false;
    }
}

void HoldDigitsOnly(QLineEdit* edit)
{
    // The change signal fires again after setText, and that second pass finds only digits and
    // stops.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        QString digits;
        int cursor = edit->cursorPosition();
        // Non-digits before the current cursor move it left: " 1 2a3" with the cursor at 6 keeps
        // "123" with the cursor at 3. The cursor is then clamped to the text, which the maximum
        // length can shorten.
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
                digits += text.at(i);
            else if (i < edit->cursorPosition())
                --cursor;
        }
        if (digits != text) {
            edit->setText(digits.left(edit->maxLength()));
            edit->setCursorPosition(std::min(cursor, int(edit->text().size())));
        }
    });
}

void HoldLength(QPlainTextEdit* edit, int maximum)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximum] {
        const QString text = edit->toPlainText();
        if (text.size() <= maximum)
            return;
        // The position is clamped before setPlainText moves the cursor and is restored after. The
        // textChanged this fires finds the text within the limit.
        const int position = std::min(edit->textCursor().position(), maximum);
        edit->setPlainText(text.left(maximum));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
}

const QTreeWidgetItem* ChooseRow(QDialog* picker, const QTreeWidget* list)
{
    if (execModal(picker) != QDialog::Accepted)
        return nullptr;
    const QTreeWidgetItem* item = list->currentItem();
    // A current row that is not selected counts as no choice.
    return item && item->isSelected() ? item : nullptr;
}

void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, QLabel* idLabel,
                QLineEdit* nameField)
{
    int id = 0;
    QString name;
    // A failed choice leaves both controls untouched; the id is shown in decimal.
    if (!choose(&id, &name))
        return;
    idLabel->setText(QString::number(id));
    nameField->setText(name);
}

bool AnswerWindowEnterEsc(const QWidget* window, QObject* watched, QEvent* event,
                          const std::function<void()>& enter, const std::function<void()>& escape)
{
    // Only key presses in widgets of this very window are answered; a pop-up has a window of its
    // own.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window)
        return false;
    return AnswerEnterEsc(static_cast<QKeyEvent*>(event), enter, escape);
}

void FitComboToItems(QComboBox* combo)
{
    // Its size hint then follows its items, and a layout never gives it less than that hint.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Minimum, combo->sizePolicy().verticalPolicy());
}

void SetBold(QWidget* caption, bool bold)
{
    if (!caption) // a field without a caption
        return;
    QFont font = caption->font();
    // The font is set only on a change, so an unchanged caption gets no font update.
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    caption->setFont(font);
}
