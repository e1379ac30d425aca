#include "core/Errors.h"

#include "core/TextAid.h"

QString StandardErrorText(const QString& operationKey, const QString& className, const QString& message)
{
    return Preloz(QStringLiteral("Dialogs"), operationKey) +
           DelphiFormat(Preloz(QStringLiteral("Dialogs"), QStringLiteral("ReasonErrorDescription")),
                        {className, message}) +
           Preloz(QStringLiteral("Dialogs"), QStringLiteral("RepeatOrContactAuthor"));
}

QString StandardErrorText(const QString& operationKey, const std::exception& error)
{
    if (const auto* own = dynamic_cast<const VozlogError*>(&error))
        return StandardErrorText(operationKey, own->className(), own->message());
    return StandardErrorText(operationKey, QStringLiteral("Exception"), QString::fromUtf8(error.what()));
}
