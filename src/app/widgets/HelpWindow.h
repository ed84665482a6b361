#pragma once

#include <QDialog>

class QTextBrowser;
struct Session;

// The short help behind F1 and "Hilfe": the first password, where the data lie, how to
// back them up, the daily keys and the command line. Shown modally; Esc or "Schließen"
// closes it.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(const Session &session, QWidget *parent = nullptr);

    // The help as shown, for the data folder of the running program.
    static QString helpText(const QString &dataFolder);

    QTextBrowser *textBox() const { return m_text; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Session &m_session;
    QTextBrowser *m_text = nullptr;
};
