/*
 * Caches the module's radio settings and maps the current modulation to its payload sizes. The
 * constructor fills the radio configuration texts from disk, and nothing writes them afterwards,
 * so radioConf() is a plain lookup by modulation. The setters store first and emit afterwards, so
 * a slot that reads back through a getter sees the new value. reset() goes through the same
 * setters and therefore notifies as well.
 */
#include "modulationmodel.h"

#include "configfile.h"
#include "radioconffile.h"
#include "utils.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

ModulationModel::ModulationModel(QObject *parent)
    : QObject(parent)
    , m_allowedSizes {
        { LDA2, { 4, 8, 12, 16, 20, 24 } },
        { LDK, { 19 } },
        { VLDA4, { 3 } },
        { UNKNOWN, {} },
    }
{
    scanRadioConfDirectory();
}

uint ModulationModel::frequencyMin() const
{
    return m_frequencyMin;
}

uint ModulationModel::frequencyMax() const
{
    return m_frequencyMax;
}

uint ModulationModel::power() const
{
    return m_power;
}

QString ModulationModel::modulation() const
{
    return Utils::enumToString<Modulation>(m_modulation);
}

ModulationModel::Modulation ModulationModel::currentModulation() const
{
    return m_modulation;
}

QString ModulationModel::allowedSizeListStr() const
{
    if (m_modulation == UNKNOWN)
        return QStringLiteral("N/A");
    QStringList sizes;
    // A value without an entry in the table, such as -1, yields an empty list and so an empty
    // text.
    for (const uint size : m_allowedSizes.value(m_modulation))
        sizes.append(QString::number(size));
    return sizes.join(QStringLiteral(", "));
}

QList<uint> ModulationModel::allowedSizeList() const
{
    return m_allowedSizes.value(m_modulation);
}

QByteArray ModulationModel::radioConf(Modulation modulation) const
{
    return m_radioConfs.value(modulation);
}

void ModulationModel::setModulation(ModulationModel::Modulation modulation)
{
    m_modulation = modulation;
    emit modulationChanged(modulation);
    // Emitted on every call, even for an unchanged modulation. The list is looked up from the
    // member stored above, so UNKNOWN sends an empty one.
    emit allowedSizeChanged(allowedSizeList());
}

void ModulationModel::setFrequencyMin(const quint32 &frequencyMin)
{
    m_frequencyMin = frequencyMin;
    emit frequencyMinChanged();
}

void ModulationModel::setFrequencyMax(const quint32 &frequencyMax)
{
    m_frequencyMax = frequencyMax;
    emit frequencyMaxChanged();
}

void ModulationModel::setPower(const quint32 &power)
{
    m_power = power;
    emit powerChanged();
}

void ModulationModel::reset()
{
    setModulation(UNKNOWN);
    setFrequencyMax(0);
    setFrequencyMin(0);
    setPower(0);
}

// One file per modulation, named like radio_conf_1_0_2_LDK.bin (the numbers are
// not interpreted). When several name the same modulation the last one listed
// wins, but a file that cannot be used never replaces one that can.
void ModulationModel::scanRadioConfDirectory()
{
    const QString dirPath = ConfigFile::text(QStringLiteral("rconf/dir"), QStringLiteral("res/rconf"));
    const QDir dir(dirPath);
    const QStringList fileNames
            = dir.entryList({ QStringLiteral("radio_conf_[0-9]*_[0-9]*_[0-9]*_[a-zA-Z0-9]*.bin") },
                            QDir::Files, QDir::Unsorted);

    // In the glob above, [0-9]* means one digit and then anything; here it means digits only. A
    // name like radio_conf_1x_0_2_LDK.bin passes the glob but not this, and captured(1) is then
    // empty.
    static const QRegularExpression nameRegex(
            QStringLiteral("radio_conf_[0-9]*_[0-9]*_[0-9]*_([a-zA-Z0-9]*).bin"));
    for (const QString &fileName : fileNames) {
        // Kept as an int because a name that is no key gives -1. MODULATION_LAST and UNKNOWN are
        // keys too, so the test below names the real modulations one by one.
        const int value = Utils::stringToEnum<Modulation>(nameRegex.match(fileName).captured(1));
        if (value != LDA2 && value != LDK && value != VLDA4)
            continue;

        // A relative directory resolves against the working directory, as the
        // setting says; an absolute one is used as it is.
        const QString path = dir.filePath(fileName);
        QString error;
        const QByteArray hex = RadioConfFile::readHex(path, &error);
        if (hex.isEmpty()) {
            qCritical().noquote() << "Radio configuration file" << path << error;
            continue;
        }
        m_radioConfs.insert(static_cast<Modulation>(value), hex);
    }
}
