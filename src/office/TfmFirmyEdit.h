#pragma once

#include <memory>

#include "office/OfficeEditDialog.h"

namespace Ui
{
class TfmFirmyEdit;
}

namespace Companies
{
struct Company;
}

// The company edit dialog: name, category, phone, fax, e-mail, web page, postal address and note.
// OK refuses a blank name (the name field gets the focus); names may repeat.
class TfmFirmyEdit : public OfficeEditDialog
{
    Q_OBJECT

public:
    explicit TfmFirmyEdit(QWidget* parent = nullptr);
    ~TfmFirmyEdit() override;

    void BitBtn1Click(); // the category code list
    void BitBtn2Click(); // no category

protected:
    void translate() override;
    void fillLists() override;
    bool readRecord(int id) override;
    std::optional<LangKey> check() const override;
    QWidget* refusedField(const LangKey& refusal) const override;
    void save(int id) const override;

private:
    Companies::Company typed() const;

    std::unique_ptr<Ui::TfmFirmyEdit> m_ui;
};
