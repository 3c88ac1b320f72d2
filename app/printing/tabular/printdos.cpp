/*
 * Prints a tabular job as lines of text with printer codes, handing a printclass one finished line
 * at a time. showreport prepares the tables of the run, prints the heading, then walks the record
 * set once: a record either matches the current group and is rendered, or closes the group with
 * its totals and is looked at again. Rows add to running totals in the job's label objects, which
 * the total lines read and reset. Pitch code, rule and captions are settled by the heading and
 * used by later lines, so the heading must run first.
 */
#include "printdos.h"

#include "ReportRenderers.h"
#include "TotalRules.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TempTables.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"

namespace printing {

namespace {

const QString formFeed(QChar(12));

QString blanks(int n) {
    return QString(qMax(0, n), QLatin1Char(' '));
}

// LeftJustify and RightJustify of texts, without the round trip through a value.
QString left(const QString& t, int w) {
    if (w <= 0) return {};
    return t.size() >= w ? t.left(w) : t + QString(w - t.size(), QLatin1Char(' '));
}

QString right(const QString& t, int w) {
    if (w < 1) return {};
    return t.size() >= w ? t.right(w) : QString(w - t.size(), QLatin1Char(' ')) + t;
}

QString code(int slot) {
    return PrinterCode(slot);
}

// The kind of number of a column: from its amount type, else its decimals flag.
int numberForm(const prnclass& c) {
    return c.amttype != 0 ? core::MapAlignment(c.amttype) : core::AlignCode(c.showdecimal);
}

// Splits a text at its line ends (CR LF, CR or LF: texts typed here hold LF alone).
QStringList textLines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return {text};
    QString t = text;
    // CR LF goes first; were CR replaced first, each CR LF would become two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace

// Value of the first column that names an addhead field, read from the current record, so it can
// change as the run moves on.
QString printdos::titleValue() const {
    for (const prnclass& c : r_.Coll)
        if (!c.addhead.trimmed().isEmpty()) return core::ToStr(r_.job.rs->value(c.addhead));
    return {};
}

// With a second caption line the rule below the captions is the sixth line; without one it moves
// up to the fifth and the sixth is empty. Needs the rule and captions built by heading.
std::array<QString, 6> printdos::repeatedHeader(const QString& title) const {
    const bool two = !caption2_.trimmed().isEmpty();
    return {r_.job.repohd() + title, r_.job.REPOHD2(),       rule_, caption1_,
            two ? caption2_ : rule_, two ? rule_ : QString()};
}

// Settles pitch, rule, captions and the summary flag for the whole run. The captions are appended
// to, so it is to be called once per printdos.
void printdos::heading(printclass& prc) {
    const ReportJob& job = r_.job;
    prc.printline(QStringLiteral(" "), true);
    const QString title = titleValue();
    prc.printline(margin_ + job.repohd() + title, true, true);
    // The first title is left out of this list, so titles must hold at least one entry.
    QStringList more(job.titles.begin() + 1, job.titles.end());
    if (job.AdditionalHeader) more += *job.AdditionalHeader;
    for (const QString& line : more)
        if (!line.trimmed().isEmpty()) prc.printline(margin_ + line, true, true);

    totalWidth_ = 0;
    for (const prnclass& c : r_.Coll) totalWidth_ += c.length + 1;
    // Each column takes its length and one blank. A left margin of 5 and lengths 10, 30 and 40
    // make 88, which sends code 27; from 95 up code 16 is sent instead, and condensed_ has code 18
    // sent after the last total.
    const int pitchWidth = prc.syleft + totalWidth_;
    if (pitchWidth >= 95) {
        prc.printline(code(16), true);
        pitch_ = code(16);
        condensed_ = true;
    } else if (pitchWidth >= 79) {
        prc.printline(code(27), true);
        pitch_ = code(27);
    }
    rule_ = QString(totalWidth_, QLatin1Char('-'));
    prc.printline(pitch_ + rule_, true);

    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const int w = c.length;
        // Raised while the captions are being built, so columns before the first sumonly one keep
        // their captions. Rows are then added up but not printed.
        if (c.sumonly) summary_ = true;
        const QString cap = c.caption.trimmed();
        // What does not fit goes to the second caption line: "Invoice Number" in width 8 gives
        // "Invoice" and "Number".
        const QString rest = cap.size() > w ? cap.mid(w) : QString();
        if (plans_[i].serial) {
            caption1_ +=
                QLatin1Char(' ') + (summary_ ? blanks(w) : right(cap.left(w).trimmed(), w));
            caption2_ += QLatin1Char(' ') + blanks(w);
        } else if (plans_[i].kind == ColumnKind::Number || plans_[i].kind == ColumnKind::Float) {
            const bool shown = !summary_ || c.gtotal.trimmed().toUpper() == QLatin1String("Y");
            caption1_ += QLatin1Char(' ') + (shown ? right(cap.left(w).trimmed(), w) : blanks(w));
            caption2_ += QLatin1Char(' ') + (rest.isEmpty() ? blanks(w) : right(rest, w));
        } else {
            caption1_ += QLatin1Char(' ') + (summary_ ? blanks(w) : left(c.caption, w));
            caption2_ +=
                QLatin1Char(' ') + (rest.isEmpty() || summary_ ? blanks(w) : left(rest, w));
        }
    }
    prc.printline(pitch_ + caption1_, true);
    if (!caption2_.trimmed().isEmpty()) prc.printline(pitch_ + caption2_, true);
    prc.printline(pitch_ + rule_, true);

