#include "app/TfmVyberJazyka.h"

#include <QFileInfo>
#include <QPushButton>

#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmVyberJazyka.h"

TfmVyberJazyka::TfmVyberJazyka(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfmVyberJazyka>())
{
    ui->setupUi(this);
    setFixedSize(185, 146);
    connect(ui->btPokracovat, &QPushButton::clicked, this, &TfmVyberJazyka::btPokracovatClick);
    connect(ui->FileListBox1, &QListWidget::itemDoubleClicked, this, &TfmVyberJazyka::btPokracovatClick);
}

TfmVyberJazyka::~TfmVyberJazyka() = default;

void TfmVyberJazyka::fillLanguages()
{
    ui->FileListBox1->clear();
    ui->FileListBox1->addItems(LanguageFiles());
    // The language in force is offered first, so Continue alone keeps it.
    const QList<QListWidgetItem*> current =
        ui->FileListBox1->findItems(appContext().LanguageName + QStringLiteral(".lng"), Qt::MatchFixedString);
    if (!current.isEmpty())
        ui->FileListBox1->setCurrentItem(current.first());
}

void TfmVyberJazyka::showEvent(QShowEvent* event)
{
    setWindowTitle(Preloz("Dialogs", "dlgSLCaption"));
    ui->Label1->setText(Preloz("Dialogs", "dlgSLChooseLng"));
    ui->btPokracovat->setText(Preloz("Buttons", "Continue"));
    fillLanguages();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmVyberJazyka::btPokracovatClick()
{
    AppContext& ctx = appContext();
    QString chosen = Settings::Jazyk.read();
    bool saved = true;
    if (const QListWidgetItem* item = ui->FileListBox1->currentItem()) {
        chosen = QFileInfo(item->text()).completeBaseName();
        saved = Settings::Jazyk.write(chosen);
    }
    // Not kept, the language still serves this run (and tells so); the next start asks again.
    ctx.LanguageName = chosen;
    const Ini language(LanguageFilePath(ctx.LanguageName));
    ctx.WebLanguage =
        language.ReadString(QStringLiteral("Translation"), QStringLiteral("WebLng"), QStringLiteral("en"));
    // "UTF8" is the engine's name; "UTF-8" would make the new database's statement fail.
    ctx.DatabaseCharset =
        language.ReadString(QStringLiteral("Translation"), QStringLiteral("Charset"), QStringLiteral("UTF8"));
    if (!saved)
        ShowSettingsNotSaved(settings());
    accept();
}

void ChooseLanguage(QWidget* owner)
{
    TfmVyberJazyka dialog(owner);
    execModal(&dialog);
}
