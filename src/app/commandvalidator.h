#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

// What the custom AT command field accepts: "AT+" and at least one more
// character, printable ASCII only (the line goes out as Latin-1 and must stay
// one request). The rule holds for the command as it goes on the line, without
// the blanks around it (VyxManager::customCommandLine), so that "AT+ " is not
// taken for a command and sent as "AT+" alone.
class CommandValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CommandValidator(QObject *parent = nullptr);

    // Acceptable, Intermediate while more typing can make it acceptable (the
    // start of "AT+", blanks only), else Invalid: the keystroke that made it
    // is refused.
    State validate(QString &input, int &pos) const override;
};
