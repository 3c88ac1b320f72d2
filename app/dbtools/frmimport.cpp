#include "frmimport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DataCopy.h"
#include "ToolControls.h"
#include "app/core/AppState.h"
#include "app/core/ChildWindowFit.h"
#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/masters/LookupOrPick.h"
#include "frmexport.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "runcmd.h"

namespace dbtools {

namespace {

QStringList numbered(const QString& stem, int last) {
    QStringList out;
    for (int i = 1; i <= last; ++i) out << stem + QString::number(i);
    return out;
}

// The select of the listed columns, each quoted for the source's database.
QString selectOf(const db::Connection& conn, const QStringList& columns, const QString& table,
                 const QString& where) {
    QStringList names;
    for (const QString& c : columns) names << QuotedName(conn, c);
    return QStringLiteral("select ") + names.join(QLatin1Char(',')) + QStringLiteral(" from ") +
           table + QStringLiteral(" where ") + where;
}

const QString kMembersOfDept =
    QStringLiteral("mcode in (select code from testlib where dcode = ?)");

}  // namespace

const QStringList& ImportedTestColumns() {
    static const QStringList columns = [] {
        QStringList c{"code", "name", "RDAY", "ISMAIN", "GRP",   "DCODE", "lcode",
                      "RATE", "DISC", "ISPF", "ISGRP",  "ISPKG", "units"};
        c << QStringList{"lbound",   "Ubound",   "lboundmC", "UboundmC", "lboundfC", "UboundfC",
                         "lboundmA", "UboundmA", "lboundfA", "UboundfA", "lboundmO", "UboundmO",
                         "lboundfO", "UboundfO", "lboundmE", "UboundmE", "lboundfE", "UboundfE",
                         "lboundmF", "UboundmF", "lboundfF", "UboundfF"};
        c << QStringList{"shortname", "FORMULA",   "AgeC",     "AgeA",       "AgeO",
                         "AgeE",      "AgeF",      "TestType", "LowVal",     "HighVal",
                         "defval",    "condition", "comments", "SearchParam"};
        c << numbered(QStringLiteral("option"), 5);
        c << QStringList{"remarks", "SNO", "rptime", "rphrs"};
        c << numbered(QStringLiteral("name"), 10) << numbered(QStringLiteral("int"), 10);
        c << QStringList{"details", "precautions", "prcomnt", "defineTab", "NARRATION"};
        c << numbered(QStringLiteral("spec"), 20);
        c << QStringList{"isWord", "tableColWidth", "tableCaptionWidth", "tableFont",
                         "tableFontsize"};
        return c;
    }();
    return columns;
}

const QStringList& ImportedHeadColumns() {
    static const QStringList columns{"code",    "name",    "hname",     "nol",      "IsCultureType",
                                     "formula", "unitreq", "rangereq",  "printreq", "SNO",
                                     "headreq", "dcode",   "prntcomnt", "remarks"};
    return columns;
}

frmimport::frmimport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmimport"));
    setWindowTitle(QStringLiteral("Import Utility in Corvantis"));
    auto* heading = new QLabel(QStringLiteral("Import Utility"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    txtdept = new QLineEdit(this);
    txtdept->setObjectName(QStringLiteral("txtdept"));
    lbldept = new QLabel(this);
    lbldept->setObjectName(QStringLiteral("lbldept"));
    Command2 = NamedButton(this, "Command2", QStringLiteral("Select Database"));
    cmdexport = NamedButton(this, "cmdexport", QStringLiteral("Import"));
    lbldb = new QLabel(this);
    lbldb->setObjectName(QStringLiteral("lbldb"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 3, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("Select Department"), this), 1, 0);
    layout->addWidget(txtdept, 1, 1);
    layout->addWidget(lbldept, 1, 2);
    layout->addWidget(Command2, 2, 1);
    layout->addWidget(cmdexport, 2, 2);
    layout->addWidget(lbldb, 3, 0, 1, 3);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) { core::EnterAsTab(this, key); });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    keys->setValidator(txtdept, [this](bool) {
        pickDepartment();
        return true;
    });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { selectDatabase(); });
    ui::connectGuarded(cmdexport, &QPushButton::clicked, this, [this] { importTests(); });
}

void frmimport::pickDepartment() {
    masters::PickRequest r;
    r.code = txtdept->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("dept");
    r.listQuery = QStringLiteral("select * from dept");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = txtdept;
    txtdept->setText(masters::LookupOrPick(r));
    lbldept->setText(txtdept->text().isEmpty()
                         ? QString()
                         : core::LookupByCode(txtdept->text(), QStringLiteral("dept")));
}

void frmimport::selectDatabase() {
    const QString path = ChooseToolDatabase();
    if (path.isEmpty()) return;
    if (db::ConnectionPtr conn = OpenToolDatabase(path, false, this)) {
        source_ = std::move(conn);
        lbldb->setText(QStringLiteral("Connected to Database :  ") + path);
        // The whole path shows: the window grows to it.
        core::FitChildWindow(this, false);
    }
}

