/*
 * Keeps observers in one list in the order they were added and calls those whose name matches a
 * post. Ids identify them across changes to the list, which has no lock.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace rodozidi {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler)
{
    if (handler)
        m_observers.push_back({ owner, name, std::move(handler), m_nextId++ });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    // An empty name matches all of this owner's observers.
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner && (name.empty() || o.name == name); });
}

void NotificationCenter::post(const std::string& name, const std::any& object)
{
    // Collected up front, so observers added during this post wait for the next one.
    std::vector<std::uint64_t> ids;
    for (const auto& o : m_observers)
        if (o.name == name)
            ids.push_back(o.id);
    for (auto id : ids) {
        // Looked up again: an earlier observer may have removed this one.
        const auto it = std::find_if(m_observers.begin(), m_observers.end(), [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end())
            continue;
        // A copy, because the handler may change m_observers and destroy the stored one while it
        // runs.
        Handler handler = it->handler;
        handler(object);
    }
}

} // namespace rodozidi
