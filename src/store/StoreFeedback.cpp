/*
 * Keeps one shared set of store callbacks, made on first use with defaults that write each box's
 * text to the log; storeFeedback() lends it and setStoreFeedback() replaces all of it at once.
 */
#include "store/StoreFeedback.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include "core/LongOperation.h"

namespace
{

void logMessage(const QString& text)
{
    qWarning().noquote() << text;
}

StoreFeedback& current()
{
    static StoreFeedback feedback;
    return feedback;
}

} // namespace

StoreFeedback::StoreFeedback()
    : error(logMessage), information(logMessage),
      standardError([](const QString& operationKey, const std::exception& failure) {
          logMessage(operationKey + QStringLiteral(": ") + QString::fromUtf8(failure.what()));
      }),
      systemError(logMessage),
      systemInformation([](const QString& text, const QString&) { logMessage(text); }),
      systemMessage(logMessage), runLong([](const QString&, const std::function<void()>& work) {
          // The default runs the work on the calling thread; only LongOperation::Cancelled becomes
          // false, and any other exception leaves runLong.
          try {
              work();
          } catch (const LongOperation::Cancelled&) {
              return false;
          }
          return true;
      }),
      endProgram([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); }),
      databaseReplaced([] {})
{
}

StoreFeedback& storeFeedback()
{
    return current();
}

void setStoreFeedback(StoreFeedback feedback)
{
    current() = std::move(feedback);
}
