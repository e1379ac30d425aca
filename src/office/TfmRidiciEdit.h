#pragma once

#include <memory>

#include "office/Drivers.h"
#include "office/OfficeEditDialog.h"

namespace Ui
{
class TfmRidiciEdit;
}

// The driver edit dialog: names, date of birth, position, note and the licence groups he holds.
// OK refuses a birth date after today, a blank first name or surname and a driver without a
// group; it saves the driver and all his links as one unit.
class TfmRidiciEdit : public OfficeEditDialog
{
    Q_OBJECT

public:
    explicit TfmRidiciEdit(QWidget* parent = nullptr);
    ~TfmRidiciEdit() override;

    // The driver as the controls hold him (id 0: the save passes the prepared one).
    Drivers::Driver driver() const;

public slots:
    void BitBtn1Click(); // adds groups from the picker
    void BitBtn2Click(); // removes the selected groups
    void BitBtn3Click(); // the positions' code list, then the refill
    void BitBtn4Click(); // no position

protected:
    void translate() override;
    void fillLists() override;
    bool readRecord(int id) override;
    std::optional<LangKey> check() const override;
    QWidget* refusedField(const LangKey& refusal) const override;
    void save(int id) const override;
    void clearOwnFields() override;
    void newRecordShown() override;

private:
    std::unique_ptr<Ui::TfmRidiciEdit> m_ui;
};
