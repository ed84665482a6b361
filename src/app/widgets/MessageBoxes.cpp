#include "app/widgets/MessageBoxes.h"

#include "app/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBoxes {

void install()
{
    Messages::setHandler([](Messages::Kind kind, const QString &text) {
        QWidget *parent = QApplication::activeWindow();
        const QString title = QApplication::applicationName();
        switch (kind) {
        case Messages::Kind::Information:
            QMessageBox::information(parent, title, text, QMessageBox::Ok);
            return false;
        case Messages::Kind::Error:
            QMessageBox::critical(parent, title, text, QMessageBox::Ok);
            return false;
        case Messages::Kind::Question:
            return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                == QMessageBox::Yes;
        }
        return false;
    });
}

} // namespace MessageBoxes
