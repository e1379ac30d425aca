#pragma once

#include <QComboBox>

// A combo box that tells when its list is about to drop down and when it has closed, for
// lists that are read again each time they open.
class DropDownCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit aboutToDropDown();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        emit closedUp();
    }

signals:
    void aboutToDropDown();
    void closedUp();
};
