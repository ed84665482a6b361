#pragma once

#include "reports/Forms.h"
#include "reports/widgets/FormOutput.h"
#include "reports/widgets/ReportOutput.h"

namespace report {

// "Beiblatt Zeugnis" (RBeiblatt) with the chosen output. A half-year without a level is
// refused first (STUFE_FEHLT). ausgabe_art drucken shows the sheet through preview; pdf and
// word then ask for the file (a cancelled dialog ends the print silently), write it through
// output and, with direktOeffnen, open it (otherwise "PDF ist erstellt worden" or "RTF ist
// erstellt worden"). An area without a record of the pair shows its request to fill it in,
// and nothing is written. A school header that still shows a new installation's
// placeholders is asked about before the sheet is shown or its file chosen
// (confirmSchoolHeader, the answer kept in session); "Abbrechen" writes nothing.
void drucke_beiblatt(Session &session, const FormSource &source, const ReportOutput &output,
                     const FormOutput::Show &preview, const CurrentPair &pair, TAusgabe ausgabe_art,
                     bool direktOeffnen);

} // namespace report
