#pragma once

#include <QString>

// German reasons for the English texts that the database client, the operating system and
// the file parsers give. A recognised text becomes one German sentence naming the cause,
// with the original kept below it as a detail line, so that a teacher reads what happened
// and a technician still finds the exact text. A text that is not recognised stays as it is.
namespace ErrorText {

// The German sentence for the cause named in original, or an empty text when none of the
// known causes matches. field names the column a too long text was meant for, when the
// caller knows it.
QString reason(const QString &original, const QString &field = QString());

// reason() followed by a detail line with the original text; the original unchanged when
// no reason is known.
QString explained(const QString &original, const QString &field = QString());

// Whether original is the engine's report of a row that another transaction changed or
// locked at the same time (worth trying again in a new transaction).
bool isUpdateConflict(const QString &original);

} // namespace ErrorText
