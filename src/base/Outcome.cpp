/*
 * Builds the readable text of a failure: message first, explained original below, skipping
 * whichever is empty.
 */
#include "base/Outcome.h"

#include "base/ErrorText.h"

QString OutcomeReport::text() const
{
    if (!m_failed)
        return {};
    if (m_original.isEmpty())
        return m_message;
    const QString explained = ErrorText::explained(m_original);
    if (m_message.isEmpty())
        return explained;
    return m_message + u'\n' + explained;
}
