/*
 * Runs saveBeforePrinting on a stub page whose save and cancel only set flags, so no database is
 * needed. Each table row sets up the page and the answer to the question, then gives the question,
 * flags and return value that must follow.
 */
#include "widgets/DataPage.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A page with one pending value that a save may refuse.
class FakePage : public DataPage
{
public:
    FakePage(Settings &settings, Session &session)
        : DataPage(settings, session, QSqlDatabase())
    {
    }

    void showPage() override { }
    bool hasPendingChanges() const override { return pending; }
    // A refusal changes no flag: pending stays set and saved stays false, which is how the last
    // row tells it from a save that went through.
    bool post() override
    {
        if (refuse)
            return false;
        saved = true;
        pending = false;
        return true;
    }
    void cancel() override
    {
        dropped = true;
        pending = false;
    }

    bool pending = false;
    bool refuse = false;
    bool saved = false;
    bool dropped = false;
};

struct SaveCase
{
    const char *name;
    bool pending;
    bool answer;
    bool refuse;
    bool asked;
    bool saved;
    bool dropped;
    // What saveBeforePrinting must return.
    bool printRuns;
};

const SaveCase SaveCases[] = {
    {"nothing pending: no question, print runs", false, true, false, false, false, false, true},
    {"Ja saves, then the print runs", true, true, false, true, true, false, true},
    {"Nein drops the edit, then the print runs", true, false, false, true, false, true, true},
    {"a refused save stops the print", true, true, true, true, false, false, false},
};

TEST(DataPageTest, SavingBeforePrinting)
{
    for (const SaveCase &c : SaveCases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        Session session;
        FakePage page(settings, session);
        page.pending = c.pending;
        page.refuse = c.refuse;
        testsupport::MessageCapture messages;
        // The answer has to be queued first, because the question comes up inside the call below.
        messages.answerNext(c.answer);

        EXPECT_EQ(page.saveBeforePrinting(), c.printRuns);
        // Comparing the whole list also catches a repeated question or an extra message, for
        // instance after a refused save.
        EXPECT_EQ(messages.texts(), c.asked ? QStringList {u"Daten speichern?"_s} : QStringList {});
        EXPECT_EQ(page.saved, c.saved);
        EXPECT_EQ(page.dropped, c.dropped);
    }
}

} // namespace
