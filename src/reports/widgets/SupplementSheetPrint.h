#pragma once

#include "reports/FormPrint.h"
#include "reports/widgets/OutputStep.h"
#include "reports/widgets/ReportOutput.h"

namespace report {

// Prints the pair's supplement sheet (RBeiblatt). ausgabe_art drucken shows the preview;
// pdf and word first ask for the file (a cancelled dialog ends the print silently), then
// write it through output and, with direktOeffnen, open it (otherwise "PDF ist erstellt
// worden" or "RTF ist erstellt worden"). An area without a record of the pair shows its
// request to fill it in, and nothing is written. bprinter_auswahl has no effect: the
// print-all run passes it as every form routine takes it.
void drucke_beiblatt(PrintContext &context, const ReportOutput &output, const CurrentPair &pair, bool bprinter_auswahl,
                     TAusgabe ausgabe_art, bool direktOeffnen);

// "Beiblatt Zeugnis": refuses with STUFE_FEHLT when the pair's master-data record has no
// level, otherwise drucke_beiblatt() with the chosen output.
void printSupplementSheetAs(PrintContext &context, const ReportOutput &output, const CurrentPair &pair,
                            TAusgabe ausgabe_art, bool direktOeffnen);

// "Druckvorschau der Seite" on the page "Extras": the sheet of the pair in the preview.
void printSupplementSheet(PrintContext &context, const PrintRequest &request);

} // namespace report
