#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmNovinkyMailem;
}

// The e-mail address of the news subscription. OK takes any address that, trimmed, is neither
// empty nor a bare "@"; otherwise it tells so and stays open.
class TfmNovinkyMailem : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNovinkyMailem(QWidget* parent = nullptr);
    ~TfmNovinkyMailem() override;

    // The label above the address (the caller's "EnterMailTo…" text).
    void setPrompt(const QString& text);
    void setAddress(const QString& address);
    QString address() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmNovinkyMailem> m_ui;
};
