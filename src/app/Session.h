#pragma once

#include <QDateTime>
#include <QString>

// The values of the running program that are not settings: where the data live, the
// version text, the screen scale and the current student and school half-year.
// Created once by the program entry and handed by reference to whoever needs it.
struct Session
{
    QString PFAD;             // data folder, with closing separator
    QString VERSIONSNUMMER;   // "Version 1.4.2"
    double fSkalierung = 1.0; // primary screen's dots per inch / 96
    bool PW_AENDERN = false;  // a default password is in use: the user must change it
    // The session is made at start, so this is the program's start time: a refreshed
    // master-data sheet takes it as its signature date.
    QDateTime startedAt = QDateTime::currentDateTime();

    // The current pair: selected student and school half-year.
    int SCHUELER_ID = 0;
    QString SCHUELER_VORNAME;
    QString SCHUELER_NAME;
    QString SCHULJAHR;
    bool SCHUELER_SPRACHE = false;
    // The school year (2020/21) whose support goals the support-goals page shows or prints.
    QString FOERDERZIEL_JAHR;

    // Level and lock of the current master-data record.
    QString STUFE;
    bool GESPERRT = false;
};
