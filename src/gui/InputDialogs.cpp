/*
 * Asks the user for a folder or for one line of text. The text dialog is built by hand at a fixed
 * size, with its controls placed in dialog units: horizontal units are a quarter of the font's
 * average character width and vertical ones an eighth of its height. The caller's value is written
 * back only when the dialog is accepted.
 */
#include "gui/InputDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/TextAid.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowPlacement.h"

bool SelectFolderDialog(const QString& title, QString* folder)
{
    const QString chosen = platform().getExistingDirectory(DialogOwner(), title, QString());
    // An empty answer counts as cancelled, and `folder` is left as it was.
    if (chosen.isEmpty())
        return false;
    *folder = chosen;
    return true;
}

namespace
{

// Rounded multiply-divide, as dialog units are converted to pixels.
int mulDiv(int number, int numerator, int denominator)
{
    // For example, with an average character width of 7, hu(164) is lround(164 × 7 ÷ 4) = 287
    // pixels.
    return int(std::lround(double(number) * numerator / denominator));
}

} // namespace

bool InputQueryTranslated(const QString& caption, const QString& prompt, QString& value)
{
    QDialog dialog(DialogOwner(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(QStringLiteral("InputQueryTranslated"));
    dialog.setWindowTitle(caption);
    const QSize unit = GetAverageCharSize(dialog.font());
    const auto hu = [&](int units) { return mulDiv(units, unit.width(), 4); };
    const auto vu = [&](int units) { return mulDiv(units, unit.height(), 8); };

    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("lblPrompt"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The label's height comes from its wrapped text at the fixed width, so a long prompt pushes
    // the edit and the buttons down.
    label->setGeometry(hu(8), vu(8), hu(164), label->heightForWidth(hu(164)));

    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("edValue"));
    edit->setMaxLength(255);
    edit->setText(value);
    edit->selectAll();
    // bottom() + 1 is the first row below the label; the edit starts 5 pixels under it.
    edit->setGeometry(hu(8), label->geometry().bottom() + 1 + 5, hu(164), edit->sizeHint().height());

    const int buttonTop = edit->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(Preloz("Buttons", "OK"), &dialog);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    ok->setIcon(AppIcon(13));
    ok->setGeometry(hu(38), buttonTop, hu(50), vu(14));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(Preloz("Buttons", "Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setIcon(AppIcon(12));
    cancel->setGeometry(hu(92), buttonTop, hu(50), vu(14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject); // Esc rejects as well

    // The height ends 13 pixels below the buttons.
    dialog.setFixedSize(hu(180), cancel->geometry().bottom() + 1 + 13);
    CenterOnScreen(&dialog);
    edit->setFocus();
    if (execModal(&dialog) != QDialog::Accepted)
        return false;
    // Read only on OK; on cancel `value` keeps what the caller passed.
    value = edit->text();
    return true;
}
