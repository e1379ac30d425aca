/*
 * Builds the error texts shown to the user from an operation key and an exception. A VozlogError
 * gives its own class name and message, and one that tells of a lost connection gives only the
 * operation's text and its message. Any other exception is named "Exception".
 */
#include "core/Errors.h"

#include "core/TextAid.h"

QString StandardErrorText(const QString& operationKey, const QString& className, const QString& message)
{
    return Preloz(QStringLiteral("Dialogs"), operationKey) +
           FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("ReasonErrorDescription")),
                            {className, message}) +
           Preloz(QStringLiteral("Dialogs"), QStringLiteral("RepeatOrContactAuthor"));
}

bool IsConnectionLost(const std::exception& error)
{
    const auto* own = dynamic_cast<const VozlogError*>(&error);
    return own && own->connectionLost();
}

QString StandardErrorText(const QString& operationKey, const std::exception& error)
{
    if (const auto* own = dynamic_cast<const VozlogError*>(&error)) {
        if (own->connectionLost())
            return Preloz(QStringLiteral("Dialogs"), operationKey) + QStringLiteral("\n\n") + own->message();
        return StandardErrorText(operationKey, own->className(), own->message());
    }
    // what() is read as UTF-8, the encoding a VozlogError keeps its message in.
    return StandardErrorText(operationKey, QStringLiteral("Exception"), QString::fromUtf8(error.what()));
}
