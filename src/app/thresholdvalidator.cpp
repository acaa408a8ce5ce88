/*
 * Judges a threshold text in two stages: a character filter first, then a match against the answer
 * pattern that the connected board holds for the sensor's alert command. validate() turns the two
 * results into Invalid, Intermediate or Acceptable. The setters emit changed() so that a field
 * judges the text it already holds again.
 */
#include "thresholdvalidator.h"

#include <QRegularExpression>

namespace {

bool digitsAndCommasOnly(const QString &text)
{
    // Built once, at the first call. The star also admits an empty text, so clearing the field
    // gives Intermediate, not Invalid.
    static const QRegularExpression digitsAndCommas(QStringLiteral("^[0-9,]*$"));
    return digitsAndCommas.match(text).hasMatch();
}

} // namespace

ThresholdValidator::ThresholdValidator(QObject *parent)
    : QValidator(parent)
{
}

VyxBoard *ThresholdValidator::board() const
{
    return m_board;
}

void ThresholdValidator::setBoard(VyxBoard *board)
{
    if (board == m_board)
        return;
    m_board = board;
    emit boardChanged();
    emit changed();
}

int ThresholdValidator::sensor() const
{
    return m_sensor;
}

void ThresholdValidator::setSensor(int sensor)
{
    if (sensor == m_sensor)
        return;
    m_sensor = sensor;
    emit sensorChanged();
    emit changed();
}

bool ThresholdValidator::isAcceptable(const VyxBoard *board, SensorModel::Id sensor, const QString &text)
{
    if (!board || text.isEmpty() || !digitsAndCommasOnly(text))
        return false;
    const auto command = sensorAlertCmdMap.constFind(sensor);
    if (command == sensorAlertCmdMap.constEnd())
        return false;
    // An empty expression would match every text, so a command without a pattern must be refused
    // before the match.
    const QString pattern = board->responsePatterns().value(command.value());
    if (pattern.isEmpty())
        return false;
    // The alert command's data: the flag, then the thresholds (either flag
    // gives the same answer here).
    return QRegularExpression(pattern).match(QStringLiteral("0,") + text).hasMatch();
}

QValidator::State ThresholdValidator::validate(QString &input, int &) const
{
    if (!digitsAndCommasOnly(input))
        return Invalid;
    return isAcceptable(m_board, static_cast<SensorModel::Id>(m_sensor), input) ? Acceptable : Intermediate;
}
