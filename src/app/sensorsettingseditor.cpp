/*
 * Checks the edits of the sensors view and passes those that hold to the board's sensor model.
 * Each edit asks sensors() for the model afresh, so without a board nothing is written. Stored
 * connections to the board, its model and the TxManager keep the view's properties current and let
 * a profile change switch GNSS on.
 */
#include "sensorsettingseditor.h"

#include "constants.h"
#include "thresholdvalidator.h"

#include <QIntValidator>
#include <QLocale>

SensorSettingsEditor::SensorSettingsEditor(QObject *parent)
    : QObject(parent)
{
}

VyxBoard *SensorSettingsEditor::board() const
{
    return m_board;
}

void SensorSettingsEditor::setBoard(VyxBoard *board)
{
    if (board == m_board)
        return;
    // Handles are kept so that exactly these connections can be cut. Disconnecting one that is
    // empty or already gone does nothing.
    disconnect(m_periodConnection);
    disconnect(m_releaseConnection);
    m_board = board;
    // QPointer is already null when destroyed is emitted, so whoever reads the properties again on
    // this announcement finds no board, no sensors and an empty period.
    if (board) {
        // A disconnection releases the board while the view still names it.
        m_releaseConnection = connect(board, &QObject::destroyed, this, &SensorSettingsEditor::announceBoard);
        if (SensorModel *model = board->sensorListModel())
            m_periodConnection = connect(model, &SensorModel::acquisitionPeriodChanged, this,
                                         &SensorSettingsEditor::acquisitionPeriodTextChanged);
    }
    announceBoard();
}

void SensorSettingsEditor::announceBoard()
{
    // The sensors property shares this signal, and the period text is derived from the board, so
    // both must be announced together.
    emit boardChanged();
    emit acquisitionPeriodTextChanged();
}

TxManager *SensorSettingsEditor::tx() const
{
    return m_tx;
}

void SensorSettingsEditor::setTx(TxManager *tx)
{
    if (tx == m_tx)
        return;
    disconnect(m_profileConnection);
    m_tx = tx;
    if (tx)
        m_profileConnection = connect(tx, &TxManager::selectedProfileChanged, this,
                                      &SensorSettingsEditor::onProfileChanged);
    emit txChanged();
}

SensorModel *SensorSettingsEditor::sensors() const
{
    return m_board ? m_board->sensorListModel() : nullptr;
}

QString SensorSettingsEditor::acquisitionPeriodText() const
{
    const SensorModel *model = sensors();
    return model ? QString::number(model->acquisitionPeriod()) : QString();
}

int SensorSettingsEditor::minAcquisitionPeriod()
{
    return MinAcquisitionPeriod;
}

int SensorSettingsEditor::maxAcquisitionPeriod()
{
    return MaxAcquisitionPeriod;
}

QString SensorSettingsEditor::noThreshold()
{
    return NOT_AVAILABLE;
}

bool SensorSettingsEditor::isAcceptablePeriod(const QString &text)
{
    // The field's own rule, so that what it shows as acceptable is written.
    QIntValidator validator(MinAcquisitionPeriod, MaxAcquisitionPeriod);
    // The same locale as the conversion in setAcquisitionPeriod(), so that both read a text alike.
    validator.setLocale(QLocale::c());
    QString input = text;
    int pos = 0;
    return validator.validate(input, pos) == QValidator::Acceptable;
}

bool SensorSettingsEditor::setEnable(int row, bool enable)
{
    SensorModel *model = sensors();
    if (!model)
        return false;
    // Tested before anything is written, so a refusal leaves the alert untouched as well.
    if (row == SensorModel::GNSS && !enable && m_tx && m_tx->selectedProfile() == TxManager::PREPASS_ON_MODULE) {
        emit gnssRequired();
        return false;
    }
    const auto sensorRow = quint8(row);
    if (!enable)
        model->setSensorAlert(sensorRow, false);
    return model->setSensorEnable(sensorRow, enable);
}

void SensorSettingsEditor::setAlert(int row, bool alert)
{
    if (SensorModel *model = sensors())
        model->setSensorAlert(quint8(row), alert);
}

bool SensorSettingsEditor::setThresholdValues(int row, const QString &text)
{
    SensorModel *model = sensors();
    const auto sensor = static_cast<SensorModel::Id>(row);
    // A model implies a board, as sensors() gives null without one, so m_board is set when the
    // validator gets it.
    if (!model || !ThresholdValidator::isAcceptable(m_board, sensor, text))
        return false;
    return model->setSensorThresholdValues(sensor, text);
}

bool SensorSettingsEditor::setAcquisitionPeriod(const QString &text)
{
    SensorModel *model = sensors();
    if (!model || !isAcceptablePeriod(text))
        return false;
    // The cast loses nothing: an accepted text is between 60 and 65535, and 65535 still fits a
    // 16-bit ushort.
    model->setAcquisitionPeriod(ushort(QLocale::c().toInt(text)));
    return true;
}

// Writes to the model directly, without the profile test of setEnable().
void SensorSettingsEditor::keepGnssEnabled()
{
    if (SensorModel *model = sensors())
        model->setSensorEnable(quint8(SensorModel::GNSS), true);
}

void SensorSettingsEditor::onProfileChanged()
{
    SensorModel *model = sensors();
    // A change to PERIODIC writes nothing: GNSS keeps the setting it had, on or off.
    if (model && m_tx->selectedProfile() != TxManager::PERIODIC)
        model->setSensorEnable(quint8(SensorModel::GNSS), true);
}
