#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmExtExcelExport;
}

// The extended Excel export's options: whether to include expenditures and trips. Shown with
// the stored choices ([ExtExportExcel]); OK stores them, Cancel leaves them as they were.
class TfmExtExcelExport : public QDialog
{
    Q_OBJECT

public:
    explicit TfmExtExcelExport(QWidget* parent = nullptr);
    ~TfmExtExcelExport() override;

    void btOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmExtExcelExport> m_ui;
};
