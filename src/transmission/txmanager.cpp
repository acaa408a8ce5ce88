/*
 * Ties the transmission profiles, payloads, satellite passes and program clock to the engine that
 * runs the sequences. The engine shares the models created here and reads the time through a
 * callback, while its signals are passed on and its state is read back through getters. A
 * one-second timer recomputes the time and then lets the engine follow the passes. Settings are
 * loaded once during construction, after the engine exists, and written only by saveSettings().
 * Radio configurations leave as a signal that carries the bytes to send.
 */
#include "txmanager.h"

#include "constants.h"
#include "logger.h"
#include "radioconffile.h"
#include "txsequenceengine.h"
#include "utils.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// One tick drives both the clock and the engine's following of the passes, so the program time may
// lag the real one by up to a second.
constexpr int UtcRefreshIntervalMs = 1000;
// Redundancy of a payload in the pre-pass profiles, and of an important one.
constexpr quint8 PrepassRedundancy = 4;
constexpr quint8 ImportantPrepassRedundancy = 10;

// These texts travel as the argument of loadPrepassDataCompleted, where an empty text stands for
// no error.
const QString CsvParseError = QStringLiteral(
        "Error: CSV file could not be parsed!\nCheck file syntax or column headers.\n\n"
        "Export from ArgosWeb with the following format:\n- Date: MM-dd-yyyy\n- Time: 24h\n"
        "- Time zone: UTC\n- CSV separator: ; or ,");
const QString PassesExpiredError = QStringLiteral("Error: All satellite prepass date(s) in this file have expired!");
const QString InvalidUtcDateError = QStringLiteral("Error: Invalid UTC date!");

// Checked on the plain integer, before it is cast to Profile. The test is a range, so a new
// profile has to lie between these two enumerators to be accepted.
bool isProfile(int value)
{
    return value >= TxManager::PERIODIC && value <= TxManager::PREPASS_ON_MODULE;
}

} // namespace

// The QObject members are children of this object and go with it. The clock is a parameter, so the
// source of the time can be replaced; the first program time is taken from it at once and is valid
// before the timer first fires.
TxManager::TxManager(QObject *parent, Logger *logger, const RequestTxCallback &requestTxCallback,
                     const GetSatelliteNextPassCallback &getSatelliteNextPassCallback, const UtcClock &clock)
    : QObject(parent)
    , m_logger(logger)
    , m_clock(clock)
    , m_utcTime(clock())
    , m_utcTimer(new QTimer(this))
    , m_periodicProfile(new PeriodicProfile(this))
    , m_prepassProfile(new PrepassProfile(this))
    , m_loraConfig(new LoRaConnectivity(this))
    , m_prepassListModel(new PrepassModel(this))
    , m_modulationModel(new ModulationModel(this))
    , m_payloadListModel(new PayloadModel(this))
    , m_modulationList(new QStringListModel(this))
{
    m_utcTimer->setObjectName(QStringLiteral("utcTimer"));

    TxSequenceEngine::Resources resources;
    resources.logger = m_logger;
    resources.payloads = m_payloadListModel;
    resources.passes = m_prepassListModel;
    resources.nextPasses = m_prepassProfile->nextPassModel();
    resources.periodicProfile = m_periodicProfile;
    resources.modulationModel = m_modulationModel;
    // The engine gets the program time, offset included, and not the computer's. It reads the
    // value cached at the last refresh, so the engine and the display agree within a tick.
    resources.programTime = [this] { return m_utcTime; };
    resources.requestTx = requestTxCallback;
    resources.getSatelliteNextPass = getSatelliteNextPassCallback;
    // The resources must be complete before this line, and the engine must exist before
    // loadSettings(), which selects the stored profile through it.
    m_engine = new TxSequenceEngine(resources, this);
    forwardEngineSignals();
    // No board yet.
    m_payloadListModel->setBoardOffersOptions(false);

    // Before the redundancy handler is connected, so that reading the stored
    // redundancy does not reach it.
    loadSettings();

    connect(m_periodicProfile, &PeriodicProfile::redundancyChanged, this, &TxManager::onPeriodicRedundancyChanged);
    connect(m_utcTimer, &QTimer::timeout, this, &TxManager::onUtcTimeRefreshOver);
    // The payload size limit follows the modulation: when the modulation model reports a new
    // allowed size, the payload list takes it over directly.
    connect(m_modulationModel, &ModulationModel::allowedSizeChanged, m_payloadListModel,
            &PayloadModel::setAllowedSize);

    m_utcTimer->start(UtcRefreshIntervalMs);
}

