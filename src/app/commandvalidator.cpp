/*
 * Judges the command as it would be sent against one anchored pattern, whose full, partial or
 * missing match becomes the validator state.
 */
#include "commandvalidator.h"

#include "vyxmanager.h"

#include <QRegularExpression>

CommandValidator::CommandValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State CommandValidator::validate(QString &input, int &) const
{
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("AT\\+[\\x20-\\x7E]+")));
    const QString line = VyxManager::customCommandLine(input);
    const QRegularExpressionMatch match = rule.match(line, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return Acceptable;
    // Empty text is tested by itself so that a cleared or blank field stays editable; "AT" matches
    // partially and is Intermediate, "AX" is Invalid.
    return line.isEmpty() || match.hasPartialMatch() ? Intermediate : Invalid;
}
