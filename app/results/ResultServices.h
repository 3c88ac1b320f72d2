#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "app/core/ResultPage.h"

class QWidget;

namespace results {

// The rights area and operation result entry asks about (as the shell numbers them).
enum : int { kPerformTestArea = 0, kViewOperation = 0 };

// What result entry needs of folders linked after it (the shell's rights and main
// window, the lab report, the text-mode report, the approval screens, the
// editors, the booking register): the start-up hands the functions over, so this
// library names none of their headers. Where nothing was handed over, the command
// that needs it says it is not available in this version.
struct ResultServices {
    // Whether the user may do an operation in an area. Default: allowed.
    std::function<bool(int area, int operation)> isActionAllowed;
    // The lab report of a lab number: preview or print, the codes of the tests or
    // test heads to print (empty: all), whether the codes are test codes, the
    // department filter ("" all) and whether the header is forced. The report
    // checks its own right and the cancellation.
    std::function<void(const QString& labno, bool preview, const QStringList& codes,
                       bool selectiveTests, const QString& departmentNo, bool forceHeader)>
        openLabReport;
    // The text-mode lab report of a range of lab numbers (or of the patients
    // listed), with the same code selection.
    std::function<void(bool preview, const QString& firstLabNo, const QString& lastLabNo,
                       const QStringList& patients, const QStringList& codes, bool selectiveTests)>
        printTextLabReport;
    // The approval screens of a lab number: its complete report (with the version of
    // the page the approver was shown, core::ResultPage), and head-wise (with the
    // page, whose heads' results it approves).
    std::function<void(const QString& labno, const QByteArray& resultsSeen)> openCompleteApproval;
    std::function<void(const QString& labno, const core::ResultPage& seen)> openHeadApproval;
    // The application's rich-text editor on a text under a caption, offering the
    // test's detail texts (and its library functions when a test code is given);
    // the edited text. Default: the masters' editor with the detail texts.
    std::function<QString(const QString& rtfText, const QString& caption,
                          const QStringList& detailTexts, const QString& testCode, QWidget* parent)>
        openRichTextEditor;
    // The word-processor window on a booked test's document, the patient's details
    // put into its captions when asked; the document's file as the window leaves
    // it. Default: the printing folder's document window.
    std::function<QString(const QString& path, const QString& caption, const QString& labno,
                          bool fillPatientDetails, const QString& testCode,
                          const std::array<QString, 6>& templates, QWidget* parent)>
        openWordDocument;
    // The booking register search (by department when departmentWise), shown
    // without waiting.
    std::function<void(bool departmentWise)> openBookingSearch;
    // Shows a modeless screen in the main window. Default: a window of its own.
    std::function<void(QWidget* screen)> showScreen;
};

ResultServices& resultServices();

// The services with their defaults.
bool ResultActionAllowed(int area, int operation);
QString EditRichText(const QString& rtfText, const QString& caption, const QStringList& detailTexts,
                     const QString& testCode, QWidget* parent);
QString EditWordDocument(const QString& path, const QString& caption, const QString& labno,
                         bool fillPatientDetails, const QString& testCode,
                         const std::array<QString, 6>& templates, QWidget* parent);
void ShowResultScreen(QWidget* screen);

// The caption of a command whose screen is not built yet.
inline constexpr const char* kNotAvailable = "Not available in this version";

}  // namespace results
