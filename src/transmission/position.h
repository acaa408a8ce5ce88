#pragma once

#include <QMetaType>
#include <QObject>

// Geodetic position of the device, in degrees.
class Position
{
    Q_GADGET
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude)

public:
    // Decimals of a coordinate as the user enters it and the module is sent it
    // (a millionth of a degree is about 0.1 m).
    static constexpr int Decimals = 6;

    Position() = default;
    Position(double latitude, double longitude)
        : m_latitude(latitude)
        , m_longitude(longitude)
    {
    }

    double latitude() const { return m_latitude; }
    void setLatitude(double latitude)
    {
        if (m_latitude != latitude)
            m_latitude = latitude;
    }

    double longitude() const { return m_longitude; }
    void setLongitude(double longitude)
    {
        if (m_longitude != longitude)
            m_longitude = longitude;
    }

    friend bool operator==(const Position &a, const Position &b)
    {
        return a.m_latitude == b.m_latitude && a.m_longitude == b.m_longitude;
    }
    friend bool operator!=(const Position &a, const Position &b) { return !(a == b); }

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
};

Q_DECLARE_METATYPE(Position)