    ReportHeading h;
    const auto lines = repeatedHeader(title);
    for (size_t i = 0; i < lines.size(); ++i) h.lines[i] = lines[i];
    prc.setrepheader(h);
}

void printdos::placeText(RowLines& row, size_t column, const QString& text, int width, int& next,
                         const QString& pre, const QString& post) const {
    if (text.size() > width) {
        const int pieces = core::CountWrappedLines(int(text.size()), width, text, true);
        for (int p = 1; p <= pieces && next <= 200; ++p, ++next)
            row.at(next, column) =
                QLatin1Char(' ') + pre + core::WrappedLine(text, p, width, true) + post;
    } else {
        // Written into the line's own text, which keeps its room from row to row.
        QString& cell = row.at(next, column);
        cell.resize(0);
        cell += QLatin1Char(' ');
        cell += pre;
        if (width > 0) {
            cell += text;
            cell.resize(cell.size() + (width - text.size()), QLatin1Char(' '));
        }
        cell += post;
        ++next;
    }
}

// Prints the current record, adds it to the totals and moves to the next one. The columns are
// first laid out into row_, as a text may need several lines, and only then joined line by line.
void printdos::renderRow(printclass& prc) {
    db::Recordset& rs = *r_.job.rs;
    RowLines& row = row_;
    row.reset(r_.Coll.size());
    padsLines_.assign(r_.Coll.size(), false);
    bool continuation = true;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const ColumnPlan& p = plans_[i];
        const int w = c.length;
        // Taken before the column's own effect below: a column that may run over its width is
        // still padded itself, the ones after it are not.
        padsLines_[i] = continuation;
        if (p.serial) {
            row.at(1, i) =
                QLatin1Char(' ') +
                right(core::FormatAmount(serial_, core::WholeNumberForm, false, true, w), w);
            continue;
        }
        const base::Value& v = CellValue(rs, p, c);
        if (p.kind == ColumnKind::Date) {
            const base::DateTime d = core::ToDate(v);
            // A date or a number is never blank text; only other values need the test.
            const bool filled = v.isDate() || v.isNumber() || !IsBlankText(CellString(v));
            const bool shown = filled && d.serial() >= 3.0;
            const auto dated = [&] {
                return QLatin1Char(' ') +
                       left(d.format(c.showtime ? QStringLiteral("dd/MMM/yy h:mm")
                                                : QStringLiteral("dd/MMM/yy")),
                            w);
            };
            row.at(1, i) =
                shown ? cellTexts_[i].text(d.serial(), dated) : QLatin1Char(' ') + blanks(w);
        } else if (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) {
            // The text depends on the value only through its number.
            amounts_[i] = core::ToDbl(v);
            row.at(1, i) = cellTexts_[i].text(amounts_[i], [&] {
                return QLatin1Char(' ') +
                       right(core::FormatAmount(v, numberForm(c), c.showdrcr, c.showzero, w,
                                                c.showunit, std::nullopt,
                                                p.kind == ColumnKind::Float ? c.DECIMALPLACES : -1),
                             w);
            });
        } else {
            QString text = looksUp_[i] ? lookups_.lookup(c, v) : CellString(v);
            // One look for the characters a printer code or a line end starts with;
            // a text without any needs none of the searches below.
            const bool marked = HoldsAnyOf(text, codeStarts_);
            const bool broken = HoldsAnyOf(text, u"\r\n");
            QString pre, post;
            // Codes left inside the text would count as characters when it is wrapped and padded.
            // So they are stripped below, and the bold pair is put around each piece instead.
            if (boldOn_.isEmpty() || (marked && text.contains(boldOn_))) {
                pre = boldOn_;
                post = boldOff_;
            }
            if (marked)
                for (const QString& strip : strippedCodes_)
                    if (text.contains(strip)) text.remove(strip);
            const QStringList lines = broken ? textLines(text) : QStringList{};
            const QString& first = broken ? lines.value(0) : text;
            int next = 1;
            if (!IsBlankText(first)) {
                placeText(row, i, first, w, next, pre, post);
            } else if (c.extendbeyondlimit != w) {
                row.at(1, i) = QLatin1Char(' ') + blanks(w);
                next = 2;
            }
            if (continuation)
                for (int l = 1; l < lines.size() && next <= 200; ++l)
                    if (!IsBlankText(lines[l]))
                        placeText(row, i, lines[l], c.extendbeyondlimit, next, pre, post);
            // Line 1 always has the column, in its text or its blanks.
            if (!row.has(1, i)) row.at(1, i) = QLatin1Char(' ') + blanks(w);
            // From the next column on, missing lines are not padded and further source lines are
            // dropped, because this column's text may reach into their place.
            if (c.extendbeyondlimit > w) continuation = false;
        }
    }
    // The three levels grow together with each record, so a higher total does not depend on a
    // lower one being printed. Numeric columns reuse the amount found above, other kinds are
    // converted here, and the serial column counts the record but adds 0.
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        labelTot* t = totals_[i];
        if (!t) continue;
        const ColumnPlan& p = plans_[i];
        const double v = p.serial ? 0
                         : p.kind == ColumnKind::Number || p.kind == ColumnKind::Float
                             ? amounts_[i]
                             : core::ToDbl(CellValue(rs, p, r_.Coll[i]));
        t->cntGtot += 1;
        t->cntSUBTOT += 1;
        t->cntsubtot1 += 1;
        t->SUBTOT1 += v;
        t->subtot += v;
        t->gtot += v;
    }
    const int upTo = r_.job.WRAPREPORT ? row.lines() : 1;
    for (int l = 1; l <= upTo; ++l) {
        // The line is built behind the pitch code, in one text kept from row to row.
        line_.resize(0);
        line_ += pitch_;
        for (size_t i = 0; i < r_.Coll.size(); ++i) {
            // A column with nothing on a later line is filled with blanks to keep the ones after
            // it in place, unless it stands behind a column that may overrun; then it adds
            // nothing.
            if (row.has(l, i)) {
                line_ += row.at(l, i);
            } else if (l == 1 || padsLines_[i]) {
                line_.resize(line_.size() + 1 + qMax(0, r_.Coll[i].length), QLatin1Char(' '));
            }
        }
        if (!IsBlankText(QStringView(line_).mid(pitch_.size())) && !summary_)
            prc.printline(line_, true);
    }
    if (!summary_ && r_.job.extralinespace != 0) prc.printline(QString(), true);
    // The loop in showreport never moves the record itself, so it comes to its end only through
    // this step.
    rs.moveNext();
}

