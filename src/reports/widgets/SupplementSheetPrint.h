#pragma once

#include "reports/Forms.h"
#include "reports/widgets/FormOutput.h"
#include "reports/widgets/ReportOutput.h"

namespace report {

// Prints the pair's supplement sheet (RBeiblatt). ausgabe_art drucken shows it through
// preview; pdf and word first ask for the file (a cancelled dialog ends the print silently),
// then write it through output and, with direktOeffnen, open it (otherwise "PDF ist
// erstellt worden" or "RTF ist erstellt worden"). An area without a record of the pair
// shows its request to fill it in, and nothing is written.
void drucke_beiblatt(const FormSource &source, const ReportOutput &output, const FormOutput::Show &preview,
                     const CurrentPair &pair, TAusgabe ausgabe_art, bool direktOeffnen);

// "Beiblatt Zeugnis": refuses with STUFE_FEHLT when the pair's master-data record has no
// level, otherwise drucke_beiblatt() with the chosen output.
void printSupplementSheetAs(const FormSource &source, const ReportOutput &output, const FormOutput::Show &preview,
                            const CurrentPair &pair, TAusgabe ausgabe_art, bool direktOeffnen);

} // namespace report
