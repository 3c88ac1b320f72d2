#pragma once
#include <QString>
#include <vector>

// Which control of the report settings window shows which report setting, and
// how: one table that builds, loads and saves the window, so no setting depends
// on the order in which Qt happens to list the window's children.
namespace labreport {

enum class SettingKind {
    CheckBox,    // "Y" / "N"
    TextBox,     // the stored text
    NumberBox,   // a number the user types
    SizeBox,     // a font size, changed only through its Font button
    Swatch,      // a colour, red + 256 * green + 65536 * blue
    FontSample,  // a label drawn in the stored face
    WeekDay,     // the week day off, an English day name
};

// How a check box reads its stored value.
enum class TickRule {
    None,
    YAnyCase,  // "Y" or "y", nothing around it
    YExact,    // "Y" only
    YesWord,   // Y, YES or TRUE in any case, blanks around allowed
};

struct SettingBinding {
    const char* control;  // the control's objectName
    const char* code;     // the report setting it shows
    SettingKind kind;
    TickRule tick = TickRule::None;
    // Number and size boxes: the stored text read as a number and shown in its
    // shortest form (1.50 as 1.5); otherwise the stored text as it stands.
    bool asNumber = false;
    // False for the controls that show no description as their tooltip.
    bool tooltip = true;
    const char* caption = "";  // the control's own caption or the label beside it
    int tab = 0;
    const char* group = "";  // the frame the control stands in
    // Starts a new line of its frame, or stands beside the control before it.
    bool newLine = true;
    // Check boxes: the caption box that can be edited only while it is ticked.
    const char* captionBox = nullptr;
    int decimals = 2;  // number boxes
    bool allowNegative = false;
};

// Every setting control of the window, tab by tab in the order of the window.
const std::vector<SettingBinding>& ReportSettingBindings();
// The row of a control or of a code (codes without regard to case); nullptr when
// the window has none.
const SettingBinding* BindingOfControl(const QString& control);
const SettingBinding* BindingOfCode(const QString& code);

// The settings of the catalogue that the window does not show: the receipt page
// settings belong to the receipt settings window.
const QStringList& SettingsNotOnTheWindow();

// Whether a stored value ticks a check box of the rule.
bool Ticks(TickRule rule, const QString& value);

// The Font buttons (each fills a font sample and its size box) and the Color
// buttons (each fills a swatch), in the window's order.
struct FontButton {
    const char* button;
    const char* sample;
    const char* sizeBox;
};
struct ColourButton {
    const char* button;
    const char* swatch;
    const char* caption;
};
const std::vector<FontButton>& FontButtons();
const std::vector<ColourButton>& ColourButtons();

// The tab captions, in their order; the last opens the signatory wizard.
const QStringList& ReportSettingsTabCaptions();
constexpr int kSignatoryTab = 10;

}  // namespace labreport
