#include "reports/SupportPlan.h"

#include "base/DatabaseFailure.h"
#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "data/Transaction.h"
#include "goals/GoalCollection.h"
#include "reports/PrintConventions.h"
#include "reports/engine/TextLayout.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString DATA_SET = u"RDFoerderziel"_s;

// The goal columns of FOERDERZIEL in the order the plan prints them.
constexpr const char16_t *GOAL_COLUMNS[] = {u"FOERDERART", u"FOERDERBEREICH", u"FOERDERZIEL", u"MASSNAHMEN",
                                            u"EVALUATION"};

const QString SIGNATURE_LINE = u"___________________________"_s;

// An object that prints only while a flag variable is true.
ReportObject shownWhen(ReportObject object, const QString &flag)
{
    object.beforePrint = [flag](ReportObject &self, Report &report) { self.visible = report.flag(flag); };
    return object;
}

ReportObject goalText(const QString &name, double left, const QString &field)
{
    ReportObject o = fieldText(name, QRectF(left, 9, 66, 19), field, arial(10));
    o.autoHeight = true;
    return o;
}

} // namespace

Report supportPlanLayout(const QString &pfad)
{
    Report report(u"Förderplan"_s);
    ReportPage page = ReportPage::a4Landscape(u"Page1"_s, 10);

    SchoolHeaderLayout header;
    header.heightMm = 56;
    header.nameRect = QRectF(9, 0, 105, 7);
    header.textName = u"Memo51"_s;
    header.textRect = QRectF(9, 9, 105, 16);
    header.pictureName = u"Picture1"_s;
    header.pictureRect = QRectF(237, 0, 40, 24);
    header.lineLeftMm = 1;
    header.lineTopMm = 26;
    header.lineLengthMm = 275;
    Band pageHeader = schoolHeaderBand(header, pfad);
    // Names as long as their columns allow take a smaller size before they are cut.
    ReportObject studentLine = text(u"Memo15"_s, QRectF(75, 37, 130, 6), u"[SCHUELER]"_s, arial(14), HAlign::Center);
    studentLine.fitMinPointSize = READABLE_FLOOR_PT;
    pageHeader.objects += {
        text(u"Memo4"_s, QRectF(75, 28, 130, 6), u"Primäre Förderziele"_s, arial(14), HAlign::Center),
        studentLine,
        text(u"Memo6"_s, QRectF(1, 50, 29, 5), u"Förderbereich"_s, arial(10, true)),
        text(u"Memo7"_s, QRectF(70, 50, 29, 5), u"Förderziel"_s, arial(10, true)),
        text(u"Memo8"_s, QRectF(141, 50, 29, 5), u"Maßnahmen"_s, arial(10, true)),
        // In line with the other three headings.
        text(u"Memo9"_s, QRectF(210, 50, 29, 5), u"Evaluation"_s, arial(10, true)),
    };

    Band data;
    data.name = u"MasterData1"_s;
    data.kind = BandKind::MasterData;
    data.heightMm = 33;
    data.canGrow = true;
    // A goal block taller than a page (a goal of many short lines) continues on the next.
    data.canSplit = true;
    data.dataSet = DATA_SET;
    FontSpec heading {u"Calibri"_s, 12, false, true, true};
    data.objects = {
        fieldText(u"RDFoerderzielFOERDERART"_s, QRectF(5, 2, 162, 5), u"FOERDERART"_s, heading),
        goalText(u"RDFoerderzielFOERDERBEREICH"_s, 1, u"FOERDERBEREICH"_s),
        goalText(u"RDFoerderzielFOERDERZIEL"_s, 70, u"FOERDERZIEL"_s),
        goalText(u"Memo1"_s, 141, u"MASSNAHMEN"_s),
        goalText(u"Memo2"_s, 210, u"EVALUATION"_s),
    };

    Band footer;
    footer.name = u"Footer1"_s;
    footer.kind = BandKind::Footer;
    footer.heightMm = 22;
    footer.objects = {
        text(u"Memo5"_s, QRectF(5, 10, 25, 6), u"[DATUM]"_s),
        text(u"Memo3"_s, QRectF(40, 12, 64, 10), SIGNATURE_LINE + u"\nUnterschrift"_s),
        shownWhen(text(u"Memo10"_s, QRectF(112, 12, 65, 10), SIGNATURE_LINE + u"\nUnterschrift Schulleitung"_s),
                  u"UNTERSCHRIFT_SCHULLEITUNG"_s),
    };

    Band pageFooter;
    pageFooter.name = u"PageFooter1"_s;
    pageFooter.kind = BandKind::PageFooter;
    pageFooter.heightMm = 6;
    pageFooter.objects = {
        shownWhen(text(u"Memo17"_s, QRectF(1, 0, 37, 5), u"erstellt am [Date]"_s), u"ERSTELLT_AM"_s),
        text(u"Page"_s, QRectF(238, 0, 38, 5), u"Seite [Page]/[TotalPages]"_s, arial(10), HAlign::Right),
    };

    page.bands = {pageHeader, data, footer, pageFooter};
    report.pages = {page};
    return report;
}

