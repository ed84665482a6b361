/*
 * Checks how a bound text edit keeps to its length limit when text is inserted at different
 * places. The fixture binds the edit to a record field, and each test inserts text through the
 * cursor, then compares both the edit and the record, which must agree.
 */
#include "widgets/RecordBinder.h"
#include "data/Record.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A remark field of a rating record limited to ten characters, holding "abcdefghij".
class RecordBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(record.findOrCreate(1, u"2021/22-1"_s));
        binder.bind(&edit, u"BEMERKUNG"_s, 10);
        record.setValue(u"BEMERKUNG", u"abcdefghij"_s);
        binder.refresh();
    }

    void typeAt(int position, const QString &text)
    {
        // textCursor() returns a copy, so the moved cursor has to be set back before the
        // insertion.
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
        edit.insertPlainText(text);
    }

    // Declaration order matters: the record uses the database and the binder the record, and
    // members are destroyed in reverse.
    testsupport::TestDatabase db;
    Record record {db.database(), u"KONFLIKT"_s};
    RecordBinder binder {record};
    QPlainTextEdit edit;
};

TEST_F(RecordBinderTest, inputBeyondTheLimitIsCutWhereItWentInAndTheTextStaysWhole)
{
    // Inserting XY at 4 would give "abcdXYefghij", twelve characters; the two new ones must go,
    // not the "ij" at the end.
    const struct
    {
        int at;
        const char16_t *typed;
    } cases[] = {{0, u"XY"}, {4, u"XY"}, {10, u"XY"}, {5, u"ein langer eingefügter Text"}};
    for (const auto &c : cases) {
        binder.refresh();
        typeAt(c.at, QString::fromUtf16(c.typed));
        EXPECT_EQ(edit.toPlainText(), u"abcdefghij"_s) << c.at;
        EXPECT_EQ(record.value(u"BEMERKUNG").toString(), u"abcdefghij"_s) << c.at;
    }
}

TEST_F(RecordBinderTest, aPasteIntoRoomLeftKeepsWhatFits)
{
    record.setValue(u"BEMERKUNG", u"abc"_s);
    binder.refresh();
    // Three characters leave room for seven, so "890" is dropped and the cursor ends behind the 7,
    // at 10.
    typeAt(3, u"1234567890"_s);
    EXPECT_EQ(edit.toPlainText(), u"abc1234567"_s);
    EXPECT_EQ(record.value(u"BEMERKUNG").toString(), u"abc1234567"_s);
    EXPECT_EQ(edit.textCursor().position(), 10);
}

} // namespace
