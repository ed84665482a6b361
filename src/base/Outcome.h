#pragma once

#include <QString>
#include <QStringList>

// What a core routine tells its caller instead of showing a box: success, or a German
// message with the original text of the database client or the operating system behind
// it. Notes are things the user should read that do not make the work fail ("Es liegt kein
// Vorjahr vor"); a failure may follow them. The UI shows an outcome through Messages: the
// notes as information, then the failure as an error.
class Outcome
{
public:
    // Success.
    Outcome() = default;

    // A failure: message is the German sentence the user reads (may be empty when the
    // original says it all), original the client's or system's own text. The original is
    // shown below the message with its German reason and a detail line, as ErrorText does.
    static Outcome failure(const QString &message, const QString &original = QString());

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const QString &message() const { return m_message; }
    const QString &original() const { return m_original; }
    // The text of the failure as the user reads it; empty on success.
    QString text() const;

    const QStringList &notes() const { return m_notes; }
    Outcome &addNote(const QString &note);

private:
    bool m_failed = false;
    QString m_message;
    QString m_original;
    QStringList m_notes;
};
