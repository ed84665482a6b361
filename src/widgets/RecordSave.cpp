/*
 * Posts a record in a loop that ends when the post succeeds, fails without a conflict, or has used
 * up its questions. On a conflict the columns are turned into field labels for the question, the
 * answer decides whose text the record takes, and the record is posted again.
 */
#include "widgets/RecordSave.h"

#include "base/Messages.h"
#include "data/Record.h"
#include "widgets/RecordBinder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace RecordSave {

namespace {

// A conflict can come again while the teacher answers (the other copy saves once more);
// each answer is asked anew, but not for ever.
constexpr int QUESTIONS = 3;

QString quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

} // namespace

// Walks from the page outwards and puts each outer name in front. A widget without a name, or with
// the name added just before, contributes nothing.
QString pageName(const QWidget &page)
{
    QStringList names;
    for (const QWidget *w = &page; w; w = w->parentWidget()) {
        const QString name = w->accessibleName();
        if (!name.isEmpty() && (names.isEmpty() || names.first() != name))
            names.prepend(name);
    }
    return names.join(u" – "_s);
}

QString conflictQuestion(const QString &page, const QStringList &fields)
{
    QStringList named;
    for (const QString &field : fields)
        named.append(quoted(field));
    const QString what =
        fields.size() == 1 ? u"Das Feld %1 ist"_s.arg(named.first()) : u"Die Felder %1 sind"_s.arg(named.join(u", "_s));
    // One arg() call fills all four places, so a "%1" inside a label stays plain text.
    return u"Seite %1: %2 inzwischen an einem anderen Platz geändert und gespeichert worden, nachdem "
           u"diese Seite geladen wurde.\n\n"
           u"„%3“: den dort gespeicherten Text übernehmen und anzeigen; Ihre Eingabe in diesem Feld kommt in "
           u"die Zwischenablage.\n"
           u"„%4“: Ihre Eingabe speichern und den dort gespeicherten Text überschreiben."_s.arg(
               quoted(page), what, QString::fromUtf16(RELOAD), QString::fromUtf16(SAVE_ANYWAY));
}

Outcome<> save(Record &record, const QWidget &page, RecordBinder &binder)
{
    for (int question = 0;; ++question) {
        const Outcome<> saved = record.post();
        // With QUESTIONS at 3 the record is posted at most four times; the fourth outcome is
        // returned even if it is a conflict again.
        if (saved || record.conflicts().isEmpty() || question == QUESTIONS)
            return saved;

        QStringList fields;
        QStringList ownTexts;
        for (const QString &column : record.conflicts()) {
            fields.append(binder.labelOf(column));
            // Read before keepTheirs(), which gives these columns the other copy's text.
            ownTexts.append(record.value(column).toString());
        }
        const bool overwrite =
            Messages::choose(conflictQuestion(pageName(page), fields), QString::fromUtf16(SAVE_ANYWAY),
                             QString::fromUtf16(RELOAD), Messages::Answer::No);
        if (overwrite) {
            record.overwriteTheirs();
        } else {
            record.keepTheirs();
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(ownTexts.join(u"\n\n"_s));
        }
        binder.refresh();
    }
}

} // namespace RecordSave
