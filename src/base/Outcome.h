#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What a core routine tells its caller instead of showing a box: success (with a value for
// Outcome<T>), or a German message with the original text of the database client or the
// operating system behind it. Notes are things the user should read that do not make the
// work fail ("Es liegt kein Vorjahr vor"); a failure may follow them. The UI shows an
// outcome through Messages: the notes as information, then the failure as an error.
//
// OutcomeReport is what every outcome has besides its value; Outcome<> has nothing else.
class OutcomeReport
{
public:
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    // message is the German sentence the user reads (may be empty when the original says it
    // all), original the client's or system's own text. The original is shown below the
    // message with its German reason and a detail line, as ErrorText does.
    const QString &message() const { return m_message; }
    const QString &original() const { return m_original; }
    // The text of the failure as the user reads it; empty on success.
    QString text() const;

    const QStringList &notes() const { return m_notes; }

protected:
    OutcomeReport() = default;
    void fail(const QString &message, const QString &original)
    {
        m_failed = true;
        m_message = message;
        m_original = original;
    }
    void addNoteText(const QString &note) { m_notes.append(note); }

private:
    bool m_failed = false;
    QString m_message;
    QString m_original;
    QStringList m_notes;
};

// What Outcome<T> and Outcome<> share: making a failure and adding notes, each giving the
// outcome's own type.
template <typename Derived> class OutcomeOf : public OutcomeReport
{
public:
    static Derived failure(const QString &message, const QString &original = QString())
    {
        Derived outcome;
        outcome.fail(message, original);
        return outcome;
    }
    // The failure (and the notes) of another outcome, which must have failed.
    static Derived failure(const OutcomeReport &failed)
    {
        Derived outcome = failure(failed.message(), failed.original());
        for (const QString &note : failed.notes())
            outcome.addNote(note);
        return outcome;
    }

    Derived &addNote(const QString &note)
    {
        addNoteText(note);
        return static_cast<Derived &>(*this);
    }
};

template <typename T = void> class Outcome : public OutcomeOf<Outcome<T>>
{
public:
    // Success with its value.
    Outcome(T value)
        : m_value(std::move(value))
    {
    }

    // The value of a successful outcome.
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T *operator->() const { return &*m_value; }

private:
    friend class OutcomeOf<Outcome<T>>;
    Outcome() = default;

    std::optional<T> m_value;
};

template <> class Outcome<void> : public OutcomeOf<Outcome<void>>
{
public:
    // Success.
    Outcome() = default;
};
