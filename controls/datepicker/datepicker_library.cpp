// The control library; its widgets are added with the controls.
