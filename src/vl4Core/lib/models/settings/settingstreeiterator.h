#pragma once

#include <QList>
#include <QPair>

class AMenu;
class SettingsNode;

// Walks a whole settings tree in pre-order: a node, then every group of its
// variants (chosen or not), then its next sibling.
class SettingsTreeIterator
{
public:
    explicit SettingsTreeIterator(AMenu& root);

    bool hasNext() const;
    SettingsNode* next();

private:
    struct Frame
    {
        QList<AMenu*> ranges;
        int range = 0;
        int position = 0;
    };
    void settle();

    QList<Frame> m_stack;
};
