#include "reports/widgets/ExtrasPage.h"

#include "base/FileFolders.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "reports/widgets/PrintAll.h"
#include "reports/widgets/SchoolHeaderQuestion.h"
#include "reports/widgets/SupplementSheetPrint.h"
#include "students/CarryOver.h"
#include "students/MasterData.h"
#include "students/StudentPair.h"
#include "widgets/DateField.h"
#include "widgets/RecordBinder.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The remarks of the sheet: their captions, boxes and columns.
struct RemarkBox
{
    std::u16string_view labelName;
    std::u16string_view caption;
    QPoint labelAt;
    std::u16string_view boxName;
    QRect box;
    std::u16string_view column;
};

const RemarkBox REMARKS[] = {
    {u"Label198", u"Beiblatt Bemerkung Arbeitsverhalten", {3, 8}, u"DBMemo5", {0, 27, 834, 93}, u"BEMERKUNG1"},
    {u"Label199", u"Beiblatt Bemerkung Sozialverhalten", {3, 126}, u"DBMemo6", {3, 145, 834, 93}, u"BEMERKUNG2"},
};

constexpr int REMARK_LENGTH = 600;
// Right of the remarks and the last large button.
constexpr int RIGHT_MARGIN = 3;
// The page narrows to this on a small screen, the large buttons with it.
constexpr int NARROWEST = 760;

struct Choice
{
    std::u16string_view name;
    std::u16string_view caption;
    QRect rect;
    std::array<std::u16string_view, 3> items; // empty: not there
};

const Choice AUSGABE = {u"RadioGroup18", u"Ausgabe", {3, 275, 99, 69}, {u"drucken", u"PDF", u"RTF(Word)"}};
const Choice OEFFNEN = {u"RadioGroup19", u"direkt öffnen", {108, 275, 99, 69}, {u"Ja", u"Nein", {}}};

enum class Action { Save, Cancel, Sheet, PrintAll, PrintAllStudents, TakeOver };

struct ActionButton
{
    std::u16string_view name;
    std::u16string_view caption;
    QRect rect;
    Action action;
    bool large; // caption wraps
};

const ActionButton BUTTONS[] = {
    {u"Button17", u"Speichern", {250, 248, 75, 25}, Action::Save, false},
    {u"Button57", u"Abbruch", {342, 248, 75, 25}, Action::Cancel, false},
    {u"Button15", u"Beiblatt Zeugnis", {213, 279, 130, 66}, Action::Sheet, true},
    {u"BitBtn1", u"alle Formulare", {360, 279, 137, 66}, Action::PrintAll, true},
    {u"BitBtn2", u"alle Formulare/alle Schüler", {517, 279, 140, 66}, Action::PrintAllStudents, true},
    {u"BitBtn4", u"Übernehme alle Daten aus dem Vorjahr", {676, 279, 161, 66}, Action::TakeOver, true},
};

const QString TAKE_OVER_QUESTION =
    u"Alle Daten vom Schüler aus dem Vorjahr übernehmen(Achtung: Daten werden überschrieben)?"_s;
const QString TAKEN_OVER = u"Daten sind vom Vorjahr übernommen worden"_s;

QGroupBox *choiceGroup(const Choice &choice, QWidget *parent, QList<QRadioButton *> *buttons)
{
    auto *group = new QGroupBox(str(choice.caption), parent);
    group->setObjectName(str(choice.name));
    group->setGeometry(choice.rect);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (std::u16string_view item : choice.items) {
        if (item.empty())
            continue;
        auto *radio = new QRadioButton(str(item), group);
        radio->setObjectName(str(choice.name) + u'_' + QString::number(buttons->size()));
        layout->addWidget(radio);
        buttons->append(radio);
    }
    buttons->first()->setChecked(true);
    return group;
}

// A push button whose caption wraps within the button.
QPushButton *makeButton(const ActionButton &entry, QWidget *parent)
{
    const QString caption = str(entry.caption);
    auto *button = new QPushButton(parent);
    button->setObjectName(str(entry.name));
    button->setAccessibleName(caption);
    button->setGeometry(entry.rect);
    if (!entry.large) {
        button->setText(caption);
        return button;
    }
    auto *layout = new QVBoxLayout(button);
    auto *label = new QLabel(caption, button);
    label->setObjectName(str(entry.name) + u"Caption"_s);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return button;
}

} // namespace

