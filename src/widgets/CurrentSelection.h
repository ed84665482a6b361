#pragma once

#include "base/Session.h"

#include <QObject>

// The current pair of the main window: the selected student and half-year with the level
// and lock of its master data. The main window makes the pair (see StudentPair) and sets
// it here; the pages follow it (DataPage::follow), and the master-data page tells it when
// the level or the lock is edited.
class CurrentSelection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const CurrentPair &pair() const { return m_pair; }
    void setPair(const CurrentPair &pair);
    void setLevelAndLock(const LevelAndLock &levelAndLock);

signals:
    void pairChanged(const CurrentPair &pair);
    void levelAndLockChanged(const LevelAndLock &levelAndLock);

private:
    CurrentPair m_pair;
};
