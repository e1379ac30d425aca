#pragma once

#include <memory>

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class SortableList;

namespace Ui
{
class TfmZaloha;
}

// The backup management window: lists the copies in the backup folder, deletes them, and on
// Choose closes with Accepted so the caller restores the chosen copy (chosenBackup()).
class TfmZaloha : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColumnName = 0, ColumnDate = 1 };

    explicit TfmZaloha(QWidget* parent = nullptr);
    ~TfmZaloha() override;

    // Fills the list: every copy (local "*.b??" and server backups "*.fbk") when UzivatelskeZalohy,
    // else only the automatic ones ("*.bkp"); sorted by SortColumn and SortReverse. A folder that cannot be
    // read is reported.
    void NactiZalohy(bool UzivatelskeZalohy);
    // Sorts by date, newest first.
    void SeradDleData();
    // The full path of the selected copy; empty without a selection.
    QString chosenBackup() const;

    int SortColumn = ColumnDate;
    bool SortReverse = true;

public slots:
    void btZvolitClick();
    void btSmazatClick();
    void btSmazatVseClick();
    void btRefreshClick();
    void btKAdrClick();
    void btNapovedaClick();
    // A header click chose the sort (SortableList turns it).
    void lvBkpColumnClick(int column, bool reversed);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        QString name;
        QDateTime modified;
    };
    // Below 0 when row a comes before row b in the current order, 0 when equal.
    int lvBkpCompare(const Row& a, const Row& b) const;
    void sortRows();
    // Builds the list's columns and rows; keepSelection selects the same copy again.
    void showRows(bool keepSelection);

    std::unique_ptr<Ui::TfmZaloha> m_ui;
    QString m_folder;
    QList<Row> m_rows;
    SortableList* m_sorting = nullptr;
};
