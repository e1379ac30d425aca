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

TfmKatgPozice::TfmKatgPozice(QWidget* parent)
    : OfficeListWindow([this] { return list(); }, OfficeCodeLists::List::Positions, {}, parent),
      ui(std::make_unique<Ui::TfmKatgPozice>())
{
    ui->setupUi(this);
    setControls({ui->lvSeznam, ui->lblNazev, ui->ledNazev, ui->Label1, ui->moPoznamka, ui->btUpravit,
                 ui->btUlozit, ui->btSmazat, ui->btZavrit});
}

TfmKatgPozice::~TfmKatgPozice() = default;

std::optional<OfficeCodeLists::List> TfmKatgPozice::list() const
{
    // The label names a table; only these two are ever used as one.
    const QString word = ui->lblCo->text();
    if (word == kPositions)
        return OfficeCodeLists::List::Positions;
    if (word == kCategories)
        return OfficeCodeLists::List::CompanyCategories;
    return std::nullopt;
}

void TfmKatgPozice::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        const std::optional<OfficeCodeLists::List> shown = list();
        LangKey caption{};
        if (shown)
            caption = *shown == OfficeCodeLists::List::Positions ? LangKey{"Dialogs", "dlgCtgPosPositions"}
                                                                 : LangKey{"Dialogs", "dlgCtgPosCategories"};
        setTexts({caption, LangKey{"Dialogs", "dlgCtgPosName"}, LangKey{"Dialogs", "dlgCtgPosNote"}});
    }
    OfficeListWindow::showEvent(event);
}

void ShowKatgPozice(OfficeCodeLists::List list)
{
    TfmKatgPozice& window = ProgramWindow<TfmKatgPozice>();
    window.findChild<QLabel*>(QStringLiteral("lblCo"))
        ->setText(list == OfficeCodeLists::List::CompanyCategories ? kCategories : kPositions);
    execModal(&window);
}
