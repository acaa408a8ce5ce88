/*
 * Builds the mask from the number of digits alone.
 */
#include "keymask.h"

#include "hextext.h"

KeyMask::KeyMask(QObject *parent)
    : QObject(parent)
{
}

QString KeyMask::masked(const QString &digits)
{
    // White space is dropped first, so that spaced and compact keys mask alike.
    return HexText::spaced(QString(HexText::compact(digits).size(), MaskCharacter));
}
