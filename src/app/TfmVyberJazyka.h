#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmVyberJazyka;
}

// The language choice: the language files of the program, Continue stores the chosen one in
// [lokalizace] Jazyk and makes it the program's language.
class TfmVyberJazyka : public QDialog
{
    Q_OBJECT

public:
    explicit TfmVyberJazyka(QWidget* parent = nullptr);
    ~TfmVyberJazyka() override;

    void btPokracovatClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLanguages();

    std::unique_ptr<Ui::TfmVyberJazyka> m_ui;
};

// Shows the language choice modally, owned by `owner`.
void ChooseLanguage(QWidget* owner);
