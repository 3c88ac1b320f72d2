#pragma once
#include <QString>
#include <QStringList>

namespace shell {

class MDIForm1;
class Form1;

// The welcome screen at start-up, the About and Calculator entries and the login
// window's connection information.
void RegisterWelcomeWindows();

// Opens the welcome screen in the frame, or brings its one instance to the front.
Form1* ShowWelcome(MDIForm1* mainWindow);
// The open welcome screen, or nullptr.
Form1* WelcomeScreen();

// The executable as the information windows show it: its folder and its name
// without extension.
QString ProgramFileText();

// The settings these screens read (web-site addresses, the calculator program),
// in the form EnsureSettings takes.
QStringList WelcomeSettingDefinitions();

// Starts the calculator program that setting sycalcprog names (blank: the first
// of the usual desktop calculators found) without waiting for it. Says so and
// gives false when none is configured or found, or it cannot be started.
bool StartCalculator();
// The calculators looked for when the setting is blank, in order.
QStringList CalculatorCandidates();

}  // namespace shell