Outcome<QList<Row>> fillSupportGoals(const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair,
                                     const QString &foerderzielJahr)
{
    using Goals = Outcome<QList<Row>>;
    const GoalQuery query = currentGoalQuery(settings, pair, foerderzielJahr);
    const Outcome<QList<GoalRow>> collected = collectGoals(db, query, printGoalOptions(settings.ENGLISCH_Anzeigen));
    if (!collected)
        return Goals::failure(collected);
    const QList<GoalRow> &goals = collected.value();

    QStringList columns;
    for (const char16_t *column : GOAL_COLUMNS)
        columns.append(QString::fromUtf16(column));

    // Several copies of the program may print at once (a school's server). Each print
    // replaces only its own student's rows and reads them back in the same transaction, so it
    // never sees another print's rows, and prints of different students never wait for each
    // other. Two prints of the same student take turns: the second one is told of the
    // concurrent update and tries again.
    QList<Row> rows;
    const Outcome<> outcome = Transaction::runTakingTurns(db, [&] {
        rows.clear();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const auto failed = [&q] { return databaseFailure(q.lastError()); };
        q.prepare(u"DELETE FROM FOERDERZIEL WHERE SCHUELER_ID = ?"_s);
        q.addBindValue(pair.SCHUELER_ID);
        if (!q.exec())
            return failed();
        if (!q.prepare(u"INSERT INTO FOERDERZIEL (SCHUELER_ID, FOERDERART, FOERDERBEREICH, FOERDERZIEL, "
                       u"MASSNAHMEN, EVALUATION) VALUES (?, ?, ?, ?, ?, ?)"_s))
            return failed();
        for (const GoalRow &goal : goals) {
            for (const QVariant &value : QVariantList {pair.SCHUELER_ID, goal.heading, goal.FOERDERBEREICH,
                                                       goal.FOERDERZIEL, goal.MASSNAHMEN, goal.EVALUATION})
                q.addBindValue(value);
            if (!q.exec())
                return failed();
        }
        q.prepare(u"SELECT %1 FROM FOERDERZIEL WHERE SCHUELER_ID = ? ORDER BY ID"_s.arg(columns.join(u", ")));
        q.addBindValue(pair.SCHUELER_ID);
        if (!q.exec())
            return failed();
        while (q.next()) {
            Row row;
            for (int i = 0; i < columns.size(); ++i)
                row.insert(columns[i], q.value(i));
            rows.append(row);
        }
        if (q.lastError().isValid())
            return failed();
        return Outcome<>();
    });
    if (!outcome)
        return Goals::failure(outcome);
    return rows;
}

Outcome<> fillSupportPlan(Report &report, const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair,
                          const QList<Row> &goals)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    if (const Outcome<bool> found = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !found)
        return Outcome<>::failure(found);

    setHeaderVariables(report, schoolHeader(settings, &stammdaten));
    setFooterFlags(report, settings);
    report.setVariable(u"SCHUELER"_s,
                       isolated(pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME) + u' ' + pair.SCHULJAHR.left(7));
    const QVariant date = stammdaten.value(u"FOERDER_DATUM");
    report.setVariable(u"DATUM"_s, date.isNull() ? QString() : date.toDate().toString(u"dd.MM.yyyy"_s));
    report.setRows(DATA_SET, goals);
    return {};
}

QString supportPlanFileName(const CurrentPair &pair)
{
    return FileFolders::safeFileName(
        {u"Förderplan"_s, pair.SCHUELER_VORNAME, pair.SCHUELER_NAME, pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
}

Outcome<PreparedReport> prepareSupportPlan(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                           const CurrentPair &pair, const QString &foerderzielJahr)
{
    const Outcome<QList<Row>> goals = fillSupportGoals(db, settings, pair, foerderzielJahr);
    if (!goals)
        return Outcome<PreparedReport>::failure(goals);
    Report report = supportPlanLayout(session.PFAD);
    if (const Outcome<> filled = fillSupportPlan(report, db, settings, pair, goals.value()); !filled)
        return Outcome<PreparedReport>::failure(filled);
    PreparedReport prepared = report.prepare();
    prepared.fileName = supportPlanFileName(pair);
    return prepared;
}

} // namespace report