// Signals are connected straight to signals of the same name. No copy of the engine's state is
// kept here, so a receiver that calls the matching getter reads the engine itself.
void TxManager::forwardEngineSignals()
{
    connect(m_engine, &TxSequenceEngine::nextPassIdxChanged, this, &TxManager::nextPassIdxChanged);
    connect(m_engine, &TxSequenceEngine::currentSequenceRepeatCountChanged, this,
            &TxManager::currentSequenceRepeatCountChanged);
    connect(m_engine, &TxSequenceEngine::ackPendingChanged, this, &TxManager::ackPendingChanged);
    connect(m_engine, &TxSequenceEngine::sequenceRunningChanged, this, &TxManager::sequenceRunningChanged);
    connect(m_engine, &TxSequenceEngine::timeUntilNextTxChanged, this, &TxManager::timeUntilNextTxChanged);
    connect(m_engine, &TxSequenceEngine::txErrorOccured, this, &TxManager::txErrorOccured);
    connect(m_engine, &TxSequenceEngine::currentIndexUpdated, this, &TxManager::currentIndexUpdated);
    connect(m_engine, &TxSequenceEngine::sequenceCompleted, this, &TxManager::sequenceCompleted);
    connect(m_engine, &TxSequenceEngine::sequenceStopped, this, &TxManager::sequenceStopped);
}

QString TxManager::utcTime() const
{
    return m_utcTime.toString(UTC_TIME_DISPLAY_FORMAT);
}

// The engine is the single holder of the selected profile; code that depends on a new profile must
// run after m_engine->setProfile().
TxManager::Profile TxManager::selectedProfile() const
{
    return m_engine->profile();
}

PeriodicProfile *TxManager::periodicProfile() const
{
    return m_periodicProfile;
}

PrepassProfile *TxManager::prepassProfile() const
{
    return m_prepassProfile;
}

bool TxManager::loraEnabled() const
{
    return m_loraEnabled;
}

LoRaConnectivity *TxManager::loraConfig() const
{
    return m_loraConfig;
}

PrepassModel *TxManager::prepassListModel() const
{
    return m_prepassListModel;
}

qulonglong TxManager::nextPassIdx() const
{
    return m_engine->nextPassIdx();
}

PayloadModel *TxManager::payloadListModel() const
{
    return m_payloadListModel;
}

uchar TxManager::currentSequenceRepeatCount() const
{
    return m_engine->currentSequenceRepeatCount();
}

bool TxManager::ackPending() const
{
    return m_engine->ackPending();
}

bool TxManager::sequenceRunning() const
{
    return m_engine->sequenceRunning();
}

int TxManager::timeUntilNextTx() const
{
    return m_engine->timeUntilNextTx();
}

bool TxManager::computingSatelliteNextPass() const
{
    return m_computingSatelliteNextPass;
}

// Refills the same model on each call, so the returned pointer stays valid and belongs to this
// object. Rows follow the enumerators from LDA2 up to, but not including, MODULATION_LAST: row 0
// is LDA2, and a row plus LDA2 gives the enumerator's value.
QStringListModel *TxManager::modulationList() const
{
    QStringList names;
    for (int value = ModulationModel::LDA2; value < ModulationModel::MODULATION_LAST; ++value)
        names << Utils::enumToString<ModulationModel::Modulation>(value);
    m_modulationList->setStringList(names);
    return m_modulationList;
}

