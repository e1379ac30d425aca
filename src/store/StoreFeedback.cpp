#include "store/StoreFeedback.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

namespace
{

StoreFeedback& current()
{
    static StoreFeedback feedback;
    return feedback;
}

} // namespace

void LogStoreMessage(const QString& text)
{
    qWarning().noquote() << text;
}

void QuitAfterStoreFailure()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

StoreFeedback& storeFeedback()
{
    return current();
}

void setStoreFeedback(StoreFeedback feedback)
{
    current() = std::move(feedback);
}
