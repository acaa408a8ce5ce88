/*
 * Finds a board type's row in one constant table and takes from it the default baud rate or the
 * function that constructs the board. Both public functions search through find(), so a type
 * without a row gives 0 or null.
 */
#include "boardfactory.h"

#include "mox.h"
#include "roamlet.h"
#include "vyx1.h"
#include "vyx2.h"

#include <algorithm>
#include <iterator>

namespace BoardFactory {

namespace {

struct BoardType
{
    VyxBoard::Module module;
    qint32 defaultBaudRate;
    VyxBoard *(*create)(QObject *parent, qint32 baudRate);
};

// Wraps construction in a plain function, because a constructor's address cannot be stored in the
// table.
template<typename Board>
VyxBoard *make(QObject *parent, qint32 baudRate)
{
    return new Board(parent, baudRate);
}

constexpr BoardType boardTypes[] = {
    { VyxBoard::VYX1, Vyx1::DefaultBaudRate, &make<Vyx1> },
    { VyxBoard::VYX2, Vyx2::DefaultBaudRate, &make<Vyx2> },
    { VyxBoard::MOX, Mox::DefaultBaudRate, &make<Mox> },
    { VyxBoard::ROAMLET, Roamlet::DefaultBaudRate, &make<Roamlet> },
};

const BoardType *find(VyxBoard::Module module)
{
    const auto found = std::find_if(std::begin(boardTypes), std::end(boardTypes),
                                    [module](const BoardType &type) { return type.module == module; });
    // The pointer leads into the static table, so it stays valid and must not be deleted.
    return found == std::end(boardTypes) ? nullptr : found;
}

} // namespace

qint32 defaultBaudRate(VyxBoard::Module module)
{
    const BoardType *type = find(module);
    return type ? type->defaultBaudRate : 0;
}

VyxBoard *create(VyxBoard::Module module, QObject *parent, qint32 baudRate)
{
    const BoardType *type = find(module);
    return type ? type->create(parent, baudRate) : nullptr;
}

} // namespace BoardFactory
