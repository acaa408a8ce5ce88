/*
 * Keeps a UTC date and time as separate numbers and exposes them as zero-based indexes with
 * matching text lists. reset() fills them from the clock passed to the constructor, and the
 * setters then change one part at a time. A new month or year also runs updateDays(), which fits
 * the day and its list to the month. isoDate() joins the parts, or reads the clock afresh.
 */
#include "utcdatechoice.h"

#include <QDate>
#include <QLocale>

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "01" ... up to `last`, from `first`.
QStringList numberTexts(int first, int last)
{
    QStringList texts;
    texts.reserve(last - first + 1);
    for (int value = first; value <= last; ++value)
        texts.append(twoDigits(value));
    return texts;
}

} // namespace

UtcDateChoice::UtcDateChoice(QObject *parent, const UtcClock &clock)
    : QObject(parent)
    , m_clock(clock)
{
    // Also fills the day list, which starts empty; until then setDayIndex() would refuse every
    // index.
    reset();
}

int UtcDateChoice::hourIndex() const
{
    return m_hour;
}

int UtcDateChoice::minuteIndex() const
{
    return m_minute;
}

int UtcDateChoice::dayIndex() const
{
    return m_day - 1;
}

int UtcDateChoice::monthIndex() const
{
    return m_month - 1;
}

int UtcDateChoice::yearIndex() const
{
    return m_yearIndex;
}

QStringList UtcDateChoice::hourTexts() const
{
    return numberTexts(0, 23);
}

QStringList UtcDateChoice::minuteTexts() const
{
    return numberTexts(0, 59);
}

QStringList UtcDateChoice::dayTexts() const
{
    return m_dayTexts;
}

QStringList UtcDateChoice::monthNames() const
{
    const QLocale locale;
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(locale.standaloneMonthName(month, QLocale::ShortFormat));
    return names;
}

QStringList UtcDateChoice::yearTexts() const
{
    QStringList texts;
    for (int i = 0; i < YearCount; ++i)
        texts.append(QString::number(m_firstYear + i));
    return texts;
}

int UtcDateChoice::year() const
{
    return m_firstYear + m_yearIndex;
}

int UtcDateChoice::month() const
{
    return m_month;
}

int UtcDateChoice::day() const
{
    return m_day;
}

int UtcDateChoice::daysInMonth(int year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // QDate settles the leap year: 2024 and 2000 give 29, 2023 and 2100 give 28. The month must be
    // 1 to 12, since it indexes the table directly.
    if (month == 2 && QDate(year, 2, 29).isValid())
        return 29;
    return lengths[month - 1];
}

void UtcDateChoice::reset()
{
    // One reading serves both date and time, so the two cannot fall on different sides of
    // midnight.
    const QDateTime now = m_clock().toUTC();
    const QDate date = now.date();
    const QTime time = now.time();

    // In 2025 the first year is 2024, the list runs to 2027 and index 1 is the current year.
    const int firstYear = date.year() - YearsBefore;
    if (firstYear != m_firstYear) {
        m_firstYear = firstYear;
        emit yearTextsChanged();
    }
    // Assigned after yearTextsChanged(), so an index that a tumbler writes while its year list is
    // replaced is overwritten here.
    m_minute = time.minute();
    m_hour = time.hour();
    m_yearIndex = YearsBefore;
    m_month = date.month();
    m_day = date.day();
    // Every tumbler is told, also of an unchanged value: they may have been
    // moved since the last opening.
    emit minuteIndexChanged();
    emit hourIndexChanged();
    emit yearIndexChanged();
    emit monthIndexChanged();
    updateDays();
}

QString UtcDateChoice::isoDate(bool restoreUtc) const
{
    if (restoreUtc)
        return m_clock().toUTC().toString(Qt::ISODateWithMs);
    return QStringLiteral("%1-%2-%3T%4:%5:00Z")
            .arg(year())
            .arg(twoDigits(m_month), twoDigits(m_day), twoDigits(m_hour), twoDigits(m_minute));
}

void UtcDateChoice::setHourIndex(int index)
{
    if (index < 0 || index > 23 || index == m_hour)
        return;
    m_hour = index;
    emit hourIndexChanged();
}

void UtcDateChoice::setMinuteIndex(int index)
{
    if (index < 0 || index > 59 || index == m_minute)
        return;
    m_minute = index;
    emit minuteIndexChanged();
}

void UtcDateChoice::setDayIndex(int index)
{
    // The limit is the current list's size: in a 30-day month index 30 is refused.
    if (m_replacingDays || index < 0 || index >= m_dayTexts.size() || index == m_day - 1)
        return;
    m_day = index + 1;
    emit dayIndexChanged();
}

void UtcDateChoice::setMonthIndex(int index)
{
    if (index < 0 || index > 11 || index == m_month - 1)
        return;
    m_month = index + 1;
    emit monthIndexChanged();
    updateDays();
}

void UtcDateChoice::setYearIndex(int index)
{
    if (index < 0 || index >= YearCount || index == m_yearIndex)
        return;
    m_yearIndex = index;
    emit yearIndexChanged();
    updateDays();
}

void UtcDateChoice::updateDays()
{
    const int length = daysInMonth(year(), m_month);
    // Clamped before the list changes, so handlers of dayTextsChanged() already read a valid day.
    // From 31 January, choosing February 2023 gives 28; going on to March keeps 28, as the earlier
    // 31 is not remembered.
    m_day = qMin(m_day, length);
    // Months of equal length share their texts, so going from July to August leaves the list
    // alone.
    if (m_dayTexts.size() != length) {
        // Covers the slots that run inside the emit; a write that arrives later counts as a
        // choice.
        m_replacingDays = true;
        m_dayTexts = numberTexts(1, length);
        emit dayTextsChanged();
        m_replacingDays = false;
    }
    // Also when the day stayed: the day tumbler may have moved with its new list.
    emit dayIndexChanged();
}
