#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// What the program knows of the module's radio settings (modulation, frequency
// range, power, as read back from the module), the payload sizes each modulation
// accepts, and the radio configuration files found on disk, one per modulation.
class ModulationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint frequencyMin READ frequencyMin NOTIFY frequencyMinChanged)
    Q_PROPERTY(uint frequencyMax READ frequencyMax NOTIFY frequencyMaxChanged)
    Q_PROPERTY(uint power READ power NOTIFY powerChanged)
    Q_PROPERTY(QString modulation READ modulation NOTIFY modulationChanged)
    Q_PROPERTY(QString allowedSizeListStr READ allowedSizeListStr NOTIFY modulationChanged)

public:
    // Key texts are the modulation names on the wire, in file names and on screen.
    // Fixed to int so that -1, the value of a name that is no key, is a value.
    enum Modulation : int {
        LDA2,
        LDK,
        VLDA4,
        MODULATION_LAST, // end marker of the real modulations
        UNKNOWN,
    };
    Q_ENUM(Modulation)

    // Scans the radio configuration directory named by "rconf/dir" in config.ini
    // (default "res/rconf", relative to the working directory) once.
    explicit ModulationModel(QObject *parent = nullptr);

    uint frequencyMin() const;
    uint frequencyMax() const;
    uint power() const;
    // Key text of the current modulation, empty for a value without a key.
    QString modulation() const;
    // The current modulation itself: UNKNOWN until the module reports one.
    Modulation currentModulation() const;
    // "N/A" for UNKNOWN, the allowed sizes joined by ", ", or empty.
    QString allowedSizeListStr() const;

    // Payload sizes in bytes the current modulation accepts; empty means no check.
    QList<uint> allowedSizeList() const;
    // Hexadecimal text of the modulation's radio configuration file (always of
    // the valid size), empty when no usable file was found.
    QByteArray radioConf(Modulation modulation) const;

    // Any value is stored, also one without a key (-1 for a name the module
    // reported that is none of ours).
    Q_INVOKABLE void setModulation(ModulationModel::Modulation modulation);
    void setFrequencyMin(const quint32 &frequencyMin);
    void setFrequencyMax(const quint32 &frequencyMax);
    void setPower(const quint32 &power);
    // Back to the initial radio settings (the files found stay).
    void reset();

signals:
    void frequencyMinChanged();
    void frequencyMaxChanged();
    void powerChanged();
    void modulationChanged(ModulationModel::Modulation modulation);
    void allowedSizeChanged(QList<uint> allowedSizeList);

private:
    void scanRadioConfDirectory();

    const QMap<Modulation, QList<uint>> m_allowedSizes;
    QMap<Modulation, QByteArray> m_radioConfs;
    quint32 m_frequencyMin = 0;
    quint32 m_frequencyMax = 0;
    quint32 m_power = 0;
    Modulation m_modulation = UNKNOWN;
};
