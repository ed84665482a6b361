#pragma once

#include <QString>
#include <functional>

// The one way the program talks to the user in message and question boxes.
// The widget library installs a handler that shows real boxes; tests install one that
// records the texts and answers questions, so no test ever blocks on a modal box.
// Without a handler, texts go to standard error and questions are answered "no".
namespace Messages {

enum class Kind { Information, Error, Question };

// Returns the answer for questions (true = "Ja"); ignored for the other kinds.
using Handler = std::function<bool(Kind kind, const QString &text)>;

// Installs a handler and returns the one it replaces.
Handler setHandler(Handler handler);

void information(const QString &text);
void error(const QString &text);
bool ask(const QString &text);

} // namespace Messages
