#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The rules of choosing a student and a school half-year that need no window: the list of
// half-years the main window offers, the speech-support test and the banner line.
namespace Selection {

// "2020/21-1", "2020/21-2", … "2030/31-2": each school year, first half then second.
QStringList schoolYears();

// True when the support foci contain "SQ" as a whole word (delimited by blanks or the
// ends of the text): such students get the "Sprache" tab and the speech goals.
bool hasSpeechSupport(QStringView foerderschwerpunkt);

// The banner line for the current pair: "Schüler: " for "männlich", "Schülerin: " for any
// other gender, empty included.
QString bannerText(const QString &geschlecht, const QString &vorname, const QString &name, const QString &schuljahr);

} // namespace Selection
