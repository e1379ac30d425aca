/*
 * Shows the about box for the program. showAbout reads the database version text when the main
 * database is open; if that read fails it shows the bare error and stops, otherwise it builds the
 * dialog and runs it modally. The constructor places every label by hand at pixel positions on a
 * fixed white box, with the version beside the enlarged name and the other lines in a column below
 * it. The web label does not follow its own link: activating it calls lbWebClick, which opens the
 * home page for the web language.
 */
#include "app/TfmAbout.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/DateFormat.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/Version.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"
#include "store/MainWindowData.h"

namespace
{

// The date of this release.
QDate releaseDate()
{
    // Expects kReleaseDate in the ISO form YYYY-MM-DD; any other text gives an invalid QDate.
    return QDate::fromString(QString::fromLatin1(kReleaseDate), Qt::ISODate);
}

// Plain text, so markup in a translated string shows as typed. The label is sized to its text
// here, so a caller that changes the font afterwards must call adjustSize again.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

void TfmAbout::showAbout(QWidget* parent)
{
    // Without a database there is no version to show, and nothing wrong to report.
    QString databaseVersion;
    // With the database closed the version stays empty and the date line ends with the bare
    // "DBVersion: " label.
    if (Database::main().isOpen()) {
        const Acting::Tried reading =
            Acting::Try([&] { databaseVersion = ReadDatabaseVersionText(Database::main()); });
        // Told by its bare message: the box has no operation of its own to name.
        if (reading.failure) {
            ShowError(reading.failure.message());
            return;
        }
    }
    // The dialog lives on the stack; execModal must block until it closes, or it would be
    // destroyed while still shown.
    TfmAbout about(databaseVersion, parent);
    execModal(&about);
}

TfmAbout::TfmAbout(const QString& databaseVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TfmAbout"));
    // The OK button is placed from width() and height(), so this size must be set before it.
    setFixedSize(538, 317);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    lbNazev = addLabel(this, QStringLiteral("lbNazev"), QStringLiteral("Vozlog"), QPoint(24, 20));
    setWindowTitle(lbNazev->text());
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    lbNazev->setFont(large);
    // Re-measured after the font change, because the version's position below depends on this
    // width.
    lbNazev->adjustSize();

    lbVerze = addLabel(this, QStringLiteral("lbVerze"), QStringLiteral("v.") + VersionTextFull(), QPoint());
    lbVerze->setFont(large);
    lbVerze->adjustSize();
    // E.g. a name at x 24 and 120 px wide puts the version at x 154, on the same top line.
    lbVerze->move(lbNazev->x() + lbNazev->width() + 10, lbNazev->y());

    // The lines below the name sit at offsets 0, 32, 56 and 96 from here.
    const int below = lbNazev->y() + lbNazev->height() + 16;
    lbDatum = addLabel(this, QStringLiteral("lbDatum"),
                       Preloz("Splash", "ProgDate") + QStringLiteral(": ") +
                           DateFormat::FormatShortDate(releaseDate()) + QStringLiteral(" | ") +
                           Preloz("Dialogs", "DBVersion") + QStringLiteral(": ") + databaseVersion,
                       QPoint(24, below));
    lbDodatky = addLabel(this, QStringLiteral("lbDodatky"),
                         Preloz("Dialogs", "IconSource") + QStringLiteral(": ") + WebAddresses::IconSet,
                         QPoint(24, below + 32));
    lbPoznamka = addLabel(
        this, QStringLiteral("lbPoznamka"),
        FillPlaceholders(Preloz("Dialogs", "AboutLicenceNotice"), {QString::number(releaseDate().year())}),
        QPoint(24, below + 56));

    lbWeb = new QLabel(this);
    lbWeb->setObjectName(QStringLiteral("lbWeb"));
    lbWeb->setTextFormat(Qt::RichText);
    lbWeb->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(WebAddresses::Host, QUrl(WebAddresses::Host).host()));
    lbWeb->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Activating the link runs lbWebClick instead, which opens a language-specific page rather
    // than this href.
    lbWeb->setOpenExternalLinks(false);
    lbWeb->move(24, below + 96);
    lbWeb->adjustSize();
    connect(lbWeb, &QLabel::linkActivated, this, [this] { lbWebClick(); });

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // A button of the usual size in the bottom right corner, where dialogs keep theirs; across the
    // whole box it read as a bar rather than a button.
    const QSize button = btOK->sizeHint().expandedTo(QSize(100, 30));
    // 16 px from the right edge and 12 px from the bottom: a 100 by 30 button lands at x 422, y
    // 275.
    btOK->setGeometry(width() - 16 - button.width(), height() - 12 - button.height(), button.width(),
                      button.height());
    // Enter presses OK, which accepts and ends execModal.
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmAbout::showEvent(QShowEvent* event)
{
    // Runs on every showing, so the box is centred before the base class shows it.
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmAbout::lbWebClick()
{
    OpenAddress(QUrl(WebAddresses::HomePage(WebLanguage())));
}
