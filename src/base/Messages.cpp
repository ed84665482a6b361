#include "base/Messages.h"

#include "base/Outcome.h"

#include <cstdio>

namespace Messages {
namespace {

Handler &currentHandler()
{
    static Handler handler;
    return handler;
}

bool dispatch(Kind kind, const QString &text, Answer defaultAnswer = Answer::Yes)
{
    if (const Handler &handler = currentHandler())
        return handler(kind, text, defaultAnswer);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return false;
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

bool saveOrDrop(const std::function<bool()> &save, const std::function<void()> &drop)
{
    if (ask(QStringLiteral("Daten speichern?"), Answer::Yes))
        return save();
    drop();
    return true;
}

} // namespace Messages