// Builds the amounts at their column positions, then puts the label with the record count in place
// of the start of the line. The result is empty when no column takes part in the level. Group and
// subgroup sums are set to 0 once read, so a second call for the same level would show zeros; the
// grand total resets nothing.
QString printdos::totalLine(int level) {
    QString built;
    int firstAt = -1;
    const labelTot* firstTot = nullptr;
    const labelTot* lastTot = nullptr;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const bool part = level == GrandTotal
                              ? (c.gtotal == QLatin1String("Y") || c.subtotal == QLatin1String("Y"))
                              : c.subtotal == QLatin1String("Y");
        labelTot* t = part ? r_.labelcoll.find(c.varname) : nullptr;
        if (!t) {
            built += QLatin1Char(' ') + blanks(c.length);
            continue;
        }
        if (firstAt < 0) firstAt = int(built.size());
        if (!firstTot) firstTot = t;
        lastTot = t;
        const double sum = level == SubGroupTotal ? t->SUBTOT1
                           : level == GroupTotal  ? t->subtot
                                                  : t->gtot;
        const QString text = core::FormatAmount(sum, numberForm(c), c.showdrcr, true, c.length,
                                                c.showunit, std::nullopt, c.DECIMALPLACES);
        built += (i == 0 ? QString() : QStringLiteral(" ")) + text;
    }
    if (!firstTot) return {};
    const QString b = code(14), e = code(15);
    QString line;
    if (level == SubGroupTotal) {
        // With the first amount's column beginning at 31, the label fills 29 characters, a blank
        // makes 30, and the amounts are taken from position 30, so they stay under their columns.
        // The two printer codes are not counted.
        const int p = qMax(14, firstAt);
        line = b +
               left(QStringLiteral("SubTotal(") +
                        right(QString::number(qint64(std::nearbyint(lastTot->cntsubtot1))), 3) +
                        QLatin1Char(')') + subValue_,
                    p - 2) +
               QLatin1Char(' ') + e + built.mid(p - 1);
    } else if (level == GroupTotal) {
        // Label, count and bracket take 8, 4 and 1 characters, so the amounts are taken from
        // position 13; the grand total label is one longer and takes them from 14. Changing a
        // label means changing its number.
        line = b + QStringLiteral("Total: (") +
               right(QString::number(qint64(std::nearbyint(lastTot->cntSUBTOT))), 4) +
               QLatin1Char(')') + e + built.mid(13);
    } else {
        line = b + QStringLiteral("G.Total:(") +
               right(QString::number(qint64(std::nearbyint(firstTot->cntGtot))), 4) +
               QLatin1Char(')') + e + built.mid(14);
    }
    for (const prnclass& c : r_.Coll) {
        if (level == GrandTotal || c.subtotal != QLatin1String("Y")) continue;
        if (labelTot* t = r_.labelcoll.find(c.varname)) {
            if (level == SubGroupTotal)
                t->SUBTOT1 = t->cntsubtot1 = 0;
            else
                t->subtot = t->cntSUBTOT = 0;
        }
    }
    return line;
}

