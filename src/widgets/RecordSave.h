#pragma once

#include "base/Outcome.h"

#include <QString>
#include <QStringList>

class QWidget;
class Record;
class RecordBinder;

// Saving the record of a page when several copies of the program share one database (a
// school's server). A save refused because another copy changed the same fields since the
// page read them is put to the teacher, naming the page and the fields: "Neu laden" (the
// default) keeps the other copy's text and shows it, and puts the teacher's own text of
// those fields on the clipboard; "Trotzdem speichern" writes it over the other's. The rest
// of the edit is saved either way. Nothing else is shown here: the caller shows the outcome.
namespace RecordSave {

inline constexpr char16_t RELOAD[] = u"Neu laden";
inline constexpr char16_t SAVE_ANYWAY[] = u"Trotzdem speichern";

// Saves record, whose fields binder shows on page.
Outcome<> save(Record &record, const QWidget &page, RecordBinder &binder);

// The question asked on a conflict.
QString conflictQuestion(const QString &page, const QStringList &fields);

// The name of the page as the tabs above it caption it ("Verhalten – Konfliktverhalten").
QString pageName(const QWidget &page);

} // namespace RecordSave
