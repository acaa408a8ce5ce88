#pragma once

#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

// The only place that knows the syntax of the AT dialogue: builds request lines
// and decodes answer lines (or the request lines of a configuration file) into a
// command identifier and data fields, checked against the board's response patterns.
// It keeps the result of the last decoded line until the next decode.
class AtCmdHandler : public QObject
{
    Q_OBJECT

public:
    // The key text of each identifier is the command's name on the wire and the
    // name of the capture group of its response pattern.
    enum CmdId : int {
        OK,
        ERROR,
        PING,
        ID,
        ADDR,
        FW,
        TX,
        SN,
        ATXFRQ,
        PWR,
        AFMT,
        SAVE_CFG,
        CW,
        PREPASS_EN,
        PREPASS_CFG,
        POS,
        AOP,
        SAT,
        UDATE,
        NEXTPASS,
        TXDATA,
        TXFIFO,
        ATXRP,
        ATXSTART,
        RX,
        BC,
        ASSERT,
        SATDET,
        RCONF,
        PACQ,
        PACQ_SENS,
        ALRT_SENS,
        ALRT_LIGHT,
        ALRT_ACC,
        ALRT_DRYC,
        ALRT_PB,
        RST,
        VYX_TX,
        VYX_REDUN,
        LORA_EN,
        LORA_REDUN,
        LORA_ACK,
        LORA_DEUI,
        LORA_AEUI,
        LORA_AKEY,
    };
    Q_ENUM(CmdId)

    using ResponsePatterns = QMap<CmdId, QString>;

    // The identifier held after a line whose command name is no key of CmdId.
    static constexpr int InvalidCmdId = -1;
    // Field 0 of the line that closes a list answer (AOP, SAT, TXFIFO).
    static inline const QString ListEnd = QStringLiteral("end");

    AtCmdHandler(QObject *parent, const ResponsePatterns &responsePatterns);

    // "AT+<name>=" then the parameters joined by "," or "?" for none; Latin-1, CR LF.
    QByteArray generateCmd(const CmdId &cmdId, const QStringList &params) const;

    // Decodes an answer line (isRequest false) or a request line of a configuration
    // file (isRequest true). True when the line was recognised and its data matched
    // the command's pattern.
    bool decode(const QString &line, const bool &isRequest);

    CmdId cmdId() const;
    QString cmdIdToString() const;

    // Field accessors; an index at or beyond dataCount() gives an empty field.
    QString data(const quint8 &index) const;
    QChar dataChar(const quint8 &index) const;
    unsigned int dataToUInt(const quint8 &index) const;
    unsigned long dataToULong(const quint8 &index) const;
    double dataToDouble(const quint8 &index) const;
    quint8 dataCount() const;

    QString errorString() const;

private:
    const ResponsePatterns responsePatterns;
    int m_cmdId = OK;
    QStringList m_data { QString() };
    quint32 m_errorCode = 0;
    const QRegularExpression m_answerLineRegex;
    const QRegularExpression m_requestLineRegex;
};
