// The latest pen samples of a stroke in a fixed number of slots, and their mean, which the pencil
// draws to instead of the raw pen position.
#pragma once

#include <QPointF>
#include <QVector>

struct StrokeSample
{
    QPointF point;         // (0, 0) by default
    double pressure = 1.0;
};

// Logical sample i (0 the newest) lives in slot (head + i) mod capacity. The first push of a
// stroke fills every slot, so the mean starts at the first sample and moves towards the pen;
// dropping the oldest one by one at the pen's lift lets the mean converge on the last sample.
// A ring of capacity 0 holds nothing: pushes are lost, and every read gives a default sample.
class StrokeSampleRing
{
public:
    StrokeSampleRing() = default;

    // capacity slots (old ones kept where they exist, new ones default), head and count 0.
    void reset(int capacity);
    void push(const StrokeSample &sample);
    // Samples pushed and not yet dropped; false right after a reset whatever the slots hold.
    bool hasSamples() const { return m_count > 0; }
    // Logical sample i, 0 <= i < capacity; a default sample for any other i.
    StrokeSample at(int i) const;
    // The mean of all capacity slots (not only the counted ones); the pressure summed and divided
    // in single precision.
    StrokeSample average() const;
    // One sample less: the newest is copied over the oldest still counted. Nothing when empty.
    void dropOldest();

    int capacity() const { return m_slots.size(); }
    int count() const { return m_count; }

private:
    int slotOf(int i) const { return (m_head + i) % m_slots.size(); }

    QVector<StrokeSample> m_slots;
    int m_head = 0;  // slot of the newest sample
    int m_count = 0; // at most the capacity
};
