#pragma once

#include <memory>

#include <QDialog>

class QLabel;
class QLineEdit;
class SortableList;

namespace Ui
{
class TfmVyberZakaznika;
}

// The customer picker: every contact with its company and position, OK (Enter, a double click)
// or Cancel (Esc). The caller reads the selected row after OK; its contact's id is in the first
// column's id role. The rows come sorted by first name; a header click sorts by that column
// (again: the other way round), only a–z folded with A–Z (the shared list's text order). The
// order is kept for the program's life; the rows are read again at each showing.
class TfmVyberZakaznika : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 16;

    explicit TfmVyberZakaznika(QWidget* parent = nullptr);
    ~TfmVyberZakaznika() override;

    Ui::TfmVyberZakaznika* ui() const { return m_ui.get(); }

    int sortColumn() const;
    bool sortReversed() const;
    void lvKontaktyColumnClick(int column);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    std::unique_ptr<Ui::TfmVyberZakaznika> m_ui;
    SortableList* m_sort;
};

// The program's one customer picker, made at its first use.
TfmVyberZakaznika& CustomerPicker();

// Shows the picker; after OK with a selected row true, the contact's id and name (first name,
// blank, surname).
bool ChooseCustomer(int* id, QString* name);
// The same into an editor's hidden id label and name field; nothing changes otherwise.
void ChooseCustomerInto(QLabel* idLabel, QLineEdit* nameField);
