/*
 * Keeps the shared pair and signals its changes: setPair() on every call, setLevelAndLock() only
 * when the value differs.
 */
#include "widgets/CurrentSelection.h"

void CurrentSelection::setPair(const CurrentPair &pair)
{
    m_pair = pair;
    emit pairChanged(m_pair);
}

void CurrentSelection::setLevelAndLock(const LevelAndLock &levelAndLock)
{
    if (m_pair.masterData == levelAndLock)
        return;
    m_pair.masterData = levelAndLock;
    emit levelAndLockChanged(levelAndLock);
}
