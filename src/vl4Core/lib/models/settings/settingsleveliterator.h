#pragma once

#include <QList>

class AMenu;
class SettingsNode;

// Walks a settings tree level by level: the root's nodes, then the nodes of
// their variants' groups, and so on.
class SettingsLevelIterator
{
public:
    explicit SettingsLevelIterator(AMenu& root);

    bool hasNext() const;
    SettingsNode* next();

private:
    QList<SettingsNode*> m_level;
    QList<SettingsNode*> m_nextLevel;
    int m_position = 0;
};
