/*
 * Builds the notices that the store's steps return, and turns a list of them into plain texts or
 * log lines in the list's order.
 */
#include "store/StoreNotice.h"

#include <stdexcept>

#include <QtDebug>

#include "core/Errors.h"

StoreNotice StoreNotice::of(Kind kind, const QString& text, const QString& caption)
{
    StoreNotice notice;
    notice.kind = kind;
    notice.text = text;
    notice.caption = caption;
    return notice;
}

StoreNotice StoreNotice::standardError(const QString& operationKey, const std::exception& caught)
{
    // The box's text is fixed now from the error caught; the exception_ptr kept beside it holds a
    // copy, because `caught` is only a reference to the exception being handled.
    StoreNotice notice = of(Kind::StandardError, StandardErrorText(operationKey, caught));
    notice.operationKey = operationKey;
    // The program's errors are copied as what they are; anything else as its message.
    if (const auto* own = dynamic_cast<const VozlogError*>(&caught))
        notice.error = std::make_exception_ptr(*own);
    else
        notice.error = std::make_exception_ptr(std::runtime_error(caught.what()));
    return notice;
}

QStringList NoticeTexts(const StoreNotices& notices)
{
    QStringList texts;
    for (const StoreNotice& notice : notices)
        texts << notice.text;
    return texts;
}

void LogStoreNotices(const StoreNotices& notices)
{
    for (const StoreNotice& notice : notices)
        qWarning().noquote() << notice.text;
}
