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
    // The connection to the database server was lost: the message tells the user what happened
    // and what to do, so the standard error text shows it without a class name or the advice to
    // contact the authors.
    bool connectionLost() const { return m_connectionLost; }

protected:
    void setConnectionLost() { m_connectionLost = true; }

private:
    QString m_className;
    QString m_message;
    QByteArray m_what;
    bool m_connectionLost = false;
};

// Whether the error is a VozlogError that tells of a lost connection to the database server.
bool IsConnectionLost(const std::exception& error);

class FileError : public VozlogError
{
public:
    explicit FileError(QString message) : VozlogError(QStringLiteral("EInOutError"), std::move(message)) {}
};

// The standard error text: the operation's text (section "Dialogs"), then "ReasonErrorDescription"
// filled with the class name and the message, then "RepeatOrContactAuthor", joined as they stand.
// A lost connection gives the operation's text and the error's own message.
QString StandardErrorText(const QString& operationKey, const QString& className, const QString& message);
QString StandardErrorText(const QString& operationKey, const std::exception& error);
