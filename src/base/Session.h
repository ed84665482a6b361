#pragma once

#include <QDateTime>
#include <QString>

// The values of the running program that are not settings: where the data live, the
// version text and the screen scale. Created once by the program entry and handed by
// reference to whoever needs it. The current student and half-year are not part of it: the
// main window owns them and hands them to its pages as a CurrentPair.
struct Session
{
    QString PFAD; // data folder, with closing separator
    QString VERSIONSNUMMER; // "Version 1.4.2"
    double fSkalierung = 1.0; // primary screen's dots per inch / 96
    bool PW_AENDERN = false; // a default password is in use: the user must change it
    // The session is made at start, so this is the program's start time: a refreshed
    // master-data sheet takes it as its signature date.
    QDateTime startedAt = QDateTime::currentDateTime();
    // The teacher chose to print although the school header still shows the placeholders of a
    // new installation: the further prints of this run go without asking again.
    bool placeholdersAccepted = false;
};

// Level and lock of a half-year's master-data record, as loading or editing it gives them.
struct LevelAndLock
{
    QString STUFE;
    bool GESPERRT = false;

    bool operator==(const LevelAndLock &) const = default;
};

// The current pair, the selected student and school half-year, with what the pages need
// to know about it: the speech-support focus and the level and lock of its master data.
// The main window makes it on each selection and hands a copy to the pages.
struct CurrentPair
{
    int SCHUELER_ID = 0;
    QString SCHUELER_VORNAME;
    QString SCHUELER_NAME;
    QString SCHULJAHR;
    bool SCHUELER_SPRACHE = false;
    LevelAndLock masterData;

    bool operator==(const CurrentPair &) const = default;
};
