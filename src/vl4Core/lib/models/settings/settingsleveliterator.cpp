#include "models/settings/settingsleveliterator.h"

#include "models/settings/amenu.h"

SettingsLevelIterator::SettingsLevelIterator(AMenu& root)
{
    for (SettingsNode& node : root)
        m_level.append(&node);
}

bool SettingsLevelIterator::hasNext() const
{
    return m_position < m_level.size() || !m_nextLevel.isEmpty();
}

SettingsNode* SettingsLevelIterator::next()
{
    if (m_position >= m_level.size()) {
        if (m_nextLevel.isEmpty())
            return nullptr;
        m_level = m_nextLevel;
        m_nextLevel.clear();
        m_position = 0;
    }
    SettingsNode* node = m_level.at(m_position++);
    for (const QString& name : node->menuNames()) {
        auto group = node->variants().find(name);
        if (group == node->variants().end())
            continue;
        for (SettingsNode& child : group.value())
            m_nextLevel.append(&child);
    }
    return node;
}
