#include "app/TfmVyberJazyka.h"

#include <QFileInfo>
#include <QPushButton>

#include "app/TfmSplash.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/QtTranslations.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowPlacement.h"
#include "store/DatabaseCreation.h"
#include "ui_TfmVyberJazyka.h"

TfmVyberJazyka::TfmVyberJazyka(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TfmVyberJazyka>())
{
    m_ui->setupUi(this);
    setFixedSize(185, 146);
    connect(m_ui->btPokracovat, &QPushButton::clicked, this, &TfmVyberJazyka::btPokracovatClick);
    connect(m_ui->FileListBox1, &QListWidget::itemDoubleClicked, this, &TfmVyberJazyka::btPokracovatClick);
}

TfmVyberJazyka::~TfmVyberJazyka() = default;

void TfmVyberJazyka::fillLanguages()
{
    m_ui->FileListBox1->clear();
    m_ui->FileListBox1->addItems(LanguageFiles());
    // The language in force is offered first, so Continue alone keeps it.
    const QList<QListWidgetItem*> current =
        m_ui->FileListBox1->findItems(LanguageInForce() + QStringLiteral(".lng"), Qt::MatchFixedString);
    if (!current.isEmpty())
        m_ui->FileListBox1->setCurrentItem(current.first());
}

void TfmVyberJazyka::showEvent(QShowEvent* event)
{
    setWindowTitle(Preloz("Dialogs", "dlgSLCaption"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgSLChooseLng"));
    m_ui->btPokracovat->setText(Preloz("Buttons", "Continue"));
    fillLanguages();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmVyberJazyka::btPokracovatClick()
{
    QString chosen = Settings::Jazyk.read();
    bool saved = true;
    if (const QListWidgetItem* item = m_ui->FileListBox1->currentItem()) {
        chosen = QFileInfo(item->text()).completeBaseName();
        saved = Settings::Jazyk.write(chosen);
    }
    // Not kept, the language still serves this run (and tells so); the next start asks again.
    SetLanguageInForce(chosen);
    const Ini language(LanguageFilePath(LanguageInForce()));
    SetWebLanguage(
        language.ReadString(QStringLiteral("Translation"), QStringLiteral("WebLng"), QStringLiteral("en")));
    // What shows from now on speaks the language: Qt's own texts (the file dialogs of the
    // no-database window) and the splash window's, which was made before the choice.
    InstallQtTranslations(WebLanguage());
    if (TfmSplash* splash = splashWindow())
        splash->translate();
    // "UTF8" is the engine's name; "UTF-8" would make the new database's statement fail.
    SetDatabaseCharsetInForce(language.ReadString(QStringLiteral("Translation"), QStringLiteral("Charset"),
                                                  QStringLiteral("UTF8")));
    if (!saved)
        ShowSettingsNotSaved(settings());
    accept();
}

void ChooseLanguage(QWidget* owner)
{
    TfmVyberJazyka dialog(owner);
    execModal(&dialog);
}
