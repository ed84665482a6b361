#pragma once

#include "reports/Forms.h"

#include <QList>
#include <QString>

namespace report {

// Before a print the teacher starts: when the school headers that the prints of the pairs
// use still show the placeholders of a new installation (printPlaceholders), the teacher is
// told what is still a placeholder and where the school's own is entered, and asked whether
// to print anyway ("Trotzdem drucken"; the default is "Abbrechen"). Asked once per run: after
// "Trotzdem drucken" the session keeps the answer, after "Abbrechen" the next print asks
// again. True when the print may go on; false after "Abbrechen" or when the headers cannot be
// read (the error is shown).
bool confirmSchoolHeader(Session &session, const FormSource &source, const QList<CurrentPair> &pairs);

} // namespace report
