#pragma once

namespace shell {

// The rich-text editor for every screen that edits formatted text, and the main
// menu's "Richtextbox".
void RegisterRichTextMenuActions();

}  // namespace shell
