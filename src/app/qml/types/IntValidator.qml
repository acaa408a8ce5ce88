import QtQuick as Q

// An integer range read in the C locale. Give it the bounds of the property it
// feeds: an 8-bit property written 300 would keep 44.
Q.IntValidator {
    locale: "C"
}
