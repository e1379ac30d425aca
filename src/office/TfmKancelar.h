#pragma once

#include <memory>

#include <QDialog>

class QAction;
class QMenu;
class QTreeWidgetItem;
class SortableList;

namespace Ui
{
class TfmKancelar;
}

// The office: the drivers, the contacts or the companies in one sortable list, with Add, Edit
// and Delete, and a contact's or company's web page and e-mail from the list's pop-up menu. The
// caller names the kind (askFor) before showing the window, which keeps it in the hidden label
// lblKancelar ("0" drivers, "1" contacts, "2" companies); each showing loads that kind afresh.
class TfmKancelar : public QDialog
{
    Q_OBJECT

public:
    enum Kind { KindDrivers = 0, KindContacts = 1, KindCompanies = 2 };

    explicit TfmKancelar(QWidget* parent = nullptr);
    ~TfmKancelar() override;

    SortableList& sorting() const { return *m_sorting; }
    QMenu* PopupMenu1 = nullptr;

    Kind kind() const;
    // The kind the next showing loads.
    void askFor(Kind kind);
    // Replaces the columns by the current kind's, at their default widths.
    void VytvorSloupce();
    // Loads the current kind: columns at their default widths, no sort, rows in database order.
    void cboKancelarSelect();

public slots:
    void btPridatClick();
    void btUpravitClick();
    void btSmazatClick();
    void pmJitNaWWWClick();
    void pmEmailDomuClick();
    void pmEmailPraceClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPopupMenu();
    void chooseKind(Kind kind);
    void PopupMenu1Popup();
    // The selected row, else nullptr; its record id and its cell texts.
    QTreeWidgetItem* selectedRow() const;
    int selectedId() const;
    QString selectedCell(int column) const;
    void sendMail(int contactColumn, int companyColumn);
    // Shows the current kind's edit dialog in mode "pridat" (id 0) or "upravit"; reloads the
    // list when it saved.
    void editRecord(int id);
    // Makes the row of record `id` the current, selected one, when the list shows it.
    void selectRecord(int id);

    std::unique_ptr<Ui::TfmKancelar> m_ui;
    SortableList* m_sorting = nullptr;
    QAction* m_new = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_web = nullptr;
    QMenu* m_mail = nullptr;
    QAction* m_mailHome = nullptr;
    QAction* m_mailWork = nullptr;
};

// Shows the program's office window with the kind's records.
void ShowKancelar(TfmKancelar::Kind kind);
