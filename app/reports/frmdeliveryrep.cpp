/*
 * Lists the bookings of a date range with their booked and performed tests, lets the user switch
 * each one's completion mark, and on Save stores the changed marks and sends the messages still
 * due. loadData fills the grid and, in step with it, parallel lists in which index 0 belongs to
 * grid row 1. setMark changes a mark in the grid and in marks_ together, and the database hears of
 * it at Save. cmdsave_Click compares marks_ with stored_, writes the difference in one
 * transaction, sends messages after that, and records the sent ones in a second transaction.
 */
#include "frmdeliveryrep.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <algorithm>

#include "ReportPeriod.h"
#include "app/booking/BookingMessages.h"
#include "app/booking/BookingRegister.h"
#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/InTransaction.h"
#include "app/core/SaveAgain.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/OpenLabReport.h"
#include "app/results/OpenPerformTest.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

// The swatch Label4 in the constructor repeats this colour as style sheet text, so a change here
// has to be made there too, or the legend no longer matches the rows.
const QColor kComplete(192, 255, 192);
const QColor kPending(255, 255, 192);

// Lab numbers go into the statements' in lists a few hundred at a time, so that a
// long list never meets a limit of the statement's length.
template <typename Work>
void inChunks(const QStringList& labNos, Work work) {
    // 1200 lab numbers give three calls with 500, 500 and 200 of them, as mid() stops at the end
    // of the list. An empty list gives no call, so no statement with an empty in list is built.
    const int chunk = 500;
    for (int i = 0; i < labNos.size(); i += chunk) work(labNos.mid(i, chunk));
}

}  // namespace

