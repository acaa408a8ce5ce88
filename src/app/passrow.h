#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SatelliteAopModel;

// The rules of a row of the pass tables (the imported passes and the module's
// next pass): its highlight and the texts of its cells.
class PassRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("satelliteaopmodel.h")

public:
    // The row's background, strongest first: a pass in progress, then the next
    // pass to start, then a row the user checked.
    enum Highlight {
        NoHighlight,
        Checked,
        NextPass,
        InProgress,
    };
    Q_ENUM(Highlight)

    explicit PassRow(QObject *parent = nullptr);

    Q_INVOKABLE static PassRow::Highlight highlight(bool inProgress, int row, qulonglong nextPassIdx, bool checked);
    // "NA" for a middle elevation of zero (the placeholder row, or a value the
    // file did not give), else the text as the model gives it.
    Q_INVOKABLE static QString elevationText(const QString &middleElevation);
    // "NA" for a pass without a start time (the placeholder row).
    Q_INVOKABLE static QString startText(const QString &startUtc);
    // "ON", "OFF" or "NA" for the satellite so named. `downloads` is the number
    // of successful orbit-data downloads so far: a binding that passes it is
    // computed again after each one, and only then.
    Q_INVOKABLE static QString downlinkText(const SatelliteAopModel *satellites, const QString &satelliteName,
                                            int downloads);
};
