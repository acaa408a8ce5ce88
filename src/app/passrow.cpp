/*
 * Stateless rules that turn the values of a pass row into its highlight and cell texts.
 */
#include "passrow.h"

#include "constants.h"
#include "satelliteaopmodel.h"

#include <QLocale>

PassRow::PassRow(QObject *parent)
    : QObject(parent)
{
}

PassRow::Highlight PassRow::highlight(bool inProgress, int row, qulonglong nextPassIdx, bool checked)
{
    if (inProgress)
        return InProgress;
    // The sign is tested first because the cast would turn -1 into a huge index.
    if (row >= 0 && qulonglong(row) == nextPassIdx)
        return NextPass;
    return checked ? Checked : NoHighlight;
}

QString PassRow::elevationText(const QString &middleElevation)
{
    bool ok = false;
    const double elevation = QLocale::c().toDouble(middleElevation, &ok);
    // A text that does not parse as a C-locale number passes through unchanged, while "0.00" gives
    // NOT_AVAILABLE.
    return ok && elevation == 0.0 ? NOT_AVAILABLE : middleElevation;
}

QString PassRow::startText(const QString &startUtc)
{
    return startUtc.isEmpty() ? NOT_AVAILABLE : startUtc;
}

QString PassRow::downlinkText(const SatelliteAopModel *satellites, const QString &satelliteName, int downloads)
{
    Q_UNUSED(downloads)
    return satellites ? satellites->getDownlinkCapability(satelliteName) : NOT_AVAILABLE;
}
