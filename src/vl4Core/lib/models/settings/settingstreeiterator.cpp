#include "models/settings/settingstreeiterator.h"

#include "models/settings/amenu.h"

SettingsTreeIterator::SettingsTreeIterator(AMenu& root)
{
    m_stack.append(Frame{{&root}, 0, 0});
    settle();
}

// Drops the ranges and frames that are used up, so that hasNext() is exact.
void SettingsTreeIterator::settle()
{
    while (!m_stack.isEmpty()) {
        Frame& top = m_stack.last();
        while (top.range < top.ranges.size() && top.position >= top.ranges.at(top.range)->size()) {
            ++top.range;
            top.position = 0;
        }
        if (top.range < top.ranges.size() || m_stack.size() == 1)
            return;
        m_stack.removeLast();
    }
}

bool SettingsTreeIterator::hasNext() const
{
    const Frame& top = m_stack.last();
    return top.range < top.ranges.size() && top.position < top.ranges.at(top.range)->size();
}

SettingsNode* SettingsTreeIterator::next()
{
    if (!hasNext())
        return nullptr;
    Frame& top = m_stack.last();
    SettingsNode* node = &(*top.ranges.at(top.range))[top.position++];

    Frame children;
    for (const QString& name : node->menuNames()) {
        auto group = node->variants().find(name);
        if (group != node->variants().end() && !group->isEmpty())
            children.ranges.append(&group.value());
    }
    if (!children.ranges.isEmpty())
        m_stack.append(children);
    settle();
    return node;
}
