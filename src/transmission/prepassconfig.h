/*
 * A plain value type that is copied whole between its users. Its setters store what they are given
 * without a range check and send no signal, so the object that holds a configuration has to
 * announce the change itself. Two configurations are equal when their seven fields are.
 */
#pragma once

#include <QMetaType>
#include <QObject>

// The module's pass-prediction settings. The user edits the three properties;
// the other fields change only with a whole configuration from the module.
class PrepassConfig
{
    Q_GADGET
    Q_PROPERTY(quint8 predictionDuration READ predictionDuration WRITE setPredictionDuration)
    Q_PROPERTY(double minElevation READ minElevation WRITE setMinElevation)
    Q_PROPERTY(quint8 minPassDuration READ minPassDuration WRITE setMinPassDuration)

public:
    quint8 predictionDuration() const { return m_predictionDuration; } // days
    void setPredictionDuration(quint8 days) { assignIfChanged(m_predictionDuration, days); }

    double minElevation() const { return m_minElevation; } // degrees
    void setMinElevation(double degrees) { assignIfChanged(m_minElevation, degrees); }

    quint8 minPassDuration() const { return m_minPassDuration; } // minutes
    void setMinPassDuration(quint8 minutes) { assignIfChanged(m_minPassDuration, minutes); }

    double maxElevation() const { return m_maxElevation; } // degrees
    void setMaxElevation(double degrees) { assignIfChanged(m_maxElevation, degrees); }

    quint16 maxPasses() const { return m_maxPasses; } // per satellite
    void setMaxPasses(quint16 passes) { assignIfChanged(m_maxPasses, passes); }

    double timeMargin() const { return m_timeMargin; } // minutes after six months
    void setTimeMargin(double minutes) { assignIfChanged(m_timeMargin, minutes); }

    quint8 computationStep() const { return m_computationStep; } // seconds
    void setComputationStep(quint8 seconds) { assignIfChanged(m_computationStep, seconds); }

    // Doubles are compared exactly, so 5.0 and 5.0000001 degrees differ. A field added to the
    // class has to be added here too, or configurations that differ only in it would compare
    // equal.
    friend bool operator==(const PrepassConfig &a, const PrepassConfig &b)
    {
        return a.m_predictionDuration == b.m_predictionDuration && a.m_minElevation == b.m_minElevation
                && a.m_minPassDuration == b.m_minPassDuration && a.m_maxElevation == b.m_maxElevation
                && a.m_maxPasses == b.m_maxPasses && a.m_timeMargin == b.m_timeMargin
                && a.m_computationStep == b.m_computationStep;
    }
    friend bool operator!=(const PrepassConfig &a, const PrepassConfig &b) { return !(a == b); }

private:
    // T is deduced from both arguments, so the value must have exactly the field's type: passing
    // an int for a quint8 field does not compile instead of being narrowed silently.
    template<typename T>
    static void assignIfChanged(T &field, const T &value)
    {
        if (field != value)
            field = value;
    }

    // The defaults of the three user settings are repeated as fallbacks in
    // TxManager::loadSettings(); change both together.
    quint8 m_predictionDuration = 0;
    double m_minElevation = 5.0;
    quint8 m_minPassDuration = 5;
    // This field and the three below are not among the stored settings, so a configuration built
    // from them starts with these values.
    double m_maxElevation = 90.0;
    quint16 m_maxPasses = 1000;
    double m_timeMargin = 5.0;
    quint8 m_computationStep = 30;
};

Q_DECLARE_METATYPE(PrepassConfig)
