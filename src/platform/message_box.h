#pragma once
// The message box: an error text with a title and an OK button; waits until
// the user closes it. The text also goes to standard error, as "Title: text",
// so it is seen where no box can be shown and can be read back where one is.
// No box is shown once a signal has asked the program to close
// (close_signals.h): the text goes to standard error only.

namespace plat {

void ShowErrorBox(const char* text, const char* title);

// Test double: while recording, boxes are not shown but kept (those that
// would be shown); the count and the last text and title can be read back.
void RecordMessageBoxes(bool on);
int RecordedMessageBoxCount();
const char* LastMessageBoxText();
const char* LastMessageBoxTitle();

}  // namespace plat
