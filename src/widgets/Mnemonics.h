#pragma once

#include <QString>

class QWidget;

// The keyboard letters (Alt+letter) of the page tabs and of the buttons the pages share:
// one table, chosen so that no two captions that can be seen together share a letter.
namespace Mnemonics {

// The caption with its letter marked ("&Speichern"), or the caption as it is where the
// table has none for it.
QString marked(const QString &caption);

// Marks the captions of the push buttons inside root that the table knows.
void markButtons(QWidget *root);

} // namespace Mnemonics
