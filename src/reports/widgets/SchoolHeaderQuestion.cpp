#include "reports/widgets/SchoolHeaderQuestion.h"

#include "base/Messages.h"
#include "reports/PrintConventions.h"

using namespace Qt::StringLiterals;

namespace report {

bool confirmSchoolHeader(Session &session, const FormSource &source, const QList<CurrentPair> &pairs)
{
    if (session.placeholdersAccepted)
        return true;
    const Outcome<HeaderPlaceholders> placeholders = printPlaceholders(source.db, source.settings, session.PFAD, pairs);
    if (!Messages::show(placeholders))
        return false;
    if (!placeholders->any())
        return true;
    const QString question = placeholderWarning(placeholders.value()) + u"\n\nMöchten Sie trotzdem drucken?"_s;
    // Printing the placeholders costs paper and a second print; stopping costs nothing.
    if (!Messages::choose(question, u"Trotzdem drucken"_s, u"Abbrechen"_s, Messages::Answer::No))
        return false;
    session.placeholdersAccepted = true;
    return true;
}

} // namespace report
