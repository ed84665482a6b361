#pragma once

#include <QString>
#include <functional>

class OutcomeReport;

// The one way the program talks to the user in message and question boxes.
// The widget library installs a handler that shows real boxes; tests install one that
// records the texts and answers questions, so no test ever blocks on a modal box.
// Without a handler, texts go to standard error and questions are answered "no".
namespace Messages {

enum class Kind { Information, Error, Question };

// The answer a question box offers as its default, the one Enter takes. Every question
// whose "Ja" deletes, overwrites or discards data defaults to No, so that a stray key
// never destroys anything; a question whose "Ja" keeps data defaults to Yes.
enum class Answer { No, Yes };

// Returns the answer for questions (true = "Ja"); ignored for the other kinds, which get
// Answer::Yes as their (meaningless) default.
using Handler = std::function<bool(Kind kind, const QString &text, Answer defaultAnswer)>;

// Installs a handler and returns the one it replaces.
Handler setHandler(Handler handler);

void information(const QString &text);
void error(const QString &text);
// What a core routine reported: its notes as information, then its failure as an error.
// Returns outcome.ok().
bool show(const OutcomeReport &outcome);
// A question with "Ja" and "Nein"; true for "Ja".
bool ask(const QString &text, Answer defaultAnswer);
// A question whose two buttons say what they do: yes stands for "Ja", no for "Nein" (a
// handler sees a question; the captions of the one being asked are captions()).
bool choose(const QString &text, const QString &yes, const QString &no, Answer defaultAnswer);

// The captions of the buttons of the question being asked by choose(); empty texts for
// "Ja" and "Nein".
struct Captions
{
    QString yes;
    QString no;
};
const Captions &captions();
// "Daten speichern?" about pending edits: "Ja" runs save, "Nein" runs drop. What save
// returned (false: it failed and has told the user), or true after drop.
bool saveOrDrop(const std::function<bool()> &save, const std::function<void()> &drop);

} // namespace Messages
