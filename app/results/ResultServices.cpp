/*
 * Sends result entry's requests through one shared table of functions. Each helper uses the
 * function handed over for its task and falls back to a default of its own when that entry is
 * empty, so callers need no test.
 */
#include "ResultServices.h"

#include <QWidget>

#include "app/masters/RichTextEditing.h"
#include "app/printing/WordDocuments.h"

namespace results {

// Built on the first call and shared from then on, so a function assigned through it counts from
// the next request.
ResultServices& resultServices() {
    static ResultServices s;
    return s;
}

bool ResultActionAllowed(int area, int operation) {
    const auto& allowed = resultServices().isActionAllowed;
    return !allowed || allowed(area, operation);
}

QString EditRichText(const QString& rtfText, const QString& caption, const QStringList& detailTexts,
                     const QString& testCode, QWidget* parent) {
    if (const auto& open = resultServices().openRichTextEditor)
        return open(rtfText, caption, detailTexts, testCode, parent);
    return masters::OpenRichTextEditor(rtfText, caption, detailTexts, parent);
}

QString EditWordDocument(const QString& path, const QString& caption, const QString& labno,
                         bool fillPatientDetails, const QString& testCode,
                         const std::array<QString, 6>& templates, QWidget* parent) {
    if (const auto& open = resultServices().openWordDocument)
        return open(path, caption, labno, fillPatientDetails, testCode, templates, parent);
    QStringList files;
    // Blank templates are copied too, which keeps each of the six at its position.
    for (const QString& t : templates) files << t;
    return printing::OpenWordDocumentEditor(path, caption, labno, fillPatientDetails, testCode,
                                            files, parent);
}

void ShowResultScreen(QWidget* screen) {
    if (const auto& show = resultServices().showScreen) return show(screen);
    // The default window deletes itself on close, so the screen must come from new.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

}  // namespace results
