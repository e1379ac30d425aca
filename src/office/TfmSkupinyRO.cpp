#include "office/TfmSkupinyRO.h"

#include <QHeaderView>

#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmSkupinyRO.h"

TfmSkupinyRO::TfmSkupinyRO(QWidget* parent)
    : OfficeListWindow([] { return std::optional(CodeList::LicenceGroups); }, CodeList::LicenceGroups,
                       {LangKey{"Dialogs", "dlgDLGroupsCaption"}, LangKey{"Dialogs", "dlgDLGroupsGroup"},
                        LangKey{"Dialogs", "dlgDLGroupsDescription"}},
                       parent),
      m_ui(std::make_unique<Ui::TfmSkupinyRO>())
{
    m_ui->setupUi(this);
    setControls({m_ui->lvSeznam, m_ui->lblSkupina, m_ui->ledSkupina, m_ui->Label1, m_ui->moPopis,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
    // The list opens large enough for most of the usual groups: wide enough for a description of
    // sixty characters on a line, and twenty lines of its font tall under its captions.
    QTreeWidget* list = m_ui->lvSeznam;
    const QFontMetrics metrics = list->fontMetrics();
    list->setMinimumSize(60 * metrics.averageCharWidth() + 2 * list->frameWidth(),
                         list->header()->sizeHint().height() + 20 * metrics.lineSpacing() +
                             2 * list->frameWidth());
}

void TfmSkupinyRO::showEvent(QShowEvent* event)
{
    OfficeListWindow::showEvent(event);
    // The office's lists keep one size; this one the size its layout needs for the list and for
    // the buttons' texts of the language shown.
    KeepFixedSize(this, QSize(376, 297));
}

TfmSkupinyRO::~TfmSkupinyRO() = default;

void ShowSkupinyRO()
{
    ShowProgramWindow<TfmSkupinyRO>();
}
