#pragma once

#include "base/Messages.h"

class QMessageBox;
class QWidget;

// Shows the program's messages and questions as real message boxes over the active window:
// information and errors with "OK", questions with "Ja" and "Nein" and the default the
// question names.
namespace MessageBoxes {

// Installs the handler in Messages; call once, after the application object exists.
void install();

// Makes the box for one message, not yet shown; the caller owns it.
QMessageBox *create(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer, QWidget *parent);

// Runs the box modally and returns the answer (true = "Ja"; false for the other kinds).
bool exec(QMessageBox *box, Messages::Kind kind);

// The handler install() sets: create() over the active window, then exec().
bool show(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer);

} // namespace MessageBoxes
