#pragma once

#include "utils.h"
#include "vyxboard.h"

#include <QtTest>

#include <initializer_list>

// A "module" column with one row per board type, named after the board.
inline void addBoardRows(std::initializer_list<VyxBoard::Module> modules
                         = { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET })
{
    QTest::addColumn<VyxBoard::Module>("module");
    for (const VyxBoard::Module module : modules)
        QTest::newRow(qPrintable(Utils::enumToString<VyxBoard::Module>(module))) << module;
}
