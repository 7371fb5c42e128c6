#pragma once

#include <QRecursiveMutex>

// What a load that ends on a pool thread may reach of the model that started it. The load holds the
// receiver (by shared pointer), never the model itself; the model's destructor calls release(), which
// waits for a hand-over under way, after which the load finds no model and keeps its result to itself.
template<typename Model>
class LoadReceiver
{
public:
    explicit LoadReceiver(Model* model) : m_model(model) {}

    void release()
    {
        QMutexLocker locker(&m_mutex);
        m_model = nullptr;
    }

    // Calls hand(model) while the model lives, holding its destruction back for the call; false
    // when the model is gone. Recursive, so a model that reloads from its own hand-over does not
    // lock itself out.
    template<typename Hand>
    bool withModel(Hand&& hand)
    {
        QMutexLocker locker(&m_mutex);
        if (!m_model)
            return false;
        hand(m_model);
        return true;
    }

private:
    QRecursiveMutex m_mutex;
    Model* m_model;
};