ExtrasPage::ExtrasPage(Settings &settings, Session &session, const QSqlDatabase &database, QWidget *parent)
    : RecordPage(settings, session, database, u"STAMMDATEN"_s, parent)
    , m_printSession(session)
    , m_output(this, session.PFAD)
{
    setObjectName(u"TabSheet35"_s);
    buildPage();
    connect(m_binder, &RecordBinder::edited, this, [this](const QString &column) {
        if (column == u"BEIBLATT_DATUM")
            dateChanged();
    });
}

ExtrasPage::~ExtrasPage() = default;

void ExtrasPage::buildPage()
{
    QWidget *content = scrollingContent();
    content->setMinimumSize(NARROWEST, 350);
    content->installEventFilter(this);

    for (const RemarkBox &remark : REMARKS) {
        auto *label = new QLabel(str(remark.caption), content);
        label->setObjectName(str(remark.labelName));
        label->move(remark.labelAt);
        auto *box = new QPlainTextEdit(content);
        box->setObjectName(str(remark.boxName));
        box->setAccessibleName(str(remark.caption));
        box->setGeometry(remark.box);
        box->setTabChangesFocus(true);
        label->setBuddy(box);
        m_binder->bind(box, str(remark.column), REMARK_LENGTH);
        (remark.column == u"BEMERKUNG1" ? m_bemerkung1 : m_bemerkung2) = box;
    }

    auto *dateLabel = new QLabel(u"Unterschriftsdatum"_s, content);
    dateLabel->setObjectName(u"Label511"_s);
    dateLabel->move(6, 253);
    m_datum = new DateField(content);
    m_datum->setObjectName(u"DateTimePicker1"_s);
    m_datum->setAccessibleName(u"Unterschriftsdatum"_s);
    m_datum->setGeometry(108, 248, 130, 21);
    dateLabel->setBuddy(m_datum);
    m_binder->bind(m_datum, u"BEIBLATT_DATUM"_s);

    choiceGroup(AUSGABE, content, &m_ausgabe);
    QList<QRadioButton *> oeffnen;
    choiceGroup(OEFFNEN, content, &oeffnen);
    m_oeffnenJa = oeffnen.first();

    for (const ActionButton &entry : BUTTONS) {
        QPushButton *button = makeButton(entry, content);
        if (entry.large)
            m_largeButtons.append(button);
        connect(button, &QPushButton::clicked, this, [this, action = entry.action] {
            switch (action) {
            case Action::Save:
                post();
                break;
            case Action::Cancel:
                cancel();
                break;
            case Action::Sheet:
                printSheet();
                break;
            case Action::PrintAll:
                printAll(false);
                break;
            case Action::PrintAllStudents:
                printAll(true);
                break;
            case Action::TakeOver:
                takeOverAll();
                break;
            }
        });
    }
}

bool ExtrasPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_bemerkung1->parentWidget())
        fitToWidth(static_cast<QWidget *>(watched)->width());
    return RecordPage::eventFilter(watched, event);
}

void ExtrasPage::fitToWidth(int width)
{
    for (const RemarkBox &remark : REMARKS) {
        QPlainTextEdit *box = remark.column == u"BEMERKUNG1" ? m_bemerkung1 : m_bemerkung2;
        box->resize(std::min(remark.box.width(), width - RIGHT_MARGIN - box->x()), box->height());
    }
    // The row keeps its drawn places where they fit and shrinks evenly where not.
    int first = width;
    int end = 0;
    for (const ActionButton &entry : BUTTONS) {
        if (entry.large) {
            first = std::min(first, entry.rect.left());
            end = std::max(end, entry.rect.right() + 1);
        }
    }
    const int drawnSpan = end - first;
    const double scale = std::min(1.0, double(width - RIGHT_MARGIN - first) / drawnSpan);
    int i = 0;
    for (const ActionButton &entry : BUTTONS) {
        if (!entry.large)
            continue;
        const int left = first + int((entry.rect.left() - first) * scale);
        const int right = first + int((entry.rect.right() + 1 - first) * scale);
        m_largeButtons.at(i++)->setGeometry(left, entry.rect.top(), right - left, entry.rect.height());
    }
}

