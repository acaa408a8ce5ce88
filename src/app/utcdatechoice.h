#pragma once

#include "utcclock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The date and time chosen in the UTC dialog's tumblers, always in UTC: the
// computer's clock is read in UTC only, so the user's time zone and its
// daylight-saving changes never show. Each property is the current index of
// its tumbler; the texts are the tumblers' entries. The day follows the month
// and the year: it stays when it exists there and is clamped to the month's
// last day otherwise.
class UtcDateChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hourIndex READ hourIndex WRITE setHourIndex NOTIFY hourIndexChanged)
    Q_PROPERTY(int minuteIndex READ minuteIndex WRITE setMinuteIndex NOTIFY minuteIndexChanged)
    // Day of the month minus 1.
    Q_PROPERTY(int dayIndex READ dayIndex WRITE setDayIndex NOTIFY dayIndexChanged)
    // Month minus 1.
    Q_PROPERTY(int monthIndex READ monthIndex WRITE setMonthIndex NOTIFY monthIndexChanged)
    // Into yearTexts: the year before the current one, the current one and the two after.
    Q_PROPERTY(int yearIndex READ yearIndex WRITE setYearIndex NOTIFY yearIndexChanged)
    Q_PROPERTY(QStringList hourTexts READ hourTexts CONSTANT) // "00" to "23"
    Q_PROPERTY(QStringList minuteTexts READ minuteTexts CONSTANT) // "00" to "59"
    Q_PROPERTY(QStringList dayTexts READ dayTexts NOTIFY dayTextsChanged) // "01" to the month's length
    // The current locale's short stand-alone names.
    Q_PROPERTY(QStringList monthNames READ monthNames CONSTANT)
    Q_PROPERTY(QStringList yearTexts READ yearTexts NOTIFY yearTextsChanged)

public:
    static constexpr int YearsBefore = 1;
    static constexpr int YearCount = 4;

    // Set to the computer's UTC time now, read from `clock`.
    explicit UtcDateChoice(QObject *parent = nullptr, const UtcClock &clock = systemUtcNow);

    int hourIndex() const;
    int minuteIndex() const;
    int dayIndex() const;
    int monthIndex() const;
    int yearIndex() const;
    QStringList hourTexts() const;
    QStringList minuteTexts() const;
    QStringList dayTexts() const;
    QStringList monthNames() const;
    QStringList yearTexts() const;

    int year() const;
    int month() const; // 1 to 12
    int day() const; // 1 to the month's length

    // 31, 30, or 28 or 29 for February, whether 29 February exists that year.
    static int daysInMonth(int year, int month);

    // Every tumbler to the computer's UTC time now, the current year the
    // second entry; minutes, hours, year, month and day, in that order.
    Q_INVOKABLE void reset();
    // The date handed to the core: the chosen minute,
    // "yyyy-MM-ddTHH:mm:00Z"; with `restoreUtc`, the computer's UTC time now,
    // "yyyy-MM-ddTHH:mm:ss.zzzZ".
    Q_INVOKABLE QString isoDate(bool restoreUtc) const;

public slots:
    // Out of range indexes are ignored.
    void setHourIndex(int index);
    void setMinuteIndex(int index);
    void setDayIndex(int index);
    void setMonthIndex(int index);
    void setYearIndex(int index);

signals:
    void hourIndexChanged();
    void minuteIndexChanged();
    void dayIndexChanged();
    void monthIndexChanged();
    void yearIndexChanged();
    void dayTextsChanged();
    void yearTextsChanged();

private:
    // The day list of the chosen month and year, and the day clamped to it.
    void updateDays();

    UtcClock m_clock;
    int m_firstYear = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_day = 1;
    int m_month = 1;
    int m_yearIndex = YearsBefore;
    QStringList m_dayTexts;
    // While the day list is replaced, a tumbler that resets its index to its
    // new model must not move the chosen day.
    bool m_replacingDays = false;
};
