/*
 * Keeps a stretch as the row's last item and inserts buttons and gaps before it, so the row fills
 * from the left in call order.
 */
#include "widgets/PageButtonBar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

PageButtonBar::PageButtonBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Schaltflaechen"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 6, 8, 2);
    m_row->addStretch(1);
}

QPushButton *PageButtonBar::add(const QString &caption, const QString &objectName)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Without the mnemonic mark, as the screen reader says it.
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    m_row->insertWidget(m_row->count() - 1, button);
    return button;
}

void PageButtonBar::addGap()
{
    // The stretch sits at count() - 1: with two buttons the row has three items, and the gap goes
    // in at 2.
    m_row->insertSpacing(m_row->count() - 1,
                         3 * style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal));
}
