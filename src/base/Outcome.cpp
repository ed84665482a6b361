#include "base/Outcome.h"

#include "base/ErrorText.h"

using namespace Qt::StringLiterals;

Outcome Outcome::failure(const QString &message, const QString &original)
{
    Outcome outcome;
    outcome.m_failed = true;
    outcome.m_message = message;
    outcome.m_original = original;
    return outcome;
}

QString Outcome::text() const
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

Outcome &Outcome::addNote(const QString &note)
{
    m_notes.append(note);
    return *this;
}
