#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

#include "platform/db/Recordset.h"
#include "prnclass.h"

class QWidget;

namespace printing {

// One tabular report as a report screen hands it over, all but its columns and
// output kind. The defaults are what the report screens pass as a rule.
struct ReportJob {
    db::Recordset* rs = nullptr;  // the screen's; the run moves it and may close it
    // repohd, REPOHD2, repohd3 ... repohd12.
    std::array<QString, 12> titles;
    // repfoot1 ... repfoot12.
    std::array<QString, 12> footers;
    QString DELTABNAME;  // a work table (core::TempTableName) dropped after the run
    bool printpageno = false;
    bool WRAPREPORT = true;
    bool CLOSERS = false;
    bool showgt = true;
    qint16 extralinespace = 0;
    QString group;  // the sub-group field
    qint16 firstPageNo = 1;
    bool forcedSumOnly = false;
    QString GRPCAP, SUBGRPCAP;
    bool dynamicPrinting = false;
    qint16 extraspaceingrp = 0;
    QString reportID;
    qint16 chagePrinterOrientation = -1;
    qint16 PageBreakonMainGroupChange = 0;
    QWidget* continuerepform = nullptr;
    qint16 calculateonpreview = 0;
    QWidget** lastPageWindow = nullptr;  // receives the preview's last page window
    std::optional<QStringList> AdditionalHeader;
    std::optional<QStringList> Additionalfooter;
    bool forcedNewPage = false;
    qint16 chagePrinterPaperSize = -1;
    bool hideRundate = false;
    double AdditionalTopMargin = 0;
    qint16 isHideStandardHeader = 0;
    QString countnum;

    const QString& repohd() const { return titles[0]; }
    const QString& REPOHD2() const { return titles[1]; }
};

// What a renderer receives from its runner: the job with the lines that are blank
// after trimming left empty, the kept columns (copies: nothing a renderer writes
// reaches the screen's records) and a fresh totals collection.
struct RenderJob {
    ReportJob job;
    ReportColumns Coll;
    TotalsCollection labelcoll;
};

}  // namespace printing