ModulationModel *TxManager::modulationModel() const
{
    return m_modulationModel;
}

// A new payload takes the user's redundancy in the periodic profile and 4 in the two pre-pass
// ones, the same choice as loadPayloads() makes for stored payloads.
void TxManager::addPayloadItem(QString message)
{
    const quint8 redundancy =
            selectedProfile() == PERIODIC ? m_periodicProfile->redundancy() : PrepassRedundancy;
    m_payloadListModel->addItem(message, redundancy);
}

// Every path through here emits loadPrepassDataCompleted exactly once, so a caller that waits for
// the end of a load is always answered. An empty path counts as nothing to load: it reports no
// error and leaves the passes as they are.
void TxManager::importPrepassData(QString filePath)
{
    if (filePath.isEmpty()) {
        emit loadPrepassDataCompleted(QString());
        return;
    }

    const QString path = Utils::localFilePath(filePath);
    QFile file(path);
    // When the file cannot be opened, the passes, their counters and the remembered path all stay
    // unchanged.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical() << file.errorString();
        emit loadPrepassDataCompleted(QStringLiteral("Error: Unable to open file: ") + path);
        return;
    }

    // The program time goes along because it decides which passes have expired; a file that parses
    // but leaves no row holds no pass still to come.
    if (!m_prepassListModel->importCsv(file, m_utcTime)) {
        emit loadPrepassDataCompleted(CsvParseError);
        // The path is remembered even though parsing failed, so that reloadPrepassData() can read
        // the file again once it has been corrected.
        m_prepassFilePath = filePath;
    } else if (m_prepassListModel->rowCount() == 0) {
        // Forgets the path as well, so neither a reload nor the next start comes back to a file
        // with expired passes only.
        clearPrepassData(true);
        emit loadPrepassDataCompleted(PassesExpiredError);
    } else {
        emit loadPrepassDataCompleted(QString());
        m_prepassFilePath = filePath;
    }
    // The list may have changed in any of the three cases above, so the engine's position in it
    // has to be reset after the import and not before.
    m_engine->resetPassCounters(true);
}

// Erasing the path also decides what saveSettings() stores and what the next reload reads; without
// it the same file can be loaded again.
void TxManager::clearPrepassData(bool eraseFilePath)
{
    m_prepassListModel->clear();
    m_engine->resetPassCounters(false);
    if (eraseFilePath)
        m_prepassFilePath.clear();
}

void TxManager::setCustomUtcTime(QString customIsoDate)
{
    const QDateTime date = QDateTime::fromString(customIsoDate, Qt::ISODateWithMs);
    if (!date.isValid()) {
        // Taking it as offset 0 would silently put the clock back to the computer's.
        m_logger->createLog(Logger::APP, QStringLiteral("Unable to set UTC time from the invalid date \"")
                                                 + customIsoDate + QLatin1Char('"'));
        emit loadPrepassDataCompleted(InvalidUtcDateError);
        return;
    }
    // The offset is measured from the computer's clock, not from m_utcTime, which already contains
    // the previous offset. With the computer at 12:00:00 and a date of 13:00:00 it is 3600; ten
    // seconds later, 13:00:10 gives 3600 again.
    applyUtcOffset(m_clock().secsTo(date), true);
}

void TxManager::start(uchar repeatNum)
{
    m_engine->start(repeatNum);
}

void TxManager::stop()
{
    m_engine->stop();
}

void TxManager::changeModulationRadioConfiguration(ModulationModel::Modulation modulation)
{
    emit setRadioConfRequest(m_modulationModel->radioConf(modulation));
}

