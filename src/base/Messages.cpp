/*
 * Sends every message and question through dispatch, which calls the installed handler or falls
 * back to standard error. The handler and the button captions are shared state in function-local
 * statics. choose sets the captions just around its dispatch, so a handler must read them through
 * captions() while it runs.
 */
#include "base/Messages.h"

#include "base/Outcome.h"

#include <cstdio>
#include <utility>

namespace Messages {
namespace {

Handler &currentHandler()
{
    // Built on first use, so a handler can be installed even during static initialisation.
    static Handler handler;
    return handler;
}

bool dispatch(Kind kind, const QString &text, Answer defaultAnswer = Answer::Yes)
{
    // An empty std::function tests false, so setHandler({}) brings the fallback back.
    if (const Handler &handler = currentHandler())
        return handler(kind, text, defaultAnswer);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return false;
}

Captions &currentCaptions()
{
    static Captions captions;
    return captions;
}

} // namespace

Handler setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

void information(const QString &text)
{
    dispatch(Kind::Information, text);
}

void error(const QString &text)
{
    dispatch(Kind::Error, text);
}

bool show(const OutcomeReport &outcome)
{
    for (const QString &note : outcome.notes())
        information(note);
    if (!outcome)
        error(outcome.text());
    return outcome.ok();
}

bool ask(const QString &text, Answer defaultAnswer)
{
    return dispatch(Kind::Question, text, defaultAnswer);
}

bool choose(const QString &text, const QString &yes, const QString &no, Answer defaultAnswer)
{
    // A box opened while this one waits (none does today) asks with its own captions.
    const Captions outer = std::exchange(currentCaptions(), Captions {yes, no});
    const bool answer = dispatch(Kind::Question, text, defaultAnswer);
    // Restoring the outer captions, empty outside any choose, keeps a later ask from showing
    // these.
    currentCaptions() = outer;
    return answer;
}

const Captions &captions()
{
    return currentCaptions();
}

bool saveOrDrop(const std::function<bool()> &save, const std::function<void()> &drop)
{
    if (ask(QStringLiteral("Daten speichern?"), Answer::Yes))
        return save();
    drop();
    return true;
}

} // namespace Messages