// Builds the controls, connects them and loads the first list. The dates and the option have to be
// set before that load, because loadData reads its conditions from them.
frmdeliveryrep::frmdeliveryrep(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmdeliveryrep"));
    setWindowTitle(QStringLiteral("Report Ready For delivery"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    zvfromdate = new zvDate(this);
    zvfromdate->setObjectName(QStringLiteral("zvfromdate"));
    grid->addWidget(zvfromdate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Date"), this), 0, 2);
    zvtodate = new zvDate(this);
    zvtodate->setObjectName(QStringLiteral("zvtodate"));
    grid->addWidget(zvtodate, 0, 3);

    auto* options = new QHBoxLayout;
    optpending = new QRadioButton(QStringLiteral("Pending"), this);
    optpending->setObjectName(QStringLiteral("optpending"));
    optmarkComplete = new QRadioButton(QStringLiteral("Already Mark Complete"), this);
    optmarkComplete->setObjectName(QStringLiteral("optmarkComplete"));
    optall = new QRadioButton(QStringLiteral("All"), this);
    optall->setObjectName(QStringLiteral("optall"));
    for (QRadioButton* o : {optpending, optmarkComplete, optall}) options->addWidget(o);
    cmdShow = new QPushButton(QStringLiteral("Show"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    options->addWidget(cmdShow);
    options->addStretch();
    grid->addLayout(options, 1, 0, 1, 5);

    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(700, 360);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(fg1, 2, 0, 1, 5);

    auto* bottom = new QHBoxLayout;
    auto* keys = new QLabel(QStringLiteral("F2: Perform Test    F3: Print Test"), this);
    keys->setObjectName(QStringLiteral("Label3"));
    bottom->addWidget(keys);
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("Label4"));
    swatch->setFixedSize(24, 16);
    swatch->setStyleSheet(
        QStringLiteral("background-color: rgb(192, 255, 192); border: 1px solid gray;"));
    bottom->addWidget(swatch);
    bottom->addWidget(new QLabel(QStringLiteral("Mark as Complete"), this));
    bottom->addStretch();
    cmdsave = new QPushButton(QStringLiteral("Save"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdcancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    bottom->addWidget(cmdsave);
    bottom->addWidget(cmdcancel);
    grid->addLayout(bottom, 3, 0, 1, 5);

    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, [this] { loadData(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QWidget::close);
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    auto* layer = ui::FocusKeyLayer::install(this);
    // The keys count while the grid itself holds the focus; F2 or F3 pressed in a date box does
    // not reach fg1_KeyDown.
    layer->setKeyDown([this](int& key, int) {
        if (QApplication::focusWidget() == fg1)
            ui::guarded(this, [this, &key] { fg1_KeyDown(key); });
    });
    // "Cancel" closes the window and has no access key: Esc is its key.
    layer->setEscape([this] { cmdcancel->click(); });

    // Read once and used for both ends, so the two dates agree even when the window opens around
    // midnight.
    const base::DateTime today = core::ServerNow();
    zvfromdate->setValue(today);
    zvtodate->setValue(today);
    // The option buttons have no handler of their own: choosing one changes nothing on the screen
    // until Show runs loadData.
    optall->setChecked(true);
    loadBlankFg();
    // The query runs inside the constructor, so it needs a guard of its own: an exception leaving
    // a constructor would mean that no window is made.
    ui::guarded(this, [this] { loadData(); });
}

// Brings the grid back to its headings and one empty row. The captions stand in the order of the
// ColLabNo to ColMark constants, by which the other methods address the cells.
void frmdeliveryrep::loadBlankFg() {
    fg1->clearCells();
    fg1->clearSpans();
    fg1->setRows(2);
    fg1->setCols(5);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const char* captions[] = {"Lab No", "Name", "No Of Tests", "No of Tests Done",
                                     "Mark Report As Complete"};
    static const int widths[] = {1400, 3500, 1200, 1800, 2200};
    for (int c = 0; c < 5; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
    core::WidenColumnsToTexts(fg1);
}

// Grid and lists are emptied together before the query runs. If it fails, no old mark is left
// behind that Save could write for a row the grid no longer shows.
void frmdeliveryrep::loadData() {
    loadBlankFg();
    stored_.clear();
    sent_.clear();
    cancelledAtLoad_.clear();
    labNos_.clear();
    marks_.clear();
    const ReportPeriod p = DayPeriod(zvfromdate->value(), zvtodate->value());
    // The counts per booking through labtest(labno, tcode); the bookings through
    // labm(tdate). Sorted here, so that no order asked of the server draws it away
    // from the date index.
    QString sql = QStringLiteral("select L.labno, P.name, (select count(1) from labtest LT") +
                  booking::ResultRuleJoin(QStringLiteral("LT"), QStringLiteral("TL")) +
                  QStringLiteral(" where LT.labno = L.labno and ") +
                  booking::TakesResultCondition(QStringLiteral("TL")) +
                  QStringLiteral(") as nooftests, (select count(1) from labtest LT") +
                  booking::ResultRuleJoin(QStringLiteral("LT"), QStringLiteral("TL")) +
                  QStringLiteral(" where LT.labno = L.labno and ") +
                  booking::HoldsResultCondition(QStringLiteral("LT"), QStringLiteral("TL")) +
                  QStringLiteral(
                      ") as noofDoneTests, L.isMarkcomplete, L.isSendWAmsg, L.CancelLab from "
                      "labm L left outer join patient P on L.pcode = P.code where 1 = 1") +
                  p.condition(QStringLiteral("L.tdate"));
    // The statement's "where 1 = 1" lets each further condition begin with "and". A mark that is
    // null counts as pending just as 0 does, and with "All" chosen neither condition is added.
    if (optmarkComplete->isChecked())
        sql += QStringLiteral(" and L.isMarkcomplete = 1 ");
    else if (optpending->isChecked())
        sql += QStringLiteral(" and (L.isMarkcomplete = 0 or L.isMarkcomplete is null) ");
    core::RememberQuery(sql, p.params());
    db::Recordset rs = core::SharedConnection().query(sql, p.params());
    struct Row {
        QString labno, name;
        qint64 tests, done;
        bool complete, sent, cancelled;
    };
    // The rows are collected first because they are still to be sorted, and because the grid's
    // size is set from their number.
    std::vector<Row> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({core::ToStr(rs.value(QStringLiteral("labno"))),
                        core::ToStr(rs.value(QStringLiteral("name"))),
                        qint64(core::ToDbl(rs.value(QStringLiteral("nooftests")))),
                        qint64(core::ToDbl(rs.value(QStringLiteral("noofDoneTests")))),
                        core::ToDbl(rs.value(QStringLiteral("isMarkcomplete"))) == 1,
                        core::ToDbl(rs.value(QStringLiteral("isSendWAmsg"))) == 1,
                        core::ToDbl(rs.value(QStringLiteral("CancelLab"))) == 1});
    rs.close();
    // Lab numbers are compared as text, character by character: "10" comes before "9".
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.labno < b.labno; });

    fg1->setRedraw(false);
    // One row for the headings and one left empty at the end: three bookings make five rows, with
    // the bookings in rows 1 to 3 and row 4 blank.
    fg1->setRows(int(rows.size()) + 2);
    int r = 1;
    for (const Row& row : rows) {
        fg1->setTextMatrix(r, ColLabNo, row.labno);
        fg1->setTextMatrix(r, ColName, row.name);
        fg1->setTextMatrix(r, ColTests, QString::number(row.tests));
        fg1->setTextMatrix(r, ColDone, QString::number(row.done));
        labNos_ << row.labno;
        // The entry has to be in marks_ before setMark is called for the row below. setMark
        // ignores a row beyond the end of marks_, and the row would stay without its letter and
        // colour.
        marks_.push_back(row.complete);
        stored_.push_back(row.complete);
        sent_.push_back(row.sent);
        cancelledAtLoad_.push_back(row.cancelled);
        setMark(r, row.complete);
        ++r;
    }
    core::WidenColumnsToTexts(fg1);
    fg1->setRedraw(true);
}

// Row 1 is index 0 of marks_. The heading row and the blank last row have no entry and are
// ignored: with three bookings, row 4 gives index 3, which is not below the size 3.
void frmdeliveryrep::setMark(int row, bool complete) {
    if (row < 1 || size_t(row - 1) >= marks_.size()) return;
    marks_[size_t(row - 1)] = complete;
    fg1->setTextMatrix(row, ColMark, complete ? QStringLiteral("Y") : QStringLiteral("N"));
    fg1->setRowBackColor(row, complete ? kComplete : kPending);
}

// False for a row without a booking. The range tests stand first, so that marks_ is not read
// outside its bounds.
bool frmdeliveryrep::markOf(int row) const {
    return row >= 1 && size_t(row - 1) < marks_.size() && marks_[size_t(row - 1)];
}

// Switches the mark when the double-click falls in the mark column. Taking a mark away needs no
// question; setting one asks first if tests are still open. With 3 of 5 tests done the question
// appears, with 5 of 5 or 0 of 0 it does not.
void frmdeliveryrep::fg1_DblClick() {
    const int r = fg1->row();
    if (fg1->col() != ColMark || r < 1 || r >= fg1->rows()) return;
    // The blank last row passes the range test above and is turned away here.
    if (fg1->textMatrix(r, ColLabNo).trimmed().isEmpty()) return;
    if (markOf(r)) {
        setMark(r, false);
        return;
    }
    // Both counts come from the grid, as they stood when the list was loaded. Results entered
    // since then count after the next Show.
    const qint64 tests = fg1->textMatrix(r, ColTests).toLongLong();
    const qint64 done = fg1->textMatrix(r, ColDone).toLongLong();
    if (done < tests) {
        const QString question =
            QStringLiteral("Total No of Tests : ") + QString::number(tests) + QLatin1Char('\n') +
            QStringLiteral("Total No of Perform Tests : ") + QString::number(done) +
            QStringLiteral("\n\n") + QStringLiteral("Are you Sure Mark this Report ");
        // An answer other than Yes leaves the mark and its colour as they were.
        if (ui::msgBox(question, ui::YesNo) != ui::Yes) return;
    }
    setMark(r, true);
}

// F1 + 1 is F2, which opens result entry, and F1 + 2 is F3, which prints. The key is set to 0 once
// a booking is found for it, before the window opens; on the heading or the blank row it is passed
// on unchanged.
void frmdeliveryrep::fg1_KeyDown(int& key) {
    if (key != ui::vbKey::F1 + 1 && key != ui::vbKey::F1 + 2) return;
    const int r = fg1->row();
    if (r < 1 || r >= fg1->rows()) return;
    const QString labno = fg1->textMatrix(r, ColLabNo);
    if (labno.trimmed().isEmpty()) return;
    if (key == ui::vbKey::F1 + 1) {
        key = 0;
        results::OpenPerformTest(labno, QString(), this);
        return;
    }
    key = 0;
    // "W", in either case and with or without blanks around it, opens the report window. Another
    // value goes to the text printing service if one has been set, and otherwise the user is told
    // that it is not available.
    QString kind =
        core::GetSetting(QStringLiteral("lbprinttyp"), QStringLiteral("W")).trimmed().toUpper();
    // The default above does not cover a setting that is there but blank; it is read as "W" here.
    if (kind.isEmpty()) kind = QStringLiteral("W");
    if (kind == QLatin1String("W")) {
        labreport::OpenLabReport(labno, true);
    } else if (const auto& text = labreport::labReportServices().printTextLabReport) {
        text(true, labno, labno, {});
    } else {
        ui::msgBox(labreport::NotAvailableText());
    }
}

// Works in stages whose order matters: sort the rows into lists, store the marks, bring the screen
// into line, send the messages, store which were sent. The messages wait until the marks are
// committed, because a transaction can be undone or run again and a message cannot.
void frmdeliveryrep::cmdsave_Click() {
    // marked holds the complete rows whose message is not known to be sent; the other two hold the
    // rows whose mark differs from stored_. A row switched from N to Y is in marked and nowMarked
    // if its message is due. One stored as Y earlier, with its message refused, is in marked
    // alone.
    QStringList marked, nowMarked, nowUnmarked;
    // Holds the grid row, counted from 1, so an index into the lists is the value less one. A lab
    // number that is missing gives 0, which no booking has.
    QHash<QString, int> rowOf;
    for (int i = 0; i < int(labNos_.size()); ++i) {
        const QString& labno = labNos_[i];
        if (labno.trimmed().isEmpty()) continue;
        rowOf.insert(labno, i + 1);
        const bool complete = marks_[size_t(i)];
        // A message once sent is never unsent: only the others are asked about.
        if (complete && !sent_[size_t(i)]) marked << labno;
        if (bool(stored_[size_t(i)]) != complete) (complete ? nowMarked : nowUnmarked) << labno;
    }
    // A newly marked booking whose message is due stands in two of the lists but is entered once.
    QStringList entered = nowMarked + nowUnmarked;
    for (const QString& labno : marked)
        if (!entered.contains(labno)) entered << labno;
    db::Connection& conn = core::SharedConnection();
    // A failing statement reaches the screen's error barrier with the database's
    // own text, and the transaction around it undoes every mark.
    const auto run = [&conn](const QString& sql) {
        core::RememberQuery(sql);
        conn.execute(sql);
    };
    // The bookings as they stand at the save, read through the door: one another
    // desk deleted or cancelled since the list was loaded is neither marked nor told
    // its report is ready.
    QStringList gone, cancelled, unsent;
    const auto cancelledWhenLoaded = [&](const QString& labno) {
        const int row = rowOf.value(labno);
        return row >= 1 && bool(cancelledAtLoad_[size_t(row - 1)]);
    };
    // Rests on gone and cancelled, so it gives the right answer only after the loop over the
    // door's states has filled them.
    const auto written = [&](const QString& labno) {
        return !gone.contains(labno) && !cancelled.contains(labno);
    };
    if (!entered.isEmpty())
        // Ended by the server for another desk's save, the marks are written again whole.
        core::SaveAgainOnConflict(conn, QStringLiteral("Marking deliveries complete"), [&] {
            // This body can run more than once. Without the clearing, a second run would add to
            // the findings of the first, and a booking listed twice in unsent would get two
            // messages.
            gone.clear();
            cancelled.clear();
            unsent.clear();
            core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
            core::InTransaction(conn, [&] {
                for (const core::BookingState& s :
                     door.enter(entered, {{QStringLiteral("isSendWAmsg"), 'n'}})) {
                    // The order of the tests decides: a missing booking first, then one cancelled
                    // since the load, then the message. A booking that was already cancelled in
                    // the loaded list passes the second test and is treated like the others.
                    if (!s.exists())
                        gone << s.labno;
                    else if (s.cancelled && !cancelledWhenLoaded(s.labno))
                        cancelled << s.labno;
                    // Those already sent had their message, from another workstation too.
                    else if (marked.contains(s.labno) && core::ToDbl(s.values[0]) != 1)
                        unsent << s.labno;
                }
                // Two passes over the same code, one storing 1 and one storing 0; the address of
                // the list tells them apart.
                for (const QStringList* list : {&nowMarked, &nowUnmarked}) {
                    const QString set =
                        list == &nowMarked ? QStringLiteral("1") : QStringLiteral("0");
                    QStringList stored;
                    for (const QString& labno : *list)
                        if (written(labno)) stored << labno;
                    // The parts share the surrounding transaction, so a list split into several
                    // updates is still stored whole or not at all.
                    inChunks(stored, [&](const QStringList& part) {
                        run(QStringLiteral("update labm set isMarkcomplete = ") + set +
                            QStringLiteral(" where labno in ") + core::SqlInList(part));
                    });
                }
            });
        });
    // Reached only when the marks are stored. After a failure stored_ still holds the old values,
    // so the same differences are found at the next Save.
    for (const QString& labno : nowMarked + nowUnmarked) {
        const size_t i = size_t(rowOf.value(labno) - 1);
        if (written(labno))
            stored_[i] = marks_[i];
        else
            setMark(int(i) + 1, stored_[i]);  // the grid shows the mark as stored
    }
    // A booking that was written but is not in unsent had its message already according to the
    // database. It is noted as sent here, and later saves leave it out of marked.
    for (const QString& labno : marked)
        if (written(labno) && !unsent.contains(labno)) sent_[size_t(rowOf.value(labno) - 1)] = true;

    // The message once per booking: a booking whose message was refused is tried
    // again at the next Save, one already sent never again.
    std::sort(unsent.begin(), unsent.end());
    // Takes the bookings for which the sending reported success. The others keep sent_ at false,
    // which puts them into marked again at the next Save.
    QStringList sent;
    for (const QString& labno : unsent)
        if (!labno.trimmed().isEmpty() && booking::SendWhatsAppForLab(labno, 2)) sent << labno;
    if (!sent.isEmpty())
        core::SaveAgainOnConflict(conn, QStringLiteral("Marking messages sent"), [&] {
            // No column is asked for this time, since only the existence of the booking matters.
            core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
            core::InTransaction(conn, [&] {
                // A booking deleted while its message went has no row to mark.
                QStringList stored;
                for (const core::BookingState& s : door.enter(sent))
                    if (s.exists()) stored << s.labno;
                inChunks(stored, [&](const QStringList& part) {
                    run(QStringLiteral("update labm set isSendWAmsg = 1 where labno in ") +
                        core::SqlInList(part));
                });
            });
        });
    // Includes a booking deleted in the meantime: its message went out, although there was no row
    // to record it in.
    for (const QString& labno : sent) sent_[size_t(rowOf.value(labno) - 1)] = true;
    ui::msgBox(SavedDeliveriesText(gone, cancelled, nowMarked, nowUnmarked));
}

// Puts the cancelled bookings first, then the deleted ones, one line each. A cancelled booking in
// neither changed list is there because its message was due, so its line speaks of the message
// alone. Lab numbers are looked up as stored and trimmed only for display.
QString SavedDeliveriesText(const QStringList& gone, const QStringList& cancelled,
                            const QStringList& nowMarked, const QStringList& nowUnmarked) {
    if (gone.isEmpty() && cancelled.isEmpty()) return QStringLiteral("Saved Successfully");
    QStringList lines;
    for (const QString& labno : cancelled)
        lines << QStringLiteral("Lab no %1 is cancelled: ").arg(labno.trimmed()) +
                     (nowMarked.contains(labno)
                          ? QStringLiteral("it is not marked complete, and its patient is not "
                                           "sent the report ready message.")
                      : nowUnmarked.contains(labno)
                          ? QStringLiteral("its mark is left as it was.")
                          : QStringLiteral("its patient is not sent the report ready message."));
    for (const QString& labno : gone)
        lines << QStringLiteral(
                     "Lab no %1 no longer exists: it was deleted at another desk, and nothing of "
                     "it was stored.")
                     .arg(labno.trimmed());
    lines << QStringLiteral("The marks of the other bookings are saved.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace reports
