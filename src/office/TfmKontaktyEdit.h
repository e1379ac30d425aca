#pragma once

#include <memory>

#include "office/OfficeEditDialog.h"

namespace Ui
{
class TfmKontaktyEdit;
}

namespace Contacts
{
struct Contact;
}

// The contact edit dialog: title, names, company, position, phone numbers, e-mail addresses,
// web page, postal address and note. OK refuses a blank first name or surname. A new company can
// be added on the spot in the program's company dialog; the position code list is run by its
// command.
class TfmKontaktyEdit : public OfficeEditDialog
{
    Q_OBJECT

public:
    explicit TfmKontaktyEdit(QWidget* parent = nullptr);
    ~TfmKontaktyEdit() override;

    void BitBtn1Click(); // the position code list
    void BitBtn2Click(); // a new company
    void BitBtn3Click(); // no company
    void BitBtn4Click(); // no position

protected:
    void translate() override;
    void fillLists() override;
    bool readRecord(int id) override;
    std::optional<LangKey> check() const override;
    void save(int id) const override;

private:
    Contacts::Contact typed() const;

    std::unique_ptr<Ui::TfmKontaktyEdit> m_ui;
};
