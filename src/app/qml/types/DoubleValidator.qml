import QtQuick as Q

// A decimal range read in the C locale (a point, never a comma) and without
// exponent.
Q.DoubleValidator {
    locale: "C"
    notation: Q.DoubleValidator.StandardNotation
}
