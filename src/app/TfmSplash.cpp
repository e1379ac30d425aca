/*
 * Builds the start-up window and keeps one process-wide guarded pointer to the latest one, which
 * splashWindow() hands out only while that window is visible. The picture is painted in code at
 * the window's fixed size. The status line holds either a free text or a translation key, and
 * translate() reads the key again so a later language choice reaches it. The event filter closes
 * the window on a mouse press on the picture and emits statusPainted() on every paint of the
 * status label.
 */
#include "app/TfmSplash.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmSplash.h"

namespace
{

QPointer<TfmSplash>& currentSplash()
{
    // QPointer turns null when the window is destroyed, so a deleted splash reads as absent rather
    // than dangling.
    static QPointer<TfmSplash> splash;
    return splash;
}

QPixmap splashPicture(const QSize& size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x0b, 0x1d, 0x33));
    painter.fillRect(picture.rect(), gradient);
    QFont font = painter.font();
    font.setPointSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 60));
    // The name sits in a band 90 pixels high, 90 from the top, with 24 pixels kept clear at each
    // side; the low alpha keeps it faint over the gradient.
    painter.drawText(QRect(24, 90, size.width() - 48, 90), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Vozlog"));
    return picture;
}

} // namespace

TfmSplash::TfmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TfmSplash>())
{
    m_ui->setupUi(this);
    setFixedSize(484, 264);
    m_ui->Image1->setPixmap(splashPicture(size()));
    // The version shown is the program's line, not its exact release.
    m_ui->Label1->setText(QStringLiteral("2.2"));
    translate();
    m_ui->Image1->installEventFilter(this);
    m_ui->Label3->installEventFilter(this);
    CenterOnScreen(this);
    currentSplash() = this;
}

TfmSplash::~TfmSplash() = default;

void TfmSplash::setStatus(const QString& text)
{
    // With no key, translate() leaves this text alone.
    m_statusKey = nullptr;
    m_ui->Label3->setText(text);
}

void TfmSplash::showStatus(const char* key)
{
    m_statusKey = key;
    m_ui->Label3->setText(Preloz("Splash", key));
}

void TfmSplash::translate()
{
    m_ui->Label2->setText(Preloz("Splash", "Notice"));
    if (m_statusKey)
        m_ui->Label3->setText(Preloz("Splash", m_statusKey));
}

QString TfmSplash::status() const
{
    return m_ui->Label3->text();
}

bool TfmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Image1 && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    // The paint is not consumed: the base filter passes it on, so the label still draws.
    if (watched == m_ui->Label3 && event->type() == QEvent::Paint)
        emit statusPainted();
    return QWidget::eventFilter(watched, event);
}

TfmSplash* splashWindow()
{
    TfmSplash* splash = currentSplash();
    return splash && splash->isVisible() ? splash : nullptr;
}
