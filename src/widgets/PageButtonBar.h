#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The buttons of a rating or grid page in one row above the page's scroll box: they do not
// scroll away, and on a narrow screen they stay in reach instead of lying beside the
// content. Groups of buttons stand apart; the row keeps to the left.
class PageButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageButtonBar(QWidget *parent = nullptr);

    // A button at the end of the row, named for tests and the screen reader.
    QPushButton *add(const QString &caption, const QString &objectName);
    // The next button starts a new group.
    void addGap();

private:
    QHBoxLayout *m_row = nullptr;
};