void frmimport::importTests() {
    const QString joint = QStringLiteral("\n\r");
    if (ui::msgBox(QStringLiteral("Do You Really Want to Import Test from Other Database") + joint +
                       QStringLiteral("     The Current Test will be Deleted from the Library"),
                   ui::YesNo | ui::DefaultButton2) != ui::Yes)
        return;
    ui::msgBox(QStringLiteral("Please Take The Back Up of the Current Database Before Importing") +
               joint + QStringLiteral("                              Its Highly Recomended"));
    if (ui::msgBox(QStringLiteral("              Backup Taken "), ui::YesNo | ui::DefaultButton2) !=
        ui::Yes)
        return;
    const QString dept = txtdept->text();
    if (dept.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select The Department"));
        return;
    }
    if (!source_) {
        ui::msgBox(QStringLiteral("Please select the database to import from"));
        return;
    }
    const QString problem = sourceProblem(dept);
    if (!problem.isEmpty()) {
        ui::msgBox(problem, ui::Exclamation);
        return;
    }
    db::Connection& main = core::SharedConnection();
    // The department's library is replaced as one change: a row that cannot be
    // written leaves it as it was.
    main.beginTransaction();
    try {
        replaceLibrary(dept);
        main.commit();
    } catch (const base::Error& e) {
        main.rollback();
        core::ReportFailure(QStringLiteral("Tests not imported, the library is left as it was."), e,
                            QStringLiteral("frmimport"));
        return;
    }
    ui::msgBox(QStringLiteral("Data Imported"));
}

QString frmimport::sourceProblem(const QString& dept) {
    db::Connection& src = *source_;
    for (const auto& [table, columns] :
         {std::pair{
              QStringLiteral("testlibtr"),
              QStringList{QStringLiteral("mcode"), QStringLiteral("scode"), QStringLiteral("sno")}},
          std::pair{QStringLiteral("testlib"), ImportedTestColumns()},
          std::pair{QStringLiteral("testlibhead"), ImportedHeadColumns()}}) {
        if (CatalogueTable(src, table).isEmpty())
            return QStringLiteral("The selected database has no table ") + table +
                   QStringLiteral(". Nothing was imported");
        const std::vector<db::ColumnInfo> have = src.columns(table);
        for (const QString& c : columns)
            if (CatalogueColumn(have, c).isEmpty())
                return QStringLiteral("The selected database lacks the column ") + c +
                       QStringLiteral(" of ") + table + QStringLiteral(". Nothing was imported");
    }
    db::Recordset count = src.query(
        QStringLiteral("select (select count(*) from testlib where dcode = ?) + (select count(*) "
                       "from testlibhead where dcode = ?)"),
        {dept, dept});
    if (count.eof() || core::ToDbl(count.value(0)) == 0)
        return QStringLiteral("The selected database has no test of the department ") + dept +
               QStringLiteral(". Nothing was imported");
    // A code another department holds here would clash half-way.
    db::Connection& main = core::SharedConnection();
    for (const QString& table : {QStringLiteral("testlib"), QStringLiteral("testlibhead")})
        for (db::Recordset rs = src.query(
                 QStringLiteral("select code from ") + table + QStringLiteral(" where dcode = ?"),
                 {dept});
             !rs.eof(); rs.moveNext()) {
            const QString code = core::ToStr(rs.value(0));
            db::Recordset other =
                main.query(QStringLiteral("select dcode from ") + table +
                               QStringLiteral(" where code = ? and not (dcode = ?)"),
                           {code, dept});
            if (!other.eof())
                return QStringLiteral("The code ") + code.trimmed() +
                       QStringLiteral(" belongs to the department ") +
                       core::ToStr(other.value(0)).trimmed() +
                       QStringLiteral(" here. Nothing was imported");
        }
    return {};
}

void frmimport::replaceLibrary(const QString& dept) {
    db::Connection& main = core::SharedConnection();
    db::Connection& src = *source_;
    auto copy = [&](const QString& table, const QStringList& columns, const QString& where) {
        db::Recordset rows = src.query(selectOf(src, columns, table, where), {dept});
        CopyRows(rows, main, table, MatchColumns(rows.fields(), main.columns(table)));
    };
    auto copyUnsent = [&](const QString& table, const QStringList& columns) {
        // Imported rows are new to the portal: not yet uploaded.
        db::Recordset rows =
            src.query(selectOf(src, columns, table, QStringLiteral("dcode = ?")), {dept});
        std::vector<base::Value> cells;
        std::vector<db::Field> fields = rows.fields();
        fields.push_back({QStringLiteral("isUploaded"), db::ado::Integer, 4, {}});
        for (; !rows.eof(); rows.moveNext()) {
            for (int i = 0; i < rows.fieldCount(); ++i) cells.push_back(rows.value(i));
            cells.push_back(base::Value(0));
        }
        db::Recordset marked(fields, std::move(cells));
        CopyRows(marked, main, table, MatchColumns(marked.fields(), main.columns(table)));
    };
    main.execute(QStringLiteral("delete from testlibtr where ") + kMembersOfDept, {dept});
    copy(QStringLiteral("testlibtr"),
         {QStringLiteral("mcode"), QStringLiteral("scode"), QStringLiteral("sno")}, kMembersOfDept);
    main.execute(QStringLiteral("delete from testlib where dcode = ?"), {dept});
    copyUnsent(QStringLiteral("testlib"), ImportedTestColumns());
    main.execute(QStringLiteral("delete from testlibhead where dcode = ?"), {dept});
    copyUnsent(QStringLiteral("testlibhead"), ImportedHeadColumns());
}

}  // namespace dbtools
