import QtQuick

// A number field that writes its property only while its text is acceptable:
// valueEdited() follows each such edit.
InputTextField {
    signal valueEdited(int value)

    onTextEdited: if (acceptableInput) valueEdited(parseInt(text, 10))
}
