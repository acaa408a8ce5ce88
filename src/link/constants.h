#pragma once

#include <QString>

// Program-wide text constants. Each is defined once (constants.cpp), built before
// main() runs and never changed; code uses these instead of repeating the literal.

// Pattern building blocks (fragments, never used alone).
extern const QString BOOL;
extern const QString FLOAT;
extern const QString INT;
extern const QString HEX;
extern const QString DATETIME;

// The OK answer and the answer patterns several boards share.
extern const QString OK_PATTERN;
extern const QString ERROR_PATTERN;
extern const QString ID_PATTERN;
extern const QString ADDR_PATTERN;
extern const QString PREPASS_EN_PATTERN;
extern const QString PREPASS_CFG_PATTERN;
extern const QString POS_PATTERN;
extern const QString AOP_PATTERN;
extern const QString SAT_PATTERN;
extern const QString UDATE_PATTERN;
extern const QString NEXTPASS_PATTERN;
extern const QString RCONF_PATTERN;

// Status texts and the keys of the orbit-data document.
extern const QString ON_TEXT;
extern const QString OFF_TEXT;
extern const QString AOP_KEY_CREATION_DATE;
extern const QString AOP_KEY_SATELLITES_INFORMATION;
extern const QString AOP_KEY_SATELLITE;
extern const QString AOP_KEY_BROADCASTED_STATUS;
extern const QString AOP_KEY_ALLCAST_IDENT;
extern const QString AOP_KEY_DOWNLINK_STATUS;
extern const QString AOP_KEY_OPERATING_STATUS;
extern const QString AOP_KEY_AOP;
extern const QString AOP_KEY_DATE;
extern const QString AOP_KEY_SEMI_MAJOR_AXIS;
extern const QString AOP_KEY_SEMI_MAJOR_AXIS_DRIFT;
extern const QString AOP_KEY_INCLINATION;
extern const QString AOP_KEY_ASCENDANT_NODE_LONGITUDE;
extern const QString AOP_KEY_ASCENDANT_NODE_DRIFT;
extern const QString AOP_KEY_ORBITAL_PERIOD;

// Built-in orbit-data address, used when config.ini names none. It names no
// account and its host never resolves: the real address comes from config.ini.
extern const QString DEFAULT_AOP_WEB_REQUEST_URL;

// Keys of the persisted transmission settings and payloads.
extern const QString SETTINGS_KEY_TX;
extern const QString SETTINGS_KEY_PROFILE;
extern const QString SETTINGS_KEY_CSV_FILE_PATH;
extern const QString SETTINGS_KEY_PERIODIC;
extern const QString SETTINGS_KEY_PERIOD;
extern const QString SETTINGS_KEY_REDUNDANCY;
extern const QString SETTINGS_KEY_DELAY;
extern const QString SETTINGS_KEY_PREPASS;
extern const QString SETTINGS_KEY_LATITUDE;
extern const QString SETTINGS_KEY_LONGITUDE;
extern const QString SETTINGS_KEY_PREDICTION_DURATION;
extern const QString SETTINGS_KEY_MIN_ELEVATION;
extern const QString SETTINGS_KEY_MIN_PASS_DURATION;
extern const QString SETTINGS_KEY_PAYLOADS;
extern const QString SETTINGS_KEY_MSG;

// The Roamlet's unsolicited status texts and the text of a value not yet known.
extern const QString ROAMLET_STATUS_TAG;
extern const QString ROAMLET_STATUS_BUTTON_PUSHED;
extern const QString ROAMLET_STATUS_SLEEP;
extern const QString ROAMLET_STATUS_PARAMETERS_RESTORED;
extern const QString NOT_AVAILABLE;

// Date formats: the module's answers, and the program's UTC time as shown.
extern const QString MODULE_DATETIME_FORMAT;
extern const QString UTC_TIME_DISPLAY_FORMAT;
