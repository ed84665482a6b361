#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
struct Session;

// The about window "Info": program version, where to send questions, the web site and
// the warranty notice. Lives as long as its parent and is shown modally; Esc closes it.
class InfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit InfoWindow(const Session &session, QWidget *parent = nullptr);

    // The new e-mail that the contact link opens, subject and body prefilled.
    static QUrl contactMailUrl();
    static QUrl webUrl();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showVersion();
    void centreOnScreen();

    const Session &m_session;
    QLabel *m_versionLabel = nullptr;
    QPlainTextEdit *m_textBox = nullptr;
};
