#include "ReceiptFrame.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

int lines(double inches, int perInch) {
    return int(base::roundHalfEven(inches * perInch));
}

}  // namespace

std::optional<ReceiptFormat> LoadReceiptFormat(db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    db::Recordset rs = c.query(QStringLiteral(
        "select rcthd1, rcthd2, rcthd3, rcthd4, rcthd5, rctft1, rctft2, rctft3, rctft4, rctft5, "
        "tmargin, lmargin, pglen, chkpagebrk, chkpagelen from dosformat"));
    if (rs.eof()) {
        ui::msgBox(
            QStringLiteral("Receipt cannot be printed. Please first goto Report "
                           "Settings-> Receipt Settings and Set Receipt Header/Footer"));
        return std::nullopt;
    }
    ReceiptFormat f;
    for (int i = 0; i < 5; ++i) {
        f.header << core::ToStr(rs.value(i));
        f.footer << core::ToStr(rs.value(5 + i));
    }
    f.topMargin = lines(core::ToDbl(rs.value(10)), 3);
    f.leftMargin = lines(core::ToDbl(rs.value(11)), 6);
    f.pageLength = lines(core::ToDbl(rs.value(12)), 6);
    if (f.pageLength == 0) f.pageLength = 72;
    f.pageBreakOff = int(base::roundHalfEven(core::ToDbl(rs.value(13)))) == 1;
    f.pageLengthOff = int(base::roundHalfEven(core::ToDbl(rs.value(14)))) == 1;
    return f;
}

std::unique_ptr<printing::PagePrinter> StartReceiptPrinter(int preview,
                                                           const ReceiptFormat& format) {
    std::unique_ptr<printing::PagePrinter> p;
    if (preview != 0)
        p = std::make_unique<printing::repwin>();
    else
        p = std::make_unique<printing::printclass>();
    p->PRINHEADER = false;
    p->syleft = format.leftMargin;
    p->sytop = format.topMargin;
    p->setpagelen(format.pageLength);
    p->setrepheader({format.header.value(0), format.header.value(1), format.header.value(2),
                     format.header.value(3), format.header.value(4)});
    if (!p->startReport()) return nullptr;
    return p;
}

QString FooterLine(printing::PagePrinter& printer, const QString& line, const QString& userName) {
    static const QString placeholder = QStringLiteral("{USERNAME}");
    QStringList parts = line.split(placeholder);
    for (QString& part : parts) part = printer.calldynfunc(part);
    return parts.join(userName);
}

QString PrinterModesOff() {
    using namespace printing;
    return PrinterCode(CondensedOff) + PrinterCode(DoubleWidthOff) + PrinterCode(EmphasizedOff) +
           PrinterCode(DoubleStrikeOff) + PrinterCode(UnderlineOff);
}

db::Recordset ReceiptBookings(const QString& fromReceipt, const QString& toReceipt,
                              const QString& columns, db::Connection* conn) {
    return core::ConnOr(conn).query(
        QStringLiteral("select %1 from labm where rctno >= ? and rctno <= ? order by rctno")
            .arg(columns),
        {base::Value(fromReceipt), base::Value(toReceipt)});
}

QString CancelledReceiptMessage(const QString& labNo, const QString& receiptNo) {
    return QStringLiteral("This (") + labNo.trimmed() +
           QStringLiteral(") Lab no has been canceled, so Receipt No ") + receiptNo +
           QStringLiteral(" can't be Print ");
}

}  // namespace receipts
