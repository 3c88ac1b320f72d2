#pragma once
// Bookings saved through the booking save, and the report screens opened through
// their menu entries, with every job the screens hand over recorded.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/accounts/BalancePayment.h"
#include "app/core/Notices.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/reports/ReportScreen.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ReportMenus.h"
#include "app/shell/ShellWindows.h"
#include "booking/SaveFixture.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/Grid.h"
#include "support/PdfTools.h"
#include "support/TabularOutputs.h"
#include "support/WhenShown.h"

namespace reportstest {

// One job as a screen handed it over: its columns, title and rows.
struct Job {
    int kind = -1;
    QStringList captions, fields;
    std::vector<int> widths;
    QString title, group, groupCaption;
    QStringList footers;
    bool sumOnly = false, newPage = false;
    int extraSpace = 0;
    std::vector<QStringList> rows;  // the cells of the columns' fields, as text

    // The column of that caption, row by row.
    QStringList column(const QString& caption) const {
        QStringList out;
        const int c = int(captions.indexOf(caption));
        if (c < 0) return {QStringLiteral("<no column ") + caption + QStringLiteral(">")};
        for (const QStringList& r : rows) out << r[c];
        return out;
    }
};

class ReportScreens : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"userperm", "tagmemo", "Panel", "PROMAST", "PROTR",
                                           "CONSMAST", "reposettings", "testfrm", "rformat"});
        printing::InitPrinterControlCodes();
        shell::RegisterShellWindows();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        QApplication::setActiveWindow(frame.get());
        record();
    }
    void TearDown() override {
        reports::reportServices() = reports::ReportServices{};
        frame.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("testform")) w->close();
        SaveTest::TearDown();
    }

    // Jobs go to the list, and on to the real output only when `forward` is set.
    void record(bool forward = false) {
        reports::reportServices().runJob = [this, forward](int kind,
                                                           const printing::ReportColumns& cols,
                                                           const printing::ReportJob& job) {
            Job j;
            j.kind = kind;
            j.title = job.repohd();
            for (const printing::prnclass& c : cols) {
                if (c.length <= 0) continue;
                j.captions << c.caption;
                j.fields << c.varname;
                j.widths.push_back(c.length);
                j.group = c.grpfl;
                j.sumOnly = c.sumonly;
                j.newPage = c.newpage;
            }
            j.groupCaption = job.GRPCAP;
            for (const QString& f : job.footers) j.footers << f;
            j.extraSpace = job.extraspaceingrp;
            db::Recordset& rs = *job.rs;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (const QString& f : j.fields) row << core::ToStr(rs.value(f)).trimmed();
                j.rows.push_back(row);
            }
            rs.moveFirst();
            jobs.push_back(j);
            if (forward) printing::RunTabularReport(kind, cols, job);
        };
    }

    template <typename Screen>
    Screen* open(const char* entry) {
        frame->runMenu(QLatin1String(entry));
        auto* s = frame->findChild<Screen*>();
        if (s) {
            QApplication::setActiveWindow(s->window());
            s->activateWindow();
        }
        return s;
    }

    // A cash booking through the booking save, of `amount` with `paid` paid.
    QString book(const QString& labNo, const base::DateTime& when, double amount, double paid,
                 const QString& consCode = QStringLiteral("DR1"),
                 const QString& consName = QStringLiteral("Dr One"), const QString& panel = {},
                 const QString& test = QStringLiteral("GLU")) {
        booking::BookingEntry e =
            entry({test}, labNo.isEmpty()
                              ? QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0'))
                              : labNo);
        e.zvDate1 = when.datePart();
        e.zvhours = QString::number(when.hour());
        e.zvminutes = QString::number(when.minute());
        e.Text4 = consCode;
        e.lreff = consName;
        e.tpanel = panel;
        // Every digit given (1234.125 stays itself).
        const auto digits = [](double v) { return QString::number(v, 'g', 12); };
        e.fg1[0].rate = digits(amount);
        e.Testamt = e.amttot = digits(amount);
        e.tamtPAID = digits(paid);
        e.balamt = digits(amount - paid);
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    // A later payment through the payment save.
    void payLater(const QString& labNo, double amount, const base::DateTime& when) {
        accounts::BalancePayment p;
        p.labNo = labNo;
        p.receiptNo = QStringLiteral("PR-%1").arg(++receipts_);
        p.amount = amount;
        p.date = when;
        p.patientCode = QStringLiteral("P0000001");
        core::Notices notices;
        accounts::SaveBalancePayment(p, notices);
    }
    // A booking of the tests through the booking save, dated to the second.
    QString bookTests(const QStringList& codes, const base::DateTime& when) {
        booking::BookingEntry e =
            entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvDate1 = when.datePart();
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        setTime(e.txtlabno, when);
        return e.txtlabno;
    }
    // A table renamed, as a statement that reads it fails.
    void renameTable(const QString& from, const QString& to) {
        lab.conn->execute(GetParam() == testsupport::LabBackend::MariaDb
                              ? QStringLiteral("rename table %1 to %2").arg(from, to)
                              : QStringLiteral("alter table %1 rename to %2").arg(from, to));
    }
    // The grid's data rows, cell by cell.
    static std::vector<QStringList> gridRows(const ui::Grid* g) {
        std::vector<QStringList> out;
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            out.push_back(cells);
        }
        return out;
    }
    // The rows of a list shown through a model, cell by cell.
    static std::vector<QStringList> gridRows(const QTableView* v) {
        std::vector<QStringList> out;
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
            out.push_back(cells);
        }
        return out;
    }
    void setTime(const QString& labNo, const base::DateTime& when) {
        lab.conn->execute(QStringLiteral("update labm set tdate = ? where labno = ?"),
                          {when, labNo});
    }
    void press(reports::ReportScreen* s, const char* button) {
        QTest::mouseClick(s->PrintFrame1->button(QLatin1String(button)), Qt::LeftButton);
    }

    // The three outputs of a screen as the user gets them, every job passed on to
    // the real renderers: the draft text against the golden file `golden` (no run
    // date, no left margin, 10-inch pages), the HTML page that xmllint reads without
    // a complaint, and the preview's PDF that qpdf checks, as pdftotext -layout reads it.
    struct Outputs {
        QByteArray html;
        QString pdf;
    };
    Outputs expectOutputs(reports::ReportScreen* s, const QString& golden) {
        lab.setSetting("sypg12inch", "N");
        lab.setSetting("syreprundat", "N");
        lab.setSetting("syleft", "0");
        record(true);
        Outputs out;
        testsupport::expectGolden(QStringLiteral(CORV_REPORTS_GOLDEN), golden,
                                  testsupport::draftPreviewOf([&] { press(s, "cmdFile"); }),
                                  lab.folder.file("."));
        out.html = testsupport::htmlOutputOf([&] { press(s, "cmdHTML"); }, lab.folder.file("."));
        prompts.allowAnyMessage();  // a page too narrow for every column says so
        const QString pdf =
            testsupport::previewPdfOf([&] { press(s, "cmdPreview"); }, lab.folder.file("."));
        EXPECT_TRUE(testsupport::qpdfCheck(pdf));
        out.pdf = testsupport::pdfPageTexts(pdf).join(QLatin1Char('\n'));
        return out;
    }
    static void type(QWidget* box, const QString& text) {
        // A pick list that closed leaves the activation to the window manager.
        QApplication::setActiveWindow(box->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(box->window()));
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
        QTest::keyClicks(box, text);
    }
    // Tab out of the box; the pick list that opens, if any, gets `inList`.
    // A key typed in the control, as the focus receives it.
    static void key(QWidget* control, Qt::Key k) {
        control->setFocus();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : control;
        QTest::keyClick(target, k);
    }
    // Closed windows are gone.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void leave(QWidget* box) { QTest::keyClick(box, Qt::Key_Tab); }
    // The user from now on is "tech", whose masters-view right is refused.
    void denyMasters() {
        lab.conn->execute(
            "insert into userperm (username, actcode, allowview) values ('tech', 'MA', 'N')");
        core::app().currentUserName = "tech";
        core::app().currentUserRole = "USER";
    }
    // Ticks the rows holding these codes or names in the multi-select list that
    // opens next, in its order, and takes them.
    static void tick(const QStringList& names) {
        testsupport::whenShown("MULSEL", [names](QWidget* w) {
            auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
            grid->setFocus();
            const QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (names.contains(m->index(r, c).data().toString().trimmed())) {
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(m->index(r, 0)).center());
                        break;
                    }
            QTest::keyClick(grid, Qt::Key_F5);
        });
    }

    std::unique_ptr<shell::MDIForm1> frame;
    std::vector<Job> jobs;
    int booked_ = 0;
    int receipts_ = 0;
};

inline base::DateTime at(int day, int hour = 10, int minute = 0, int second = 0) {
    return base::DateTime::fromParts(2023, 12, day, hour, minute, second);
}

}  // namespace reportstest
