/*
 * Connects one row of a payload list to its edit field and option boxes. Changes are stored
 * through write(), which does nothing unless hasPayload() finds the row in the list. The size
 * verdict comes from the typed text, the stored payload or the list's own checks, and each source
 * ends in setSizeAllowed(), which announces only real changes.
 */
#include "payloadeditor.h"

#include "hextext.h"
#include "payloadvalidator.h"

PayloadEditor::PayloadEditor(QObject *parent)
    : QObject(parent)
{
}

PayloadModel *PayloadEditor::payloads() const
{
    return m_payloads.data();
}

void PayloadEditor::setPayloads(PayloadModel *payloads)
{
    if (m_payloads == payloads)
        return;
    // Without this, checks made by the former list would still reach onPayloadChecked() and could
    // match the current row.
    if (m_payloads)
        disconnect(m_payloads, nullptr, this, nullptr);
    m_payloads = payloads;
    if (m_payloads)
        connect(m_payloads, &PayloadModel::payloadChecked, this, &PayloadEditor::onPayloadChecked);
    emit payloadsChanged();
    followStoredCheck();
}

int PayloadEditor::row() const
{
    return m_row;
}

void PayloadEditor::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    emit rowChanged();
    followStoredCheck();
}

bool PayloadEditor::sizeAllowed() const
{
    return m_sizeAllowed;
}

void PayloadEditor::checkTyped(const QString &text)
{
    if (!hasPayload())
        return;
    const Payload::Options options = m_payloads->sentOptions(quint8(m_row));
    setSizeAllowed(m_payloads->checkPayload(HexText::compact(text), options.optionAck || options.optionMail));
}

bool PayloadEditor::finishEdit(const QString &text)
{
    if (!hasPayload())
        return false;
    const QString digits = HexText::compact(text);
    // The comparison ignores case: "a1b2" typed over a stored "A1B2" is no change and is not
    // written.
    const bool changed = !digits.isEmpty() && PayloadValidator::isAcceptable(digits)
            && digits.toUpper() != m_payloads->getMessage(quint8(m_row));
    if (changed)
        write(PayloadModel::MessageRole, digits);
    // Needed even when nothing was written, because checkTyped() may have left the verdict of a
    // text that was then dropped.
    setSizeAllowed(m_payloads->checkPayload(quint8(m_row)));
    return changed;
}

void PayloadEditor::setAck(bool on)
{
    // The other option is cleared before this one is set, so the list does not pass through a
    // state with both on. Switching off leaves the other alone.
    if (on)
        write(PayloadModel::OptionMailRole, false);
    write(PayloadModel::OptionAckRole, on);
}

void PayloadEditor::setMail(bool on)
{
    if (on)
        write(PayloadModel::OptionAckRole, false);
    write(PayloadModel::OptionMailRole, on);
}

void PayloadEditor::setImportant(bool on)
{
    write(PayloadModel::OptionImportantRole, on);
}

bool PayloadEditor::hasPayload() const
{
    return m_payloads && m_row >= 0 && m_row < m_payloads->rowCount();
}

void PayloadEditor::write(int role, const QVariant &value)
{
    if (hasPayload())
        m_payloads->setData(m_payloads->index(m_row), value, role);
}

void PayloadEditor::setSizeAllowed(bool allowed)
{
    if (m_sizeAllowed == allowed)
        return;
    m_sizeAllowed = allowed;
    emit sizeAllowedChanged();
}

void PayloadEditor::followStoredCheck()
{
    // Without a payload at the row, the last verdict stays.
    if (hasPayload())
        setSizeAllowed(m_payloads->getStatus(quint8(m_row)) != Payload::ERROR);
}

void PayloadEditor::onPayloadChecked(uchar index, bool allowed)
{
    if (int(index) == m_row)
        setSizeAllowed(allowed);
}