void ExtrasPage::showPage()
{
    leaveBeforeLoading();
    Messages::show(MasterData::Stammdaten_showExecute(m_record, m_db, m_settings, m_session, m_pair));
    m_binder->refresh();
}

TAusgabe ExtrasPage::ausgabe() const
{
    for (qsizetype i = 0; i < m_ausgabe.size(); ++i)
        if (m_ausgabe[i]->isChecked())
            return TAusgabe(i);
    return TAusgabe::drucken;
}

bool ExtrasPage::direktOeffnen() const
{
    return m_oeffnenJa->isChecked();
}

void ExtrasPage::dateChanged()
{
    // The signature date is stored at once, with whatever else is pending in the record.
    if (m_record.state() != Record::State::Inactive)
        post();
}

void ExtrasPage::printSheet()
{
    if (!saveBeforePrinting())
        return;
    drucke_beiblatt(m_printSession, {m_db, m_settings, m_session}, m_output, m_preview, m_pair, ausgabe(),
                    direktOeffnen());
}

bool ExtrasPage::choosePrinter()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QPrinter printer;
    if (m_settings.IPRINTER >= 0 && m_settings.IPRINTER < printers.size())
        printer.setPrinterName(printers[m_settings.IPRINTER].printerName());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Drucker einrichten"_s);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (qsizetype i = 0; i < printers.size(); ++i)
        if (printers[i].printerName() == printer.printerName())
            m_settings.IPRINTER = int(i);
    return true;
}

void ExtrasPage::printAll(bool allStudents)
{
    if (!saveBeforePrinting() || !m_composite)
        return;
    const TAusgabe kind = ausgabe();
    const bool direkt = direktOeffnen();

    QList<CurrentPair> students;
    if (allStudents) {
        const Outcome<QList<CurrentPair>> active = StudentPair::active(m_db, m_pair.SCHULJAHR);
        if (!Messages::show(active))
            return;
        students = active.value();
    } else {
        students = {m_pair};
    }
    // Asked before the printer or the file is chosen, which would be chosen in vain.
    if (!confirmSchoolHeader(m_printSession, {m_db, m_settings, m_session}, students))
        return;
    if (kind == TAusgabe::drucken && !choosePrinter())
        return;

    QString path;
    if (kind != TAusgabe::drucken) {
        const QString name = allStudents ? FileFolders::safeFileName({u"Alle Formulare"_s, m_pair.SCHULJAHR})
                                         : FileFolders::safeFileName({u"Alle Formulare"_s, m_pair.SCHUELER_VORNAME,
                                                                      m_pair.SCHUELER_NAME, m_pair.SCHULJAHR});
        path = m_output.chooseFile(kind, name);
        if (path.isEmpty())
            return;
    }

    QProgressDialog progress(this);
    progress.setObjectName(u"PrintAllProgress"_s);
    progress.setWindowTitle(u"alle Formulare"_s);
    progress.setCancelButtonText(u"Abbrechen"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, int(students.size()));
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RunResult result =
        printAllForms({m_db, m_settings, m_session}, *m_composite, students, kind, path,
                      [&progress](int done, int count, const CurrentPair *next) {
                          if (next)
                              progress.setLabelText(u"Schüler %1 von %2: %3 %4"_s.arg(done + 1).arg(count).arg(
                                  next->SCHUELER_VORNAME, next->SCHUELER_NAME));
                          progress.setValue(done);
                          QApplication::processEvents();
                          return !progress.wasCanceled();
                      });
    QApplication::restoreOverrideCursor();
    progress.close();

    switch (result.end) {
    case RunResult::End::Done:
        if (kind != TAusgabe::drucken)
            m_output.announce(kind, path, direkt);
        break;
    case RunResult::End::Failed:
        Messages::error(result.error);
        break;
    case RunResult::End::Cancelled:
    case RunResult::End::NothingToWrite:
        break;
    }
}

void ExtrasPage::takeOverAll()
{
    if (!Messages::ask(TAKE_OVER_QUESTION, Messages::Answer::No))
        return;
    if (Messages::show(CarryOver::takeOverAllTables(m_db, m_pair.SCHUELER_ID, m_pair.SCHULJAHR)))
        Messages::information(TAKEN_OVER);
}

} // namespace report
