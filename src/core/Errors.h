#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

// The program's exceptions: a class name (shown by "ReasonErrorDescription") and a message.
// The store throws DatabaseError (store/Database.h), file operations FileError.
class VozlogError : public std::exception
{
public:
    VozlogError(QString className, QString message)
        : m_className(std::move(className)), m_message(std::move(message)), m_what(m_message.toUtf8())
    {
    }
    const QString& className() const { return m_className; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_className;
    QString m_message;
    QByteArray m_what;
};

class FileError : public VozlogError
{
public:
    explicit FileError(QString message) : VozlogError(QStringLiteral("EInOutError"), std::move(message)) {}
};

// The standard error text: the operation's text (section "Dialogs"), then "ReasonErrorDescription"
// filled with the class name and the message, then "RepeatOrContactAuthor", joined as they stand.
QString StandardErrorText(const QString& operationKey, const QString& className, const QString& message);
QString StandardErrorText(const QString& operationKey, const std::exception& error);
