// The pencil's ring of recent samples.
#include "strokesamplering.h"

#include <QtGlobal>

void StrokeSampleRing::reset(int capacity)
{
    // Old samples may survive in the slots; the zero count is what makes the next push overwrite
    // them all.
    m_slots.resize(qMax(0, capacity));
    m_head = 0;
    m_count = 0;
}

void StrokeSampleRing::push(const StrokeSample &sample)
{
    const int capacity = m_slots.size();
    if (capacity == 0)
        return;
    if (m_count == 0) {
        m_slots.fill(sample);
    } else {
        // The head steps backwards, so the former newest becomes logical sample 1 without any
        // copying. With capacity 4 it goes 0, 3, 2, 1, and in a full ring it lands on the oldest
        // sample.
        m_head = m_head == 0 ? capacity - 1 : m_head - 1;
        m_slots[m_head] = sample;
    }
    if (m_count < capacity)
        ++m_count;
}

StrokeSample StrokeSampleRing::at(int i) const
{
    if (i < 0 || i >= m_slots.size())
        return StrokeSample();
    return m_slots.at(slotOf(i));
}

StrokeSample StrokeSampleRing::average() const
{
    const int capacity = m_slots.size();
    if (capacity == 0)
        return StrokeSample();
    double x = 0.0;
    double y = 0.0;
    float pressure = 0.0f;
    for (int i = 0; i < capacity; ++i) {
        const StrokeSample &sample = m_slots.at(slotOf(i));
        x += sample.point.x();
        y += sample.point.y();
        pressure = float(double(pressure) + sample.pressure);
    }
    StrokeSample mean;
    mean.point = QPointF(x / capacity, y / capacity);
    mean.pressure = pressure / float(capacity);
    return mean;
}

void StrokeSampleRing::dropOldest()
{
    if (m_count == 0)
        return;
    // Once decremented, the count is the logical index of the oldest counted sample. With capacity
    // 4, count 4 and head 2, slot (2 + 3) mod 4 = 1 receives the newest.
    --m_count;
    m_slots[slotOf(m_count)] = m_slots.at(m_head);
}