void TxManager::importRadioConfFile(QString filepath)
{
    // No error text is asked for, so an unreadable file and one of the wrong size end in the same
    // log entry. A good file gives 32 hexadecimal digits.
    const QByteArray radioConf = RadioConfFile::readHex(Utils::localFilePath(filepath));
    if (radioConf.isEmpty()) {
        m_logger->createLog(Logger::APP,
                            QStringLiteral("Radio configuration file is not valid (should be 16 bytes long)!"));
        return;
    }
    emit setRadioConfRequest(radioConf);
}

// Groups nest, which keeps the redundancy of the periodic profile apart from the pre-pass one
// although both use the same key. Each beginGroup() needs its endGroup(), or the keys that follow
// land in the wrong group; loadSettings() must mirror this layout.
void TxManager::saveSettings()
{
    m_settings.beginGroup(SETTINGS_KEY_TX);
    m_settings.setValue(SETTINGS_KEY_PROFILE, int(selectedProfile()));
    m_settings.setValue(SETTINGS_KEY_CSV_FILE_PATH, m_prepassFilePath);

    m_settings.beginGroup(SETTINGS_KEY_PERIODIC);
    m_settings.setValue(SETTINGS_KEY_PERIOD, m_periodicProfile->period());
    m_settings.setValue(SETTINGS_KEY_REDUNDANCY, m_periodicProfile->redundancy());
    m_settings.setValue(SETTINGS_KEY_DELAY, m_periodicProfile->delay());
    m_settings.endGroup();

    const Position position = m_prepassProfile->position();
    const PrepassConfig config = m_prepassProfile->config();
    m_settings.beginGroup(SETTINGS_KEY_PREPASS);
    m_settings.setValue(SETTINGS_KEY_LATITUDE, position.latitude());
    m_settings.setValue(SETTINGS_KEY_LONGITUDE, position.longitude());
    m_settings.setValue(SETTINGS_KEY_PREDICTION_DURATION, config.predictionDuration());
    m_settings.setValue(SETTINGS_KEY_MIN_ELEVATION, config.minElevation());
    m_settings.setValue(SETTINGS_KEY_MIN_PASS_DURATION, config.minPassDuration());
    m_settings.setValue(SETTINGS_KEY_REDUNDANCY, m_prepassProfile->redundancy());
    m_settings.endGroup();
    m_settings.endGroup();

    m_settings.beginGroup(SETTINGS_KEY_PAYLOADS);
    // An empty key removes everything in the current group. Without this, going from five payloads
    // to three would leave rows 3 and 4 stored, and loadPayloads() would bring them back.
    m_settings.remove(QString());
    for (int row = 0; row < m_payloadListModel->rowCount(); ++row)
        m_settings.setValue(SETTINGS_KEY_MSG + QString::number(row), m_payloadListModel->getMessage(quint8(row)));
    m_settings.endGroup();

    // Written through now: a crash or a killed process must not lose them.
    m_settings.sync();
    // sync() returns nothing, so a failed write shows only in the status.
    if (m_settings.status() != QSettings::NoError)
        qCritical() << "Unable to write the settings to" << m_settings.fileName();
}

