#pragma once
#include <QWidget>

#include "IReportHost.h"

class QLabel;
class QFrame;
class QPushButton;

// The output kinds of a report.
enum QorOutDevice : int {
    qorPrint = 0,
    qorDraftPrint = 1,
    qorPreview = 2,
    qorFile = 3,  // Draft Preview
    qorHtmL = 4,
    qorExit = 5,  // no button passes it
};

// One row of output buttons for a report screen. An output button records its kind
// in `outputtype` and calls the host back; Exit raises funcExit and nothing else.
class PrintFrame : public QWidget {
    Q_OBJECT
public:
    explicit PrintFrame(QWidget* parent = nullptr);

    // The kind of the last output button pressed; the host may read and write it.
    qint16 outputtype = 0;
    // The screen called back; set by the host when it loads. The host outlives its frame.
    IReportHost* callform = nullptr;

    QPushButton* button(const QString& name) const;

signals:
    void funcExit();

private:
    void output(QorOutDevice kind);
};
