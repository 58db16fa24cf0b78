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

std::unique_ptr<Context> process(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                                 const Asked &asked)
{
    for (int family = 0; family < FamilyCount; ++family) {
        const Handler handle = handlers()[family];
        if (!handle)
            continue;
        Context *built = nullptr;
        const bool made = handle(package, keys, values, built);
        std::unique_ptr<Context> record(built);
        if (asked)
            asked(Family(family), keys, values, made ? record.get() : nullptr);
        // A record without true is outside the contract: it is dropped, and the walk goes on.
        if (made && record)
            return record;
    }
    return nullptr;
}

} // namespace answerchain
