#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

struct Settings;

// Brings a database made by an older version of the program to the current layout. The
// settings key "Convert" names the last step the database went through; every newer step
// of the ladder runs in order, and each completed step is stored in the settings file at
// once. The ladder runs on the open connection, every statement committed on its own.
// A statement the database refuses ends the ladder for this run: the outcome carries the
// client's text, "Convert" keeps the last completed step, and the caller goes on. Nothing
// is shown here.
namespace SchemaUpgrade {

// The day offset the older layout added to every birth date it stored.
inline constexpr int OLD_BIRTH_DATE_OFFSET_DAYS = 1000;

// The versions of the ladder's steps, in ladder order.
QStringList stepVersions();

// True when a step of this version runs for the stored "Convert" value: the stored value
// is empty or sorts before the version as plain text.
bool isDue(QStringView stored, QStringView stepVersion);

// A statement template for one table: every "CONVERT" (exactly, letter case significant)
// becomes the table name.
QString applyTemplate(QStringView statementTemplate, QStringView table);

// Runs every due step on db. After each step, settings.CONVERT becomes its version and the
// settings are written to pfad. A failed step makes the outcome a failure with its text;
// the remaining steps were then skipped. A step that asks the user to do something ("Bitte
// Logo und Text der Schule unter Einstellungen anpassen!") tells it through tell at the
// moment it runs, while the settings still name the step before; without tell, such texts
// become notes of the outcome.
using Tell = std::function<void(const QString &text)>;
Outcome<> run(QSqlDatabase db, Settings &settings, const QString &pfad, const Tell &tell = {});

} // namespace SchemaUpgrade
