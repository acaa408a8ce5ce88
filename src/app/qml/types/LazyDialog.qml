import QtQuick
import QtQuick.Templates as Templates

// A dialog made when it first opens, so that a window does not build at its
// start the dialogs most runs never show. open() and close() act on the
// dialog made from `component` in `host`, the item it stands in; closing one
// never made does nothing. `dialog` is null until the first open().
QtObject {
    required property Item host
    required property Component component
    property Templates.Popup dialog: null

    function open() {
        if (!dialog)
            dialog = component.createObject(host) as Templates.Popup
        dialog.open()
    }
    function close() {
        if (dialog)
            dialog.close()
    }
}
