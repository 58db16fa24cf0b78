// The registry of the answer handlers of the dispatch.
#include "answerchain.h"

#include <array>

namespace answerchain {

namespace {

// Filled while the library loads, before any WireLink exists; read only afterwards.
std::array<Factory, FamilyCount> &factories()
{
    static std::array<Factory, FamilyCount> table{};
    return table;
}

} // namespace

bool registerFamily(Family family, Factory factory)
{
    if (family < 0 || family >= FamilyCount)
        return false;
    factories()[family] = factory;
    return true;
}

std::unique_ptr<AnswerHandler> create(Family family)
{
    if (family < 0 || family >= FamilyCount || !factories()[family])
        return nullptr;
    return factories()[family]();
}

} // namespace answerchain
