#pragma once

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

// What the message field of a payload row accepts: hexadecimal digits, at most
// MaxDigits of them (31 bytes of payload), with any white space between them.
// Only digits are counted, so the display form of any payload the field may
// hold ("A1 B2 C3 ", a blank after every pair) can be edited in place.
class PayloadValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxDigits READ maxDigits CONSTANT)

public:
    static constexpr int MaxDigits = 62;

    explicit PayloadValidator(QObject *parent = nullptr);

    static int maxDigits();
    static bool isAcceptable(const QString &text);

    // Acceptable or Invalid: a text that breaks the rule cannot become
    // acceptable by typing more, so the keystroke that made it is refused.
    State validate(QString &input, int &pos) const override;
};
