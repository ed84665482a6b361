#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

// The rules of choosing a student and a school half-year that need no window: the list of
// half-years the main window offers and the banner line. How a choice becomes the current
// pair is StudentPair's.
namespace Selection {

// The half-years the main window offers on the day today: from "2020/21-1" to the second
// half of the fifth school year after today's, each school year first half then second.
QStringList schoolYears(QDate today);

// The banner line for the current pair: "Schüler: " for "männlich", "Schülerin: " for any
// other gender, empty included.
QString bannerText(const QString &geschlecht, const QString &vorname, const QString &name, const QString &schuljahr);

// The main window's title: "Kalvio (" + version + ")", led by the student and half-year in
// front ("Anna Becker – 2021/22-1 – "), so that the task bar and the window list tell whose
// plan is open. Without a student only the program and version.
QString windowTitle(const QString &vorname, const QString &name, const QString &schuljahr, const QString &version);

} // namespace Selection
