/*
 * Defines the texts the program shares: the patterns AtCmdHandler::decode() matches data against,
 * document and settings keys, status texts and date formats. In an answer pattern the named group
 * bears the command's name and becomes field 0, and group n+1 becomes field n, so adding or
 * removing a group renumbers the fields after it. The building blocks hold no group and can be
 * inserted without such a shift.
 */
#include "constants.h"

// Definitions in dependency order: within one translation unit they are built
// top to bottom, so the composite patterns see their blocks already built.

const QString BOOL = QStringLiteral("[0|1]");
// A set of characters, not the grammar of a number: "1-2" matches too, while an exponent or a plus
// sign does not.
const QString FLOAT = QStringLiteral("[-0-9.]+");
const QString INT = QStringLiteral("[-0-9]+");
const QString HEX = QStringLiteral("[0-9a-fA-F]");
// Every part after the year may have one or two digits, as in "T9:05:00Z"; milliseconds are
// refused.
const QString DATETIME = INT + QStringLiteral("-[0-9]{1,2}-[0-9]{1,2}T[0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}Z");

// The end and the start of a text coincide only when it is empty, so OK is accepted without data
// only.
const QString OK_PATTERN = QStringLiteral("$^");
const QString ERROR_PATTERN = QStringLiteral("^(?<ERROR>[0-9]+)$");
const QString ID_PATTERN = "^(?<ID>" + HEX + "+)$";
const QString ADDR_PATTERN = "^(?<ADDR>" + HEX + "+)$";
const QString PREPASS_EN_PATTERN = QStringLiteral("^(?<PREPASS_EN>[0-2]{1})$");
// Ten fields in the order setPrepassConfig() sends them: 5 is the minimum elevation, 6 the
// maximum.
const QString PREPASS_CFG_PATTERN = "^(?<PREPASS_CFG>(" + FLOAT + "),(" + FLOAT + "),(" + DATETIME + "),("
        + DATETIME + "),(" + FLOAT + "),(" + FLOAT + "),(" + FLOAT + "),(" + INT + "),(" + FLOAT + "),(" + INT + "))$";
const QString POS_PATTERN = "^(?<POS>(" + FLOAT + "),(" + FLOAT + "))$";
// Field 1 is the identifier, 2 the date and 3 to 8 the six numbers; ",blacklisted" adds field 9,
// comma included. The closing "end" fills field 0 alone.
const QString AOP_PATTERN = "^(?<AOP>(" + HEX + "+),(" + DATETIME + "),(" + FLOAT + "),(" + FLOAT + "),(" + FLOAT
        + "),(" + FLOAT + "),(" + FLOAT + "),(" + FLOAT + ")(,blacklisted)?|end)$";
const QString SAT_PATTERN = "^(?<SAT>(" + HEX + "+),(" + INT + "),(" + INT + ")(,blacklisted)?|end)$";
const QString UDATE_PATTERN = "^(?<UDATE>" + DATETIME + ")$";
const QString NEXTPASS_PATTERN = "^(?<NEXTPASS>(" + HEX + "+),(" + DATETIME + "),(" + DATETIME + "),(" + FLOAT
        + "),(" + INT + "))$";
// The last group takes the rest with its commas: "1,2,3,a,b" gives "a,b" as field 4.
const QString RCONF_PATTERN = "^(?<RCONF>(" + INT + "+),(" + INT + "),(" + INT + "),(" + ".*" + "))$";

const QString ON_TEXT = QStringLiteral("ON");
const QString OFF_TEXT = QStringLiteral("OFF");
const QString AOP_KEY_CREATION_DATE = QStringLiteral("creationDate");
const QString AOP_KEY_SATELLITES_INFORMATION = QStringLiteral("satellitesInformation");
const QString AOP_KEY_SATELLITE = QStringLiteral("satellite");
const QString AOP_KEY_BROADCASTED_STATUS = QStringLiteral("broadcastedStatus");
const QString AOP_KEY_ALLCAST_IDENT = QStringLiteral("allcastIdent");
const QString AOP_KEY_DOWNLINK_STATUS = QStringLiteral("downlinkStatus");
const QString AOP_KEY_OPERATING_STATUS = QStringLiteral("operatingStatus");
const QString AOP_KEY_AOP = QStringLiteral("aop");
const QString AOP_KEY_DATE = QStringLiteral("date");
const QString AOP_KEY_SEMI_MAJOR_AXIS = QStringLiteral("semiMajorAxis");
const QString AOP_KEY_SEMI_MAJOR_AXIS_DRIFT = QStringLiteral("semiMajorAxisDrift");
const QString AOP_KEY_INCLINATION = QStringLiteral("inclination");
const QString AOP_KEY_ASCENDANT_NODE_LONGITUDE = QStringLiteral("ascendantNodeLongitude");
const QString AOP_KEY_ASCENDANT_NODE_DRIFT = QStringLiteral("ascendantNodeDrift");
const QString AOP_KEY_ORBITAL_PERIOD = QStringLiteral("orbitalPeriod");

const QString DEFAULT_AOP_WEB_REQUEST_URL
        = QStringLiteral("https://orbit-data.invalid/uda/resources/allcast?application=allcast-app");

// Stored settings are found by these exact texts, so changing one loses sight of the values saved
// under it.
const QString SETTINGS_KEY_TX = QStringLiteral("Tx");
const QString SETTINGS_KEY_PROFILE = QStringLiteral("profile");
const QString SETTINGS_KEY_CSV_FILE_PATH = QStringLiteral("csvFilePath");
const QString SETTINGS_KEY_PERIODIC = QStringLiteral("Periodic");
const QString SETTINGS_KEY_PERIOD = QStringLiteral("period");
const QString SETTINGS_KEY_REDUNDANCY = QStringLiteral("redundancy");
const QString SETTINGS_KEY_DELAY = QStringLiteral("delay");
const QString SETTINGS_KEY_PREPASS = QStringLiteral("Prepass");
const QString SETTINGS_KEY_LATITUDE = QStringLiteral("latitude");
const QString SETTINGS_KEY_LONGITUDE = QStringLiteral("longitude");
const QString SETTINGS_KEY_PREDICTION_DURATION = QStringLiteral("predictionDuration");
const QString SETTINGS_KEY_MIN_ELEVATION = QStringLiteral("minElevation");
const QString SETTINGS_KEY_MIN_PASS_DURATION = QStringLiteral("minPassDuration");
const QString SETTINGS_KEY_PAYLOADS = QStringLiteral("Payloads");
const QString SETTINGS_KEY_MSG = QStringLiteral("msg");

// A line that begins with this tag lacks the leading "+" of an answer, so AtCmdHandler::decode()
// would refuse it.
const QString ROAMLET_STATUS_TAG = QStringLiteral("ROAMLET --");
const QString ROAMLET_STATUS_BUTTON_PUSHED = QStringLiteral("BUTTON PUSHED");
const QString ROAMLET_STATUS_SLEEP = QStringLiteral("SLEEP");
const QString ROAMLET_STATUS_PARAMETERS_RESTORED = QStringLiteral("PARAMETERS RESTORED");
// decode() leaves this as the only field when a known command's data do not match its pattern.
const QString NOT_AVAILABLE = QStringLiteral("NA");

// Single letters read one or two digits, the widths DATETIME allows. Qt takes the Z as plain text,
// so it does not by itself make a parsed value UTC.
const QString MODULE_DATETIME_FORMAT = QStringLiteral("yyyy-M-dTH:m:sZ");
const QString UTC_TIME_DISPLAY_FORMAT = QStringLiteral("ddd MMM d, hh:mm:ss");