void TxManager::loadSettings()
{
    // Numbers are stored as integers and cut to the 8 bits the profiles hold.
    const auto readU8 = [this](const QString &key, uint defaultValue) {
        // A stored 300 becomes 44 (300 - 256). The default serves only for a missing key; text
        // that is not a number reads as 0.
        return quint8(m_settings.value(key, defaultValue).toUInt());
    };

    m_settings.beginGroup(SETTINGS_KEY_TX);
    const int storedProfile = m_settings.value(SETTINGS_KEY_PROFILE, int(PERIODIC)).toInt();
    if (!isProfile(storedProfile))
        qCritical() << "Stored Tx profile" << storedProfile << "is unknown, PERIODIC is used";
    // Runs before the periodic values are read and before any stored payload is added; the
    // payloads get their redundancy in loadPayloads().
    setSelectedProfile(isProfile(storedProfile) ? Profile(storedProfile) : PERIODIC);
    // Only the path is restored here; the passes themselves are read when reloadPrepassData() is
    // called.
    m_prepassFilePath = m_settings.value(SETTINGS_KEY_CSV_FILE_PATH).toString();

    m_settings.beginGroup(SETTINGS_KEY_PERIODIC);
    m_periodicProfile->setPeriod(readU8(SETTINGS_KEY_PERIOD, 5));
    m_periodicProfile->setRedundancy(readU8(SETTINGS_KEY_REDUNDANCY, 4));
    m_periodicProfile->setDelay(readU8(SETTINGS_KEY_DELAY, 60));
    m_settings.endGroup();

    m_settings.beginGroup(SETTINGS_KEY_PREPASS);
    m_prepassProfile->setPosition(Position(m_settings.value(SETTINGS_KEY_LATITUDE, 0.0).toDouble(),
                                           m_settings.value(SETTINGS_KEY_LONGITUDE, 0.0).toDouble()));
    // Starts from a fresh configuration, so the fields that are not stored take their class
    // defaults.
    PrepassConfig config;
    config.setPredictionDuration(readU8(SETTINGS_KEY_PREDICTION_DURATION, 0));
    config.setMinElevation(m_settings.value(SETTINGS_KEY_MIN_ELEVATION, 5.0).toDouble());
    config.setMinPassDuration(readU8(SETTINGS_KEY_MIN_PASS_DURATION, 5));
    m_prepassProfile->setConfig(config);
    m_prepassProfile->setRedundancy(readU8(SETTINGS_KEY_REDUNDANCY, 4));
    m_settings.endGroup();
    m_settings.endGroup();

    // Comes last because it needs the selected profile and the periodic redundancy, and after both
    // groups are closed because the payload group lies beside the Tx group, not inside it.
    loadPayloads();
}

