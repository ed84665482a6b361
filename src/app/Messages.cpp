/*
 * Sends information, errors and questions through one handler shared by the whole process, so the
 * one installed last receives them all.
 */
#include "app/Messages.h"

#include <cstdio>

namespace Messages {
namespace {

Handler &currentHandler()
{
    // Created on first use, so it is ready even for calls made during static initialisation.
    static Handler handler;
    return handler;
}

bool dispatch(Kind kind, const QString &text)
{
    if (const Handler &handler = currentHandler())
        return handler(kind, text);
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

bool ask(const QString &text)
{
    return dispatch(Kind::Question, text);
}

} // namespace Messages
