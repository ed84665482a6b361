#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The rules of choosing a student and a school half-year that need no window: the list of
// half-years the main window offers and the banner line. How a choice becomes the current
// pair is StudentPair's.
namespace Selection {

// "2020/21-1", "2020/21-2", … "2030/31-2": each school year, first half then second.
QStringList schoolYears();

// The banner line for the current pair: "Schüler: " for "männlich", "Schülerin: " for any
// other gender, empty included.
QString bannerText(const QString &geschlecht, const QString &vorname, const QString &name, const QString &schuljahr);

} // namespace Selection
