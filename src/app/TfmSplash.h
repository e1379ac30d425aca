#pragma once

#include <memory>

#include <QWidget>

namespace Ui
{
class TfmSplash;
}

// The start-up window: a picture with the program's name, a notice line and the status line
// `Label3` that the start-up steps write to. A click on the picture closes it.
class TfmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TfmSplash(QWidget* parent = nullptr);
    ~TfmSplash() override;

    // Sets the status line; it is painted as the event loop goes on, and statusPainted() tells
    // when (the start-up runs its next step only then).
    void setStatus(const QString& text);
    // The status line as the text of `key` (section "Splash") in the language in force, kept as
    // the key so that it follows a language chosen while it shows.
    void showStatus(const char* key);
    QString status() const;

    // The window's texts in the language in force (after the language has been chosen).
    void translate();

signals:
    // The status line is being painted with the text it has.
    void statusPainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfmSplash> m_ui;
    const char* m_statusKey = nullptr; // the status line's key, nullptr for a text of its own
};

// The splash window while it exists and is visible, else nullptr (the update check's output
// goes to it only then).
TfmSplash* splashWindow();
