#include "trips/TripEditBase.h"

#include <utility>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "core/Helpers.h"
#include "core/MessageBoxes.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/TfmVyberRidice.h"
#include "trips/TfmVyberZakaznika.h"

TripEditBase::TripEditBase(QWidget* parent) : QDialog(parent)
{
    // Carriers of values as text, never shown.
    const std::pair<QLabel**, const char*> carriers[] = {{&lbId, "lbId"},
                                                         {&lbIdAuta, "lbIdAuta"},
                                                         {&lbIdRidice, "lbIdRidice"},
                                                         {&lbIdZakaznika, "lbIdZakaznika"}};
    for (const auto& [label, name] : carriers) {
        *label = new QLabel(this);
        (*label)->setObjectName(QLatin1String(name));
        (*label)->setVisible(false);
    }
}

void TripEditBase::setMode(Trips::EditMode mode)
{
    m_mode = mode;
    setWindowTitle(captionOf(mode));
}

void TripEditBase::previewKeys()
{
    PreviewKeys(this, this);
}

void TripEditBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TripEditBase::eventFilter(QObject* watched, QEvent* event)
{
    if (AnswerWindowEnterEsc(
            this, watched, event, [this] { btOkClick(); }, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TripEditBase::btOkClick()
{
    if (m_mode == Trips::EditMode::MultiEdit || confirm())
        accept();
}

void TripEditBase::pickDriver(QLineEdit* field)
{
    ChooseDriverInto(lbIdRidice, field);
}

void TripEditBase::pickCustomer(QLineEdit* field)
{
    ChooseCustomerInto(lbIdZakaznika, field);
}

void TripEditBase::clearPerson(QLabel* idLabel, QLineEdit* field)
{
    if (!field->text().isEmpty()) {
        idLabel->setText(QStringLiteral("NULL"));
        field->clear();
    } else if (m_mode == Trips::EditMode::MultiEdit) {
        idLabel->clear();
        field->setText(Refuelling::NoChangeText());
    }
}

bool TripEditBase::checkAndWrite(const std::function<std::optional<Trips::TripMessage>(Database&)>& check,
                                 const std::function<void(Database&)>& write)
{
    Database& db = Database::main();
    try {
        Transaction tx(db);
        if (const std::optional<Trips::TripMessage> failure = check(db)) {
            ShowError(failure->text());
            return false;
        }
        write(db);
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantSaveData"), e);
        return false;
    }
}
