// What the main window does when it has been created and when the port-check button is
// clicked.
#pragma once

// The notice that the tool works only on the cloud server; returns once it is dismissed.
void showStartupNotice();

// Opens the port-check page on every click, through the desktop shell so that the browser
// gets the desktop's rights, not the program's; returns at once.
void openPortCheckPage();