void TxManager::loadPayloads()
{
    // Every "msg<row>" key in row order, whatever gaps or other keys the group
    // holds, so that no stored payload is lost and none is made up.
    static const QRegularExpression payloadKey(QStringLiteral("^") + SETTINGS_KEY_MSG
                                               + QStringLiteral("([0-9]+)$"));
    m_settings.beginGroup(SETTINGS_KEY_PAYLOADS);
    QList<std::pair<qulonglong, QString>> keys;
    const QStringList childKeys = m_settings.childKeys();
    // The row number is kept beside its key, since sorting the keys as text would put row 10
    // before row 2. A number too large for 64 bits converts to 0, so its payload sorts to the
    // front but is still loaded.
    for (const QString &key : childKeys) {
        const QRegularExpressionMatch match = payloadKey.match(key);
        if (match.hasMatch())
            keys.append({ match.captured(1).toULongLong(), key });
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // Only the message text is stored, not the options, so every payload comes back with the
    // ordinary redundancy of the profile, never the 10 of an important one.
    const quint8 redundancy =
            selectedProfile() == PERIODIC ? m_periodicProfile->redundancy() : PrepassRedundancy;
    for (const auto &key : std::as_const(keys))
        m_payloadListModel->addItem(m_settings.value(key.second).toString(), redundancy);
    m_settings.endGroup();
}

QDateTime TxManager::utcDateTime() const
{
    return m_utcTime;
}

// Computed anew from the clock instead of adding a second per tick, so late or missed ticks do not
// add up to an error.
void TxManager::refreshUtcTime()
{
    m_utcTime = m_clock().addSecs(m_utcOffset);
    emit utcTimeChanged();
}

void TxManager::applyUtcOffset(const qint64 &offset, const bool &reload)
{
    // Offsets are whole seconds, so rounding can move the same time by one. With 3600 in use, 3599
    // to 3601 change nothing; the signal is still sent because a caller may be waiting for the
    // load to end.
    if (m_utcOffset >= offset - 1 && m_utcOffset <= offset + 1) {
        emit loadPrepassDataCompleted(QString());
        return;
    }
    m_utcOffset = offset;
    // The logger gets the offset before the entry below is written, and the time is refreshed
    // before utcTime() puts it into that entry.
    m_logger->setUtcOffset(offset);
    refreshUtcTime();
    m_logger->createLog(Logger::APP, QStringLiteral("UTC time ")
                                             + (offset == 0 ? QStringLiteral("restored") : QStringLiteral("updated"))
                                             + QStringLiteral(" (") + utcTime() + QLatin1Char(')'));
    // Which passes have expired depends on the program time, so the file is read again under the
    // new one.
    if (reload)
        importPrepassData(m_prepassFilePath);
}

void TxManager::reloadPrepassData()
{
    importPrepassData(m_prepassFilePath);
}

void TxManager::resetLoraConfig()
{
    m_loraConfig->reset();
}

void TxManager::processTxResponse(const QString &data)
{
    m_engine->processTxResponse(data);
}

void TxManager::processTxFailure()
{
    m_engine->processTxFailure();
}

// The board's ability is stored in the payload model first, since the update below reads it from
// there.
void TxManager::setBoardOffersPayloadOptions(const bool &offered)
{
    m_payloadListModel->setBoardOffersOptions(offered);
    updatePayloadOptionsOffered();
}

// Combines the board's ability with the selected profile, so it must be called after either of
// them changes.
void TxManager::updatePayloadOptionsOffered()
{
    // The pre-pass profile paces the transmissions itself and gives the module
    // no option to carry.
    m_payloadListModel->setOptionsOffered(m_payloadListModel->boardOffersOptions() && selectedProfile() != PREPASS);
}

void TxManager::setSelectedProfile(TxManager::Profile profile)
{
    // Stops a debug build on a bad value; a release build compiles the assertion out and relies on
    // the check below, which keeps the current profile and emits nothing.
    Q_ASSERT(isProfile(profile) && "Invalid Tx profile value");
    if (!isProfile(profile))
        return;

    // Must come first: the update on the next line asks the engine for the profile and would
    // otherwise judge by the old one.
    m_engine->setProfile(profile);
    updatePayloadOptionsOffered();
    if (profile == PERIODIC) {
        // Called directly because changing the profile emits no redundancyChanged, yet payloads
        // may still carry the pre-pass values.
        onPeriodicRedundancyChanged();
    } else {
        for (int row = 0; row < m_payloadListModel->rowCount(); ++row) {
            // Payloads marked important get 10 transmissions and the others 4; this overwrites
            // whatever redundancy a row had before.
            const bool important = m_payloadListModel->getOptions(quint8(row)).optionImportant;
            m_payloadListModel->setRedundancy(quint8(row), important ? ImportantPrepassRedundancy : PrepassRedundancy);
        }
    }
    emit selectedProfileChanged();
}

void TxManager::setLoraEnabled(bool loraEnabled)
{
    m_loraEnabled = loraEnabled;
    emit loraEnabledChanged();
}

void TxManager::setAckPending(bool pending)
{
    m_engine->setAckPending(pending);
}

void TxManager::setComputingSatelliteNextPass(bool computing)
{
    m_computingSatelliteNextPass = computing;
    emit computingSatelliteNextPassChanged();
}

// Gives every payload the same periodic redundancy, replacing values set on single rows. It runs
// on the profile's signal and on a switch to PERIODIC.
void TxManager::onPeriodicRedundancyChanged()
{
    for (int row = 0; row < m_payloadListModel->rowCount(); ++row)
        m_payloadListModel->setRedundancy(quint8(row), m_periodicProfile->redundancy());
}

void TxManager::onUtcTimeRefreshOver()
{
    // The time moves first, so that whatever the engine reads through its programTime callback
    // below belongs to this tick and not to the last one.
    refreshUtcTime();
    m_engine->followPasses();
}
