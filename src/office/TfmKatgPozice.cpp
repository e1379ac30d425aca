/*
 * Shows one of two code lists, the positions or the company categories, in a single window class,
 * chosen by the word the caller writes into the label lblCo. list() maps that word back to a
 * CodeList. The base window calls list() through a callback, and showEvent picks the caption from
 * it. ShowKatgPozice sets the word before the modal show, so the word is in place when the texts
 * are chosen.
 */
#include "office/TfmKatgPozice.h"

#include <QLabel>
#include <QShowEvent>

#include "gui/ProgramWindow.h"
#include "ui_TfmKatgPozice.h"

namespace
{

const QString kPositions = QStringLiteral("pozice");
const QString kCategories = QStringLiteral("kategorie_firem");

} // namespace

// The base gets list() as a callback rather than a fixed list, so it reads whichever table lblCo
// names at the time it asks.
TfmKatgPozice::TfmKatgPozice(QWidget* parent)
    : OfficeListWindow([this] { return list(); }, CodeList::Positions, {}, parent),
      m_ui(std::make_unique<Ui::TfmKatgPozice>())
{
    m_ui->setupUi(this);
    setControls({m_ui->lvSeznam, m_ui->lblNazev, m_ui->ledNazev, m_ui->Label1, m_ui->moPoznamka,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
}

TfmKatgPozice::~TfmKatgPozice() = default;

std::optional<CodeList> TfmKatgPozice::list() const
{
    // The label names a table; only these two are ever used as one.
    const QString word = m_ui->lblCo->text();
    if (word == kPositions)
        return CodeList::Positions;
    if (word == kCategories)
        return CodeList::CompanyCategories;
    return std::nullopt;
}

void TfmKatgPozice::showEvent(QShowEvent* event)
{
    // Only shows the program triggers reset the texts; spontaneous ones from the window system
    // keep what is shown.
    if (!event->spontaneous()) {
        const std::optional<CodeList> shown = list();
        // Stays an empty key when lblCo names neither table, so the window then has no caption
        // text.
        LangKey caption{};
        if (shown)
            caption = *shown == CodeList::Positions ? LangKey{"Dialogs", "dlgCtgPosPositions"}
                                                    : LangKey{"Dialogs", "dlgCtgPosCategories"};
        setTexts({caption, LangKey{"Dialogs", "dlgCtgPosName"}, LangKey{"Dialogs", "dlgCtgPosNote"}});
    }
    OfficeListWindow::showEvent(event);
}

void ShowKatgPozice(CodeList list)
{
    TfmKatgPozice& window = ProgramWindow<TfmKatgPozice>();
    window.findChild<QLabel*>(QStringLiteral("lblCo"))
        ->setText(list == CodeList::CompanyCategories ? kCategories : kPositions);
    execModal(&window);
}
