/*
 * Shows messages and questions as modal boxes and turns the button pressed into a bool. install()
 * hands show() to Messages; each call of show() builds a box with create() over the active window
 * and passes it to exec(), which waits, deletes it and returns the answer.
 */
#include "app/widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace MessageBoxes {

QMessageBox *create(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer, QWidget *parent)
{
    const QString title = QApplication::applicationName();
    switch (kind) {
    case Messages::Kind::Information:
        return new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    case Messages::Kind::Error:
        return new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    case Messages::Kind::Question:
        break;
    }
    auto *box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(defaultAnswer == Messages::Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    const Messages::Captions &captions = Messages::captions();
    // An empty caption leaves the text Qt gave the button.
    if (!captions.yes.isEmpty())
        box->button(QMessageBox::Yes)->setText(captions.yes);
    if (!captions.no.isEmpty())
        box->button(QMessageBox::No)->setText(captions.no);
    return box;
}

bool exec(QMessageBox *box, Messages::Kind kind)
{
    // The parent window may go while the box is open; it then takes the box with it.
    const QPointer<QMessageBox> guard(box);
    const int answer = box->exec();
    // Null if the parent has already deleted the box, and then this does nothing; otherwise the
    // box ends here, so it must come from new and callers must not touch it afterwards.
    delete guard.data();
    return kind == Messages::Kind::Question && answer == QMessageBox::Yes;
}

bool show(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer)
{
    return exec(create(kind, text, defaultAnswer, QApplication::activeWindow()), kind);
}

void install()
{
    Messages::setHandler(&show);
}

} // namespace MessageBoxes