void printdos::printTotal(printclass& prc, int level) {
    const QString line = totalLine(level);
    if (!line.trimmed().isEmpty()) prc.printline(pitch_ + line, true);
}

// Notes the group and the current page for the index. The group text is cut to 100 characters
// after its quotes are converted; without a work table nothing happens.
void printdos::indexRow(printclass& prc) {
    if (ntmptable_.isEmpty()) return;
    core::SharedConnection().execute(
        QStringLiteral("insert into ") + core::SqlQuoteName(ntmptable_) +
            QStringLiteral(" (descr, pgno) values (?, ?)"),
        {core::QuoteToBacktick(core::ToStr(r_.job.rs->value(groupField_))).left(100),
         double(prc.pageno)});
}

// Runs the whole report. The column plans and the margin must be ready before heading is called.
// Printing starts from the record the set stands on, as nothing here moves it to the first.
void printdos::showreport(printclass& prc) {
    ReportJob& job = r_.job;
    db::Recordset& rs = *job.rs;
    QStringList footers(job.footers.begin(), job.footers.end());
    if (job.Additionalfooter) footers += *job.Additionalfooter;
    prc.PRINHEADER = !job.dynamicPrinting;
    serial_ = 0;
    if (job.printpageno) ntmptable_ = core::PageNoTempTable();
    plans_ = PlanColumns(rs, r_.Coll);
    totals_ = ColumnTotals(r_.Coll, r_.labelcoll);
    strippedCodes_.clear();
    // Empty codes are left out, because the first character of each is taken below and an empty
    // string has none.
    for (int slot : {14, 15, 17, 16, 18, 26})
        if (!code(slot).isEmpty()) strippedCodes_.push_back(code(slot));
    boldOn_ = code(14);
    boldOff_ = code(15);
    codeStarts_.clear();
    for (const QString& c : strippedCodes_) codeStarts_ += c.front();
    cellTexts_.assign(r_.Coll.size(), CellTextCache());
    amounts_.assign(r_.Coll.size(), 0);
    looksUp_ = LookedUpColumns(r_.Coll);
    margin_ = blanks(prc.syleft);
    heading(prc);

    const bool anySub = std::any_of(r_.Coll.begin(), r_.Coll.end(), [](const prnclass& c) {
        return c.subtotal == QLatin1String("Y");
    });
    groupField_ = r_.Coll.empty() ? QString() : r_.Coll.back().grpfl;
    const bool grouped = !groupField_.trimmed().isEmpty();
    const bool hasSub = grouped && !job.group.trimmed().isEmpty();
    subField_ = hasSub ? job.group : QString();
    auto value = [&](const QString& f) { return core::ToStr(rs.value(f)); };
    // The group fields are read on every row: by their index, their texts made per run.
    FieldText groupText(rs, groupField_), subText(rs, subField_);
    QString curGroup = grouped && !rs.eof() ? groupText.of(rs) : QString();
    QString curNormal = normalised(curGroup);
    subValue_ = hasSub && !rs.eof() ? normalised(value(subField_)) : QString();
    bool headingPrinted = false;
    bool subPending = hasSub;
    bool firstGroup = true;
    const QString b = code(14), e = code(15);
    // A pass that finds a change prints totals and takes over the new keys but leaves the record
    // where it is. The next pass then finds it equal, prints the headings due and renders it.
    while (!rs.eof()) {
        bool same = true;
        if (grouped) {
            same = groupText.normalisedOf(rs) == curNormal;
            // After a break subValue_ holds the raw text, so this side is normalised too.
            if (same && hasSub) same = subText.normalisedOf(rs) == normalised(subValue_);
        }
        if (same) {
            ++serial_;
            if (!headingPrinted && grouped) {
                if (hasSub) {
                    subValue_ = normalised(value(subField_));
                    subPending = true;
                }
                const QString title = titleValue();
                // The first group starts under the heading already printed. For later ones the
                // previous group's lines are cleared and the new title is set before the page is
                // turned, and the page is turned before indexRow reads the page number.
                if (!firstGroup && r_.Coll.back().newpage) {
                    prc.EXTRALINE1.clear();
                    prc.EXTRALINE2.clear();
                    ReportHeading h;
                    const auto lines = repeatedHeader(title);
                    for (size_t i = 0; i < lines.size(); ++i) h.lines[i] = lines[i];
                    prc.setrepheader(h);
                    prc.printline(formFeed, true);
                    prc.Printhead();
                }
                // Every group is listed in the index, on the page where it starts.
                if (job.printpageno) indexRow(prc);
                DYNFUNC fn;
                const QString text = job.GRPCAP.isEmpty()
                                         ? value(groupField_).trimmed()
                                         : EvalReportExpression(job.GRPCAP, &rs, fn);
                prc.EXTRALINE1 = b + text + e;
                prc.printline(prc.EXTRALINE1, true);
                headingPrinted = true;
            }
            // Raised at the start, at a new group and after a subgroup change, so the subgroup
            // line is printed once, ahead of the first row it covers.
            if (subPending) {
                subPending = false;
                if (hasSub) {
                    DYNFUNC fn;
                    const QString text = job.SUBGRPCAP.trimmed().isEmpty()
                                             ? value(subField_).trimmed()
                                             : EvalReportExpression(job.SUBGRPCAP, &rs, fn);
                    prc.EXTRALINE2 = b + text + e;
                    prc.printline(prc.EXTRALINE2, true);
                }
            }
            renderRow(prc);
        } else {
            // A change of group closes the subgroup as well, so the subtotal comes first either
            // way. subValue_ is replaced only afterwards, since the label shows the old value.
            if (hasSub) {
                if (anySub) prc.printline(pitch_ + rule_, true);
                printTotal(prc, SubGroupTotal);
                prc.printline(pitch_ + rule_, true);
                subValue_ = value(subField_);
                subPending = true;
            }
            if (!hasSub || groupText.normalisedOf(rs) != curNormal) {
                headingPrinted = false;
                if (anySub) prc.printline(pitch_ + rule_, true);
                printTotal(prc, GroupTotal);
                curGroup = value(groupField_);
                curNormal = normalised(curGroup);
                prc.printline(pitch_ + rule_, true);
            }
        }
        firstGroup = false;
    }

    // The last group has no following record to close it, so its totals are printed here.
    prc.printline(pitch_ + rule_, true);
    if (hasSub) {
        printTotal(prc, SubGroupTotal);
        prc.printline(pitch_ + rule_, true);
    }
    if (grouped) printTotal(prc, GroupTotal);
    const bool anyGrand = std::any_of(r_.Coll.begin(), r_.Coll.end(), [](const prnclass& c) {
        return c.subtotal == QLatin1String("Y") || c.gtotal == QLatin1String("Y");
    });
    if (anyGrand && job.showgt) {
        prc.printline(pitch_ + rule_, true);
        printTotal(prc, GrandTotal);
    }
    prc.printline(pitch_ + rule_, true);
    if (condensed_) prc.printline(code(18), true);

    QString footerPitch = pitch_;
    // When the report needed no pitch code, the footers get one by their own longest line: a
    // margin of 4 and 80 characters make 84 and give code 27, while 94 and up gives code 16.
    if (pitch_.isEmpty()) {
        int longest = 0;
        for (QString line : footers) {
            line.remove(QStringLiteral("<DOSFONT>"));
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            longest = qMax(longest, int(line.size()));
        }
        const int width = prc.syleft + longest;
        footerPitch = width >= 94 ? code(16) : width >= 79 ? code(27) : QString();
    }
    for (QString line : footers) {
        line.remove(QStringLiteral("<DOSFONT>"));
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        prc.printline(footerPitch + FormatHeaderLine(base::Value(line)), true, job.dynamicPrinting);
    }
    QString run;
    if (!job.reportID.trimmed().isEmpty())
        run = QStringLiteral("Report ID ") + job.reportID + QStringLiteral("    ");
    if (core::ToBool(core::GetSetting(QStringLiteral("syreprundat"), QStringLiteral("N"))) &&
        !job.hideRundate)
        run += QStringLiteral("Run Date : ") +
               core::ServerNow().format(QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!run.trimmed().isEmpty()) prc.printline(run, true);
    if (job.CLOSERS && rs.isOpen()) rs.close();
    if (!job.DELTABNAME.isEmpty()) core::DropRunTable(job.DELTABNAME);

    if (job.printpageno) {
        prc.printline(formFeed, true);
        const QString head = b + core::CentreJustify(base::Value(QStringLiteral("Index")), 50) + e;
        prc.printline(head, true);
        prc.printline(QString(), true);
        // The index gets a head of its own, the title and 24 empty lines, in place of the report's
        // titles and captions.
        QStringList custom{head};
        for (int i = 0; i < 24; ++i) custom << QString();
        prc.setcustheader(custom);
        db::Recordset index = core::SharedConnection().query(
            QStringLiteral("select descr, pgno from ") + core::SqlQuoteName(ntmptable_));
        for (; !index.eof(); index.moveNext())
            prc.printline(left(core::ToStr(index.value(0)), 60) + QLatin1Char(' ') +
                              right(QString::number(qint64(core::ToDbl(index.value(1)))), 6),
                          true);
        index.close();
        core::DropRunTable(ntmptable_);
    }
}

// Runs one job on a printclass of its own. The starting page number is set before startReport, and
// the job is moved into printdos, so nothing may read it after that line.
void RenderTextReport(RenderJob job, bool textPreview) {
    printclass prc;
    prc.setpageno(job.job.firstPageNo);
    if (job.job.dynamicPrinting) prc.PRINHEADER = false;
    if (!prc.startReport(true, textPreview)) {
        // The print was abandoned: nothing is written, the work table still goes.
        if (!job.job.DELTABNAME.isEmpty()) core::DropRunTable(job.job.DELTABNAME);
        return;
    }
    printdos(std::move(job)).showreport(prc);
    (void)prc.endrepo(false);
}

}  // namespace printing
