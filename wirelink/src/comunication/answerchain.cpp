// The answer families' registry and the dispatch's walk through them.
#include "answerchain.h"

#include <array>

namespace answerchain {

namespace {

// Filled while the library loads, before any WireLink exists; read only afterwards.
std::array<Handler, FamilyCount> &handlers()
{
    static std::array<Handler, FamilyCount> table{};
    return table;
}

} // namespace

bool registerFamily(Family family, Handler handler)
{
    if (family < 0 || family >= FamilyCount)
        return false;
    handlers()[family] = handler;
    return true;
}

Handler handler(Family family)
{
    if (family < 0 || family >= FamilyCount)
        return nullptr;
    return handlers()[family];
}

std::unique_ptr<Context> process(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values)
{
    for (const Handler handle : handlers()) {
        if (!handle)
            continue;
        Context *built = nullptr;
        const bool made = handle(package, keys, values, built);
        std::unique_ptr<Context> record(built);
        // A record without true is outside the contract: it is dropped, and the walk goes on.
        if (made && record)
            return record;
    }
    return nullptr;
}

} // namespace answerchain
