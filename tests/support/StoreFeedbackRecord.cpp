/*
 * Replaces the six store feedback callbacks with lambdas that append each report to `shown`, after
 * copying the previous callbacks into m_saved. The destructor puts those six back. The lambdas
 * capture `this`, so they are in place only while the record lives.
 */
#include "StoreFeedbackRecord.h"

#include "core/Errors.h"

StoreFeedbackRecord::StoreFeedbackRecord() : m_saved(storeFeedback())
{
    StoreFeedback& feedback = storeFeedback();
    feedback.error = [this](const QString& text) { shown.append({Kind::Error, text, {}}); };
    feedback.information = [this](const QString& text) { shown.append({Kind::Information, text, {}}); };
    feedback.standardError = [this](const QString& operationKey, const std::exception& error) {
        // Standard errors are stored as their finished StandardErrorText under the Error kind, so
        // by kind they cannot be told from plain errors.
        shown.append({Kind::Error, StandardErrorText(operationKey, error), {}});
    };
    feedback.systemError = [this](const QString& text) { shown.append({Kind::SystemError, text, {}}); };
    feedback.systemInformation = [this](const QString& text, const QString& caption) {
        shown.append({Kind::SystemInformation, text, caption});
    };
    feedback.systemMessage = [this](const QString& text) { shown.append({Kind::SystemMessage, text, {}}); };
}

StoreFeedbackRecord::~StoreFeedbackRecord()
{
    StoreFeedback& feedback = storeFeedback();
    // Only the six callbacks the constructor replaced are restored; other members of StoreFeedback
    // are never touched.
    feedback.error = m_saved.error;
    feedback.information = m_saved.information;
    feedback.standardError = m_saved.standardError;
    feedback.systemError = m_saved.systemError;
    feedback.systemInformation = m_saved.systemInformation;
    feedback.systemMessage = m_saved.systemMessage;
}

QStringList StoreFeedbackRecord::texts() const
{
    QStringList out;
    for (const Shown& item : shown)
        out << item.text;
    return out;
}

bool StoreFeedbackRecord::anyContains(const QString& text) const
{
    // A case-sensitive substring match over the texts of every kind; captions are not searched.
    for (const Shown& item : shown)
        if (item.text.contains(text))
            return true;
    return false;
}
